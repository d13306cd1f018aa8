#include "settings/skin_settings.h"

#include "actions/view_mode.h"
#include "settings/path_macros.h"
#include "settings/xml_settings_document.h"

namespace {

constexpr DWORD kServerContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

// "common.xml": the root is "config", lower case.
constexpr char kActiveSkinElement[] = "/config/activateskin";
constexpr char kRootPathAttribute[] = "rootpath";
constexpr char kUiDescriptionAttribute[] = "uis";
constexpr char kGammaElement[] = "/config/SkinGamma";
constexpr char kGammaAttribute[] = "val";

// The view settings file: the root is "Config", capitalised.
constexpr char kLargeIconElement[] = "/Config/LargeIcon";
constexpr char kLargeIconAttribute[] = "custom";
constexpr char kIconViewText[] = "1";
constexpr char kListViewText[] = "0";

// Each read selects its element afresh.
UniqueVariant ReadAttribute(const XmlSettingsDocument& document, const char* element,
                            const char* attribute) {
    UniqueVariant value;
    document.GetAttribute(document.SelectNode(element).get(), attribute, value);
    return value;
}

std::string TextOf(const UniqueVariant& value) {
    UniqueVariant text;
    // The source is only read when it is not also the destination.
    if (FAILED(VariantChangeType(text.Put(), const_cast<VARIANT*>(&value.get()), 0, VT_BSTR)))
        return {};
    return AnsiFromBstr(V_BSTR(&text.get()));
}

// The user's locale decides the decimal separator, as everywhere on the
// system. No number, no gamma.
float SingleOf(const UniqueVariant& value) {
    float number = 0;
    if (V_VT(&value.get()) != VT_BSTR ||
        FAILED(VarR4FromStr(V_BSTR(&value.get()), LOCALE_USER_DEFAULT, 0, &number)))
        return 0;
    return number;
}

LONG IntegerOf(const UniqueVariant& value) {
    LONG number = 0;
    if (V_VT(&value.get()) != VT_BSTR ||
        FAILED(VarI4FromStr(V_BSTR(&value.get()), LOCALE_USER_DEFAULT, 0, &number)))
        return 0;
    return number;
}

HRESULT SetGamma(IDispatch* gamma, float value) {
    VARIANT argument;
    VariantInit(&argument);
    V_VT(&argument) = VT_R4;
    V_R4(&argument) = value;
    DISPPARAMS parameters = {&argument, nullptr, 1, 0};
    return gamma->Invoke(kSetGammaDispatchId, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                         &parameters, nullptr, nullptr, nullptr);
}

// Whether the class is registered at all. Without this look, asking COM for
// an unregistered class that may also be a local server makes Wine wait 3 to
// 10 seconds for a server that never comes; Windows answers at once.
bool ClassRegistered(REFCLSID clsid) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, ClassKeyPath(clsid).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::string ViewSettingsPath() {
    return ModuleFolder() + "\\" + ModuleBaseName() + ".xml";
}

}  // namespace

SkinSettings LoadSkinSettings(const std::string& commonXmlPath) {
    const XmlSettingsDocument document(commonXmlPath);
    SkinSettings settings;
    settings.rootPath = SubstituteFolderMacros(
        TextOf(ReadAttribute(document, kActiveSkinElement, kRootPathAttribute)));
    settings.uiDescription = SubstituteFolderMacros(
        TextOf(ReadAttribute(document, kActiveSkinElement, kUiDescriptionAttribute)));
    settings.gamma = SingleOf(ReadAttribute(document, kGammaElement, kGammaAttribute));
    return settings;
}

ComPtr<ISkinEngine> StartSkin(HWND mainWindow) {
    const SkinSettings settings = LoadSkinSettings(ModuleFolder() + "\\common.xml");

    // Any failure of the engine leaves the window with its plain look; the
    // engine is let go at once.
    ComPtr<ISkinEngine> engine;
    if (!ClassRegistered(CLSID_SkinEngine)) return {};
    if (FAILED(CoCreateInstance(CLSID_SkinEngine, nullptr, kServerContext, IID_ISkinEngine,
                                engine.PutVoid())) ||
        !engine)
        return {};
    if (FAILED(engine->AttachWindow(mainWindow))) return {};
    ComPtr<IDispatch> gamma;
    if (FAILED(engine->GetGammaControl(gamma.Put()))) return {};
    if (gamma && FAILED(SetGamma(gamma.get(), settings.gamma))) return {};
    gamma.reset();
    const UniqueBstr rootPath(WideFromAnsi(settings.rootPath));
    const UniqueBstr uiDescription(WideFromAnsi(settings.uiDescription));
    if (FAILED(engine->LoadSkin(rootPath.get(), uiDescription.get()))) return {};
    return engine;
}

void LoadViewMode(HWND programList) {
    const XmlSettingsDocument document(ViewSettingsPath());
    if (IntegerOf(ReadAttribute(document, kLargeIconElement, kLargeIconAttribute)) != 0)
        SetIconView(programList);
    else
        SetListView(programList);
}

void SaveViewMode(HWND programList) {
    // Both calls do nothing when the file is missing or did not load, so the
    // file is never created here.
    XmlSettingsDocument document(ViewSettingsPath());
    document.SetAttribute(kLargeIconElement, kLargeIconAttribute,
                          IsIconView(programList) ? kIconViewText : kListViewText);
    document.Save();
}
