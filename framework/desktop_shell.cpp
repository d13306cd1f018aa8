#include "framework/desktop_shell.h"

#include <windows.h>

#include <exdisp.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>

#include "framework/com_apartment.h"
#include "framework/com_ptr.h"
#include "framework/com_values.h"

namespace {

// The desktop's shell browser: the desktop window as the shell's window list
// knows it.
ComPtr<IShellBrowser> DesktopBrowser() {
    ComPtr<IShellWindows> windows;
    // The list lives in the desktop's shell process, never in this one.
    if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                windows.PutVoid())))
        return {};
    UniqueVariant desktopFolder;
    V_VT(&desktopFolder.get()) = VT_I4;
    V_I4(&desktopFolder.get()) = CSIDL_DESKTOP;
    UniqueVariant noRoot;
    LONG window = 0;
    ComPtr<IDispatch> desktop;
    // S_FALSE: no window of that kind.
    if (windows->FindWindowSW(&desktopFolder.get(), &noRoot.get(), SWC_DESKTOP, &window,
                              SWFO_NEEDDISPATCH, desktop.Put()) != S_OK ||
        !desktop)
        return {};
    const auto services = desktop.As<IServiceProvider>(IID_IServiceProvider);
    ComPtr<IShellBrowser> browser;
    if (!services ||
        FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.PutVoid())))
        return {};
    return browser;
}

// The shell's automation object, as the desktop's view hands it out.
ComPtr<IShellDispatch2> DesktopShell() {
    const ComPtr<IShellBrowser> browser = DesktopBrowser();
    ComPtr<IShellView> view;
    if (!browser || FAILED(browser->QueryActiveShellView(view.Put())) || !view) return {};
    ComPtr<IDispatch> background;
    if (FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.PutVoid())))
        return {};
    const auto folderView = background.As<IShellFolderViewDual>(IID_IShellFolderViewDual);
    ComPtr<IDispatch> application;
    if (!folderView || FAILED(folderView->get_Application(application.Put())) || !application)
        return {};
    return application.As<IShellDispatch2>(IID_IShellDispatch2);
}

}  // namespace

bool OpenWithDesktopShell(const std::string& address) {
    const ComApartment com;
    const ComPtr<IShellDispatch2> shell = DesktopShell();
    if (!shell) return false;
    const UniqueBstr file(WideFromAnsi(address));
    // No arguments, folder or verb, and the usual window: the default.
    const UniqueVariant none;
    return SUCCEEDED(
        shell->ShellExecute(file.get(), none.get(), none.get(), none.get(), none.get()));
}
