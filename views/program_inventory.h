#pragma once
// What the main window shows of the installed programs: the entries, the
// program list with its two image lists, and the icons found so far. All of
// it belongs to the user-interface thread; a scan's worker and the icon
// loader hand their results over as tasks run on that thread.
//
// Item i of the program list always shows element i of the listed entries;
// every action on the selected entry goes through that index.

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "inventory/uninstall_entry.h"
#include "views/icon_loader.h"

class ProgramInventory {
public:
    ProgramInventory();
    ~ProgramInventory();
    ProgramInventory(const ProgramInventory&) = delete;
    ProgramInventory& operator=(const ProgramInventory&) = delete;

    // Takes over the main window's program list and gives it two image lists
    // (32 and 16 pixels), each holding the default icon at index 0.
    void Attach(HWND mainWindow, HWND programList);

    HWND MainWindow() const { return mainWindow_; }
    HWND ProgramList() const { return programList_; }
    const UninstallEntries& ListedEntries() const { return listed_; }
    const UninstallEntries& ScannedEntries() const { return scanned_; }
    // The selected item's index, or -1.
    int SelectedIndex() const;
    // The selected item's entry, or null when nothing is selected or the
    // index has no entry.
    const UninstallEntry* SelectedEntry() const;

    // A scan's steps, in this order: forget the last scan (remembering which
    // index was selected), take its entries batch by batch in registry order,
    // then show the total, select the same index again and start loading the
    // icons not seen before.
    void BeginScan();
    void AddScanned(std::vector<UninstallEntry> entries);
    void EndScan();

    // Removes entry and item `index` together, shows the new total and
    // selects the item now at that index (or the last).
    void Remove(int index);

    // True while icons are still being loaded or handed over.
    bool LoadingIcons() const;

    // Called after a scan has ended and after a removal, when the list and
    // its selection are final.
    void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

private:
    using IconKey = std::pair<std::string, int>;

    static IconKey KeyOf(const IconLocation& icon);
    int ImageFor(const IconKey& key) const;
    void Wait(const IconKey& key, const IconLocation& icon, int item);
    void AddIcons(std::vector<LoadedIcons>&& batch);
    int AppendToImageLists(const FileIcons& icons);
    void ShowTotals();
    void SelectNear(int index);

    HWND mainWindow_ = nullptr;
    HWND programList_ = nullptr;
    // Owned by the list control, which destroys them with itself.
    HIMAGELIST largeImages_ = nullptr;
    HIMAGELIST smallImages_ = nullptr;
    UninstallEntries scanned_;
    UninstallEntries listed_;
    int rememberedSelection_ = -1;
    // The image of every icon source loaded so far, kept across scans so
    // that a rescan adds only icons it has not seen; sources that gave no
    // icon are tried again at the next scan.
    std::map<IconKey, int> images_;
    // The items that show the default icon while theirs is being loaded.
    std::map<IconKey, std::vector<int>> waiting_;
    std::vector<IconLocation> toLoad_;
    std::unique_ptr<IconLoader> loader_;
    std::function<void()> changed_;
};
