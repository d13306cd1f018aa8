/*
 * Implements a test engine that draws nothing: each method traces what it received and reports
 * success unless CallShouldFail names it. CreateSkinEngine makes the engine, and each
 * GetGammaControl call makes a new gamma object. Both share ComObject's reference counting, and
 * each live object holds one module lock from construction to destruction, so ModuleInUse stays
 * true while any exists.
 */
#include "skin_engine/skin_engine_object.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

#include "app/skin_engine.h"
#include "framework/com_ptr.h"
#include "framework/com_values.h"
#include "skin_engine/call_trace.h"

namespace {

// Live objects plus server locks, changed only through interlocked increments and decrements.
LONG moduleUsers = 0;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char text[512] = {};
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf cuts the text at 511 characters and always terminates it, so an over-long line is
    // truncated.
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

HRESULT Reported(const char* call, const std::string& line) {
    TraceCall(line);
    // The line is traced before failure is decided, so a failed call still shows in the trace.
    return CallShouldFail(call) ? E_FAIL : S_OK;
}

// Reference counting shared by both objects. An object starts with the one
// reference its creator holds, and owns itself from then on: the last
// Release destroys it.
template <typename Derived, typename Interface>
class ComObject : public Interface {
public:
    ComObject() { LockModule(); }
    virtual ~ComObject() { UnlockModule(); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        // Only IUnknown and the derived class's kIid are answered, both with the same Interface
        // pointer.
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, Derived::kIid)) return E_NOINTERFACE;
        this->AddRef();
        *object = static_cast<Interface*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            TraceCall(Derived::kReleasedLine);
            // Deleting through the virtual destructor destroys the derived object and releases its
            // module lock.
            std::unique_ptr<ComObject> self(this);
        }
        return left;
    }

private:
    // Starts at 1 for the creator's reference, which make_unique(...).release() in this file hands
    // out without an AddRef.
    LONG references_ = 1;
};

// Takes the gamma through automation: SetGamma, dispatch id 51, one VT_R4.
class GammaControl final : public ComObject<GammaControl, IDispatch> {
public:
    static constexpr const IID& kIid = IID_IDispatch;
    static constexpr char kReleasedLine[] = "GammaControlReleased";

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override {
        if (!names || !ids) return E_POINTER;
        HRESULT status = S_OK;
        for (UINT i = 0; i < count; ++i) {
            // Automation names compare without regard to case.
            ids[i] = DISPID_UNKNOWN;
            // Only the first name can resolve; any later name, which would be a parameter name,
            // sets DISP_E_UNKNOWNNAME.
            if (i == 0 && names[i] && lstrcmpiW(names[i], L"SetGamma") == 0)
                ids[i] = kSetGammaDispatchId;
            else
                status = DISP_E_UNKNOWNNAME;
        }
        return status;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                     VARIANT*, EXCEPINFO*, UINT*) override {
        const UINT count = parameters ? parameters->cArgs : 0;
        // Type 0 stands for no argument and fails the VT_R4 check below.
        const VARTYPE type = count > 0 && parameters->rgvarg ? V_VT(&parameters->rgvarg[0]) : 0;
        if (id != kSetGammaDispatchId || !(flags & DISPATCH_METHOD) || count != 1 ||
            parameters->cNamedArgs != 0 || type != VT_R4) {
            TraceCall(Format("Invoke rejected: id %ld, flags %u, %u arguments, type %u", id, flags,
                             count, type));
            if (id != kSetGammaDispatchId) return DISP_E_MEMBERNOTFOUND;
            // Example: SetGamma with two arguments gives DISP_E_BADPARAMCOUNT; with one VT_I4
            // argument, or with one named argument, DISP_E_TYPEMISMATCH.
            return count != 1 ? DISP_E_BADPARAMCOUNT : DISP_E_TYPEMISMATCH;
        }
        // %g prints the float promoted to double, so 1.5f traces as "SetGamma 1.5".
        return Reported("SetGamma", Format("SetGamma %g", V_R4(&parameters->rgvarg[0])));
    }
};

// Accepts a window and a skin and draws nothing.
class SkinEngineObject final : public ComObject<SkinEngineObject, ISkinEngine> {
public:
    static constexpr const IID& kIid = IID_ISkinEngine;
    static constexpr char kReleasedLine[] = "EngineReleased";

    HRESULT STDMETHODCALLTYPE LoadSkin(BSTR rootPath, BSTR uiDescription) override {
        return Reported("LoadSkin", "LoadSkin \"" + AnsiFromBstr(rootPath) + "\" \"" +
                                        AnsiFromBstr(uiDescription) + "\"");
    }
    HRESULT STDMETHODCALLTYPE AttachWindow(HWND window) override {
        return Reported("AttachWindow",
                        Format("AttachWindow %08lX",
                               static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window))));
    }
    HRESULT STDMETHODCALLTYPE GetGammaControl(IDispatch** gamma) override {
        if (!gamma) return E_POINTER;
        *gamma = nullptr;
        const HRESULT status = Reported("GetGammaControl", "GetGammaControl");
        // With NoGammaControl set, the GetGammaControl check above passes, so S_OK comes back with
        // *gamma still null.
        if (FAILED(status) || CallShouldFail("NoGammaControl")) return status;
        *gamma = std::make_unique<GammaControl>().release();
        return S_OK;
    }
};

}  // namespace

void LockModule() { InterlockedIncrement(&moduleUsers); }
void UnlockModule() { InterlockedDecrement(&moduleUsers); }
bool ModuleInUse() { return moduleUsers != 0; }

HRESULT CreateSkinEngine(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The creator's first reference goes when `engine` does; an unknown
    // interface thus destroys the new object again.
    const ComPtr<ISkinEngine> engine(std::make_unique<SkinEngineObject>().release());
    // On success QueryInterface adds the reference the caller keeps after `engine` drops the
    // first.
    return engine->QueryInterface(iid, object);
}
