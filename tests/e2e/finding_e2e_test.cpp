// Finding and comparing programs in the running program: the window grows and
// keeps its place, the Details view's columns show the registrations' dates,
// sizes and sources, every column sorts both ways with blanks last, the search
// box narrows the list as the user types, system components can be hidden,
// and the keyboard reaches everything, while no key ever uninstalls or
// removes. A program goes to the clipboard, the list to a CSV file.

#include <windows.h>

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "resources/resource_ids.h"
#include "tests/e2e/action_scenario.h"
#include "tests/e2e/started_processes.h"
#include "tests/support/registry_fixture.h"

namespace {

namespace fixture = registry_fixture;

constexpr char kViewSettingsFile[] = "Uninstaller.xml";
constexpr DWORD kTiB = 1024u * 1024u * 1024u;  // in KiB
constexpr COLORREF kTotalsColour = RGB(180, 70, 0);

enum Columns { kName, kPublisher, kVersion, kInstalledOn, kSize, kSource };

// One registration of the fixture; a value that is null is absent.
struct Program {
    const char* key;
    const char* name;
    const char* publisher;
    const char* version;
    const char* installDate;
    std::optional<DWORD> size;  // EstimatedSize as a REG_DWORD
    bool currentUser = false;
    std::vector<RegistryValue> extra = {};
};

// Names, publishers and dates in every form installers write, sizes from none
// to absurd, machine and user registrations, and the kinds Windows' own list
// hides.
std::vector<Program> Programs() {
    return {
        {"{5D1C-EDITOR}", "Photo Editor", "Contoso", "2.4.1", "20230115", 12600},
        {"archiver", "Archiver", "Fabrikam", "19.00", "2021-11-30", 1536},
        {"browser", "Browser", "Northwind", "120.0", "7/4/2022", 250000},
        {"calc", "Calculator Plus", nullptr, "1.0", "not a date", std::nullopt},
        {"player", "Media Player", "Contoso", nullptr, "20231301", 0},
        {"huge", "Huge Game", "Tailspin", "3", nullptr, kTiB + 1},
        {"dict", "Dictionary", "Litware", "5.5", "20200229", 900, true},
        {"runtime",
         "Visual Runtime",
         "Contoso",
         "14.0",
         "20190101",
         20000,
         false,
         {DwordValue("SystemComponent", 1)}},
        {"KB123",
         "Security Update for Browser",
         "Northwind",
         nullptr,
         "20240101",
         100,
         false,
         {StringValue("ReleaseType", "Security Update")}},
        {"addon",
         "Browser Add-on",
         "Northwind",
         "1.1",
         nullptr,
         50,
         false,
         {StringValue("ParentKeyName", "browser")}},
    };
}

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }
bool WriteProgram(const Program& p) {
    std::vector<RegistryValue> values = {StringValue("DisplayName", p.name),
                                         StringValue("UninstallString", "C:\\no\\un.exe")};
    if (p.publisher) values.push_back(StringValue("Publisher", p.publisher));
    if (p.version) values.push_back(StringValue("DisplayVersion", p.version));
    if (p.installDate) values.push_back(StringValue("InstallDate", p.installDate));
    if (p.size) values.push_back(DwordValue("EstimatedSize", *p.size));
    values.insert(values.end(), p.extra.begin(), p.extra.end());
    return WriteUninstallKey(p.key, values, p.currentUser ? Source::kUser : Source::kMachine32);
}

std::string ShortDate(int year, int month, int day) {
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    char text[80] = {};
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, sizeof text);
    return text;
}

std::string ShellSize(DWORD kib) {
    char text[80] = {};
    StrFormatByteSize64A(static_cast<LONGLONG>(kib) * 1024, text, sizeof text);
    return text;
}

// -- Driving the list and its header -------------------------------------------

HWND HeaderOf(HWND list) { return reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)); }

// The sort arrow a heading shows: HDF_SORTUP, HDF_SORTDOWN or 0.
int SortArrow(HWND list, HANDLE process, int column);

// A left click on a column's heading, as the mouse gives it; true once the
// heading shows the arrow the click should give it.
bool ClickHeading(HWND list, HANDLE process, int column, int arrow) {
    const HWND header = HeaderOf(list);
    RemoteBuffer buffer(process, sizeof(RECT));
    RECT rect = {};
    if (!buffer ||
        !SendMessageA(header, HDM_GETITEMRECT, column,
                      reinterpret_cast<LPARAM>(buffer.Address())) ||
        !buffer.Read(&rect, sizeof rect))
        return false;
    const LPARAM where = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    PostMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageA(header, WM_LBUTTONUP, 0, where);
    // A posted click is taken after any message sent meanwhile: wait for it.
    return WaitUntil([&] { return SortArrow(list, process, column) == arrow; });
}

// The sort arrow a heading shows: HDF_SORTUP, HDF_SORTDOWN or 0.
int SortArrow(HWND list, HANDLE process, int column) {
    RemoteBuffer buffer(process, sizeof(HDITEMA));
    HDITEMA item = {};
    item.mask = HDI_FORMAT;
    if (!buffer || !buffer.Write(&item, sizeof item) ||
        !SendMessageA(HeaderOf(list), HDM_GETITEMA, column,
                      reinterpret_cast<LPARAM>(buffer.Address())) ||
        !buffer.Read(&item, sizeof item))
        return -1;
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
}

// An edit box's text. Wine passes a text between processes only to and from
// the box's own (Unicode) form.
std::string BoxText(HWND box) {
    wchar_t text[1024] = {};
    SendMessageW(box, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    return std::string(text, text + lstrlenW(text));
}

void SetBoxText(HWND box, const std::string& text) {
    const std::wstring wide(text.begin(), text.end());
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

// Types the text into the box one character at a time, as a user does, and
// waits until the box has taken every character.
bool Type(HWND box, const std::string& text) {
    const std::string before = BoxText(box);
    for (const char c : text) PostMessageW(box, WM_CHAR, static_cast<unsigned char>(c), 1);
    return WaitUntil([&] { return BoxText(box) == before + text; });
}

// Keys pressed as the keyboard presses them, modifiers held around the key,
// into the window's thread, which must be in the foreground.
bool PressChord(HWND window, std::initializer_list<WORD> modifiers, WORD key) {
    SetForegroundWindow(window);
    // Keys go to the active window of the foreground thread, once its thread
    // knows itself active.
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    if (!WaitUntil(
            [&] {
                GUITHREADINFO info = {};
                info.cbSize = sizeof info;
                return GetForegroundWindow() == window && GetGUIThreadInfo(thread, &info) &&
                       info.hwndActive == window;
            },
            5000))
        return false;
    std::vector<INPUT> inputs;
    auto add = [&](WORD k, DWORD flags) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = k;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    for (WORD m : modifiers) add(m, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) add(*m, KEYEVENTF_KEYUP);
    const bool sent =
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
    return sent && Responds(window);
}

using Texts = std::vector<std::string>;

class FindingScenario : public ActionScenario {
protected:
    void SetUp() override {
        ActionScenario::SetUp();
        CopyEnglishLanguageFile();
        ASSERT_TRUE(ClearUninstallBranch(Source::kUser));
        for (const Program& p : Programs()) ASSERT_TRUE(WriteProgram(p)) << p.key;
    }
    void TearDown() override {
        ActionScenario::TearDown();
        EXPECT_TRUE(ClearUninstallBranch(Source::kUser));
    }

    // Starts the program with a view settings file beside it.
    HWND StartWithSettings(const std::string& elements) {
        EXPECT_TRUE(WriteWholeFile(ProgramFile(kViewSettingsFile),
                                   "<?xml version=\"1.0\"?>\n<Config>" + elements + "</Config>\n"));
        return StartProgram();
    }
    HWND StartInDetails(const std::string& more = "") {
        return StartWithSettings("<LargeIcon custom=\"0\"/><Details custom=\"1\"/>" + more);
    }

    HWND List(HWND mainWindow) const { return GetDlgItem(mainWindow, IDC_PROGRAM_LIST); }
    HWND SearchBox(HWND mainWindow) const { return GetDlgItem(mainWindow, IDC_SEARCH_BOX); }
    // The totals line as it is drawn (the label keeps its first text as its
    // window text).
    void ExpectTotals(HWND mainWindow, const std::string& text) const {
        ExpectLabelShows(GetDlgItem(mainWindow, IDC_HINT_LABEL), text, kTotalsColour);
    }
    // Closes the program and starts it again. The program keeps its view in
    // the settings file only when there is one: a plain one is put there.
    HWND Restart(HWND mainWindow) {
        EXPECT_TRUE(WriteWholeFile(
            ProgramFile(kViewSettingsFile),
            "<?xml version=\"1.0\"?>\n<Config><LargeIcon custom=\"0\"/></Config>\n"));
        return Close(mainWindow) ? StartProgram() : nullptr;
    }
    // Closes the main window with Esc on the list; true when it ended normally.
    bool Close(HWND mainWindow) {
        PostKeys(List(mainWindow), {VK_ESCAPE});
        const auto code = program.WaitForExit();
        program.Terminate();
        return code == 2u;
    }
};

// -- The window ------------------------------------------------------------------

RECT WindowRectOf(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

RECT ClientRectIn(HWND control, HWND parent) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

TEST_F(FindingScenario, TheWindowGrowsItsListKeepsItsSmallestSizeAndComesBackWhereItWas) {
    HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RECT initial = WindowRectOf(mainWindow);
    const RECT list = ClientRectIn(List(mainWindow), mainWindow);
    const RECT details = ClientRectIn(GetDlgItem(mainWindow, IDC_DETAILS_LIST), mainWindow);
    const RECT search = ClientRectIn(SearchBox(mainWindow), mainWindow);

    // Larger: the list takes the room, the details keep their height.
    SetWindowPos(mainWindow, nullptr, 0, 0, Width(initial) + 200, Height(initial) + 150,
                 SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(Responds(mainWindow));
    const RECT grownList = ClientRectIn(List(mainWindow), mainWindow);
    const RECT grownDetails = ClientRectIn(GetDlgItem(mainWindow, IDC_DETAILS_LIST), mainWindow);
    const RECT grownSearch = ClientRectIn(SearchBox(mainWindow), mainWindow);
    EXPECT_EQ(Width(grownList), Width(list) + 200);
    EXPECT_EQ(Height(grownList), Height(list) + 150);
    EXPECT_EQ(Height(grownDetails), Height(details));
    EXPECT_EQ(Width(grownDetails), Width(details) + 200);
    EXPECT_EQ(grownSearch.left, search.left + 200);
    EXPECT_EQ(grownSearch.top, search.top);
    SaveScenarioScreenshot();

    // Smaller than the template: the window keeps its smallest size.
    SetWindowPos(mainWindow, nullptr, 0, 0, 100, 80, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(Responds(mainWindow));
    EXPECT_EQ(Width(WindowRectOf(mainWindow)), Width(initial));
    EXPECT_EQ(Height(WindowRectOf(mainWindow)), Height(initial));

    // Its place and size come back at the next start, maximised too.
    SetWindowPos(mainWindow, nullptr, 40, 30, Width(initial) + 120, Height(initial) + 60,
                 SWP_NOZORDER);
    mainWindow = Restart(mainWindow);
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    RECT placed = WindowRectOf(mainWindow);
    EXPECT_EQ(placed.left, 40);
    EXPECT_EQ(placed.top, 30);
    EXPECT_EQ(Width(placed), Width(initial) + 120);
    EXPECT_EQ(Height(placed), Height(initial) + 60);
    ShowWindow(mainWindow, SW_MAXIMIZE);
    ASSERT_TRUE(Responds(mainWindow));
    EXPECT_TRUE(IsZoomed(mainWindow));
    ASSERT_TRUE(Close(mainWindow));
    mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    // Wine shows the window a moment before it is maximised.
    EXPECT_TRUE(WaitUntil([&] { return IsZoomed(mainWindow) != FALSE; }));
    ShowWindow(mainWindow, SW_RESTORE);
    ASSERT_TRUE(Responds(mainWindow));
    placed = WindowRectOf(mainWindow);
    EXPECT_EQ(placed.left, 40);
    EXPECT_EQ(Width(placed), Width(initial) + 120);
    ASSERT_TRUE(Close(mainWindow));
}

// A place saved on a monitor that is gone comes back on the screen there is.
TEST_F(FindingScenario, APlaceOffEveryMonitorIsBroughtBackOnTheScreen) {
    const HWND mainWindow = StartWithSettings(
        "<Window left=\"6000\" top=\"-4000\" width=\"700\" height=\"560\" maximized=\"0\"/>");
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const RECT placed = WindowRectOf(mainWindow);
    EXPECT_GE(placed.left, work.left);
    EXPECT_GE(placed.top, work.top);
    EXPECT_LE(placed.right, work.right);
    EXPECT_LE(placed.bottom, work.bottom);
    EXPECT_EQ(Width(placed), 700);
}

// -- Details ---------------------------------------------------------------------

TEST_F(FindingScenario, DetailsShowDatesSizesAndSourcesAsTheUserReadsThem) {
    const HWND mainWindow = StartInDetails();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    ASSERT_EQ(ListViewType(List(mainWindow)), static_cast<DWORD>(LVS_REPORT));
    const RemoteListView list = ProgramList(mainWindow);
    std::map<std::string, Texts> rows;
    for (int item = 0; item < list.ItemCount(); ++item) {
        Texts row;
        for (int column = 0; column <= kSource; ++column)
            row.push_back(list.ItemText(item, column));
        rows[row[kName]] = row;
    }
    ASSERT_EQ(rows.size(), Programs().size());
    const std::string machine = EnglishText("_Source32Bit");
    const struct {
        const char* name;
        Texts row;
    } expected[] = {
        {"Photo Editor",
         {"Photo Editor", "Contoso", "2.4.1", ShortDate(2023, 1, 15), ShellSize(12600), machine}},
        {"Archiver",
         {"Archiver", "Fabrikam", "19.00", ShortDate(2021, 11, 30), ShellSize(1536), machine}},
        {"Browser",
         {"Browser", "Northwind", "120.0", ShortDate(2022, 7, 4), ShellSize(250000), machine}},
        // What is no date, no size or no value at all is blank.
        {"Calculator Plus", {"Calculator Plus", "", "1.0", "", "", machine}},
        {"Media Player", {"Media Player", "Contoso", "", "", "", machine}},
        {"Huge Game", {"Huge Game", "Tailspin", "3", "", "", machine}},
        {"Dictionary",
         {"Dictionary", "Litware", "5.5", ShortDate(2020, 2, 29), ShellSize(900),
          EnglishText("_SourceCurrentUser")}},
    };
    for (const auto& e : expected) EXPECT_EQ(rows[e.name], e.row) << e.name;
    EXPECT_EQ(ShellSize(12600), "12.3 MB");
    SaveScenarioScreenshot();
}

// -- Sorting ---------------------------------------------------------------------

TEST_F(FindingScenario, EveryColumnSortsBothWaysWithBlanksLastAndTheOrderIsKept) {
    HWND mainWindow = StartInDetails();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    // Wide enough for every heading to be clicked.
    ShowWindow(mainWindow, SW_MAXIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(mainWindow) != FALSE; }));
    const HWND list = List(mainWindow);
    const RemoteListView items = ProgramList(mainWindow);
    const Texts readOrder = items.Column(kName);
    const struct {
        int column;
        Texts ascending;  // by name; blanks last both ways
        int blanks;
    } cases[] = {
        {kName,
         {"Archiver", "Browser", "Browser Add-on", "Calculator Plus", "Dictionary", "Huge Game",
          "Media Player", "Photo Editor", "Security Update for Browser", "Visual Runtime"},
         0},
        {kPublisher,
         {"Media Player", "Photo Editor", "Visual Runtime", "Archiver", "Dictionary", "Browser",
          "Security Update for Browser", "Browser Add-on", "Huge Game", "Calculator Plus"},
         1},
        // Blanks keep the order they were read in (the registry's).
        {kInstalledOn,
         {"Visual Runtime", "Dictionary", "Archiver", "Browser", "Photo Editor",
          "Security Update for Browser", "Browser Add-on", "Calculator Plus", "Huge Game",
          "Media Player"},
         4},
        {kSize,
         {"Browser Add-on", "Security Update for Browser", "Dictionary", "Archiver", "Photo Editor",
          "Visual Runtime", "Browser", "Calculator Plus", "Huge Game", "Media Player"},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        ASSERT_TRUE(ClickHeading(list, program.Handle(), c.column, HDF_SORTUP));
        Texts sorted = items.Column(kName);
        // Equal values keep the order read: compare the ones that differ.
        if (c.column == kPublisher) {
            std::map<std::string, std::string> publisher;
            for (const Program& p : Programs()) publisher[p.name] = p.publisher ? p.publisher : "";
            Texts expectedPublishers, shownPublishers;
            for (const auto& name : c.ascending) expectedPublishers.push_back(publisher[name]);
            for (const auto& name : sorted) shownPublishers.push_back(publisher[name]);
            EXPECT_EQ(shownPublishers, expectedPublishers);
        } else {
            EXPECT_EQ(sorted, c.ascending);
        }
        EXPECT_EQ(SortArrow(list, program.Handle(), c.column), HDF_SORTUP);

        ASSERT_TRUE(ClickHeading(list, program.Handle(), c.column, HDF_SORTDOWN));
        sorted = items.Column(kName);
        const std::size_t filled = c.ascending.size() - c.blanks;
        // The filled ones reversed, the blanks still last.
        if (c.column != kPublisher) {
            Texts descending(c.ascending.rbegin() + c.blanks, c.ascending.rend());
            descending.insert(descending.end(), c.ascending.begin() + filled, c.ascending.end());
            EXPECT_EQ(Texts(sorted.begin(), sorted.begin() + filled),
                      Texts(descending.begin(), descending.begin() + filled));
        }
        EXPECT_EQ(Texts(sorted.begin() + filled, sorted.end()),
                  Texts(c.ascending.begin() + filled, c.ascending.end()));
        EXPECT_EQ(SortArrow(list, program.Handle(), c.column), HDF_SORTDOWN);
        for (int other = 0; other <= kSource; ++other) {
            if (other == c.column) continue;
            EXPECT_EQ(SortArrow(list, program.Handle(), other), 0) << other;
        }
    }
    // Sorted by size, largest first: the order and the selection survive a
    // restart, and order the list view too.
    ASSERT_TRUE(ClickHeading(list, program.Handle(), kSize, HDF_SORTUP));
    ASSERT_TRUE(ClickHeading(list, program.Handle(), kSize, HDF_SORTDOWN));
    ASSERT_TRUE(items.Select(2));
    const std::string selected = items.ItemText(2);
    SaveScenarioScreenshot();
    const Texts bySize = items.Column(kName);
    EXPECT_NE(bySize, readOrder);
    RunEntryCommand(mainWindow, 2, EntryCommand::kListView);
    EXPECT_EQ(items.Column(kName), bySize);
    EXPECT_EQ(items.ItemText(items.SelectedItem()), selected);
    ASSERT_TRUE(Close(mainWindow));
    mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    EXPECT_EQ(ListViewType(List(mainWindow)), static_cast<DWORD>(LVS_LIST));
    EXPECT_EQ(ProgramList(mainWindow).Column(kName), bySize);
}

// -- Search ----------------------------------------------------------------------

TEST_F(FindingScenario, SearchNarrowsAsTheUserTypesAndEscEmptiesIt) {
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const HWND box = SearchBox(mainWindow);
    const RemoteListView list = ProgramList(mainWindow);
    const Texts all = list.Column(kName);
    ASSERT_EQ(all.size(), Programs().size());

    const struct {
        const char* typed;
        Texts shown;
    } cases[] = {
        // A name, any case; a publisher; a key's name that is no name.
        {"EDIT", {"Photo Editor"}},
        {"northw", {"Browser", "Security Update for Browser", "Browser Add-on"}},
        {"5d1c", {"Photo Editor"}},
        {"kb12", {"Security Update for Browser"}},
        {"no such program", {}},
    };
    for (const auto& c : cases) {
        SetBoxText(box, "");
        ASSERT_TRUE(Type(box, c.typed));
        Texts expected = c.shown;
        Texts shown = list.Column(kName);
        std::sort(expected.begin(), expected.end());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected) << c.typed;
        char totals[80];
        std::snprintf(totals, sizeof totals, "Showing %d of %d programs",
                      static_cast<int>(c.shown.size()), static_cast<int>(all.size()));
        ExpectTotals(mainWindow, totals);
    }
    SetBoxText(box, "");
    ASSERT_TRUE(Type(box, "player"));
    SaveScenarioScreenshot();

    // A rescan keeps the search.
    ASSERT_TRUE(WriteProgram({"player2", "Music Player", "Contoso", "1", nullptr, 10}));
    PostKeys(List(mainWindow), {VK_F5});
    ASSERT_TRUE(WaitUntil([&] { return list.ItemCount() == 2; }));
    EXPECT_EQ(BoxText(box), "player");

    // Esc in the box empties it; the window stays.
    PostKeys(box, {VK_ESCAPE});
    EXPECT_TRUE(WaitUntil([&] { return BoxText(box).empty(); }));
    EXPECT_EQ(list.ItemCount(), static_cast<int>(all.size()) + 1);
    EXPECT_TRUE(program.IsRunning());
    // Esc in the empty box closes the window, as anywhere else.
    PostKeys(box, {VK_ESCAPE});
    EXPECT_EQ(program.WaitForExit(), 2u);
}

// In a double-byte code page (Japanese, 932) a character's second byte may
// equal an ASCII one: "表" is 0x95 0x5C, the second byte a backslash. The
// search steps by characters, so a backslash finds no such character. Wine
// takes the code page from the locale variables the first of its programs
// starts with: CTest runs this suite on its own with LC_ALL=ja_JP.UTF-8
// (tests/e2e/actions.cmake), and it passes over itself anywhere else.
class DoubleByteSearch : public FindingScenario {};

TEST_F(DoubleByteSearch, StepsByCharactersOfTheCodePage) {
    if (GetACP() != 932) GTEST_SKIP() << "runs in a Japanese locale only";
    const std::wstring name = L"\u8868\u793a\u30c4\u30fc\u30eb";  // 表示ツール
    ASSERT_EQ(fixture::CreateKey(HKEY_LOCAL_MACHINE, WideUninstallBranchPath() + L"\\japanese",
                                 fixture::View::kDefault,
                                 {fixture::StringValue(L"DisplayName", name),
                                  fixture::StringValue(L"UninstallString", L"C:\\no\\un.exe"),
                                  fixture::StringValue(L"Publisher", L"Kaisha")}),
              ERROR_SUCCESS);
    ASSERT_TRUE(WriteProgram({"slash", "Slash Tool", "Slash \\ Co", "1", nullptr, 1}));
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const HWND box = SearchBox(mainWindow);
    const RemoteListView list = ProgramList(mainWindow);
    const int all = list.ItemCount();
    ASSERT_EQ(all, static_cast<int>(Programs().size()) + 2);

    const struct {
        std::wstring typed;
        int shown;
    } cases[] = {
        {L"\u793a", 1},  // 示, the name's second character
        {L"\u8868\u793a", 1},
        {L"\\", 1},  // only Slash Tool's publisher: the one inside 表 is no character
        {L"\u30c4x", 0},
    };
    // The box is given the whole text: Wine passes a typed character beyond
    // ASCII to it only from its own keyboard.
    for (const auto& c : cases) {
        SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.typed.c_str()));
        EXPECT_EQ(list.ItemCount(), c.shown) << c.typed.size();
    }
    SaveScenarioScreenshot();
    SetBoxText(box, "");
    EXPECT_EQ(list.ItemCount(), all);
}

// -- Hiding ------------------------------------------------------------------------

TEST_F(FindingScenario, SystemComponentsAndUpdatesCanBeHiddenAndStaySo) {
    HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const int all = static_cast<int>(Programs().size());
    ASSERT_EQ(ProgramList(mainWindow).ItemCount(), all);
    RunEntryCommand(mainWindow, 0, EntryCommand::kShowSystemComponents);
    Texts shown = ProgramList(mainWindow).Column(kName);
    for (const char* hidden : {"Visual Runtime", "Security Update for Browser", "Browser Add-on"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), hidden), 0) << hidden;
    EXPECT_EQ(static_cast<int>(shown.size()), all - 3);
    char totals[80];
    std::snprintf(totals, sizeof totals, "%d programs installed", all - 3);
    ExpectTotals(mainWindow, totals);

    mainWindow = Restart(mainWindow);
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    EXPECT_EQ(ProgramList(mainWindow).ItemCount(), all - 3);
    RunEntryCommand(mainWindow, 0, EntryCommand::kShowSystemComponents);
    EXPECT_EQ(ProgramList(mainWindow).ItemCount(), all);
}

// -- Keys ------------------------------------------------------------------------

TEST_F(FindingScenario, TheKeyboardReachesEverythingButNeverUninstallsOrRemoves) {
    StartedProcesses started;
    program = started.Start(Executable());
    const HWND mainWindow = program ? program.WaitForMainWindow() : nullptr;
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const HWND list = List(mainWindow);
    const RemoteListView items = ProgramList(mainWindow);
    const std::vector<std::string> keys = UninstallSubkeys();
    const int programs = items.ItemCount();

    // Tab order: the search box, the list, the buttons, the details.
    const HWND order[] = {SearchBox(mainWindow), list, GetDlgItem(mainWindow, IDC_REMOVE_FROM_LIST),
                          GetDlgItem(mainWindow, IDC_UNINSTALL),
                          GetDlgItem(mainWindow, IDC_DETAILS_LIST)};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        EXPECT_EQ(GetNextDlgTabItem(mainWindow, order[i], FALSE), order[i + 1]) << i;

    // Enter, Delete and a double click on an item do nothing.
    ASSERT_TRUE(items.Select(1));
    PostKeys(list, {VK_RETURN, VK_DELETE});
    RECT rect = {};
    ASSERT_TRUE(ItemRect(list, program.Handle(), 1, rect));
    const LPARAM where = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
    PostMessageA(list, WM_LBUTTONUP, 0, where);
    ASSERT_TRUE(Responds(mainWindow));
    Sleep(500);
    EXPECT_TRUE(MessageBoxes(program.Id()).empty());
    EXPECT_EQ(UninstallSubkeys(), keys);
    EXPECT_FALSE(IsIconic(mainWindow));

    // Ctrl+F goes to the search box, Tab back to the list.
    const DWORD thread = GetWindowThreadProcessId(mainWindow, nullptr);
    const auto focus = [thread] {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
    };
    // Injected keys may miss a window that has only just been shown: the
    // chord is pressed again until it has arrived.
    bool focused = false;
    for (int attempt = 0; attempt < 3 && !focused; ++attempt) {
        ASSERT_TRUE(PressChord(mainWindow, {VK_CONTROL}, 'F'));
        focused = WaitUntil([&] { return focus() == SearchBox(mainWindow); }, 2000);
    }
    EXPECT_TRUE(focused);
    PostKeys(SearchBox(mainWindow), {VK_TAB});
    ASSERT_TRUE(WaitUntil([&] { return focus() == list; }));

    // The menu key and Shift+F10 open the list's menu at the selected item.
    for (const bool shiftF10 : {false, true}) {
        if (shiftF10) {
            ASSERT_TRUE(PressChord(mainWindow, {VK_SHIFT}, VK_F10));
        } else {
            PostKeys(list, {VK_APPS});
        }
        const HWND menu = WaitForPopupMenu(program);
        ASSERT_NE(menu, nullptr) << (shiftF10 ? "Shift+F10" : "menu key");
        RECT menuRect = {}, itemRect = rect;
        GetWindowRect(menu, &menuRect);
        MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&itemRect), 2);
        EXPECT_LE(std::abs(menuRect.top - itemRect.bottom), 20);
        EXPECT_LE(std::abs(menuRect.left - itemRect.left), 20);
        PostKeys(menu, {VK_ESCAPE});
        ASSERT_TRUE(WaitForNoPopupMenu(program));
    }

    // F5 rescans.
    ASSERT_TRUE(WriteProgram({"zeta", "Zeta Notes", "Zed", "1", nullptr, 5}));
    PostKeys(list, {VK_F5});
    EXPECT_TRUE(WaitUntil([&] { return items.ItemCount() == programs + 1; }));
    // Nothing but the program itself ran.
    EXPECT_EQ(started.ImagePaths().size(), 1u);
}

TEST_F(FindingScenario, CtrlCCopiesTheSelectedProgramWithItsKeyAndCommand) {
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView items = ProgramList(mainWindow);
    const Texts names = items.Column(kName);
    const int photo =
        static_cast<int>(std::find(names.begin(), names.end(), "Photo Editor") - names.begin());
    ASSERT_TRUE(items.Select(photo));
    EmptyTheClipboard();
    SetFocus(List(mainWindow));
    std::wstring copied;
    for (int attempt = 0; attempt < 3 && copied.empty(); ++attempt) {
        ASSERT_TRUE(PressChord(mainWindow, {VK_CONTROL}, 'C'));
        WaitUntil([&] { return !(copied = ClipboardText()).empty(); }, 2000);
    }
    const std::wstring expected =
        L"Name\tPublisher\tVersion\tInstalled On\tSize\tSource\tRegistry Key\tUninstall "
        L"Command\r\nPhoto Editor\tContoso\t2.4.1\t" +
        Wide(ShortDate(2023, 1, 15)) + L"\t12.3 MB\t32-bit\tHKEY_LOCAL_MACHINE\\" +
        Wide(RegistrationKey("{5D1C-EDITOR}")) + L"\tC:\\no\\un.exe\r\n";
    EXPECT_EQ(copied, expected);
}

// -- Export --------------------------------------------------------------------------

// The records of a CSV file as RFC 4180 reads them.
std::vector<Texts> ParseCsv(const std::string& text) {
    std::vector<Texts> records(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            records.back().push_back(field);
            field.clear();
            records.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    if (records.back().empty()) records.pop_back();
    return records;
}

BOOL CALLBACK FindEdit(HWND child, LPARAM found) {
    if (ClassName(child) != "Edit") return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// The common save dialog of the process, and its file name box.
HWND WaitForSaveDialog(const ProgramProcess& program, HWND mainWindow) {
    return program.WaitForWindow([mainWindow](HWND window) {
        return window != mainWindow && IsWindowVisible(window) && ClassName(window) == "#32770" &&
               (GetDlgItem(window, 0x47c) || GetDlgItem(window, 0x480));
    });
}

TEST_F(FindingScenario, TheListShownIsSavedAsCsvWhoseFieldsSurviveCommasQuotesAndLineBreaks) {
    ASSERT_TRUE(WriteProgram(
        {"tricky", "Tools, \"Pro\"\r\nEdition", "Quote \"Co\", Ltd", "1,5", "20220101", 2048}));
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    // Some programs shown, in the order shown.
    ASSERT_TRUE(Type(SearchBox(mainWindow), "o"));
    const Texts shown = ProgramList(mainWindow).Column(kName);
    ASSERT_LT(shown.size(), Programs().size() + 1);
    const std::string file = ProgramFile("programs.csv");

    const HWND menu = OpenEntryMenu(mainWindow, 0);
    ASSERT_NE(menu, nullptr);
    ChooseEntryCommand(menu, EntryCommand::kSaveList);
    const HWND dialog = WaitForSaveDialog(program, mainWindow);
    ASSERT_NE(dialog, nullptr) << "no save dialog";
    // The file name box: an edit, alone or inside the name's combo box.
    HWND name = GetDlgItem(dialog, 0x480);
    if (!name)
        EnumChildWindows(GetDlgItem(dialog, 0x47c), FindEdit, reinterpret_cast<LPARAM>(&name));
    ASSERT_NE(name, nullptr);
    SetBoxText(name, file);
    PressDialogButton(dialog, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return FileExists(file); })) << "nothing saved";
    ASSERT_TRUE(Responds(mainWindow));

    const std::string content = ReadWholeFile(file);
    ASSERT_EQ(content.substr(0, 3), "\xEF\xBB\xBF");
    const std::vector<Texts> records = ParseCsv(content.substr(3));
    ASSERT_EQ(records.size(), shown.size() + 1);
    EXPECT_EQ(records[0], (Texts{"Name", "Publisher", "Version", "Installed On", "Size", "Source",
                                 "Registry Key", "Uninstall Command"}));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        ASSERT_EQ(records[i + 1].size(), 8u) << i;
        // The list shows a line break as it is; the file keeps it.
        EXPECT_EQ(records[i + 1][0], shown[i]);
    }
    const auto tricky = std::find_if(records.begin(), records.end(),
                                     [](const Texts& r) { return r[0].rfind("Tools", 0) == 0; });
    ASSERT_NE(tricky, records.end());
    EXPECT_EQ(*tricky, (Texts{"Tools, \"Pro\"\r\nEdition", "Quote \"Co\", Ltd", "1,5", "2022-01-01",
                              "2048", "32-bit", "HKEY_LOCAL_MACHINE\\" + RegistrationKey("tricky"),
                              "C:\\no\\un.exe"}));
}

// -- The demo's registrations ----------------------------------------------------

// The registrations scripts/run.sh shows, imported as regedit writes them: the
// screenshots of the Details view sorted by size and of a search are taken at
// them.
class DemoScenario : public FindingScenario {
protected:
    void SetUp() override {
        FindingScenario::SetUp();
        ASSERT_TRUE(ClearUninstallBranch());
        ASSERT_EQ(RunAndWait(std::string("reg.exe import \"") + DEMO_REGISTRATIONS + "\" /reg:32"),
                  0);
    }
};

TEST_F(DemoScenario, DetailsSortedBySizeShowTheLargestFirstAndAbsurdSizesBlankLast) {
    const HWND mainWindow = StartInDetails();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    ShowWindow(mainWindow, SW_MAXIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(mainWindow) != FALSE; }));
    const HWND list = List(mainWindow);
    const RemoteListView items = ProgramList(mainWindow);
    ASSERT_GT(items.ItemCount(), 30);
    ASSERT_TRUE(ClickHeading(list, program.Handle(), kSize, HDF_SORTUP));
    ASSERT_TRUE(ClickHeading(list, program.Handle(), kSize, HDF_SORTDOWN));
    SaveScenarioScreenshot();

    const Texts names = items.Column(kName);
    const Texts sizes = items.Column(kSize);
    EXPECT_EQ(names.front(), "Tailspin Toys Flight Sim 3");
    EXPECT_EQ(sizes.front(), ShellSize(0x124f80));
    // Every blank after every size; "none" (0) and more than a terabyte
    // (0xffffffff KiB) are blanks.
    const auto firstBlank = std::find(sizes.begin(), sizes.end(), "");
    EXPECT_TRUE(std::all_of(firstBlank, sizes.end(), [](const auto& s) { return s.empty(); }));
    for (const char* absurd : {"Notes Quick 0.9 (beta)", "Classic Help Reader 4.0"}) {
        const auto at = std::find(names.begin(), names.end(), absurd);
        ASSERT_NE(at, names.end()) << absurd;
        EXPECT_EQ(sizes[at - names.begin()], "") << absurd;
    }
}

TEST_F(DemoScenario, ASearchForAPublisherShowsItsProgramsOnly) {
    const HWND mainWindow = StartInDetails();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView items = ProgramList(mainWindow);
    const int all = items.ItemCount();
    ASSERT_TRUE(Type(SearchBox(mainWindow), "contoso"));
    ASSERT_TRUE(WaitUntil([&] { return items.ItemCount() < all; }));
    SaveScenarioScreenshot();
    // Its system components and updates stay hidden.
    Texts names = items.Column(kName);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (Texts{"Contoso Office Proofing Tools (English)", "Contoso Office Standard 2007"}));
    EXPECT_EQ(items.Column(kPublisher), Texts(2, "Contoso Ltd."));
}

}  // namespace
