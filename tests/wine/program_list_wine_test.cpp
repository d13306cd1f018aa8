// Icon lookup and list items with the real shell, image lists and list view.

#include <gtest/gtest.h>

#include "inventory/program_list.h"
#include "settings/path_macros.h"

namespace {

class ProgramList : public testing::Test {
protected:
    // Both lists start with one image, the application icon at index 0, so the first icon loaded
    // lands at index 1.
    void SetUp() override {
        large = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 4, 4);
        small = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4);
        HICON application = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
        ImageList_ReplaceIcon(large, -1, application);
        ImageList_ReplaceIcon(small, -1, application);
    }
    void TearDown() override {
        ImageList_Destroy(large);
        ImageList_Destroy(small);
    }
    HIMAGELIST large = nullptr;
    HIMAGELIST small = nullptr;
};

TEST_F(ProgramList, IconsOfRealFilesAreAppendedToBothLists) {
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string notepad = std::string(windows) + "\\notepad.exe";
    const struct {
        std::string source;
        int expected;
    } cases[] = {
        {notepad, 1},
        {"%windows%\\notepad.exe", 2},
        {"%SystemRoot%\\notepad.exe", 3},
        {"%WindowsDirectory%\\NoSuchProgram.exe", kDefaultIconIndex},
        {"%Unknown%\\notepad.exe", kDefaultIconIndex},
        {"c:\\missing folder\\un.exe\" /x", kDefaultIconIndex},
    };
    for (const auto& c : cases) {
        // A file that is found appends one image to each list and returns its index (1, 2, 3). An
        // unexpanded macro, a missing file or a quoted command with arguments gives
        // kDefaultIconIndex and adds nothing. The two lists must stay the same length throughout.
        EXPECT_EQ(LoadEntryIcon(c.source, large, small), c.expected) << c.source;
        EXPECT_EQ(ImageList_GetImageCount(large), ImageList_GetImageCount(small));
    }
    // The starting icon plus the three that were found.
    EXPECT_EQ(ImageList_GetImageCount(large), 4);
}

TEST_F(ProgramList, ItemsAreAppendedWithTextAndImage) {
    // The list is never shown; LVS_LIST is enough to add items and read them back.
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_POPUP | LVS_LIST, 0, 0, 200, 200, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(list, nullptr);
    ListView_SetImageList(list, small, LVSIL_SMALL);
    UninstallEntry first, unnamed, second;
    first.values["DisplayName"] = "First Program";
    // An entry without a DisplayName is still appended, with empty text.
    unnamed.values["UninstallString"] = "u.exe";
    // A 300-character name must come back whole; the 512-byte buffer below has room for it.
    second.values["DisplayName"] = std::string(300, 'L');
    AppendListItem(list, first, 0);
    AppendListItem(list, unnamed, 0);
    AppendListItem(list, second, 1);
    ASSERT_EQ(ListView_GetItemCount(list), 3);

    const std::string expected[] = {"First Program", "", std::string(300, 'L')};
    for (int i = 0; i < 3; ++i) {
        char text[512] = {};
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = i;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ASSERT_TRUE(SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        EXPECT_EQ(std::string(text), expected[i]);
        // The image index is the one passed to AppendListItem, and every item's lParam reads back
        // as 0.
        EXPECT_EQ(item.iImage, i == 2 ? 1 : 0);
        EXPECT_EQ(item.lParam, 0);
    }
    DestroyWindow(list);
}

}  // namespace
