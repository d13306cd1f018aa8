// The running program against hostile registrations and real-world
// uninstallers: key names with zeros, the branch's own values, deep subtrees
// with registry links, huge values, uninstallers that broadcast or take their
// time while the program is asked to close, commands stored with environment
// references or naming a program planted beside this one, and icons named by
// quoted paths. A removal deletes the chosen registration and nothing else; a
// scenario runs no program but the one the registration names.

#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include "framework/message_map.h"
#include "framework/ui_task.h"
#include "registry/unique_reg_key.h"
#include "resources/resource_ids.h"
#include "tests/e2e/action_scenario.h"
#include "tests/e2e/started_processes.h"
#include "tests/support/registry_fixture.h"

namespace {

namespace fixture = registry_fixture;
using fixture::View;

bool ClickButton(HWND mainWindow, int id) {
    return PostMessageA(GetDlgItem(mainWindow, id), BM_CLICK, 0, 0) != 0;
}

int IndexOf(const std::vector<std::string>& texts, const std::string& text) {
    const auto found = std::find(texts.begin(), texts.end(), text);
    return found == texts.end() ? -1 : static_cast<int>(found - texts.begin());
}

// -- The registry as exact names ----------------------------------------------

// The key's values in enumeration order, names and data exactly.
std::vector<fixture::Value> ReadValues(HKEY key) {
    std::vector<fixture::Value> values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[16384];
        DWORD nameLength = ARRAYSIZE(name), type = 0, size = 0;
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS)
            return values;
        std::vector<BYTE> data(size);
        nameLength = ARRAYSIZE(name);
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data.data(), &size) !=
            ERROR_SUCCESS)
            return values;
        data.resize(size);
        values.push_back({std::wstring(name, nameLength), type, data});
    }
}

// Every key of a tree by its path below the tree's top ("" for the top), with
// its values. Names are kept exactly, zeros included; links are read as
// themselves (their link value, no subkeys), never followed.
using KeyTree = std::map<std::wstring, std::vector<fixture::Value>>;

void ReadTree(HKEY key, const std::wstring& path, KeyTree& tree) {
    tree[path] = ReadValues(key);
    std::vector<std::wstring> names;
    fixture::ListSubkeys(key, &names);
    for (const std::wstring& name : names) {
        const std::wstring below = path.empty() ? name : path + L"\\" + name;
        UniqueRegKey subkey;
        if (fixture::OpenCountedSubkey(key, name, KEY_READ, View::kDefault, true, &subkey) ==
            ERROR_SUCCESS)
            ReadTree(subkey.get(), below, tree);
        else
            tree[below] = {fixture::StringValue(L"<unreadable>", L"")};
    }
}

KeyTree ReadTree(HKEY root, const std::wstring& path) {
    KeyTree tree;
    HKEY raw = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS) return tree;
    const UniqueRegKey key(raw);
    ReadTree(key.get(), L"", tree);
    return tree;
}

KeyTree BranchTree() { return ReadTree(HKEY_LOCAL_MACHINE, WideUninstallBranchPath()); }

// The tree without one registration and everything below it.
KeyTree Without(KeyTree tree, const std::wstring& registration) {
    for (auto key = tree.begin(); key != tree.end();) {
        const bool below =
            key->first == registration ||
            key->first.compare(0, registration.size() + 1, registration + L"\\") == 0;
        key = below ? tree.erase(key) : std::next(key);
    }
    return tree;
}

// -- The running program ------------------------------------------------------

// The item's image index in the program's list, read across processes.
int ItemImage(HWND list, HANDLE process, int item) {
    RemoteBuffer buffer(process, sizeof(LVITEMA));
    LVITEMA record = {};
    record.mask = LVIF_IMAGE;
    record.iItem = item;
    record.iImage = -1;
    if (!buffer.Write(&record, sizeof record) ||
        !SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(buffer.Address())) ||
        !buffer.Read(&record, sizeof record))
        return -1;
    return record.iImage;
}

// A cell's whole text, however long: the buffer in the list's process holds
// `capacity` characters and a terminator.
std::string LongCellText(HWND list, HANDLE process, int item, int subItem, size_t capacity) {
    RemoteBuffer buffer(process, sizeof(LVITEMA) + capacity + 1);
    LVITEMA record = {};
    record.iSubItem = subItem;
    record.pszText = static_cast<char*>(buffer.Address()) + sizeof record;
    record.cchTextMax = static_cast<int>(capacity + 1);
    if (!buffer.Write(&record, sizeof record)) return {};
    const LRESULT length =
        SendMessageA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(buffer.Address()));
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (!text.empty() && !buffer.Read(text.data(), text.size(), sizeof record)) return {};
    return text;
}

class SafetyScenario : public WatchedScenario {
protected:
    void SetUp() override {
        WatchedScenario::SetUp();
        CopyEnglishLanguageFile();
    }

    // Selects the item, asks to remove it, checks the question and confirms.
    void RemoveConfirmed(HWND mainWindow, int item, const std::string& itemText) {
        ASSERT_TRUE(ProgramList(mainWindow).Select(item));
        ASSERT_TRUE(ClickButton(mainWindow, IDC_REMOVE_FROM_LIST));
        const HWND box = program.WaitForWindow(IsMessageBox);
        ASSERT_NE(box, nullptr) << "no question; the program " << program.Describe();
        const std::string format = EnglishText("_ConfirmRemove");
        std::vector<char> question(format.size() + itemText.size() + 1);
        std::snprintf(question.data(), question.size(), format.c_str(), itemText.c_str());
        EXPECT_EQ(ReadMessageBox(box).text, question.data());
        PressDialogButton(box, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        ASSERT_TRUE(Responds(mainWindow)) << "the program " << program.Describe();
    }
};

// -- Removing -----------------------------------------------------------------

// Keys whose names begin with or hold a zero cannot be named by the program's
// texts: were they listed, their text ("" or "Alpha") would address another
// key, or the branch itself. They are neither listed nor touched; nor are the
// branch's own values, which make no registration.
TEST_F(SafetyScenario, KeysWithZerosInTheirNamesAndTheBranchValuesAreLeftAlone) {
    ASSERT_TRUE(WriteValues(OpenUninstallBranch().get(),
                            RegistrationValues("The Branch Itself", "C:\\b\\un.exe")));
    const struct {
        std::wstring name;
        const char* displayName;
    } keys[] = {
        {L"Alpha", "Alpha Program"},
        {L"Beta", "Beta Program"},
        {std::wstring(L"\0Leading", 8), "Leading Zero"},
        {std::wstring(L"Alpha\0Evil", 10), "Evil Twin"},
    };
    for (const auto& key : keys)
        ASSERT_TRUE(
            WriteUninstallKey(key.name, RegistrationValues(key.displayName, "C:\\x\\un.exe")));
    const KeyTree before = BranchTree();
    ASSERT_EQ(before.size(), 5u) << "the branch and its four keys";

    const HWND mainWindow = StartWatchedProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    ASSERT_EQ(list.Column(0), (std::vector<std::string>{"Alpha Program", "Beta Program"}));
    // The selected item shows its own key's values, not a namesake's.
    EXPECT_EQ(DetailsList(mainWindow).Rows(),
              (std::vector<std::pair<std::string, std::string>>{
                  {"DisplayName", "Alpha Program"}, {"UninstallString", "C:\\x\\un.exe"}}));

    ASSERT_NO_FATAL_FAILURE(RemoveConfirmed(mainWindow, 0, "Alpha Program"));
    EXPECT_EQ(BranchTree(), Without(before, L"Alpha"));
    EXPECT_EQ(list.Column(0), std::vector<std::string>{"Beta Program"});
    EXPECT_TRUE(MessageBoxes(program.Id()).empty());
    EXPECT_TRUE(program.IsRunning());
    ExpectNothingElseStarted();
}

// A registration 1,000 keys deep holding a link to a key outside the branch:
// the removal takes all of it, the link itself but not what it leads to.
TEST_F(SafetyScenario, DeepRegistrationWithALinkGoesWholeAndTheLinkTargetStays) {
    constexpr int kDepth = 1000;
    const std::wstring targetPath = L"SOFTWARE\\Uninstaller Test Link Target";
    fixture::ScopedKeyTree target(HKEY_LOCAL_MACHINE, targetPath, View::kDefault,
                                  {fixture::StringValue(L"Keep", L"every value")});
    ASSERT_EQ(target.Status(), ERROR_SUCCESS);
    ASSERT_EQ(fixture::CreateKey(target.Key(), L"Inner", View::kDefault,
                                 {fixture::DwordValue(L"Also", 7)}),
              ERROR_SUCCESS);
    std::wstring nativeTarget;
    ASSERT_EQ(fixture::NativeKeyName(target.Key(), &nativeTarget), ERROR_SUCCESS);

    ASSERT_TRUE(WriteRegistration("Deep", "Deep Program", "C:\\deep\\un.exe"));
    UniqueRegKey deep;
    ASSERT_EQ(fixture::CreateKey(OpenUninstallBranch().get(), L"Deep", View::kDefault, {}, &deep),
              ERROR_SUCCESS);
    ASSERT_EQ(fixture::CreateKeyChain(deep.get(), L"Level", kDepth, View::kDefault), ERROR_SUCCESS);
    ASSERT_EQ(fixture::CreateLinkKey(deep.get(), L"Link", nativeTarget, View::kDefault),
              ERROR_SUCCESS);
    deep.reset();
    ASSERT_TRUE(WriteRegistration("Shallow", "Shallow Program", "C:\\s\\un.exe"));
    const KeyTree before = BranchTree();
    ASSERT_EQ(before.size(), 1u + 1 + kDepth + 1 + 1) << "branch, Deep, chain, Link, Shallow";
    const KeyTree targetBefore = ReadTree(HKEY_LOCAL_MACHINE, targetPath);
    ASSERT_EQ(targetBefore.size(), 2u);

    const HWND mainWindow = StartWatchedProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    ASSERT_EQ(list.Column(0), (std::vector<std::string>{"Deep Program", "Shallow Program"}));

    ASSERT_NO_FATAL_FAILURE(RemoveConfirmed(mainWindow, 0, "Deep Program"));
    EXPECT_EQ(BranchTree(), Without(before, L"Deep"));
    EXPECT_EQ(ReadTree(HKEY_LOCAL_MACHINE, targetPath), targetBefore);
    EXPECT_EQ(list.Column(0), std::vector<std::string>{"Shallow Program"});
    EXPECT_TRUE(MessageBoxes(program.Id()).empty()) << "the removal was reported as failed";
    EXPECT_TRUE(program.IsRunning());
    ExpectNothingElseStarted();
}

// -- Reading ------------------------------------------------------------------

TEST_F(SafetyScenario, MegabyteValueIsShownInFull) {
    constexpr size_t kLength = 1 << 20;
    std::string comments = "First";
    while (comments.size() < kLength - 4) comments += static_cast<char>('a' + comments.size() % 26);
    comments += "Last";
    ASSERT_TRUE(WriteRegistration(
        "Big", "Big Program", "C:\\big\\un.exe",
        {StringValue("Comments", comments), StringValue("Publisher", "Big Soft")}));
    ASSERT_TRUE(WriteRegistration("Small", "Small Program", "C:\\small\\un.exe"));

    const HWND mainWindow = StartWatchedProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    ASSERT_EQ(ProgramList(mainWindow).Column(0),
              (std::vector<std::string>{"Big Program", "Small Program"}));
    const HWND details = GetDlgItem(mainWindow, IDC_DETAILS_LIST);
    const RemoteListView rows = DetailsList(mainWindow);
    ASSERT_EQ(rows.Column(0), (std::vector<std::string>{"Comments", "DisplayName", "Publisher",
                                                        "UninstallString"}));
    // Room for more than the value, so that a cut text shows as shorter.
    const std::string shown = LongCellText(details, program.Handle(), 0, 1, kLength + 16);
    EXPECT_EQ(shown.size(), comments.size());
    EXPECT_TRUE(shown == comments)
        << "starts \"" << shown.substr(0, 16) << "\", ends \""
        << shown.substr(shown.size() > 16 ? shown.size() - 16 : 0) << "\"";
    EXPECT_EQ(rows.ItemText(1, 1), "Big Program");
    EXPECT_EQ(rows.ItemText(2, 1), "Big Soft");
    EXPECT_EQ(rows.ItemText(3, 1), "C:\\big\\un.exe");
    EXPECT_TRUE(Responds(mainWindow));
    ExpectNothingElseStarted();
}

// Registrations whose values together are larger than a 32-bit process can
// hold twice (300 of them with a 4 MiB value each): every one is listed, the
// program stays alive and holds a small part of it, and the details still
// show a whole value.
TEST_F(SafetyScenario, RegistrationsLargerThanMemoryAreListedAndTheProgramLives) {
    constexpr int kRegistrations = 300;
    constexpr std::size_t kValueSize = 4u << 20;
    const std::string blob(kValueSize, 'x');
    for (int i = 0; i < kRegistrations; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "Huge%03d", i);
        ASSERT_TRUE(WriteRegistration(key, key, "C:\\no\\un.exe", {StringValue("Blob", blob)}))
            << key;
    }
    const HWND mainWindow = StartWatchedProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    EXPECT_EQ(list.ItemCount(), kRegistrations);
    EXPECT_EQ(list.ItemText(kRegistrations - 1), "Huge299");

    // The details of one registration show its value whole.
    ASSERT_TRUE(list.Select(7));
    const HWND details = GetDlgItem(mainWindow, IDC_DETAILS_LIST);
    EXPECT_TRUE(WaitUntil([&] { return DetailsList(mainWindow).ItemText(1, 1) == "Huge007"; }));
    EXPECT_EQ(LongCellText(details, program.Handle(), 0, 1, kValueSize + 16).size(), kValueSize);
    EXPECT_TRUE(Responds(mainWindow));

    // Far less than the values' 1.2 GB was ever held at once.
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    ASSERT_TRUE(GetProcessMemoryInfo(program.Handle(), &memory, sizeof memory));
    EXPECT_LT(memory.PeakPagefileUsage, 300u << 20) << memory.PeakPagefileUsage;
    EXPECT_TRUE(program.IsRunning());
    ExpectNothingElseStarted();
    // The values go before the registry is written to disk.
    ASSERT_TRUE(ClearUninstallBranch());
}

// Icons come from quoted paths with spaces: DisplayIcon's own, or the
// command's program when there is none; a missing file keeps the default
// image (0). Finding an icon never runs the program.
TEST_F(SafetyScenario, IconsFromQuotedPathsWithSpaces) {
    FolderTree vendor("Icon Vendor");
    const std::string app = vendor.Folder("App Folder") + "\\app.exe";
    const std::string uninstaller = vendor.Folder("Uninstall Folder") + "\\uninst.exe";
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    ASSERT_TRUE(CopyFileA((std::string(windows) + "\\regedit.exe").c_str(), app.c_str(), FALSE));
    ASSERT_TRUE(
        CopyFileA((std::string(windows) + "\\notepad.exe").c_str(), uninstaller.c_str(), FALSE));
    // Enumerated in this order, so the missing file's icon is looked for first.
    ASSERT_TRUE(WriteRegistration("A Missing", "Missing Icon", "C:\\m\\un.exe",
                                  {StringValue("DisplayIcon", "\"C:\\no such\\file.exe\",0")}));
    ASSERT_TRUE(WriteRegistration("B Quoted Icon", "Quoted Icon", "C:\\q\\un.exe",
                                  {StringValue("DisplayIcon", "\"" + app + "\",0")}));
    ASSERT_TRUE(
        WriteRegistration("C Quoted Command", "Quoted Command", "\"" + uninstaller + "\" /S"));

    const HWND mainWindow = StartWatchedProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const HWND list = GetDlgItem(mainWindow, IDC_PROGRAM_LIST);
    ASSERT_EQ(ProgramList(mainWindow).Column(0),
              (std::vector<std::string>{"Missing Icon", "Quoted Icon", "Quoted Command"}));
    // Icons arrive in the list's order, after the list is shown.
    EXPECT_TRUE(WaitUntil([&] {
        return ItemImage(list, program.Handle(), 1) > 0 && ItemImage(list, program.Handle(), 2) > 0;
    })) << "images "
        << ItemImage(list, program.Handle(), 1) << " and " << ItemImage(list, program.Handle(), 2);
    EXPECT_NE(ItemImage(list, program.Handle(), 1), ItemImage(list, program.Handle(), 2));
    EXPECT_EQ(ItemImage(list, program.Handle(), 0), 0);
    ExpectNothingElseStarted();
}

// -- Showing ---------------------------------------------------------------------

// The statics of a message box that show text.
std::vector<HWND> MessageBoxTexts(HWND box) {
    std::vector<HWND> texts;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (_stricmp(ClassName(child).c_str(), "Static") == 0 && !WindowText(child).empty())
            texts.push_back(child);
    return texts;
}

// A registration's name is shown as it is written: "&" is no mnemonic mark in
// the details caption (drawn by the program) nor in the removal question.
TEST_F(SafetyScenario, AmpersandsInANameAreShownAsWritten) {
    constexpr char kName[] = "AT&T Tools & More";
    ASSERT_TRUE(WriteRegistration("Ampersand", kName, "C:\\att\\un.exe"));
    const HWND mainWindow = StartWatchedProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    ASSERT_EQ(ProgramList(mainWindow).Column(0), std::vector<std::string>{kName});
    ASSERT_EQ(ProgramList(mainWindow).SelectedItem(), 0);
    // The details picture stands over the caption's right end.
    const HWND caption = GetDlgItem(mainWindow, IDC_DETAILS_CAPTION);
    RECT captionArea = {};
    GetWindowRect(caption, &captionArea);
    int visibleWidth = captionArea.right - captionArea.left;
    for (HWND child = GetWindow(mainWindow, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT area = {}, overlap = {};
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP &&
            GetWindowRect(child, &area) && IntersectRect(&overlap, &area, &captionArea))
            visibleWidth = std::min(visibleWidth, static_cast<int>(area.left - captionArea.left));
    }
    ExpectLabelShows(caption, kName, RGB(0, 0, 0), visibleWidth);
    SaveScenarioScreenshot();

    ASSERT_TRUE(ClickButton(mainWindow, IDC_REMOVE_FROM_LIST));
    const HWND box = program.WaitForWindow(IsMessageBox);
    ASSERT_NE(box, nullptr) << program.Describe();
    EXPECT_NE(ReadMessageBox(box).text.find(kName), std::string::npos);
    for (const HWND text : MessageBoxTexts(box))
        EXPECT_TRUE(GetWindowLongA(text, GWL_STYLE) & SS_NOPREFIX) << WindowText(text);
    PressDialogButton(box, IDCANCEL);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_EQ(ProgramList(mainWindow).Column(0), std::vector<std::string>{kName});
}

// -- Messages from other programs -----------------------------------------------

BOOL CALLBACK CollectChild(HWND window, LPARAM found) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// Every window of the process: its top-level windows and all below them.
std::vector<HWND> ProcessWindows(DWORD processId) {
    std::vector<HWND> windows = TopLevelWindows(processId);
    for (const HWND top : TopLevelWindows(processId))
        EnumChildWindows(top, CollectChild, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Parameters another program may put into a message: nothing, small numbers,
// addresses inside the program's image and outside any memory.
const LPARAM kForeignParameters[] = {
    0, 1, 2, 0x400000, 0x401000, 0x7FFFFFFF, static_cast<LPARAM>(0x80000000), 0x12345678, -1,
};

// Any program may post any message to the program's windows: the ranges the
// program and its dialogs use for their own messages (WM_APP + n to every
// window; WM_USER + n, which the system's controls use for theirs, to the
// dialogs and statics the program's code handles), the program's own message
// numbers among them, with every kind of parameter. The program stays alive
// and answering, and does nothing: no rescan (a registration written after
// the start stays unlisted), no other program started, no message shown.
TEST_F(SafetyScenario, MessagesFromOtherProgramsAreIgnored) {
    ASSERT_TRUE(WriteRegistration("Listed", "Listed Program", "C:\\listed\\un.exe"));
    const HWND mainWindow = StartWatchedProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    ASSERT_EQ(list.Column(0), std::vector<std::string>{"Listed Program"});
    // Only a rescan would list it.
    ASSERT_TRUE(WriteRegistration("Later", "Registered Later", "C:\\later\\un.exe"));

    constexpr UINT kRangeSize = 64;
    constexpr UINT kAnswerLimitMs = 5000;
    // The program's own numbers above WM_USER: the posted-task message and
    // the notifications parents reflect to their children (whose parameters
    // are pointers when the parent sends them).
    std::vector<UINT> ownMessages = {kRunUiTaskMessage};
    for (const UINT reflected :
         {WM_COMMAND, WM_NOTIFY, WM_PARENTNOTIFY, WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM,
          WM_DELETEITEM, WM_VKEYTOITEM, WM_CHARTOITEM, WM_HSCROLL, WM_VSCROLL, WM_CTLCOLORBTN,
          WM_CTLCOLORDLG, WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORMSGBOX,
          WM_CTLCOLORSCROLLBAR, WM_CTLCOLORSTATIC})
        ownMessages.push_back(kReflectedMessageBase + reflected);
    const std::vector<HWND> windows = ProcessWindows(program.Id());
    ASSERT_GT(windows.size(), 5u);
    size_t posted = 0;
    for (const HWND window : windows) {
        const std::string windowClass = ClassName(window);
        const bool programClass =
            windowClass == "#32770" || windowClass == "Static" || windowClass == "Button";
        std::vector<UINT> messages;
        for (UINT n = 0; n < kRangeSize; ++n) {
            messages.push_back(WM_APP + n);
            if (programClass) messages.push_back(WM_USER + n);
        }
        if (programClass) messages.insert(messages.end(), ownMessages.begin(), ownMessages.end());
        for (const UINT message : messages) {
            for (const LPARAM parameter : kForeignParameters) {
                ASSERT_TRUE(
                    PostMessageA(window, message, static_cast<WPARAM>(parameter), parameter))
                    << "message " << message << " to a " << windowClass;
                ++posted;
            }
            // A sent one arrives at once, with its parameters as they are; its
            // answer also tells that the program still reads its messages
            // (a crashed one stops, held by Wine's debugger).
            DWORD_PTR answer = 0;
            ASSERT_TRUE(SendMessageTimeoutA(window, message, 0x12345678, 0x12345678,
                                            SMTO_NORMAL | SMTO_ABORTIFHUNG, kAnswerLimitMs,
                                            &answer))
                << "no answer after message " << message << " to a " << windowClass
                << "; the program " << program.Describe();
        }
    }

    // Posted last, so seen last: a colour the test gives the list. Once the
    // list has it, every message before it was read.
    constexpr COLORREF kMarker = RGB(1, 2, 3);
    const HWND listWindow = GetDlgItem(mainWindow, IDC_PROGRAM_LIST);
    ASSERT_TRUE(PostMessageA(listWindow, LVM_SETBKCOLOR, 0, kMarker));
    EXPECT_TRUE(WaitUntil([&] {
        DWORD_PTR colour = 0;
        return SendMessageTimeoutA(listWindow, LVM_GETBKCOLOR, 0, 0, SMTO_NORMAL, 2000, &colour) &&
               colour == kMarker;
    })) << "the program did not read its messages; it "
        << program.Describe() << " after " << posted << " posted";
    ASSERT_TRUE(program.IsRunning()) << program.Describe();
    EXPECT_TRUE(Responds(mainWindow));
    EXPECT_EQ(list.Column(0), std::vector<std::string>{"Listed Program"}) << "it rescanned";
    EXPECT_TRUE(MessageBoxes(program.Id()).empty());
    ExpectNothingElseStarted();
    // And it still closes as always.
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 2u);
}

// -- Uninstalling -------------------------------------------------------------

// The stand-in uninstaller in a folder whose path has spaces, logging beside itself.
class UninstallSafety : public SafetyScenario {
protected:
    void SetUp() override {
        SafetyScenario::SetUp();
        vendor_ = std::make_unique<FolderTree>("Safe Vendor");
        helperFolder_ = vendor_->Folder("Helper App");
        helper_ = helperFolder_ + "\\unins000.exe";
        ASSERT_TRUE(CopyFileA(WindowsPath(FAKE_UNINSTALLER_EXE).c_str(), helper_.c_str(), FALSE));
        ASSERT_TRUE(WriteRegistration("Stays", "Stays Here", "C:\\stays\\un.exe"));
    }

    std::vector<std::string> HelperLog(const char* name) const {
        return ReadLines(helperFolder_ + "\\" + name);
    }

    // Starts the program, selects the item and clicks Uninstall; the main window.
    HWND StartUninstalling(const std::string& itemText) {
        const HWND mainWindow = StartWatchedProgram();
        if (!mainWindow) return nullptr;
        ClickUninstall(mainWindow, itemText);
        return mainWindow;
    }

    // Selects the item and clicks Uninstall.
    void ClickUninstall(HWND mainWindow, const std::string& itemText) {
        const RemoteListView list = ProgramList(mainWindow);
        const int item = IndexOf(list.Column(0), itemText);
        EXPECT_GE(item, 0) << itemText << " is not listed";
        EXPECT_TRUE(list.Select(item));
        // The action waits for the helper on the program's own thread: post.
        EXPECT_TRUE(ClickButton(mainWindow, IDC_UNINSTALL));
    }

    std::unique_ptr<FolderTree> vendor_;
    std::string helperFolder_;
    std::string helper_;
};

// Installers tell every window that the environment changed and wait for all
// answers; the program's window answers while it waits for the uninstaller.
TEST_F(UninstallSafety, BroadcastingUninstallerEndsAndTheWindowComesBack) {
    const std::string command = "\"" + helper_ + "\" /BROADCAST /KEY=Broadcaster";
    ASSERT_TRUE(WriteRegistration("Broadcaster", "Broadcaster", command));
    const KeyTree before = BranchTree();
    const HWND mainWindow = StartUninstalling("Broadcaster");
    ASSERT_NE(mainWindow, nullptr) << program.Describe();

    // A program that does not answer would hang the list's reads below.
    ASSERT_TRUE(WaitUntil([&] { return !HelperLog("broadcast.log").empty(); }))
        << "the broadcast was not answered";
    ASSERT_NO_FATAL_FAILURE(WaitForTheProgramBack(mainWindow));
    EXPECT_EQ(HelperLog("broadcast.log"), std::vector<std::string>{"answered"});
    EXPECT_EQ(HelperLog("calls.log"), std::vector<std::string>{command});
    EXPECT_EQ(BranchTree(), Without(before, L"Broadcaster"));
    EXPECT_EQ(ProgramList(mainWindow).Column(0), std::vector<std::string>{"Stays Here"});
    EXPECT_TRUE(IsWindowVisible(mainWindow));
    EXPECT_TRUE(MessageBoxes(program.Id()).empty());
    ExpectOnlyStarted(helper_);
}

// What the program did from the moment a debugger attached until it ended.
struct EndWatch {
    bool attached = false;
    bool ended = false;
    DWORD exitCode = 0;
    // When it ended, the process it was to wait for had ended before it.
    bool endedAfterTheWaitedFor = false;
    // A scan began (a thread started while its progress dialog was there)
    // after that process had ended, with the main window still there.
    bool rescannedWithTheWindow = false;
};

// Follows the program as its debugger until it ends. Every thread of the
// program stands still while the debugger looks at an event, so the windows
// it has when a thread starts are those it had when it started the thread.
EndWatch WatchUntilEnd(const ProgramProcess& program, HWND mainWindow, HANDLE waitedFor,
                       const std::function<void()>& afterAttaching) {
    EndWatch watch;
    watch.attached = DebugActiveProcess(program.Id()) != 0;
    if (!watch.attached) return watch;
    DebugSetProcessKillOnExit(FALSE);
    afterAttaching();
    const auto waitedForEnded = [waitedFor] {
        return WaitForSingleObject(waitedFor, 0) == WAIT_OBJECT_0;
    };
    bool attachBreak = true;
    const DWORD start = GetTickCount();
    DEBUG_EVENT event = {};
    while (!watch.ended && GetTickCount() - start < 2 * kWaitLimitMs &&
           WaitForDebugEvent(&event, kWaitLimitMs)) {
        CloseEventFile(event);
        DWORD continuation = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
            case CREATE_THREAD_DEBUG_EVENT:
                if (!attachBreak && waitedForEnded() && ScanDialogOpen(program.Id()) &&
                    IsWindow(mainWindow))
                    watch.rescannedWithTheWindow = true;
                break;
            case EXCEPTION_DEBUG_EVENT:
                // The break the attachment raises is the debugger's; any
                // other exception is the program's own to handle.
                if (attachBreak &&
                    event.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT)
                    attachBreak = false;
                else
                    continuation = DBG_EXCEPTION_NOT_HANDLED;
                break;
            case EXIT_PROCESS_DEBUG_EVENT:
                watch.ended = true;
                watch.exitCode = event.u.ExitProcess.dwExitCode;
                watch.endedAfterTheWaitedFor = waitedForEnded();
                break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, continuation);
    }
    if (!watch.ended) DebugActiveProcessStop(program.Id());
    return watch;
}

struct CloseRequest {
    const char* name;
    void (*request)(HWND mainWindow);
};

void PrintTo(const CloseRequest& c, std::ostream* out) { *out << c.name; }

const CloseRequest kCloseRequests[] = {
    // As another program (a session ending, a task manager) asks.
    {"CloseMessage", [](HWND window) { PostMessageA(window, WM_CLOSE, 0, 0); }},
    {"EscapeKey", [](HWND window) { PressEscape(window); }},
};

class CloseWhileUninstalling : public UninstallSafety,
                               public testing::WithParamInterface<CloseRequest> {};

// A close asked for while the uninstaller runs waits for it and for the
// rescan; then the program ends as a close does.
TEST_P(CloseWhileUninstalling, WaitsForTheUninstallerAndTheRescanThenEnds) {
    const std::string command = "\"" + helper_ + "\" /DELAY=2000 /KEY=Slow";
    ASSERT_TRUE(WriteRegistration("Slow", "Slow Uninstaller", command));
    const KeyTree before = BranchTree();
    const HWND mainWindow = StartUninstalling("Slow Uninstaller");
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    ASSERT_TRUE(WaitUntil([&] { return !HelperLog("calls.log").empty(); }))
        << "the helper did not run";
    ASSERT_TRUE(WaitUntil([&] { return started_.Process(1) != nullptr; }));
    const HANDLE helper = started_.Process(1);

    bool askedWhileRunning = false;
    const EndWatch watch = WatchUntilEnd(program, mainWindow, helper, [&] {
        GetParam().request(mainWindow);
        askedWhileRunning = WaitForSingleObject(helper, 0) == WAIT_TIMEOUT;
    });
    ASSERT_TRUE(watch.attached);
    EXPECT_TRUE(askedWhileRunning) << "the helper ended before the close was asked for";
    EXPECT_TRUE(watch.ended) << "the program did not end by itself";
    EXPECT_EQ(watch.exitCode, 2u);
    EXPECT_TRUE(watch.endedAfterTheWaitedFor) << "the program ended before the helper";
    EXPECT_TRUE(watch.rescannedWithTheWindow)
        << "no rescan in the main window after the helper ended";
    EXPECT_EQ(HelperLog("calls.log"), std::vector<std::string>{command});
    EXPECT_EQ(BranchTree(), Without(before, L"Slow"));
    ExpectOnlyStarted(helper_);
}

INSTANTIATE_TEST_SUITE_P(, CloseWhileUninstalling, testing::ValuesIn(kCloseRequests),
                         [](const auto& info) { return std::string(info.param.name); });

// A command stored as REG_EXPAND_SZ runs expanded, with the environment the
// program inherited; the details keep showing it as stored, and then the
// command that runs.
TEST_F(UninstallSafety, ExpandableCommandRunsExpandedAndIsShownAsStored) {
    constexpr char kVariable[] = "UNINSTALLER_TEST_VENDOR";
    const std::string stored = std::string("\"%") + kVariable + "%\\unins000.exe\" /KEY=Expanded";
    const std::string expanded = "\"" + helper_ + "\" /KEY=Expanded";
    ASSERT_TRUE(WriteUninstallKey("Expanded", {StringValue("DisplayName", "Expanded Command"),
                                               ExpandValue("UninstallString", stored)}));
    const KeyTree before = BranchTree();
    // Set in this process's environment only for as long as the program starts.
    ASSERT_TRUE(SetEnvironmentVariableA(kVariable, helperFolder_.c_str()));
    const HWND mainWindow = StartWatchedProgram();
    SetEnvironmentVariableA(kVariable, nullptr);
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    ASSERT_EQ(list.Column(0), (std::vector<std::string>{"Expanded Command", "Stays Here"}));
    ASSERT_TRUE(list.Select(0));
    EXPECT_EQ(DetailsList(mainWindow).Rows(), (std::vector<std::pair<std::string, std::string>>{
                                                  {"DisplayName", "Expanded Command"},
                                                  {"UninstallString", stored},
                                                  {EnglishText("_PropUninstallRuns"), expanded}}));

    ASSERT_TRUE(ClickButton(mainWindow, IDC_UNINSTALL));
    ASSERT_TRUE(WaitUntil([&] { return !HelperLog("calls.log").empty(); }))
        << "the helper did not run";
    ASSERT_NO_FATAL_FAILURE(WaitForTheProgramBack(mainWindow));
    EXPECT_EQ(HelperLog("calls.log"), std::vector<std::string>{expanded});
    EXPECT_EQ(BranchTree(), Without(before, L"Expanded"));
    EXPECT_EQ(list.Column(0), std::vector<std::string>{"Stays Here"});
    EXPECT_TRUE(MessageBoxes(program.Id()).empty());
    ExpectOnlyStarted(helper_);
}

// A notice names the command as it was to run: expanded.
TEST_F(UninstallSafety, ExpandableCommandThatCannotStartIsReportedExpanded) {
    constexpr char kVariable[] = "UNINSTALLER_TEST_VENDOR";
    const std::string stored = std::string("\"%") + kVariable + "%\\missing.exe\" /x";
    const std::string expanded = "\"" + helperFolder_ + "\\missing.exe\" /x";
    ASSERT_TRUE(WriteUninstallKey("Missing", {StringValue("DisplayName", "Missing Program"),
                                              ExpandValue("UninstallString", stored)}));
    ASSERT_TRUE(SetEnvironmentVariableA(kVariable, helperFolder_.c_str()));
    const HWND mainWindow = StartUninstalling("Missing Program");
    SetEnvironmentVariableA(kVariable, nullptr);
    ASSERT_NE(mainWindow, nullptr) << program.Describe();

    const HWND notice = program.WaitForWindow(IsMessageBox);
    ASSERT_NE(notice, nullptr) << "no notice";
    EXPECT_EQ(ReadMessageBox(notice).text, EnglishText("_UninstallFailed") + "\r\n\r\n" + expanded);
    PressDialogButton(notice, IDOK);
    ASSERT_NO_FATAL_FAILURE(WaitForTheProgramBack(mainWindow));
    ExpectNothingElseStarted();
}

// A "cmd.exe" beside the program (its current directory too) is never the
// one a bare name runs: the system's is.
TEST_F(UninstallSafety, BareNameNeverRunsAProgramPlantedBesideThisOne) {
    const std::string planted = ProgramFile("cmd.exe");
    ASSERT_TRUE(CopyFileA(WindowsPath(FAKE_UNINSTALLER_EXE).c_str(), planted.c_str(), FALSE));
    const TempFolder output;
    const std::string effect = output.File("echoed.txt");
    ASSERT_TRUE(WriteRegistration("Shell", "Shell Command",
                                  "cmd.exe /c echo system shell> \"" + effect + "\""));
    const HWND mainWindow = StartUninstalling("Shell Command");
    ASSERT_NE(mainWindow, nullptr) << program.Describe();

    const std::string plantedLog = ProgramFile("calls.log");
    EXPECT_TRUE(WaitUntil([&] { return FileExists(effect) || FileExists(plantedLog); }))
        << "no cmd.exe ran";
    ASSERT_NO_FATAL_FAILURE(WaitForTheProgramBack(mainWindow));
    EXPECT_FALSE(FileExists(plantedLog)) << "the planted cmd.exe ran";
    EXPECT_EQ(ReadLines(effect), std::vector<std::string>{"system shell"});
    ExpectOnlyStarted(SystemProgram("cmd.exe"));
    EXPECT_TRUE(MessageBoxes(program.Id()).empty());
    // The command removes nothing: the registration stays listed.
    EXPECT_EQ(ProgramList(mainWindow).Column(0),
              (std::vector<std::string>{"Shell Command", "Stays Here"}));
}

// Each uninstaller runs in its own folder, a drive's root too: never in this
// program's folder or in the directory this program was started in, where a
// library or file planted for it to open by a relative name would come first.
TEST_F(UninstallSafety, UninstallerRunsInItsOwnFolder) {
    const TempFolder logs, startedIn;
    const std::string atRoot = "C:\\uninstaller-test-unins.exe";
    ASSERT_TRUE(CopyFileA(WindowsPath(FAKE_UNINSTALLER_EXE).c_str(), atRoot.c_str(), FALSE));
    const std::string logOption = " \"/LOGDIR=" + logs.Path() + "\"";
    ASSERT_TRUE(WriteRegistration("AVendor", "In A Vendor Folder",
                                  "\"" + helper_ + "\" /KEY=AVendor" + logOption));
    ASSERT_TRUE(
        WriteRegistration("BRoot", "At The Root", "\"" + atRoot + "\" /KEY=BRoot" + logOption));
    const HWND mainWindow = StartWatchedProgram(startedIn.Path());
    ASSERT_NE(mainWindow, nullptr) << program.Describe();

    for (const char* item : {"In A Vendor Folder", "At The Root"}) {
        const size_t before = ReadLines(logs.File("folder.log")).size();
        ClickUninstall(mainWindow, item);
        EXPECT_TRUE(WaitUntil([&] { return ReadLines(logs.File("folder.log")).size() > before; }))
            << item << " did not run";
        ASSERT_NO_FATAL_FAILURE(WaitForTheProgramBack(mainWindow));
    }
    DeleteFileA(atRoot.c_str());
    const std::vector<std::string> folders = ReadLines(logs.File("folder.log"));
    ASSERT_EQ(folders.size(), 2u) << testing::PrintToString(folders);
    EXPECT_TRUE(SamePath(folders[0], helperFolder_)) << folders[0];
    EXPECT_TRUE(SamePath(folders[1], "C:\\")) << folders[1];
    EXPECT_EQ(ProgramList(mainWindow).Column(0), std::vector<std::string>{"Stays Here"});
    EXPECT_TRUE(MessageBoxes(program.Id()).empty());
}

// An unquoted command with blanks could start a program at any of its blanks:
// a program planted at an earlier one ("...\\Safe Vendor\\Helper.exe" before
// "...\\Safe Vendor\\Helper App\\unins000.exe") would run in place of the one
// meant. With two programs to choose from nothing starts, and the user reads
// the command as stored; with one, it starts as always.
TEST_F(UninstallSafety, AmbiguousCommandStartsNothingAndShowsTheCommand) {
    const std::string vendorFolder = helperFolder_.substr(0, helperFolder_.find_last_of('\\'));
    const std::string planted = vendorFolder + "\\Helper.exe";
    ASSERT_TRUE(CopyFileA(WindowsPath(FAKE_UNINSTALLER_EXE).c_str(), planted.c_str(), FALSE));
    const std::string command = helper_ + " /KEY=Ambiguous";
    ASSERT_TRUE(WriteRegistration("Ambiguous", "Ambiguous Command", command));
    const HWND mainWindow = StartUninstalling("Ambiguous Command");
    ASSERT_NE(mainWindow, nullptr) << program.Describe();

    const HWND notice = program.WaitForWindow(IsMessageBox);
    ASSERT_NE(notice, nullptr) << "no notice; started: " << testing::PrintToString(OtherPrograms());
    const MessageBoxContent content = ReadMessageBox(notice);
    EXPECT_EQ(content.caption, EnglishText("_AppName"));
    EXPECT_EQ(content.text, EnglishText("_UninstallAmbiguous") + "\r\n\r\n" + command);
    EXPECT_FALSE(IsIconic(mainWindow)) << "the notice must be seen";
    SaveScenarioScreenshot();
    PressDialogButton(notice, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(notice); }));
    ASSERT_TRUE(Responds(mainWindow)) << program.Describe();
    ExpectNothingElseStarted();
    EXPECT_FALSE(FileExists(vendorFolder + "\\calls.log")) << "the planted program ran";
    EXPECT_TRUE(HelperLog("calls.log").empty());
    EXPECT_EQ(ProgramList(mainWindow).Column(0),
              (std::vector<std::string>{"Ambiguous Command", "Stays Here"}));

    // Only the program meant is left: the same command starts it.
    ASSERT_TRUE(DeleteFileA(planted.c_str()));
    ASSERT_TRUE(ClickButton(mainWindow, IDC_UNINSTALL));
    ASSERT_TRUE(WaitUntil([&] { return !HelperLog("calls.log").empty(); }))
        << "the helper did not run";
    ASSERT_NO_FATAL_FAILURE(WaitForTheProgramBack(mainWindow));
    EXPECT_EQ(HelperLog("calls.log"), std::vector<std::string>{command});
    EXPECT_EQ(ProgramList(mainWindow).Column(0), std::vector<std::string>{"Stays Here"});
    ExpectOnlyStarted(helper_);
}

}  // namespace
