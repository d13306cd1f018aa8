#pragma once
// How the program looks: the active skin from "common.xml" handed to the
// external skin engine, and the program list's view kept in the settings
// file named after the executable. Both files are optional.

#include <windows.h>

#include <string>

#include "framework/com_ptr.h"
#include "settings/skin_engine.h"

struct SkinSettings {
    std::string rootPath;       // folder macros already expanded
    std::string uiDescription;  // folder macros already expanded
    float gamma = 0;
};

// Reads the skin settings; empty texts and gamma 0 for whatever is missing.
SkinSettings LoadSkinSettings(const std::string& commonXmlPath);

// Creates the skin engine and hands it the window, the gamma and the skin from
// ModuleFolder()\common.xml. The caller keeps the engine for the window's
// lifetime. Empty when there is no engine or it reported a failure: the
// window then keeps its plain look.
ComPtr<ISkinEngine> StartSkin(HWND mainWindow);

// Switches the program list to the view saved beside the executable (list
// view when nothing is saved).
void LoadViewMode(HWND programList);
// Records the program list's current view, but only into an existing file.
void SaveViewMode(HWND programList);
