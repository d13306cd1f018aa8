#pragma once
// The main window's program list: an owner-data list view that shows the
// programs of the inventory, asking for each item's text and image only when
// it is drawn. Each item stands for an entry by its id, so that the order of
// the items can change without touching the entries. The list's two image
// lists hold the default icon and the icons of the sources shown most
// recently; icons are loaded off this thread as items come into view.
//
// Everything here belongs to the user-interface thread; a scan's worker and
// the icon loader hand their results over as tasks run on that thread.

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "framework/unique_handle.h"
#include "inventory/program_inventory.h"
#include "views/icon_loader.h"
#include "views/icon_slots.h"

class ProgramList {
public:
    ProgramList();
    ~ProgramList();
    ProgramList(const ProgramList&) = delete;
    ProgramList& operator=(const ProgramList&) = delete;

    // Takes over the main window's list control, which must ask for its
    // items (LVS_OWNERDATA), and gives it its two image lists.
    void Attach(HWND mainWindow, HWND list);
    HWND MainWindow() const { return mainWindow_; }
    HWND Window() const { return list_; }

    // The list's notifications to its parent: the texts and images of the
    // items it draws, and finding an item by its text's start. False for
    // any other notification.
    bool OnNotify(const NMHDR& header, LRESULT& result);

    // A scan's steps, in this order: forget the last scan (remembering which
    // item was selected), take its entries batch by batch in registry order,
    // then select the same item again and tell the change listener.
    void BeginScan();
    void AddScanned(std::vector<UninstallEntry>&& entries);
    void EndScan();

    // How many programs the list shows.
    int ShownCount() const { return static_cast<int>(shown_.size()); }
    // The selected program, or nothing.
    std::optional<EntryId> SelectedId() const;
    // The selected program's entry, or null.
    const UninstallEntry* SelectedEntry() const;

    // Takes the program out of the inventory and the list, selects the item
    // now in its place (or the last) and tells the change listener.
    void Remove(EntryId id);

    // The entry's large icon for showing elsewhere, the caller's to destroy;
    // null while it is being loaded (the icon listener hears when icons came)
    // or when the entry's source has none.
    UniqueIcon LargeIconOf(const UninstallEntry& entry);

    // True while icons are asked for, being loaded or handed over.
    bool LoadingIcons() const;

    // Called after a scan has ended and after a removal, when the list and
    // its selection are final.
    void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }
    // Called after icons came.
    void SetIconListener(std::function<void()> listener) { iconsCame_ = std::move(listener); }

private:
    const UninstallEntry* EntryAt(int item) const;
    std::string TextOf(int item) const;
    int ImageOf(int item);
    // The slot that shows the location's icon; when it has not been loaded,
    // the default slot, and the location is asked for.
    int SlotFor(const IconLocation& location);
    void Ask(const IconLocation& location);
    void RequestAsked();
    void AddIcons(std::vector<LoadedIcons>&& batch);
    void EnsureSlotsForThePage();
    void ShowCount();
    void SelectNear(int item);

    HWND mainWindow_ = nullptr;
    HWND list_ = nullptr;
    // Owned by the list control, which destroys them with itself.
    HIMAGELIST largeImages_ = nullptr;
    HIMAGELIST smallImages_ = nullptr;
    ProgramInventory inventory_;
    // The entry of each item, in the order shown.
    std::vector<EntryId> shown_;
    int rememberedSelection_ = -1;
    IconSlots slots_;
    // Sources asked for and not yet handed back; those asked for since the
    // last request, in the order they were met.
    std::set<IconKey> asked_;
    std::vector<IconLocation> toRequest_;
    bool requestPosted_ = false;
    std::unique_ptr<IconLoader> loader_;
    std::function<void()> changed_;
    std::function<void()> iconsCame_;
};
