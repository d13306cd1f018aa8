// Where the running program finds registrations and acts on them: the
// machine's 64-bit and 32-bit registry views of a 64-bit system (the suites
// named Wow64..., which run in a 64-bit prefix) and the current user's
// branch, each entry listed once, removed, uninstalled and shown in the
// registry editor where it lives; key names the code page cannot spell; and
// an uninstaller that hands over to a copy of itself.

#include <windows.h>
// After <windows.h>, whose types it uses.
#include <tlhelp32.h>

#include <memory>

#include "resources/resource_ids.h"
#include "tests/e2e/action_scenario.h"
#include "tests/e2e/source_registrations.h"

namespace {

const std::wstring kSharedKey = L"Alpha Shared";
constexpr char kSharedKeyArgument[] = "/KEY=\"Alpha Shared\"";

std::vector<std::string> DisplayNames(const std::vector<SourceRegistration>& registrations) {
    std::vector<std::string> names;
    for (const SourceRegistration& r : registrations)
        if (IsListed(r)) names.push_back(r.values.at("DisplayName"));
    return names;
}

std::vector<SourceRegistration> Without(std::vector<SourceRegistration> registrations,
                                        size_t index) {
    registrations.erase(registrations.begin() + index);
    return registrations;
}

// The item of a source's registration when every source holds one.
int ItemOf(Source source) {
    const std::vector<Source> sources = SystemSources();
    for (size_t i = 0; i < sources.size(); ++i)
        if (sources[i] == source) return static_cast<int>(i);
    return -1;
}

std::string TemporaryFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    return temp;
}

bool DeleteFileIfThere(const std::string& path) {
    return DeleteFileA(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool RegistryEditorRuns() {
    const UniqueKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.get(), &entry); more;
         more = Process32Next(snapshot.get(), &entry))
        if (lstrcmpiA(entry.szExeFile, "regedit.exe") == 0) return true;
    return false;
}

// Registrations in every source of the system, with the branch's key
// names in each source's enumeration order.
class SourceScenario : public ActionScenario {
protected:
    void SetUp() override {
        ActionScenario::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ClearEverySource());
        CopyEnglishLanguageFile();
    }
    void TearDown() override {
        // An editor the program started works in the program's folder, which
        // cannot be removed while it runs; under WOW64 the 32-bit editor that
        // started the 64-bit one ends a moment after it.
        CloseRegistryEditors();
        EXPECT_TRUE(WaitUntil([] { return !RegistryEditorRuns(); })) << "an editor still runs";
        ActionScenario::TearDown();
        EXPECT_TRUE(ClearEverySource()) << "a registration stayed behind";
    }

    // Writes the registrations, then trusts them only when both views read
    // them back as meant and each branch enumerates them in the table's order.
    void Register(const std::vector<SourceRegistration>& registrations) {
        for (const SourceRegistration& r : registrations)
            ASSERT_TRUE(WriteSourceRegistration(r)) << SourceName(r.source);
        ASSERT_TRUE(HoldsExactly(registrations));
        for (Source source : SystemSources()) {
            std::vector<std::wstring> inTableOrder;
            for (const SourceRegistration& r : registrations)
                if (r.source == source) inTableOrder.push_back(r.keyName);
            ASSERT_TRUE(UninstallKeyNames(source) == inTableOrder)
                << "the table is not in " << SourceName(source) << "'s enumeration order";
        }
    }

    // Starts the program; it must list the listed registrations in order,
    // and each item's details must show its own registration's values.
    void StartAndReadEveryItem(const std::vector<SourceRegistration>& registrations,
                               HWND& mainWindow) {
        mainWindow = StartProgram();
        ASSERT_NE(mainWindow, nullptr) << program.Describe();
        const RemoteListView list = ProgramList(mainWindow);
        ASSERT_EQ(list.Column(0), DisplayNames(registrations));
        int item = 0;
        for (const SourceRegistration& r : registrations) {
            if (!IsListed(r)) continue;
            ASSERT_TRUE(list.Select(item));
            EXPECT_EQ(DetailsList(mainWindow).Rows(), RowsOf(r))
                << "item " << item << " of " << SourceName(r.source);
            ++item;
        }
    }

    // The stand-in uninstaller's command: its copy in a folder whose path
    // has spaces, logging to a folder of its own, and the arguments.
    std::string HelperCommand(const std::string& arguments) {
        if (!helpers_) {
            helpers_ = std::make_unique<FolderTree>("Source Helpers");
            CopyFileA(WindowsPath(FAKE_UNINSTALLER_EXE).c_str(),
                      (helpers_->Folder("Vendor App") + "\\unins000.exe").c_str(), FALSE);
        }
        return "\"" + helpers_->Folder("Vendor App") + "\\unins000.exe\" /LOGDIR=\"" +
               HelperLogFolder() + "\" " + arguments;
    }
    std::string HelperLogFolder() {
        if (!helpers_) helpers_ = std::make_unique<FolderTree>("Source Helpers");
        return helpers_->Folder("logs");
    }
    std::vector<std::string> HelperCalls() { return ReadLines(HelperLogFolder() + "\\calls.log"); }

    // The same key name in every source, each with its own values and a
    // command that deletes that source's key.
    std::vector<SourceRegistration> SameNameInEverySource() {
        std::vector<SourceRegistration> registrations;
        for (Source source : SystemSources()) {
            const std::string name = SourceName(source);
            const char* place = source == Source::kUser        ? "/ROOT=HKCU"
                                : source == Source::kMachine64 ? "/VIEW=64"
                                                               : "/VIEW=32";
            registrations.push_back(
                {source,
                 kSharedKey,
                 {{"DisplayName", "Shared Tool (" + name + ")"},
                  {"Publisher", name + " Soft"},
                  {"UninstallString", HelperCommand(std::string(kSharedKeyArgument) + " " + place +
                                                    " /FROM=" + name)}}});
        }
        return registrations;
    }

    // Removes the item through Remove From List, confirmed.
    void RemoveItem(HWND mainWindow, int item) {
        ASSERT_TRUE(ProgramList(mainWindow).Select(item));
        ASSERT_TRUE(PostMessageA(GetDlgItem(mainWindow, IDC_REMOVE_FROM_LIST), BM_CLICK, 0, 0));
        const HWND box = program.WaitForWindow(IsMessageBox);
        ASSERT_NE(box, nullptr) << "no question";
        PressDialogButton(box, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        ASSERT_TRUE(Responds(mainWindow));
        EXPECT_TRUE(MessageBoxes(program.Id()).empty()) << Notices();
    }

    // Uninstalls the item through the Uninstall button; returns once the
    // helper has run and the window is restored, after the rescan.
    void UninstallItem(HWND mainWindow, int item) {
        ASSERT_TRUE(ProgramList(mainWindow).Select(item));
        // The program waits for the uninstaller on its own thread: post.
        ASSERT_TRUE(PostMessageA(GetDlgItem(mainWindow, IDC_UNINSTALL), BM_CLICK, 0, 0));
        ASSERT_TRUE(WaitUntil([&] { return !HelperCalls().empty(); }))
            << "the helper did not run" << Notices();
        ASSERT_TRUE(WaitUntil([&] { return !IsIconic(mainWindow); }));
        ASSERT_TRUE(Responds(mainWindow));
        EXPECT_TRUE(MessageBoxes(program.Id()).empty()) << Notices();
    }

    // What the program's open message boxes say, for failure messages.
    std::string Notices() const {
        std::string texts;
        for (HWND box : MessageBoxes(program.Id()))
            texts += "; the program shows \"" + ReadMessageBox(box).text + "\"";
        return texts;
    }

    // Removes the item of one source's registration of the same name in
    // every source: exactly that source's key goes.
    void ExpectRemovalOfOnly(Source source) {
        const std::vector<SourceRegistration> registrations = SameNameInEverySource();
        ASSERT_NO_FATAL_FAILURE(Register(registrations));
        HWND mainWindow = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartAndReadEveryItem(registrations, mainWindow));
        const int item = ItemOf(source);
        ASSERT_NO_FATAL_FAILURE(RemoveItem(mainWindow, item));
        const std::vector<SourceRegistration> rest = Without(registrations, item);
        EXPECT_TRUE(HoldsExactly(rest));
        EXPECT_EQ(ProgramList(mainWindow).Column(0), DisplayNames(rest));
    }

private:
    std::unique_ptr<FolderTree> helpers_;
};

// -- Listing -----------------------------------------------------------------

// In each source a listed key, one without a command (never listed) and,
// in both machine views, the same key name with values of its own. The
// user's key names sort first: the order comes from the sources, not the names.
const std::vector<SourceRegistration> kEveryKindOnA64BitSystem = {
    {Source::kMachine64,
     L"Alpha Shared",
     {{"DisplayName", "Shared Tool (64-bit)"},
      {"Publisher", "Wide Soft"},
      {"UninstallString", "C:\\no\\un64.exe /x"}}},
    {Source::kMachine64,
     L"Bravo Native",
     {{"DisplayName", "Native Tool"},
      {"DisplayVersion", "6.4"},
      {"UninstallString", "C:\\no\\native.exe"}}},
    {Source::kMachine64, L"Charlie Native Unlisted", {{"DisplayName", "Unlisted Native Tool"}}},
    {Source::kMachine32,
     L"Alpha Shared",
     {{"DisplayName", "Shared Tool (32-bit)"},
      {"Publisher", "Narrow Soft"},
      {"URLInfoAbout", "http://narrow.example/"},
      {"UninstallString", "C:\\no\\un32.exe /y"}}},
    {Source::kMachine32,
     L"Delta Narrow",
     {{"DisplayName", "Narrow Tool"}, {"UninstallString", "C:\\no\\narrow.exe"}}},
    {Source::kMachine32,
     L"Echo Narrow Unlisted",
     {{"DisplayName", "Unlisted Narrow Tool"}, {"Publisher", "Narrow Soft"}}},
    {Source::kUser,
     L"Aardvark User",
     {{"DisplayName", "Per-User Tool"},
      {"InstallLocation", "C:\\Users\\Tools"},
      {"UninstallString", "C:\\no\\user.exe"}}},
    {Source::kUser, L"Foxtrot User Unlisted", {{"DisplayName", "Unlisted User Tool"}}},
};

class Wow64EverySource : public SourceScenario {};

TEST_F(Wow64EverySource, EachListedOnceInSourceOrderWithItsOwnValues) {
    ASSERT_NO_FATAL_FAILURE(Register(kEveryKindOnA64BitSystem));
    HWND mainWindow = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartAndReadEveryItem(kEveryKindOnA64BitSystem, mainWindow));
    SaveScenarioScreenshot();
}

// A 32-bit system's one machine view is read once; the user's branch
// follows it, and a key name in both roots is two registrations.
const std::vector<SourceRegistration> kMachineAndUser = {
    {Source::kMachine32,
     L"Alpha Shared",
     {{"DisplayName", "Shared Tool (machine)"},
      {"Publisher", "Machine Soft"},
      {"UninstallString", "C:\\no\\machine.exe"}}},
    {Source::kMachine32,
     L"Bravo Machine",
     {{"DisplayName", "Machine Tool"}, {"UninstallString", "C:\\no\\bravo.exe /x"}}},
    {Source::kMachine32, L"Charlie Machine Unlisted", {{"DisplayName", "Unlisted Machine Tool"}}},
    {Source::kUser,
     L"Aardvark User",
     {{"DisplayName", "Per-User Tool"}, {"UninstallString", "C:\\no\\user.exe"}}},
    {Source::kUser,
     L"Alpha Shared",
     {{"DisplayName", "Shared Tool (user)"},
      {"Publisher", "User Soft"},
      {"UninstallString", "C:\\no\\shared-user.exe"}}},
};

class MachineAndUserSources : public SourceScenario {};

TEST_F(MachineAndUserSources, EachListedOnceUserAfterMachineWithItsOwnValues) {
    ASSERT_NO_FATAL_FAILURE(Register(kMachineAndUser));
    HWND mainWindow = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartAndReadEveryItem(kMachineAndUser, mainWindow));
    SaveScenarioScreenshot();
}

// -- One key name in every source --------------------------------------------

struct SourceCase {
    const char* name;
    Source source;
    const char* editorPath;  // where Jump to Registry takes the (64-bit) editor
};

void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

const SourceCase kWow64SourceCases[] = {
    {"Machine64", Source::kMachine64,
     "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Alpha Shared"},
    {"Machine32", Source::kMachine32,
     "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
     "Alpha Shared"},
    {"User", Source::kUser,
     "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Alpha Shared"},
};

class Wow64SameNameInEverySource : public SourceScenario,
                                   public testing::WithParamInterface<SourceCase> {};

TEST_P(Wow64SameNameInEverySource, RemoveDeletesOnlyThatSourcesKey) {
    ExpectRemovalOfOnly(GetParam().source);
}

TEST_P(Wow64SameNameInEverySource, UninstallRunsOnlyThatSourcesCommand) {
    const std::vector<SourceRegistration> registrations = SameNameInEverySource();
    ASSERT_NO_FATAL_FAILURE(Register(registrations));
    HWND mainWindow = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartAndReadEveryItem(registrations, mainWindow));
    const int item = ItemOf(GetParam().source);
    ASSERT_NO_FATAL_FAILURE(UninstallItem(mainWindow, item));

    EXPECT_EQ(HelperCalls(),
              std::vector<std::string>{registrations[item].values.at("UninstallString")});
    const std::vector<SourceRegistration> rest = Without(registrations, item);
    EXPECT_TRUE(HoldsExactly(rest));
    EXPECT_EQ(ProgramList(mainWindow).Column(0), DisplayNames(rest));
}

TEST_P(Wow64SameNameInEverySource, JumpToRegistryShowsThatSourcesKey) {
    const std::vector<SourceRegistration> registrations = SameNameInEverySource();
    ASSERT_NO_FATAL_FAILURE(Register(registrations));
    HWND mainWindow = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartAndReadEveryItem(registrations, mainWindow));
    const std::string expected = std::string("\\") + GetParam().editorPath;

    // The editor's typing races its tree filling on a busy machine: one
    // more try is allowed. Each starts from the editor's top item.
    constexpr int kTries = 2;
    std::string reached;
    for (int attempt = 0; attempt < kTries && !EndsWithIgnoringCase(reached, expected); ++attempt) {
        CloseRegistryEditors();
        ForgetRegistryEditorKey();
        RunEntryCommand(mainWindow, ItemOf(GetParam().source), EntryCommand::kJumpToRegistry);
        HWND editor = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (editor = FindRegistryEditor()) != nullptr; }))
            << "no registry editor";
        // The program keeps its window disabled while it drives the editor.
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(mainWindow) != FALSE; }));
        reached = RegistryEditorKey(editor);
    }
    EXPECT_TRUE(EndsWithIgnoringCase(reached, expected)) << reached;
    SaveScenarioScreenshot();
}

INSTANTIATE_TEST_SUITE_P(, Wow64SameNameInEverySource, testing::ValuesIn(kWow64SourceCases),
                         [](const auto& info) { return std::string(info.param.name); });

const SourceCase kMachineAndUserCases[] = {
    {"Machine", Source::kMachine32, nullptr},
    {"User", Source::kUser, nullptr},
};

class SameNameInMachineAndUser : public SourceScenario,
                                 public testing::WithParamInterface<SourceCase> {};

TEST_P(SameNameInMachineAndUser, RemoveDeletesOnlyThatSourcesKey) {
    ExpectRemovalOfOnly(GetParam().source);
}

INSTANTIATE_TEST_SUITE_P(, SameNameInMachineAndUser, testing::ValuesIn(kMachineAndUserCases),
                         [](const auto& info) { return std::string(info.param.name); });

// -- A 64-bit program in the system folder ------------------------------------

constexpr char kNativeHelper[] = "e2e_native_unins.exe";
// Where a 32-bit process reaches the 64-bit system folder.
constexpr char kNativeSystemFolder[] = "C:\\windows\\Sysnative";
constexpr char kSystemFolderSeenFrom32Bit[] = "C:\\windows\\system32";

struct SystemFolderCase {
    const char* name;
    const char* folder;  // as the command names the system folder
    bool expandable;     // the command is stored as REG_EXPAND_SZ
};

void PrintTo(const SystemFolderCase& c, std::ostream* out) { *out << c.name; }

const SystemFolderCase kSystemFolderCases[] = {
    {"WindirVariable", "%windir%\\System32", true},
    {"FullPath", "C:\\windows\\system32", false},
};

// The helper lies in the 64-bit system folder only: this 32-bit process's
// (and the program's) "system32" is SysWOW64, which lacks it.
class Wow64SystemFolderCommand : public SourceScenario,
                                 public testing::WithParamInterface<SystemFolderCase> {
protected:
    void SetUp() override {
        SourceScenario::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(
            CopyFileA(WindowsPath(FAKE_UNINSTALLER_EXE).c_str(), NativeHelper().c_str(), FALSE))
            << NativeHelper() << ": " << GetLastError();
        ASSERT_EQ(GetFileAttributesA(
                      (std::string(kSystemFolderSeenFrom32Bit) + "\\" + kNativeHelper).c_str()),
                  INVALID_FILE_ATTRIBUTES)
            << "the helper is in the 32-bit system folder too";
    }
    void TearDown() override {
        SourceScenario::TearDown();
        EXPECT_TRUE(WaitUntil([] { return DeleteFileIfThere(NativeHelper()); }))
            << NativeHelper() << " stayed";
    }

    static std::string NativeHelper() {
        return std::string(kNativeSystemFolder) + "\\" + kNativeHelper;
    }
};

TEST_P(Wow64SystemFolderCommand, StartsTheProgramOfThe64BitSystemFolder) {
    const SystemFolderCase& c = GetParam();
    const std::string command = std::string(c.folder) + "\\" + kNativeHelper + " /LOGDIR=\"" +
                                HelperLogFolder() + "\" /KEY=\"Native Helper\" /VIEW=64";
    SourceRegistration registration = {
        Source::kMachine64,
        L"Native Helper",
        {{"DisplayName", "Native Helper Tool"}, {"UninstallString", command}}};
    if (c.expandable) registration.expandable = {"UninstallString"};
    ASSERT_NO_FATAL_FAILURE(Register({registration}));
    HWND mainWindow = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartAndReadEveryItem({registration}, mainWindow));
    ASSERT_NO_FATAL_FAILURE(UninstallItem(mainWindow, 0));

    EXPECT_EQ(HelperCalls(), std::vector<std::string>{ExpandedText(command)});
    // It runs in its own folder as a 64-bit program names it: the system
    // folder, where the Sysnative alias that reached it means nothing.
    const std::vector<std::string> folders = ReadLines(HelperLogFolder() + "\\folder.log");
    EXPECT_TRUE(folders.size() == 1 && EndsWithIgnoringCase(folders[0], kSystemFolderSeenFrom32Bit))
        << testing::PrintToString(folders);
    EXPECT_TRUE(HoldsExactly({}));
    EXPECT_EQ(ProgramList(mainWindow).ItemCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(, Wow64SystemFolderCommand, testing::ValuesIn(kSystemFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// -- Key names outside the code page -----------------------------------------

// "App?" and a name the code page cannot spell, which it renders "App?" too.
const std::vector<SourceRegistration> kOutsideTheCodePage = {
    {Source::kMachine32,
     L"App?",
     {{"DisplayName", "Question Mark Tool"},
      {"Publisher", "Question Soft"},
      {"UninstallString", "C:\\no\\question.exe"}}},
    {Source::kMachine32,
     L"App\u4e2d",
     {{"DisplayName", "Chinese Name Tool"},
      {"DisplayVersion", "1.2"},
      {"Publisher", "Zhong Soft"},
      {"UninstallString", "C:\\no\\zhong.exe /x"}}},
};

struct RemovalOrder {
    const char* name;
    int first;  // the item removed first
};

void PrintTo(const RemovalOrder& c, std::ostream* out) { *out << c.name; }

const RemovalOrder kRemovalOrders[] = {
    {"ChineseNameFirst", 1},
    {"QuestionMarkFirst", 0},
};

class KeyNamesOutsideTheCodePage : public SourceScenario,
                                   public testing::WithParamInterface<RemovalOrder> {};

TEST_P(KeyNamesOutsideTheCodePage, EachListedWithItsOwnValuesAndRemovedAlone) {
    BOOL unspellable = FALSE;
    char spelled[16] = {};
    WideCharToMultiByte(CP_ACP, 0, L"\u4e2d", 1, spelled, sizeof spelled, nullptr, &unspellable);
    ASSERT_TRUE(unspellable) << "the code page spells the character: the names do not collide";
    ASSERT_NO_FATAL_FAILURE(Register(kOutsideTheCodePage));
    HWND mainWindow = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartAndReadEveryItem(kOutsideTheCodePage, mainWindow));
    const RemoteListView list = ProgramList(mainWindow);

    const int first = GetParam().first;
    ASSERT_NO_FATAL_FAILURE(RemoveItem(mainWindow, first));
    const std::vector<SourceRegistration> rest = Without(kOutsideTheCodePage, first);
    EXPECT_TRUE(HoldsExactly(rest));
    EXPECT_EQ(list.Column(0), DisplayNames(rest));
    EXPECT_EQ(DetailsList(mainWindow).Rows(), RowsOf(rest[0]));

    ASSERT_NO_FATAL_FAILURE(RemoveItem(mainWindow, 0));
    EXPECT_TRUE(HoldsExactly({}));
    EXPECT_EQ(list.ItemCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(, KeyNamesOutsideTheCodePage, testing::ValuesIn(kRemovalOrders),
                         [](const auto& info) { return std::string(info.param.name); });

// -- An uninstaller that hands over ------------------------------------------

// The stand-in copies itself to the temporary folder, starts the copy and
// ends at once; the copy waits, then deletes the registration.
class HandedOverUninstall : public SourceScenario {
protected:
    void TearDown() override {
        SourceScenario::TearDown();
        if (!copy_.empty()) {
            EXPECT_TRUE(WaitUntil([this] { return DeleteFileIfThere(copy_); })) << copy_;
        }
    }

    std::string copy_;
};

TEST_F(HandedOverUninstall, ListCatchesUpWithoutRefreshOnceTheCopyHasEnded) {
    const std::string command = HelperCommand("/HANDOVER /DELAY=2500 /KEY=\"Handing Over\"");
    const std::vector<SourceRegistration> registrations = {
        {Source::kMachine32,
         L"Handing Over",
         {{"DisplayName", "Hand-Over Tool"}, {"UninstallString", command}}},
        {Source::kMachine32,
         L"Staying",
         {{"DisplayName", "Staying Tool"}, {"UninstallString", "C:\\no\\un.exe"}}},
    };
    ASSERT_NO_FATAL_FAILURE(Register(registrations));
    HWND mainWindow = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartAndReadEveryItem(registrations, mainWindow));
    const RemoteListView list = ProgramList(mainWindow);

    // The started process ended at once and the program rescanned then:
    // the copy has not deleted the registration yet.
    ASSERT_NO_FATAL_FAILURE(UninstallItem(mainWindow, 0));
    EXPECT_EQ(list.Column(0), DisplayNames(registrations));

    // Nothing is pressed: the program rescans when the copy has ended.
    const std::vector<SourceRegistration> rest = Without(registrations, 0);
    EXPECT_TRUE(WaitUntil([&] { return list.Column(0) == DisplayNames(rest); }))
        << "the list did not catch up";
    EXPECT_TRUE(HoldsExactly(rest));
    EXPECT_TRUE(Responds(mainWindow));
    EXPECT_FALSE(IsIconic(mainWindow));
    EXPECT_TRUE(MessageBoxes(program.Id()).empty()) << Notices();

    const std::vector<std::string> calls = HelperCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], command);
    // The copy's own command line: its path quoted, then the arguments passed on.
    const std::string copyStart = "\"" + TemporaryFolder() + "unins_copy_";
    ASSERT_EQ(calls[1].rfind(copyStart, 0), 0u) << calls[1];
    copy_ = calls[1].substr(1, calls[1].find('"', 1) - 1);
    EXPECT_NE(calls[1].find("\"/KEY=Handing Over\""), std::string::npos) << calls[1];
}

}  // namespace
