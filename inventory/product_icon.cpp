#include "inventory/product_icon.h"

#include <windows.h>

#include "framework/existing_file.h"
#include "framework/system_library.h"

namespace {

// The property as the installer's header spells it (INSTALLPROPERTY_PRODUCTICON).
constexpr char kProductIconProperty[] = "ProductIcon";

using GetProductInfo = UINT(WINAPI*)(LPCSTR product, LPCSTR property, LPSTR value,
                                     DWORD* valueSize);

// Loaded on first use and kept: a system without the installer still runs
// the program, and the library is not loaded for a list without products.
struct InstallerLibrary {
    UniqueLibrary library = LoadSystemLibrary("msi.dll");
    GetProductInfo getProductInfo = FindExport<GetProductInfo>(library.get(), "MsiGetProductInfoA");
};

const InstallerLibrary& Installer() {
    static const InstallerLibrary installer;
    return installer;
}

// "X:\..." on a drive that is not a network drive: a remote file could keep
// the loader waiting on the network and would hand the user's credentials to
// whatever server the path names.
bool IsOnLocalDrive(const std::string& path) {
    const char drive = path.empty() ? '\0' : path[0];
    const bool letter = (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
    if (path.size() < 3 || !letter || path[1] != ':' || (path[2] != '\\' && path[2] != '/'))
        return false;
    const char root[] = {drive, ':', '\\', '\0'};
    const UINT type = GetDriveTypeA(root);
    return type != DRIVE_REMOTE && type != DRIVE_NO_ROOT_DIR && type != DRIVE_UNKNOWN;
}

}  // namespace

std::string ProductIconFile(const std::string& productCode) {
    const GetProductInfo getProductInfo = Installer().getProductInfo;
    if (!getProductInfo) return {};
    // A longer path could not be opened by the ANSI file calls anyway.
    char path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (getProductInfo(productCode.c_str(), kProductIconProperty, path, &size) != ERROR_SUCCESS)
        return {};
    const std::string file(path, size);
    return IsOnLocalDrive(file) && IsExistingFile(file) ? file : std::string();
}
