/*
 * Stands in for the platform that path macro substitution asks for folders, the module path, the
 * environment block and lead bytes, answering from public fields that a test may change before it
 * substitutes.
 */
#pragma once
// A macro platform with fixed answers, for the substitution's own tests.

#include <initializer_list>
#include <string>

#include "settings/path_macros.h"

// An environment block made of the given "name=value" strings.
inline std::string EnvironmentOf(std::initializer_list<std::string> strings) {
    std::string block;
    // Each string ends with a NUL and one more NUL closes the block, so {"A=1"} gives "A=1\0\0"
    // and an empty list gives a lone NUL.
    for (const std::string& s : strings) block += s + '\0';
    return block + '\0';
}

struct FakeMacroPlatform final : MacroPlatform {
    std::string windows = "C:\\WINDOWS";
    std::string system = "C:\\WINDOWS\\system32";
    std::string temp = "C:\\TEMP\\";
    std::string personal = "C:\\Users\\Ann\\Documents";
    std::string appData = "C:\\Users\\Ann\\AppData\\Roaming";
    std::string commonAppData = "C:\\ProgramData";
    std::string module = "C:\\Tools\\Uninst.exe";
    std::string environment = EnvironmentOf({"PATH=C:\\bin", "SystemRoot=C:\\WINDOWS"});
    // The code page's lead bytes; the system's when null.
    LeadBytePredicate leadByte = nullptr;

    std::string WindowsDirectory() const override { return windows; }
    std::string SystemDirectory() const override { return system; }
    std::string TempDirectory() const override { return temp; }
    std::string ShellFolder(int csidl) const override {
        // Only the three folder ids that the fields cover answer; any other id gives an empty
        // string.
        switch (csidl) {
            case kCsidlPersonal: return personal;
            case kCsidlAppData: return appData;
            case kCsidlCommonAppData: return commonAppData;
            default: return {};
        }
    }
    std::string ModuleFilePath() const override { return module; }
    std::string EnvironmentBlock() const override { return environment; }
    LeadBytePredicate LeadByte() const override {
        // A null predicate defers to the base class's answer.
        return leadByte ? leadByte : MacroPlatform::LeadByte();
    }
};
