#pragma once
// The keys the program looks up in its language file, read from the program
// itself: the key-shaped text literals of its sources and the texts of its
// dialog templates that the user sees. A key that another change adds to the
// code is known here at once.

#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/controls/test_support.h"

// Keys compare as the system's INI reader compares them: ignoring case.
struct LessIgnoringCase {
    bool operator()(const std::string& a, const std::string& b) const {
        return lstrcmpiA(a.c_str(), b.c_str()) < 0;
    }
};
using KeySet = std::set<std::string, LessIgnoringCase>;

// The text literals of a C++ source that are spelled like a key: "_" and a
// letter, then letters, digits and "_". Comments do not count.
std::vector<std::string> KeyLiteralsIn(const std::string& source);

// Of every source file of the program's folders.
KeySet SourceKeys();

// The program's three dialogs made from its templates: the main window, the
// help bar in a main window's banner, and the scan's progress dialog.
class ProgramDialogs {
public:
    ProgramDialogs();

    // A control of a dialog that shows a text to the user: a button, a group
    // box or a text (no picture, no list, no placeholder), with its template
    // text.
    struct TextControl {
        int dialogId;
        HWND window;
        std::string templateText;
    };
    const std::vector<TextControl>& TextControls() const { return controls_; }
    HWND Dialog(int dialogId) const;

private:
    std::unique_ptr<TemplateDialog> main_;
    std::unique_ptr<TemplateDialog> bannerHolder_;
    std::unique_ptr<TemplateDialog> helpBar_;
    std::unique_ptr<TemplateDialog> scan_;
    std::vector<TextControl> controls_;
};

// The template texts of those controls.
KeySet TemplateKeys(const ProgramDialogs& dialogs);

// Every key the program looks up.
KeySet ProgramKeys();
