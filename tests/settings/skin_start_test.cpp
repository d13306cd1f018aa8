// The skin start-up against the real SkinEngine.dll, registered in the
// prefix with regsvr32 as an installer would. The engine writes each call it
// receives into the trace file named by UNINSTALLER_SKIN_TRACE.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "app/skin_start.h"
#include "framework/com_class_key.h"
#include "framework/unique_handle.h"
#include "registry/unique_reg_key.h"
#include "settings/module_paths.h"
#include "tests/settings/settings_test_support.h"
#include "tests/wine/wine_test_support.h"

namespace {

using Lines = std::vector<std::string>;

const std::string& EngineDll() {
    // Computed once and kept for the whole run, so every registration call and path comparison
    // uses this same text.
    static const std::string path = WindowsPath(SKIN_ENGINE_DLL);
    return path;
}

std::string EngineClassKey() { return ClassKeyPath(CLSID_SkinEngine); }

// Registration is judged only by whether the class key under HKEY_CLASSES_ROOT opens for reading;
// the key is closed at once.
bool EngineRegistered() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, EngineClassKey().c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

int RunRegsvr32(const std::string& switches) {
    // The switches are pasted straight before the quoted path, so they must end with a space, as
    // "/u " does. An empty string registers.
    return RunAndWait("regsvr32.exe /s " + switches + "\"" + EngineDll() + "\"");
}

std::string AttachLine(HWND window) {
    char line[64] = {};
    // The handle is written as eight upper-case, zero-padded hexadecimal digits. For example, a
    // window 0x1A2B gives "AttachWindow 00001A2B", the line compared with the trace.
    std::snprintf(line, sizeof line, "AttachWindow %08lX",
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)));
    return line;
}

std::string LoadSkinLine(const std::string& rootPath, const std::string& uiDescription) {
    // Both texts are put in double quotes, so an empty skin gives LoadSkin "" "".
    return "LoadSkin \"" + rootPath + "\" \"" + uiDescription + "\"";
}

class SkinStartUp : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(window.Handle(), nullptr); }
    Lines Trace() const { return ReadLines(trace); }

    // Members initialise in declaration order. The folder must exist before the trace path is
    // taken from it, and that path must exist before the variable names it to the engine.
    TempFolder folder;
    const std::string trace = folder.File("trace.txt");
    const ScopedVariable traceVariable{"UNINSTALLER_SKIN_TRACE", trace};
    // StartSkin reads the skin settings from this file; it is absent when each test starts.
    FileBesideExecutable commonXml{"common.xml"};
    // A hidden pop-up window, since WS_VISIBLE is not given; its handle is what the AttachWindow
    // line must show.
    TestWindow window{"STATIC", WS_POPUP};
};

class RegisteredEngine : public SkinStartUp {
protected:
    // Registration runs once per suite. Its outcome is kept in the flag, so each test fails with
    // the DLL's path instead of the suite stopping.
    static void SetUpTestSuite() { registered = RunRegsvr32("") == 0 && EngineRegistered(); }
    // Unregistering afterwards removes the class from the prefix again.
    static void TearDownTestSuite() { RunRegsvr32("/u "); }
    void SetUp() override {
        ASSERT_TRUE(registered) << EngineDll();
        SkinStartUp::SetUp();
    }
    static bool registered;
};
bool RegisteredEngine::registered = false;

class UnregisteredEngine : public SkinStartUp {
protected:
    // Unregisters on its own, so this suite does not depend on running after RegisteredEngine.
    static void SetUpTestSuite() { RunRegsvr32("/u "); }
    void SetUp() override {
        ASSERT_FALSE(EngineRegistered());
        SkinStartUp::SetUp();
    }
};

TEST_F(RegisteredEngine, RegistrationNamesTheDllAsAnApartmentServer) {
    HKEY opened = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, (EngineClassKey() + "\\InprocServer32").c_str(), 0,
                            KEY_READ, &opened),
              ERROR_SUCCESS);
    const UniqueRegKey server(opened);
    const auto value = [&](const char* name) {
        char text[MAX_PATH] = {};
        // One byte short of the buffer, so the text stays terminated by the zero it was filled
        // with even if the stored value lacks one.
        DWORD size = sizeof text - 1;
        RegQueryValueExA(server.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(text),
                         &size);
        return std::string(text);
    };
    // A null name reads the key's default value, the server path; the comparison ignores case, as
    // Windows paths do.
    EXPECT_EQ(lstrcmpiA(value(nullptr).c_str(), EngineDll().c_str()), 0) << value(nullptr);
    EXPECT_EQ(value("ThreadingModel"), "Apartment");
}

TEST_F(RegisteredEngine, EngineGetsWindowGammaAndSkinInThatOrder) {
    commonXml.Write(
        "<?xml version=\"1.0\"?>\n"
        "<config>\n"
        "  <activateskin rootpath=\"%ModulePath%\\skins\\blue\" uis=\"blue.uis\"/>\n"
        "  <SkinGamma val=\"1.25\"/>\n"
        "</config>\n");
    ComPtr<ISkinEngine> engine = StartSkin(window.Handle());
    ASSERT_TRUE(engine);
    const Lines expected = {
        AttachLine(window.Handle()),
        "GetGammaControl",
        "SetGamma 1.25",
        "GammaControlReleased",
        LoadSkinLine(ModuleFolder() + "\\skins\\blue", "blue.uis"),
    };
    EXPECT_EQ(Trace(), expected);
    // The caller's reference is the only one left.
    engine.reset();
    // EngineReleased is written only once the object is gone, so here it must end the trace.
    EXPECT_EQ(Trace().back(), "EngineReleased");
}

TEST_F(RegisteredEngine, WithoutAUsableCommonXmlTheEngineGetsEmptySkinAndGammaZero) {
    folder.Write("skin.txt", "C:\\from-outside");
    const struct {
        const char* name;
        std::optional<std::string> content;  // none: no file
    } cases[] = {
        {"no file", std::nullopt},
        // Refused whole: neither the file outside nor the declared gamma count.
        {"document type declared",
         "<!DOCTYPE config [<!ENTITY outside SYSTEM \"" + FileUrl(folder.File("skin.txt")) +
             "\"><!ENTITY gamma \"2\">]>\n<config><activateskin rootpath=\"%ModulePath%\" "
             "uis=\"a.uis\">&outside;</activateskin><SkinGamma val=\"&gamma;\"/></config>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed before each case, so the trace holds only this start-up and the
        // no-file case finds no settings.
        DeleteFileA(trace.c_str());
        DeleteFileA(commonXml.Path().c_str());
        if (c.content) commonXml.Write(*c.content);
        ComPtr<ISkinEngine> engine = StartSkin(window.Handle());
        ASSERT_TRUE(engine);
        // With no usable settings the calls still come in full order, with a gamma of 0 and both
        // skin texts empty.
        const Lines expected = {
            AttachLine(window.Handle()), "GetGammaControl",    "SetGamma 0",
            "GammaControlReleased",      LoadSkinLine("", ""),
        };
        EXPECT_EQ(Trace(), expected);
    }
}

TEST_F(RegisteredEngine, AFailingCallEndsTheStartUpAndLetsTheEngineGo) {
    commonXml.Write(
        "<config><activateskin rootpath=\"C:\\skins\" uis=\"a.uis\"/><SkinGamma val=\"2\"/>"
        "</config>");
    const std::string attach = AttachLine(window.Handle());
    const std::string load = LoadSkinLine("C:\\skins", "a.uis");
    // Each case names the call made to fail, whether StartSkin returns the engine, and the whole
    // trace. Calls stop at the failure, a gamma object once taken is still released, and
    // EngineReleased closes every failed start.
    const struct {
        const char* failingCall;
        bool engineKept;
        Lines expected;
    } cases[] = {
        {"AttachWindow", false, {attach, "EngineReleased"}},
        {"GetGammaControl", false, {attach, "GetGammaControl", "EngineReleased"}},
        {"SetGamma",
         false,
         {attach, "GetGammaControl", "SetGamma 2", "GammaControlReleased", "EngineReleased"}},
        {"LoadSkin",
         false,
         {attach, "GetGammaControl", "SetGamma 2", "GammaControlReleased", load, "EngineReleased"}},
        // No gamma object is no failure: the skin still loads.
        {"NoGammaControl", true, {attach, "GetGammaControl", load}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failingCall);
        DeleteFileA(trace.c_str());
        // The engine fails the call named here; the variable is removed again at the end of each
        // iteration.
        const ScopedVariable failure("UNINSTALLER_SKIN_FAIL", c.failingCall);
        const ComPtr<ISkinEngine> engine = StartSkin(window.Handle());
        // A failed start-up returns an empty pointer, so the engine's release has already been
        // traced by this point.
        EXPECT_EQ(bool(engine), c.engineKept);
        EXPECT_EQ(Trace(), c.expected);
    }
}

TEST_F(RegisteredEngine, GammaObjectAnswersToItsAutomationName) {
    ComPtr<ISkinEngine> engine;
    // Created directly, without StartSkin, to exercise the gamma object's dispatch interface
    // alone.
    ASSERT_EQ(CoCreateInstance(CLSID_SkinEngine, nullptr, CLSCTX_INPROC_SERVER, IID_ISkinEngine,
                               engine.PutVoid()),
              S_OK);
    ComPtr<IDispatch> gamma;
    ASSERT_EQ(engine->GetGammaControl(gamma.Put()), S_OK);
    ASSERT_TRUE(gamma);
    wchar_t name[] = L"setgamma";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    // The name is given in lower case; the lookup must still find the member and return its fixed
    // dispatch id.
    EXPECT_EQ(gamma->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, kSetGammaDispatchId);

    // Only a single-precision argument is taken.
    VARIANT argument;
    VariantInit(&argument);
    V_VT(&argument) = VT_R8;
    V_R8(&argument) = 1.5;
    // One positional argument and no named ones.
    DISPPARAMS parameters = {&argument, nullptr, 1, 0};
    EXPECT_EQ(gamma->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters,
                            nullptr, nullptr, nullptr),
              DISP_E_TYPEMISMATCH);
    V_VT(&argument) = VT_R4;
    V_R4(&argument) = 1.5f;
    EXPECT_EQ(gamma->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters,
                            nullptr, nullptr, nullptr),
              S_OK);
    // GetGammaControl's line comes earlier in the trace, so only the last line is checked.
    EXPECT_EQ(Trace().back(), "SetGamma 1.5");
}

TEST_F(UnregisteredEngine, WithoutTheEngineNothingHappens) {
    commonXml.Write(
        "<config><activateskin rootpath=\"C:\\skins\" uis=\"a.uis\"/><SkinGamma val=\"2\"/>"
        "</config>");
    EXPECT_FALSE(StartSkin(window.Handle()));
    // Without a registered class the engine is never loaded, so it never even creates the trace
    // file.
    EXPECT_FALSE(FileExists(trace));
}

}  // namespace
