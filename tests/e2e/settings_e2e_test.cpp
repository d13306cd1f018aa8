// The distributable program's settings, skin and help: the view mode kept in
// the view settings file, the calls the skin engine receives, the help
// button's menu, and screenshots of the finished main window.

#include <windows.h>

#include <commctrl.h>
#include <exdisp.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>

#include "framework/com_apartment.h"
#include "framework/com_ptr.h"
#include "framework/com_values.h"
#include "registry/unique_reg_key.h"
#include "resources/resource_ids.h"
#include "tests/e2e/action_scenario.h"
#include "tests/e2e/started_processes.h"

namespace {

constexpr char kViewSettingsFile[] = "Uninstaller.xml";

class SettingsScenario : public ActionScenario {
protected:
    void SetUp() override {
        ActionScenario::SetUp();
        CopyEnglishLanguageFile();
        ASSERT_TRUE(WriteRegistration("Sample", "Sample 1.0", "C:\\no\\un.exe"));
    }

    DWORD ViewType(HWND mainWindow) const {
        return ListViewType(GetDlgItem(mainWindow, IDC_PROGRAM_LIST));
    }

    // Closes the main window with Esc; true when the program ended normally.
    bool Close(HWND mainWindow) {
        PressEscape(mainWindow);
        const auto code = program.WaitForExit();
        program.Terminate();
        return code == 2u;
    }
};

// -- View settings -----------------------------------------------------------

class ViewModeAcrossStarts : public SettingsScenario {};

TEST_F(ViewModeAcrossStarts, WithoutTheFileEveryStartIsInListView) {
    HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    EXPECT_EQ(ViewType(mainWindow), static_cast<DWORD>(LVS_LIST));
    RunEntryCommand(mainWindow, 0, EntryCommand::kIconView);
    ASSERT_EQ(ViewType(mainWindow), static_cast<DWORD>(LVS_ICON));
    ASSERT_TRUE(Close(mainWindow));
    EXPECT_FALSE(FileExists(ProgramFile(kViewSettingsFile))) << "the program created the file";

    mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    EXPECT_EQ(ViewType(mainWindow), static_cast<DWORD>(LVS_LIST));
}

struct ViewFileCase {
    const char* name;
    const char* saved;  // the "custom" attribute at the start
    DWORD viewAtStart;
    EntryCommand command;
    const char* savedAfter;
};

void PrintTo(const ViewFileCase& c, std::ostream* out) { *out << c.name; }

const ViewFileCase kViewFileCases[] = {
    {"IconsToList", "1", LVS_ICON, EntryCommand::kListView, "0"},
    {"ListToIcons", "0", LVS_LIST, EntryCommand::kIconView, "1"},
};

// Everything but the attribute must survive the program's rewrite. The file
// has the line ends the XML parser leaves (it turns CR LF into LF).
std::string ViewSettingsText(const char* custom) {
    return std::string(
               "<?xml version=\"1.0\"?>\n<!--the view at the last close-->\n"
               "<Config><LargeIcon custom=\"") +
           custom + "\" size=\"32\"/><Other name=\"kept\">text</Other></Config>\n";
}

class ViewSettingsFile : public SettingsScenario,
                         public testing::WithParamInterface<ViewFileCase> {};

TEST_P(ViewSettingsFile, StartsInTheSavedViewAndRecordsTheLastOne) {
    const ViewFileCase& c = GetParam();
    const std::string path = ProgramFile(kViewSettingsFile);
    ASSERT_TRUE(WriteWholeFile(path, ViewSettingsText(c.saved)));
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    EXPECT_EQ(ViewType(mainWindow), c.viewAtStart);
    SaveScenarioScreenshot();
    RunEntryCommand(mainWindow, 0, c.command);
    ASSERT_TRUE(Close(mainWindow));
    // The file as it was with the view changed, the newer settings added at
    // the root's end.
    const std::string before = ViewSettingsText(c.savedAfter);
    const std::string kept = before.substr(0, before.find("</Config>"));
    const std::string after = ReadWholeFile(path);
    EXPECT_EQ(after.substr(0, kept.size()), kept) << after;
    EXPECT_EQ(after.substr(after.size() - 10), "</Config>\n") << after;
    for (const char* added : {"<Details custom=\"0\"/>", "<ShowSystemComponents custom=\"1\"/>",
                              "<Columns widths=", "<Window left="})
        EXPECT_NE(after.find(added, kept.size()), std::string::npos) << added << " in " << after;
}

INSTANTIATE_TEST_SUITE_P(, ViewSettingsFile, testing::ValuesIn(kViewFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A link someone put beside the program, at the view settings file or at the
// name its saves used to give their temporary file, leads to a file
// elsewhere (a Unix symbolic link here, which Wine shows as the file it leads
// to). The program never writes into that file: a linked settings file stays
// the link it is, unchanged; a link at the temporary name is left alone while
// the view is saved.
struct LinkCase {
    const char* name;
    const char* link;  // beside the program
    bool saved;        // whether the view is saved on close
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

const LinkCase kLinkCases[] = {
    {"SettingsFile", kViewSettingsFile, false},
    {"TemporaryName", "Uninstaller.xml.tmp", true},
};

class ViewSettingsLink : public SettingsScenario, public testing::WithParamInterface<LinkCase> {
protected:
    void TearDown() override {
        // Removed as a link: Wine's DeleteFile would remove the file it leads to.
        RemoveUnixSymbolicLink(ProgramFile(GetParam().link));
        SettingsScenario::TearDown();
    }
};

TEST_P(ViewSettingsLink, NothingIsWrittenThroughIt) {
    const LinkCase& c = GetParam();
    const TempFolder elsewhere;
    const std::string target = elsewhere.File("elsewhere.xml");
    const std::string targetText = ViewSettingsText("0");
    ASSERT_TRUE(WriteWholeFile(target, targetText));
    const std::string settings = ProgramFile(kViewSettingsFile);
    if (c.saved) {
        ASSERT_TRUE(WriteWholeFile(settings, ViewSettingsText("0")));
    }
    ASSERT_TRUE(MakeUnixSymbolicLink(target, ProgramFile(c.link)));

    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    EXPECT_EQ(ViewType(mainWindow), static_cast<DWORD>(LVS_LIST));
    RunEntryCommand(mainWindow, 0, EntryCommand::kIconView);
    ASSERT_EQ(ViewType(mainWindow), static_cast<DWORD>(LVS_ICON));
    ASSERT_TRUE(Close(mainWindow));

    EXPECT_EQ(ReadWholeFile(target), targetText) << "written through the link";
    // Saved: the file as it was with the view changed, and the newer settings
    // after it (ViewSettingsFile above tells which).
    const std::string expected = ViewSettingsText(c.saved ? "1" : "0");
    const std::string kept = c.saved ? expected.substr(0, expected.find("</Config>")) : expected;
    const std::string saved = ReadWholeFile(settings);
    EXPECT_EQ(saved.substr(0, kept.size()), kept) << saved;
    // Still the link, leading where it led.
    EXPECT_EQ(ReadWholeFile(ProgramFile(c.link)), targetText);
    // No temporary file left beside the program.
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(ProgramFile("*.tmp").c_str(), &found);
    size_t temporaryFiles = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            ++temporaryFiles;
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    EXPECT_EQ(temporaryFiles, c.saved ? 1u : 0u) << "only the link may end in .tmp";
}

INSTANTIATE_TEST_SUITE_P(, ViewSettingsLink, testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// -- Skin engine ---------------------------------------------------------------

constexpr char kTraceVariable[] = "UNINSTALLER_SKIN_TRACE";

bool RegisterSkinEngine() {
    return RunAndWait("regsvr32 /s \"" + WindowsPath(SKIN_ENGINE_DLL) + "\"") == 0;
}

// Its result is no proof either way: unregistering what is not registered fails.
void UnregisterSkinEngine() {
    RunAndWait("regsvr32 /u /s \"" + WindowsPath(SKIN_ENGINE_DLL) + "\"");
}

// The engine writes one line per call into the file the variable names;
// the program inherits the variable from the scenario.
class SkinEngineCalls : public SettingsScenario {
protected:
    void SetUp() override {
        SettingsScenario::SetUp();
        tracePath_ = ProgramFile("skin-calls.log");
        ASSERT_TRUE(SetEnvironmentVariableA(kTraceVariable, tracePath_.c_str()));
    }
    void TearDown() override {
        SettingsScenario::TearDown();
        SetEnvironmentVariableA(kTraceVariable, nullptr);
        // Other tests expect the engine unregistered.
        UnregisterSkinEngine();
    }

    std::vector<std::string> Calls() const { return ReadLines(tracePath_); }

    std::string tracePath_;
};

// The calls' order and what common.xml gives them belong to the start-up
// itself (tests/settings/skin_start_test.cpp); the running program alone shows
// that its main window is handed over once, at start-up, and that the engine
// is kept until the program ends.
TEST_F(SkinEngineCalls, MainWindowIsHandedOverOnceAndTheEngineKeptUntilTheEnd) {
    ASSERT_TRUE(RegisterSkinEngine());
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    EXPECT_EQ(ProgramList(mainWindow).ItemCount(), 1);

    char attach[32];
    std::snprintf(attach, sizeof attach, "AttachWindow %08lX",
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(mainWindow)));
    const std::vector<std::string> atStart = Calls();
    ASSERT_FALSE(atStart.empty()) << "the engine was not reached";
    EXPECT_EQ(atStart.front(), attach);
    EXPECT_EQ(std::count_if(atStart.begin(), atStart.end(),
                            [](const std::string& call) { return call.rfind("Attach", 0) == 0; }),
              1);
    EXPECT_EQ(
        std::count_if(atStart.begin(), atStart.end(),
                      [](const std::string& call) { return call.rfind("LoadSkin ", 0) == 0; }),
        1);
    EXPECT_EQ(std::count(atStart.begin(), atStart.end(), "EngineReleased"), 0);

    ASSERT_TRUE(Close(mainWindow));
    std::vector<std::string> atEnd = atStart;
    atEnd.push_back("EngineReleased");
    EXPECT_EQ(Calls(), atEnd);
}

TEST_F(SkinEngineCalls, WithoutTheEngineTheProgramStartsPlain) {
    UnregisterSkinEngine();
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    EXPECT_EQ(WindowText(mainWindow), ExpectedTitle());
    EXPECT_EQ(ProgramList(mainWindow).Column(0), std::vector<std::string>{"Sample 1.0"});
    EXPECT_TRUE(MessageBoxes(program.Id()).empty());
    EXPECT_FALSE(FileExists(tracePath_)) << "an engine was reached";
    EXPECT_TRUE(Close(mainWindow));
}

// -- Help button and menu -----------------------------------------------------

const char* const kHelpTexts[] = {"_OnlineManual", "_HomePageWeb", "_OnlineSupport"};

BOOL CALLBACK CollectVisible(HWND window, LPARAM found) {
    if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// The visible top-level windows of every process.
std::vector<HWND> VisibleWindows() {
    std::vector<HWND> windows;
    EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

class HelpMenu : public SettingsScenario {
protected:
    // The help button: control 9 of the help strip, a child dialog in the banner.
    static HWND HelpButton(HWND mainWindow) {
        const HWND banner = GetDlgItem(mainWindow, IDC_BANNER);
        const HWND strip = FindWindowExA(banner, nullptr, "#32770", nullptr);
        return GetDlgItem(strip, IDC_HELP_BUTTON);
    }

    // Clicks the help button with the pointer out of the way (a menu item
    // under it would be highlighted) and waits until the menu shows its three
    // items, read into `items`.
    HWND OpenHelpMenu(HWND mainWindow, std::vector<ShownMenuItem>& items) {
        SetCursorPos(0, 0);
        const HWND button = HelpButton(mainWindow);
        const MenuOpening opening = {[button] { PostMessageA(button, BM_CLICK, 0, 0); },
                                     [](HWND menu) { PostKeys(menu, {VK_ESCAPE}); }};
        std::vector<MenuText> texts;
        for (const char* key : kHelpTexts) texts.push_back({EnglishText(key)});
        const HWND menu = OpenShownMenu(program, opening, texts, items);
        EXPECT_TRUE(!menu || GetTopWindow(nullptr) == menu) << "the menu is not on top";
        return menu;
    }
};

TEST_F(HelpMenu, OpensAtTheButtonsBottomLeftWithTheThreeTextsAndEscCloses) {
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const HWND button = HelpButton(mainWindow);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(WindowText(button), EnglishText("_HelpBtn"));
    const std::vector<HWND> before = VisibleWindows();

    std::vector<ShownMenuItem> items;
    const HWND menu = OpenHelpMenu(mainWindow, items);
    ASSERT_NE(menu, nullptr) << program.Describe();
    RECT buttonArea = {}, menuArea = {};
    GetWindowRect(button, &buttonArea);
    GetWindowRect(menu, &menuArea);
    EXPECT_EQ(menuArea.left, buttonArea.left);
    EXPECT_EQ(menuArea.top, buttonArea.bottom);
    int lastTop = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].look, MenuTextLook::kEnabled) << kHelpTexts[i];
        EXPECT_FALSE(items[i].marked) << kHelpTexts[i];
        EXPECT_GT(items[i].text.top, lastTop) << kHelpTexts[i] << " is out of order";
        lastTop = items[i].text.top;
    }
    SaveScenarioScreenshot();

    PostKeys(menu, {VK_ESCAPE});
    EXPECT_TRUE(WaitForNoPopupMenu(program));
    EXPECT_TRUE(Responds(mainWindow));
    EXPECT_EQ(VisibleWindows(), before);
}

TEST_F(HelpMenu, ManualWithoutHelpFileDoesNothingVisible) {
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    ASSERT_FALSE(FileExists(ProgramFile("help.chm")));
    std::vector<ShownMenuItem> items;
    const HWND menu = OpenHelpMenu(mainWindow, items);
    ASSERT_NE(menu, nullptr) << program.Describe();
    const std::vector<HWND> windows = VisibleWindows();
    const std::vector<DWORD> processes = RunningProcesses();
    PostKeys(menu, {VK_DOWN, VK_RETURN});
    EXPECT_TRUE(WaitForNoPopupMenu(program));
    // The shell has been asked and has answered once the program answers.
    EXPECT_TRUE(Responds(mainWindow));
    std::vector<HWND> withoutMenu = windows;
    withoutMenu.erase(std::remove(withoutMenu.begin(), withoutMenu.end(), menu), withoutMenu.end());
    EXPECT_EQ(VisibleWindows(), withoutMenu);
    std::vector<DWORD> started;
    const std::vector<DWORD> now = RunningProcesses();
    std::set_difference(now.begin(), now.end(), processes.begin(), processes.end(),
                        std::back_inserter(started));
    EXPECT_TRUE(started.empty()) << "a program was started for the manual";
    EXPECT_TRUE(MessageBoxes(program.Id()).empty());
}

// -- Where the help menu's items lead -----------------------------------------

// For as long as it lives, the machine's class of a file type or URL scheme
// opens with the stand-in program, which logs its command line: what the
// program would start through an association. (Wine 8's merged classes take
// the machine's key over the current user's where both exist.) Afterwards
// every default value is as it was.
class PlantedHandler {
public:
    // `name` is ".chm" (a file type, pointed at a class of this test's own)
    // or "https".
    PlantedHandler(const std::string& name, const std::string& command) {
        const bool fileType = name[0] == '.';
        std::string handlerClass = name;
        if (fileType) {
            handlerClass = kTestClass;
            if (!Replace(std::string(kClasses) + name, handlerClass)) return;
        }
        planted_ =
            Replace(std::string(kClasses) + handlerClass + "\\shell\\open\\command", command);
    }
    ~PlantedHandler() {
        for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved) {
            if (saved->second)
                SetDefault(saved->first, *saved->second);
            else
                SHDeleteValueA(HKEY_LOCAL_MACHINE, saved->first.c_str(), nullptr);
        }
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kClasses) + kTestClass).c_str());
    }
    PlantedHandler(const PlantedHandler&) = delete;
    PlantedHandler& operator=(const PlantedHandler&) = delete;

    explicit operator bool() const { return planted_; }

private:
    static constexpr char kClasses[] = "Software\\Classes\\";
    static constexpr char kTestClass[] = "UninstallerTest.Handler";

    static bool SetDefault(const std::string& key, const std::string& text) {
        return RegSetValueA(HKEY_LOCAL_MACHINE, key.c_str(), REG_SZ, text.c_str(),
                            static_cast<DWORD>(text.size())) == ERROR_SUCCESS;
    }
    // Sets the key's default value, remembering the one it had, if any.
    bool Replace(const std::string& key, const std::string& text) {
        char old[1024] = {};
        DWORD size = sizeof old;
        std::optional<std::string> previous;
        if (SHGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, nullptr, old, &size) ==
            ERROR_SUCCESS)
            previous = old;
        saved_.emplace_back(key, previous);
        return SetDefault(key, text);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    bool planted_ = false;
};

// The help menu's items, chosen with the keyboard as a user would, with every
// program the program starts counted, and the stand-in program planted as the
// handler of what the items open.
class HelpTargets : public HelpMenu {
protected:
    void SetUp() override {
        HelpMenu::SetUp();
        handlerLog_ = ProgramFile("calls.log");
        handlerCommand_ = "\"" + WindowsPath(FAKE_UNINSTALLER_EXE) +
                          "\" \"/LOGDIR=" + ProgramFolder() + "\" \"%1\"";
    }

    HWND StartWatchedProgram() {
        program = started_.Start(Executable());
        return program ? program.WaitForMainWindow() : nullptr;
    }

    // Opens the help menu and chooses its item (0 is the first).
    void ChooseHelpItem(HWND mainWindow, int item) {
        std::vector<ShownMenuItem> items;
        const HWND menu = OpenHelpMenu(mainWindow, items);
        ASSERT_NE(menu, nullptr) << program.Describe();
        // The menu opens with nothing highlighted: the first Down reaches item 0.
        for (int i = 0; i <= item; ++i) PostKeys(menu, {VK_DOWN});
        PostKeys(menu, {VK_RETURN});
        ASSERT_TRUE(WaitForNoPopupMenu(program));
    }

    std::vector<std::string> OtherPrograms() const {
        std::vector<std::string> paths = started_.ImagePaths();
        if (!paths.empty()) paths.erase(paths.begin());
        return paths;
    }

    std::string handlerLog_;
    std::string handlerCommand_;
    StartedProcesses started_;
};

// The manual opens in the system's help viewer, started by the program by
// full path from the Windows folder with the manual as its argument; the
// association for .chm files, which would run whatever program it names with
// the program's rights, is never asked.
TEST_F(HelpTargets, ManualOpensInTheSystemHelpViewerNeverThroughTheAssociation) {
    ASSERT_TRUE(CopyFileA(WindowsPath(HELP_FILE).c_str(), ProgramFile("help.chm").c_str(), FALSE));
    const PlantedHandler association(".chm", handlerCommand_);
    ASSERT_TRUE(association);
    const HWND mainWindow = StartWatchedProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();

    ChooseHelpItem(mainWindow, 0);
    ASSERT_TRUE(WaitUntil([&] { return started_.Process(1) != nullptr; }))
        << "nothing was started for the manual";
    const std::vector<std::string> others = OtherPrograms();
    char windows[MAX_PATH] = {};
    ASSERT_NE(GetSystemWindowsDirectoryA(windows, MAX_PATH), 0u);
    EXPECT_TRUE(others.size() == 1 && SamePath(others[0], std::string(windows) + "\\hh.exe"))
        << "started: " << testing::PrintToString(others);
    // The viewer shows the manual it was given: its title is the manual's own.
    const DWORD viewerId = GetProcessId(started_.Process(1));
    HWND viewer = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
        for (HWND window : TopLevelWindows(viewerId))
            if (IsWindowVisible(window) && WindowText(window) == "Uninstaller Help")
                viewer = window;
        return viewer != nullptr;
    })) << "no viewer window shows the manual";
    SaveScenarioScreenshot();
    EXPECT_FALSE(FileExists(handlerLog_))
        << "the association's program ran: " << testing::PrintToString(ReadLines(handlerLog_));
    EXPECT_TRUE(Responds(mainWindow));
    // The viewer would outlive the scenario, holding the test runner's output.
    const UniqueKernelHandle viewerProcess(
        OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, viewerId));
    ASSERT_TRUE(viewerProcess);
    TerminateProcess(viewerProcess.get(), 0);
    WaitForSingleObject(viewerProcess.get(), kWaitLimitMs);
}

// Whether the desktop's shell lists its desktop window, through which the
// program hands it addresses. Wine's desktop registers its window list only
// when it starts after the prefix's COM services, so a prefix may have none.
bool DesktopShellListsItsWindow() {
    const ComApartment com;
    ComPtr<IShellWindows> windows;
    if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                windows.PutVoid())))
        return false;
    UniqueVariant desktopFolder, noRoot;
    V_VT(&desktopFolder.get()) = VT_I4;
    V_I4(&desktopFolder.get()) = CSIDL_DESKTOP;
    LONG window = 0;
    ComPtr<IDispatch> desktop;
    return windows->FindWindowSW(&desktopFolder.get(), &noRoot.get(), SWC_DESKTOP, &window,
                                 SWFO_NEEDDISPATCH, desktop.Put()) == S_OK &&
           desktop;
}

struct AddressCase {
    const char* name;
    int item;
    const char* address;
};

void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.name; }

const AddressCase kAddressCases[] = {
    {"HomePage", 1, "https://uninstaller.example.org/"},
    {"Support", 2, "https://uninstaller.example.org/support"},
};

class HelpAddress : public HelpTargets, public testing::WithParamInterface<AddressCase> {};

// A web address is handed to the desktop's shell, which opens it with the
// signed-in user's rights; without a shell to hand it to, the user is shown
// the address to open. Either way the program itself starts no browser.
// Which of the two the prefix's desktop offers is asked first, independently
// of the program.
TEST_P(HelpAddress, GoesToTheDesktopShellOrIsShownAndTheProgramStartsNothing) {
    const AddressCase& c = GetParam();
    const PlantedHandler browser("https", handlerCommand_);
    ASSERT_TRUE(browser);
    const bool throughShell = DesktopShellListsItsWindow();
    const HWND mainWindow = StartWatchedProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();

    ChooseHelpItem(mainWindow, c.item);
    if (throughShell) {
        ASSERT_TRUE(WaitUntil([&] { return !ReadLines(handlerLog_).empty(); }))
            << "the address reached no browser; started: "
            << testing::PrintToString(OtherPrograms());
        const std::vector<std::string> calls = ReadLines(handlerLog_);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_NE(calls[0].find(c.address), std::string::npos) << calls[0];
        EXPECT_TRUE(MessageBoxes(program.Id()).empty());
    } else {
        const HWND notice = program.WaitForWindow(IsMessageBox);
        ASSERT_NE(notice, nullptr)
            << "no notice; started: " << testing::PrintToString(OtherPrograms());
        EXPECT_EQ(GetWindow(notice, GW_OWNER), mainWindow);
        const MessageBoxContent content = ReadMessageBox(notice);
        EXPECT_EQ(content.caption, EnglishText("_AppName"));
        EXPECT_EQ(content.text, EnglishText("_OpenAddressYourself") + "\r\n\r\n" + c.address);
        SaveScenarioScreenshot();
        PressDialogButton(notice, IDOK);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(notice); }));
        EXPECT_FALSE(FileExists(handlerLog_)) << "a browser ran";
    }
    EXPECT_TRUE(OtherPrograms().empty())
        << "the program started: " << testing::PrintToString(OtherPrograms());
    EXPECT_TRUE(Responds(mainWindow));
}

INSTANTIATE_TEST_SUITE_P(, HelpAddress, testing::ValuesIn(kAddressCases),
                         [](const auto& info) { return std::string(info.param.name); });

INT_PTR CALLBACK IgnoreEverything(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A window's rectangle in the client coordinates of another.
RECT RectIn(HWND window, HWND reference) {
    RECT area = {};
    GetWindowRect(window, &area);
    MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// The help strip as its template in the program's file lays it out, made in
// this process: the button's place and the strip's width before the program
// sizes the strip. Both empty when the template cannot be made.
struct StripTemplate {
    RECT button = {};
    int width = 0;
};

StripTemplate HelpStripTemplate(HMODULE resources) {
    StripTemplate laidOut;
    HRSRC found = FindResourceA(resources, MAKEINTRESOURCEA(IDD_HELP_BAR), RT_DIALOG);
    const auto* dialogTemplate =
        found ? static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(resources, found)))
              : nullptr;
    // A child dialog needs a parent; it goes with it.
    const HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
    const HWND strip = dialogTemplate
                           ? CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate,
                                                        parent, IgnoreEverything, 0)
                           : nullptr;
    if (const HWND button = strip ? GetDlgItem(strip, IDC_HELP_BUTTON) : nullptr) {
        RECT client = {};
        GetClientRect(strip, &client);
        laidOut = {RectIn(button, strip), client.right};
    }
    if (parent) DestroyWindow(parent);
    return laidOut;
}

// The help icon at one place over the banner's pixels.
struct IconMatch {
    PixelBlock drawn;  // the banner's pixels with the icon over them
    int inked = 0;     // pixels the icon changes
    int matched = 0;   // ... that the screen shows as well
};

// Where the help icon, in any of its sizes, best matches what `shown` shows
// over the banner's pixels `under`. It is searched where it is seen whole,
// or where it fills the button's height when it is taller than the button.
IconMatch FindIcon(HMODULE resources, const PixelBlock& under, const PixelBlock& shown) {
    IconMatch best;
    for (const int size : {16, 32, 48}) {
        UniqueIcon icon(static_cast<HICON>(
            LoadImageA(resources, MAKEINTRESOURCEA(IDI_HELP_BUTTON), IMAGE_ICON, size, size, 0)));
        if (!icon) continue;
        const int rightmost = std::max(0, under.width - size);
        const int lowest = std::min(0, under.height - size);
        const int highest = std::max(0, under.height - size);
        for (int x = 0; x <= rightmost; ++x)
            for (int y = lowest; y <= highest; ++y) {
                IconMatch match;
                match.drawn = DrawOver(under, [&](HDC dc) {
                    DrawIconEx(dc, x, y, icon.get(), 0, 0, 0, nullptr, DI_NORMAL);
                });
                for (size_t i = 0; i < under.pixels.size(); ++i) {
                    if (match.drawn.pixels[i] == under.pixels[i]) continue;
                    ++match.inked;
                    match.matched += shown.pixels[i] == match.drawn.pixels[i];
                }
                if (match.matched > best.matched) best = std::move(match);
            }
    }
    return best;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// What is wrong with the help strip's layout in the running program: the
// strip must fill the banner, and the button stand where the template places
// it, as far from the strip's right edge as there. Empty when nothing is.
std::string StripLayoutFault(HWND banner, HWND strip, HWND button, const StripTemplate& laidOut) {
    RECT bannerClient = {}, stripClient = {};
    GetClientRect(banner, &bannerClient);
    GetClientRect(strip, &stripClient);
    const RECT stripInBanner = RectIn(strip, banner);
    if (!EqualRect(&stripClient, &bannerClient) || stripInBanner.left != 0 ||
        stripInBanner.top != 0)
        return "the strip at " + Describe(stripInBanner) + " does not fill the banner's " +
               Describe(bannerClient);
    RECT expected = laidOut.button;
    OffsetRect(&expected, stripClient.right - laidOut.width, 0);
    const RECT place = RectIn(button, strip);
    if (!EqualRect(&place, &expected))
        return "the button stands at " + Describe(place) + ", not at " + Describe(expected);
    return "";
}

// How far the button keeps from the strip's right edge as the strip changes
// size is the help strip's resize map (tests/controls/dialog_layout_test.cpp);
// the running program alone shows that the strip fills the banner, and lays
// the button out by it, from the start and as the window widens.
TEST_F(HelpMenu, StripFillsTheBannerAndPlacesTheButtonAsTheTemplateDoes) {
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const HWND banner = GetDlgItem(mainWindow, IDC_BANNER);
    const HWND button = HelpButton(mainWindow);
    ASSERT_NE(button, nullptr);
    const HWND strip = GetParent(button);
    const ResourceCopy resources(Executable());
    const StripTemplate laidOut = HelpStripTemplate(resources.Module());
    ASSERT_GT(laidOut.width, 0);
    // At the start the strip is wider than in the template.
    EXPECT_EQ(StripLayoutFault(banner, strip, button, laidOut), "");

    constexpr int kWider = 160;
    RECT window = {}, before = {};
    GetWindowRect(mainWindow, &window);
    GetWindowRect(banner, &before);
    SetWindowPos(mainWindow, nullptr, 0, 0, window.right - window.left + kWider,
                 window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(Responds(mainWindow));
    std::string fault;
    EXPECT_TRUE(WaitUntil([&] {
        RECT now = {};
        GetWindowRect(banner, &now);
        fault = now.right == before.right + kWider
                    ? StripLayoutFault(banner, strip, button, laidOut)
                    : "the banner did not widen by " + std::to_string(kWider);
        return fault.empty();
    })) << fault;
    SaveScenarioScreenshot();
}

// The help button as the user sees it at rest: over the banner picture, which
// the strip shows everywhere else, the help icon and a white caption.
TEST_F(HelpMenu, ButtonShowsTheIconAndAWhiteCaptionOverTheBanner) {
    SetCursorPos(0, 0);  // away from the button: no hover frame
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const HWND button = HelpButton(mainWindow);
    ASSERT_NE(button, nullptr);
    const HWND strip = GetParent(button);
    const ResourceCopy resources(Executable());
    ASSERT_NE(resources.Module(), nullptr);

    RECT stripClient = {};
    GetClientRect(strip, &stripClient);
    const RECT place = RectIn(button, strip);

    // The strip as far as the banner picture reaches, once painted.
    const UniqueGdiObject bitmap(LoadImageA(resources.Module(), MAKEINTRESOURCEA(IDB_BANNER),
                                            IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    const PixelBlock picture = BitmapPixels(static_cast<HBITMAP>(bitmap.get()));
    ASSERT_GT(picture.width, 0);
    RECT pictured = {0, 0, std::min<LONG>(stripClient.right, picture.width),
                     std::min<LONG>(stripClient.bottom, picture.height)};
    RECT inside = {};
    ASSERT_TRUE(IntersectRect(&inside, &place, &pictured) && EqualRect(&inside, &place))
        << "the button lies outside the banner picture";
    RECT onScreen = pictured;
    MapWindowPoints(strip, nullptr, reinterpret_cast<POINT*>(&onScreen), 2);
    const PixelBlock background = Crop(picture, pictured);
    auto outsideButtonDiffers = [&](const PixelBlock& shown) {
        int differing = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                const size_t i = static_cast<size_t>(y) * shown.width + x;
                differing += !PtInRect(&place, {x, y}) && shown.pixels[i] != background.pixels[i];
            }
        return differing;
    };
    // The strip and the button paint one after the other: wait until the
    // button, too, shows something over the banner.
    const PixelBlock under = Crop(picture, place);
    PixelBlock shown, buttonShown;
    EXPECT_TRUE(WaitUntil([&] {
        shown = CaptureScreen(onScreen);
        if (shown.width != background.width) return false;
        buttonShown = Crop(shown, place);
        return outsideButtonDiffers(shown) == 0 && buttonShown.pixels != under.pixels;
    })) << outsideButtonDiffers(shown)
        << " pixels of the strip outside the button differ from the banner";
    ASSERT_EQ(shown.width, background.width);

    // Inside the button: the icon over the banner, then white.
    const IconMatch icon = FindIcon(resources.Module(), under, buttonShown);
    EXPECT_GT(icon.inked, 100) << "no help icon over the banner";
    EXPECT_GE(icon.matched * 10, icon.inked * 9)
        << icon.matched << " of the icon's " << icon.inked << " pixels shown";
    // Text is drawn unsmoothed here: a caption pixel is white.
    constexpr uint32_t kWhitePixel = 0xFFFFFF;
    int white = 0, other = 0;
    for (size_t i = 0; i < under.pixels.size(); ++i) {
        if (icon.inked && icon.drawn.pixels[i] != under.pixels[i]) continue;  // the icon's
        const uint32_t pixel = buttonShown.pixels[i];
        white += pixel == kWhitePixel && under.pixels[i] != kWhitePixel;
        other += pixel != kWhitePixel && pixel != under.pixels[i];
    }
    EXPECT_GT(white, 10) << "no white caption";
    EXPECT_EQ(other, 0) << "pixels beside the icon are neither the banner's nor white";
}

// -- Screenshots -----------------------------------------------------------------

class MainWindowLook : public SettingsScenario {
protected:
    // Repaints the whole window now and saves the screen under the name.
    void Shoot(HWND mainWindow, const std::string& name) {
        SetCursorPos(0, 0);
        RedrawWindow(mainWindow, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ASSERT_TRUE(Responds(mainWindow));
        const std::string path = WindowsPath(SCREENSHOT_DIR) + "\\" + name;
        CreateDirectoryA(WindowsPath(SCREENSHOT_DIR).c_str(), nullptr);
        EXPECT_TRUE(SaveScreenshot(path)) << path;
    }
};

TEST_F(MainWindowLook, ScreenshotsInListAndIconView) {
    const struct {
        const char* key;
        const char* name;
        const char* icon;
    } programs[] = {
        {"Uninstaller Tools", "Uninstaller Tools 1.0", nullptr},  // the program's own icon
        {"Notepad", "Notepad 1.0", "C:\\windows\\notepad.exe"},
        {"Registry Editor", "Registry Editor 8.0", "C:\\windows\\regedit.exe"},
        {"Minesweeper", "Minesweeper", "C:\\windows\\system32\\winemine.exe"},
        {"Task Manager", "Task Manager", "C:\\windows\\system32\\taskmgr.exe,0"},
        {"Command Prompt", "Command Prompt", "C:\\windows\\system32\\cmd.exe"},
        {"No Icon Tool", "No Icon Tool 2.3", "C:\\no\\such\\tool.exe"},
    };
    for (const auto& p : programs) {
        const std::string icon = p.icon ? p.icon : Executable();
        ASSERT_TRUE(WriteRegistration(
            p.key, p.name, "\"C:\\Program Files\\" + std::string(p.key) + "\\unins000.exe\"",
            {StringValue("DisplayIcon", icon), StringValue("Publisher", "Sample Publisher")}));
    }
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    ASSERT_EQ(ProgramList(mainWindow).ItemCount(), static_cast<int>(std::size(programs)) + 1);

    ASSERT_EQ(ViewType(mainWindow), static_cast<DWORD>(LVS_LIST));
    Shoot(mainWindow, "main-list-view.png");
    RunEntryCommand(mainWindow, 0, EntryCommand::kIconView);
    ASSERT_EQ(ViewType(mainWindow), static_cast<DWORD>(LVS_ICON));
    Shoot(mainWindow, "main-icon-view.png");
}

}  // namespace
