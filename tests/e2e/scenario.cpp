#include "tests/e2e/scenario.h"

#include <cstdio>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/e2e/uninstall_branch.h"

namespace {

constexpr char kProgramName[] = "Uninstaller";
constexpr DWORD kPaintLimitMs = 5000;
constexpr DWORD kPollMs = 50;

// DrawText's format for a static of this style, as the program's labels use it.
// The text exactly as written: an "&" is drawn, never taken for a mnemonic.
UINT LabelFormat(LONG style) {
    UINT format = DT_LEFT;
    if (style & SS_CENTER) format = DT_CENTER;
    if (style & SS_RIGHT) format = DT_RIGHT;
    return format | ((style & SS_CENTERIMAGE) ? DT_VCENTER | DT_SINGLELINE : DT_WORDBREAK) |
           DT_NOPREFIX;
}

size_t DifferingPixels(const PixelBlock& a, const PixelBlock& b) {
    if (a.pixels.size() != b.pixels.size()) return a.pixels.size() + b.pixels.size();
    size_t count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
    return count;
}

}  // namespace

ResourceCopy::ResourceCopy(const std::string& file) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    path_ = std::string(folder) + "resource-copy-" + std::to_string(GetCurrentProcessId()) + ".exe";
    if (CopyFileA(file.c_str(), path_.c_str(), FALSE))
        module_ = LoadLibraryExA(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

ResourceCopy::~ResourceCopy() {
    if (module_) FreeLibrary(module_);
    DeleteFileA(path_.c_str());
}

std::string VersionString(const std::string& file, const char* name) {
    const ResourceCopy copy(file);
    std::vector<char> block(GetFileVersionInfoSizeA(copy.Path().c_str(), nullptr));
    if (block.empty() || !GetFileVersionInfoA(copy.Path().c_str(), 0,
                                              static_cast<DWORD>(block.size()), block.data()))
        return "";
    void* data = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &data, &length) ||
        length < 2 * sizeof(WORD))
        return "";
    const auto* translation = static_cast<const WORD*>(data);
    char path[128];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", translation[0],
                  translation[1], name);
    if (!VerQueryValueA(block.data(), path, &data, &length) || length == 0) return "";
    return static_cast<const char*>(data);
}

std::string TitleFromVersionResource(const std::string& executable) {
    return VersionString(executable, "ProductName") + " " +
           VersionString(executable, "ProductVersion");
}

void ProgramScenario::SetUp() {
    ASSERT_TRUE(ClearUninstallBranch());
    folder_ = std::make_unique<TempFolder>();
    ASSERT_TRUE(CopyFileA(WindowsPath(UNINSTALLER_EXE).c_str(), Executable().c_str(), FALSE))
        << UNINSTALLER_EXE;
}

void ProgramScenario::TearDown() {
    SaveScenarioScreenshot();
    program.Terminate();
    folder_.reset();
    ClearUninstallBranch();
}

std::string ProgramScenario::Executable() const {
    return folder_->File(std::string(kProgramName) + ".exe");
}

void ProgramScenario::WriteLanguageFile(const std::string& stringSection) const {
    folder_->Write(std::string(kProgramName) + ".lng", "[String]\r\n" + stringSection);
}

HWND ProgramScenario::StartProgram() {
    program = ProgramProcess::Start(Executable());
    return program ? program.WaitForMainWindow() : nullptr;
}

HWND ProgramScenario::StartProgramWatchingScan(ProgramProcess::ScanDialogState& scan) {
    program = ProgramProcess::StartWatchingFirstScan(Executable(), scan);
    return program ? program.WaitForMainWindow() : nullptr;
}

RemoteListView ProgramScenario::ProgramList(HWND mainWindow) const {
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
    const int width = area.right - area.left;
    TextLook look;
    look.face = "Tahoma";
    look.points = 8;
    look.weight = 900;
    look.colour = colour;
    look.background = GetSysColor(COLOR_BTNFACE);
    look.format = LabelFormat(GetWindowLongA(label, GWL_STYLE));
    const PixelBlock expected = RenderText(text, width, height, look);
    ASSERT_EQ(expected.pixels.size(), static_cast<size_t>(width) * height);

    // The label may not have reached the screen yet: wait for its paint.
    PixelBlock shown = CaptureScreen(area);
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
    screenshotSaved_ = true;
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const std::string folder = WindowsPath(SCREENSHOT_DIR);
    CreateDirectoryA(folder.c_str(), nullptr);
    EXPECT_TRUE(SaveScreenshot(folder + "\\" + name + ".png")) << name;
}
