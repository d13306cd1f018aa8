// SkinEngine.dll's entry points: the class object that makes engines, and
// its registration as an in-process server under HKEY_CLASSES_ROOT\CLSID.

#include <windows.h>

#include <objbase.h>
#include <olectl.h>

#include <string>

#include "app/skin_engine.h"
#include "framework/com_class_key.h"
#include "framework/unique_handle.h"
#include "registry/unique_reg_key.h"
#include "skin_engine/skin_engine_object.h"

namespace {

// Stored as the class key's default value.
constexpr char kFriendlyName[] = "Uninstaller Skin Engine";
// Registered as the ThreadingModel value, so COM creates engines only in single-threaded
// apartments.
constexpr char kThreadingModel[] = "Apartment";

// Set at process attach; DllRegisterServer needs it to find this DLL's own path.
HINSTANCE module = nullptr;

class ClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory))
            return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        // Each handed-out reference takes a module lock, keeping the DLL loaded until it is
        // released.
        AddRef();
        return S_OK;
    }
    // The class object is static and lives as long as the DLL; references to
    // it keep the DLL loaded.
    ULONG STDMETHODCALLTYPE AddRef() override {
        LockModule();
        // Fixed counts, since this object is never destroyed; callers cannot rely on them.
        return 2;
    }
    ULONG STDMETHODCALLTYPE Release() override {
        UnlockModule();
        return 1;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        // A null `object` still reaches CreateSkinEngine, which then returns E_POINTER.
        if (object) *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return CreateSkinEngine(iid, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            LockModule();
        else
            UnlockModule();
        return S_OK;
    }
};

ClassFactory classFactory;

bool SetText(HKEY key, const char* name, const std::string& value) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

UniqueRegKey CreateKey(HKEY parent, const std::string& path) {
    HKEY key = nullptr;
    // An existing key is opened instead, so registering twice overwrites the values rather than
    // failing.
    if (RegCreateKeyExA(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return UniqueRegKey();
    return UniqueRegKey(key);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        module = instance;
        // Thread attach and detach notifications are not used here, so they are switched off.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_SkinEngine)) return CLASS_E_CLASSNOTAVAILABLE;
    return classFactory.QueryInterface(iid, object);
}

STDAPI DllCanUnloadNow() { return ModuleInUse() ? S_FALSE : S_OK; }

STDAPI DllRegisterServer() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    // A length of MAX_PATH means the path was truncated, so registration stops rather than storing
    // a cut path.
    if (length == 0 || length >= MAX_PATH) return SELFREG_E_CLASS;
    const UniqueRegKey classKey = CreateKey(HKEY_CLASSES_ROOT, ClassKeyPath(CLSID_SkinEngine));
    // A null name sets the key's default value.
    if (!classKey || !SetText(classKey.get(), nullptr, kFriendlyName)) return SELFREG_E_CLASS;
    const UniqueRegKey server = CreateKey(classKey.get(), "InprocServer32");
    if (!server || !SetText(server.get(), nullptr, path) ||
        !SetText(server.get(), "ThreadingModel", kThreadingModel))
        return SELFREG_E_CLASS;
    return S_OK;
}

STDAPI DllUnregisterServer() {
    const std::string classKey = ClassKeyPath(CLSID_SkinEngine);
    // The subkey goes first because RegDeleteKeyA does not delete a key that still has subkeys;
    // its result is ignored, so a missing subkey does not stop unregistering.
    RegDeleteKeyA(HKEY_CLASSES_ROOT, (classKey + "\\InprocServer32").c_str());
    const LONG status = RegDeleteKeyA(HKEY_CLASSES_ROOT, classKey.c_str());
    // A class key that is already gone counts as removed, so unregistering twice succeeds.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}
