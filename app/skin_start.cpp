#include "app/skin_start.h"

#include "framework/com_class_key.h"
#include "framework/com_values.h"
#include "registry/key_reading.h"
#include "registry/system_key_store.h"
#include "settings/module_paths.h"
#include "settings/skin_settings.h"
#include "text/code_page.h"

namespace {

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
    return KeyExists(SystemKeyStore(), kClassesRoot, Utf16FromAnsi(ClassKeyPath(clsid)),
                     RegistryView::kDefault);
}

}  // namespace

ComPtr<ISkinEngine> StartSkin(HWND mainWindow) {
    // Any failure of the engine leaves the window with its plain look; the
    // engine is let go at once. Without an engine its settings are not read:
    // that takes the XML parser, the longest part of an unskinned start.
    ComPtr<ISkinEngine> engine;
    if (!ClassRegistered(CLSID_SkinEngine)) return {};
    const SkinSettings settings = LoadSkinSettings(ModuleFolder() + "\\common.xml");
    if (FAILED(CoCreateInstance(CLSID_SkinEngine, nullptr, kAnyComServer, IID_ISkinEngine,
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
