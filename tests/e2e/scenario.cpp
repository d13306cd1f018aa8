/*
 * Provides the fixture every end-to-end scenario builds on, plus the helpers it uses. SetUp clears
 * the Uninstall branch, makes a temporary folder and copies the program into it. Tests then lay
 * language files beside that copy, start it through `program`, and inspect its lists and labels.
 * TearDown saves one screenshot, ends the process, drops the folder and checks that the branch is
 * empty again. Label checks render the expected text with the screen helpers and poll the screen
 * until it matches.
 */
#include "tests/e2e/scenario.h"

#include <string>

#include "framework/version_info.h"
#include "resources/resource_ids.h"
#include "tests/support/uninstall_registrations.h"

namespace {

// Base name shared by the program's copy and its language files, such as "Uninstaller.exe" and
// "Uninstaller.lng".
constexpr char kProgramName[] = "Uninstaller";
// The section WriteLanguageFile writes as "[String]"; ShippedText reads it from the shipped files.
constexpr char kLanguageSection[] = "String";
// A shipped text longer than this buffer comes back cut short by GetPrivateProfileStringA.
constexpr size_t kTextSize = 4096;
// Paint waits poll every kPollMs up to this limit, so a wait takes at most about 100 polls.
constexpr DWORD kPaintLimitMs = 5000;
constexpr DWORD kPollMs = 50;

// DrawText's format for a static of this style, as the program's labels use it.
// The text exactly as written: an "&" is drawn, never taken for a mnemonic.
UINT LabelFormat(LONG style) {
    // Without SS_CENTERIMAGE the text wraps at words; with it, the text is one line centred
    // vertically. For example, SS_CENTER | SS_CENTERIMAGE gives DT_CENTER | DT_VCENTER |
    // DT_SINGLELINE | DT_NOPREFIX.
    UINT format = DT_LEFT;
    if (style & SS_CENTER) format = DT_CENTER;
    if (style & SS_RIGHT) format = DT_RIGHT;
    return format | ((style & SS_CENTERIMAGE) ? DT_VCENTER | DT_SINGLELINE : DT_WORDBREAK) |
           DT_NOPREFIX;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so text that a replacement brings in is not
    // searched again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string ShippedName(const std::string& language) {
    // For example, "de" gives "Uninstaller.de.lng".
    return std::string(kProgramName) + "." + language + ".lng";
}

size_t DifferingPixels(const PixelBlock& a, const PixelBlock& b) {
    // Blocks of different sizes count every pixel of both as differing, so an empty capture
    // against a 10x2 expected block reports 20, never 0.
    if (a.pixels.size() != b.pixels.size()) return a.pixels.size() + b.pixels.size();
    size_t count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
    return count;
}

// Whether a window of the process, or a window in one, has yet to paint.
struct PaintSearch {
    // Id of the process whose windows are checked.
    DWORD process;
    // Set by the first visible window that still has an update region; it stops the enumeration.
    bool pending = false;
};

BOOL CALLBACK NotePendingPaint(HWND window, LPARAM search) {
    auto& s = *reinterpret_cast<PaintSearch*>(search);
    // GetUpdateRect with no rectangle returns nonzero while the window has a paint pending;
    // returning FALSE ends the enumeration.
    if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE)) s.pending = true;
    return !s.pending;
}

BOOL CALLBACK NotePendingPaintOfProcess(HWND window, LPARAM search) {
    auto& s = *reinterpret_cast<PaintSearch*>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Top-level windows of other processes are skipped. For the process's own windows, the window
    // and then all its descendants are checked.
    if (process != s.process) return TRUE;
    NotePendingPaint(window, search);
    if (!s.pending) EnumChildWindows(window, NotePendingPaint, search);
    return !s.pending;
}

// Waits until every window of the process has painted what it was asked to.
void WaitForPaint(HANDLE process) {
    // An id of 0 (the handle gave none) skips the wait. A timeout returns silently, so the caller
    // goes on with whatever is on screen.
    const DWORD id = GetProcessId(process);
    for (DWORD waited = 0; id && waited < kPaintLimitMs; waited += kPollMs) {
        PaintSearch search{id};
        EnumWindows(NotePendingPaintOfProcess, reinterpret_cast<LPARAM>(&search));
        if (!search.pending) return;
        Sleep(kPollMs);
    }
}

}  // namespace

std::string ShippedLanguageFile(const std::string& language) {
    return WindowsPath(LANGUAGE_FILES_DIR) + "\\" + ShippedName(language);
}

std::string ShippedText(const std::string& language, const std::string& key) {
    char text[kTextSize] = {};
    // A missing file or key gives the empty default, so the result is "".
    GetPrivateProfileStringA(kLanguageSection, key.c_str(), "", text, sizeof text,
                             ShippedLanguageFile(language).c_str());
    // The files write line breaks as the two characters backslash-r and backslash-n; for example,
    // `A\r\nB` becomes A, CR, LF, B.
    return ReplaceAll(ReplaceAll(text, "\\r", "\r"), "\\n", "\n");
}

ResourceCopy::ResourceCopy(const std::string& file) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    // The copy's name carries this test process's id. With FALSE, a leftover file of the same name
    // is overwritten.
    path_ = std::string(folder) + "resource-copy-" + std::to_string(GetCurrentProcessId()) + ".exe";
    // If the copy fails, module_ stays null. As a datafile the copy is mapped for its resources
    // only; none of its code runs.
    if (CopyFileA(file.c_str(), path_.c_str(), FALSE))
        module_ = LoadLibraryExA(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

ResourceCopy::~ResourceCopy() {
    // The module is released before the file is deleted, so the mapping no longer holds the file.
    if (module_) FreeLibrary(module_);
    DeleteFileA(path_.c_str());
}

std::string TitleFromVersionResource(const std::string& executable) {
    const ResourceCopy copy(executable);
    // Both version strings are read from the copy while it exists and are joined by one blank.
    return GetProductName(copy.Path()) + " " + GetProductVersion(copy.Path());
}

void ProgramScenario::SetUp() {
    // The branch is cleared first, so registrations left by an earlier scenario cannot show up in
    // this one.
    ASSERT_TRUE(ClearUninstallBranch());
    folder_ = std::make_unique<TempFolder>();
    // Executable() needs folder_, so the folder is created before this copy.
    ASSERT_TRUE(CopyFileA(WindowsPath(UNINSTALLER_EXE).c_str(), Executable().c_str(), FALSE))
        << UNINSTALLER_EXE;
}

void ProgramScenario::TearDown() {
    // The screenshot is taken before the program ends so it shows the final state; it does nothing
    // if the test already saved one.
    SaveScenarioScreenshot();
    program.Terminate();
    // The folder goes only after the process has ended, since a running executable cannot be
    // deleted.
    folder_.reset();
    EXPECT_TRUE(ClearUninstallBranch()) << "a registration stayed behind";
}

std::string ProgramScenario::Executable() const {
    // Valid only between SetUp and TearDown's reset of folder_.
    return folder_->File(std::string(kProgramName) + ".exe");
}

void ProgramScenario::WriteLanguageFile(const std::string& stringSection) const {
    // The file has no language part in its name. The caller's lines follow the header unchanged.
    folder_->Write(std::string(kProgramName) + ".lng", "[String]\r\n" + stringSection);
}

void ProgramScenario::CopyShippedLanguageFile(const std::string& language,
                                              const std::string& name) const {
    // An empty name keeps the shipped name, such as "Uninstaller.de.lng".
    const std::string target = folder_->File(name.empty() ? ShippedName(language) : name);
    ASSERT_TRUE(CopyFileA(ShippedLanguageFile(language).c_str(), target.c_str(), FALSE))
        << ShippedLanguageFile(language);
}

HWND ProgramScenario::StartProgram() {
    program = ProgramProcess::Start(Executable());
    // A failed start returns null at once, without waiting for a window.
    return program ? program.WaitForMainWindow() : nullptr;
}

HWND ProgramScenario::StartProgramWatchingScan(ProgramProcess::ScanDialogState& scan) {
    program = ProgramProcess::StartWatchingFirstScan(Executable(), scan);
    return program ? program.WaitForMainWindow() : nullptr;
}

RemoteListView ProgramScenario::ProgramList(HWND mainWindow) const {
    // The list view is given the program's process handle together with the control found in the
    // main window.
    return RemoteListView(GetDlgItem(mainWindow, IDC_PROGRAM_LIST), program.Handle());
}

RemoteListView ProgramScenario::DetailsList(HWND mainWindow) const {
    return RemoteListView(GetDlgItem(mainWindow, IDC_DETAILS_LIST), program.Handle());
}

void ProgramScenario::ExpectLabelShows(HWND label, const std::string& text, COLORREF colour,
                                       int visibleWidth) const {
    RECT area = {};
    ASSERT_TRUE(GetWindowRect(label, &area));
    const int height = area.bottom - area.top;
    ASSERT_GT(area.right - area.left, 0);
    ASSERT_GT(height, 0) << "the label has no height, so nothing of it can be seen";
    // Left-aligned text keeps its place when the width is cut.
    if (visibleWidth > 0 && visibleWidth < area.right - area.left)
        area.right = area.left + visibleWidth;
    // The width after any cut; both the rendering and the capture use it.
    const int width = area.right - area.left;
    TextLook look;
    // The font is fixed here rather than read from the label: Tahoma, 8 points, weight 900.
    look.face = "Tahoma";
    look.points = 8;
    look.weight = 900;
    look.colour = colour;
    look.background = GetSysColor(COLOR_BTNFACE);
    // The format comes from the label's own style, so alignment and wrapping match how it paints.
    look.format = LabelFormat(GetWindowLongA(label, GWL_STYLE));
    const PixelBlock expected = RenderText(text, width, height, look);
    // A failed rendering comes back empty and stops the check here.
    ASSERT_EQ(expected.pixels.size(), static_cast<size_t>(width) * height);

    // The label may not have reached the screen yet: wait for its paint.
    PixelBlock shown = CaptureScreen(area);
    // Polls until the screen matches or kPaintLimitMs passes; a timeout reaches the pixel count
    // below, which reports the failure.
    for (DWORD waited = 0; !(shown == expected) && waited < kPaintLimitMs; waited += kPollMs) {
        Sleep(kPollMs);
        shown = CaptureScreen(area);
    }
    EXPECT_EQ(DifferingPixels(shown, expected), 0u)
        << "label " << width << "x" << height << " at " << area.left << "," << area.top
        << " does not show \"" << text << "\"";
}

void ProgramScenario::SaveScenarioScreenshot() {
    if (screenshotSaved_) return;
    // Set before saving, so the test's own call and TearDown's call save one picture.
    screenshotSaved_ = true;
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // A parameterized test name such as "StartsInTheSavedViewAndRecordsTheLastOne/IconsToList"
    // becomes one file name instead of a subfolder path.
    for (char& c : name)
        if (c == '/') c = '_';
    SaveNamedScreenshot(name + ".png");
}

void ProgramScenario::SaveNamedScreenshot(const std::string& name) const {
    const std::string folder = WindowsPath(SCREENSHOT_DIR);
    // The result is ignored: creating the folder fails once it exists, and that is expected.
    CreateDirectoryA(folder.c_str(), nullptr);
    // A program that has ended is not waited for; the screen is saved as it stands.
    if (program.IsRunning()) WaitForPaint(program.Handle());
    EXPECT_TRUE(SaveScreenshot(folder + "\\" + name)) << name;
}
