#pragma once
// The frame of every end-to-end scenario: an Uninstall branch that holds only
// the scenario's fixture, a private copy of the program in a folder of its own
// (so that the scenario decides whether a language file lies beside it), a
// screenshot of the whole screen, and no program left running afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e/program_driver.h"
#include "tests/e2e/screen.h"
#include "tests/wine/wine_test_support.h"

// A copy of a program's file under a name of its own, loaded as data for its
// resources. Wine takes a file named like one of its own programs
// (uninstaller.exe) for that program, which holds none of the file's
// resources.
class ResourceCopy {
public:
    explicit ResourceCopy(const std::string& file);
    ~ResourceCopy();
    ResourceCopy(const ResourceCopy&) = delete;
    ResourceCopy& operator=(const ResourceCopy&) = delete;

    const std::string& Path() const { return path_; }
    // Null when the file could not be copied or loaded.
    HMODULE Module() const { return module_; }

private:
    std::string path_;
    HMODULE module_ = nullptr;
};

// The title the program gives its main window: the product name and version
// of its own file, with a blank between them, read by the program's own
// version reader (whose reading tests/controls/version_info_test.cpp holds
// to known resources).
std::string TitleFromVersionResource(const std::string& executable);

// A language file as the distribution ships it ("en", "de", ...), and one of
// its texts with its line breaks.
std::string ShippedLanguageFile(const std::string& language);
std::string ShippedText(const std::string& language, const std::string& key);

class ProgramScenario : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the language file beside the program's copy: its [String] section
    // holds the given lines.
    void WriteLanguageFile(const std::string& stringSection) const;
    // Lays a shipped language file beside the program's copy under its
    // shipped name, or under `name` ("Uninstaller.lng" forces its language).
    void CopyShippedLanguageFile(const std::string& language, const std::string& name = {}) const;
    std::string Executable() const;
    // The main window's title for the program's copy.
    std::string ExpectedTitle() const { return TitleFromVersionResource(Executable()); }

    // Starts the program and waits for its main window (null when it did not come).
    HWND StartProgram();
    // As StartProgram, reading the first scan's progress dialog on the way.
    HWND StartProgramWatchingScan(ProgramProcess::ScanDialogState& scan);

    RemoteListView ProgramList(HWND mainWindow) const;
    RemoteListView DetailsList(HWND mainWindow) const;

    // Checks that the label control shows the text in its look: the screen
    // under the label must match the text rendered by the test in the same
    // font, colour and format over the dialog's background. The text is
    // rendered as written: an "&" in it must show as one. With a visible
    // width, only that many pixels from the label's left edge are compared
    // (where a picture of the dialog stands over the rest).
    void ExpectLabelShows(HWND label, const std::string& text, COLORREF colour,
                          int visibleWidth = 0) const;

    // Saves build/win32/screenshots/<suite>.<test>.png; once per scenario.
    void SaveScenarioScreenshot();
    // Saves the whole screen as build/win32/screenshots/<name>.
    void SaveNamedScreenshot(const std::string& name) const;

    ProgramProcess program;

private:
    std::unique_ptr<TempFolder> folder_;
    bool screenshotSaved_ = false;
};
