#pragma once
// The process-wide access to the language file beside the executable. The file
// is read afresh on every lookup; a missing file, section or key gives the key.

#include <windows.h>

#include <string>

class LanguageTable {
public:
    static LanguageTable& Instance();

    // Set once at start-up, before any window exists; only read afterwards.
    void SetFile(const std::string& path) { filePath_ = path; }
    const std::string& File() const { return filePath_; }

    std::string GetText(const std::string& key) const;
    // Uses the current text of the window and of every descendant as its key.
    void TranslateWindow(HWND window) const;

private:
    std::string filePath_;
};

inline std::string GetText(const std::string& key) {
    return LanguageTable::Instance().GetText(key);
}
