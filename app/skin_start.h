#pragma once
// Hands the main window to the external skin engine, with the gamma and the
// skin that "common.xml" names.

#include <windows.h>

#include "app/skin_engine.h"
#include "framework/com_ptr.h"

// Creates the skin engine and hands it the window, the gamma and the skin from
// ModuleFolder()\common.xml. The caller keeps the engine for the window's
// lifetime. Empty when there is no engine or it reported a failure: the
// window then keeps its plain look.
ComPtr<ISkinEngine> StartSkin(HWND mainWindow);
