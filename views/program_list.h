#pragma once
// The main window's program list: an owner-data list view that shows the
// programs of the inventory, asking for each item's texts and image only when
// it is drawn. Each item stands for an entry by its id, so that searching,
// hiding and sorting only rearrange ids. The list's two image lists hold the
// default icon and the icons of the sources shown most recently; icons are
// loaded off this thread as items come into view.
//
// Everything here belongs to the user-interface thread; a scan's worker and
// the icon loader hand their results over as tasks run on that thread.

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/unique_handle.h"
#include "inventory/program_inventory.h"
#include "views/entry_completer.h"
#include "views/icon_loader.h"
#include "views/icon_slots.h"
#include "views/program_order.h"
#include "views/view_mode.h"

class ProgramList {
public:
    ProgramList();
    ~ProgramList();
    ProgramList(const ProgramList&) = delete;
    ProgramList& operator=(const ProgramList&) = delete;

    // Takes over the main window's list control, which must ask for its
    // items (LVS_OWNERDATA), gives it its two image lists (of the system's
    // icon sizes at a screen scale of `dpi` dots per inch) and the Details
    // view's columns (widths of 0 leave a column its own).
    void Attach(HWND mainWindow, HWND list, const std::vector<int>& columnWidths = {}, int dpi = 0);
    // The list now shows at another scale: image lists of the new icon sizes,
    // whose icons are loaded again, and columns as wide at the new scale.
    void SetDpi(int dpi);
    HWND MainWindow() const { return mainWindow_; }
    HWND Window() const { return list_; }

    // The list's notifications to its parent: the texts and images of the
    // items it draws, finding an item by its text's start, and a click on a
    // column's heading, which sorts by it. False for any other notification.
    bool OnNotify(const NMHDR& header, LRESULT& result);

    // The values a scan reads first of each registration: those the list
    // needs to show every program as it is arranged now. The rest of each is
    // read after the scan, while the list shows; a program drawn with all its
    // columns or acted on before that is read whole at once.
    std::vector<std::string> ScanValues() const { return ValuesToArrange(filter_, order_); }
    // A scan's steps, in this order: forget the last scan (remembering which
    // program was selected), take its entries batch by batch in registry
    // order, then select the same program again (or the item now in its
    // place), tell the change listener and read the rest of the entries.
    void BeginScan();
    void AddScanned(std::vector<UninstallEntry>&& entries);
    void EndScan();

    // What is shown: the programs whose name, publisher or key holds the
    // text (any case), with or without system components and updates, in the
    // chosen order (none: the order they were read in). Each keeps the
    // selection on the same program, or the item nearest to where it was.
    void SetSearch(const std::string& text);
    const std::string& Search() const { return search_; }
    void SetShowSystemComponents(bool show);
    bool ShowSystemComponents() const { return filter_.showSystemComponents; }
    void SetOrder(const std::optional<SortOrder>& order);
    const std::optional<SortOrder>& Order() const { return order_; }
    // Switches the list's view, keeping the Details view's column widths.
    void SetViewMode(ListViewMode mode);
    // The Details view's column widths, in column order, as they were when
    // the list last showed them.
    std::vector<int> ColumnWidths() const;

    // How many programs the list shows, and how many there are.
    int ShownCount() const { return static_cast<int>(shown_.size()); }
    // True while the list moves its selection itself, as its programs change:
    // the change it tells right after covers the new selection too.
    bool MovingSelection() const { return movingSelection_; }
    int TotalCount() const { return static_cast<int>(inventory_.Count()); }
    // The programs shown, in the order shown, each read whole.
    std::vector<const UninstallEntry*> ShownEntries();
    // The selected program, or nothing.
    std::optional<EntryId> SelectedId() const;
    // The selected program's entry, read whole, or null.
    const UninstallEntry* SelectedEntry();
    // True until every entry of the last scan is read whole.
    bool Completing() const { return completing_; }
    // Waits until every entry of the last scan is read whole.
    void FinishCompleting();
    // A column's text for the entry, as the Details view shows it.
    static std::string ColumnText(const UninstallEntry& entry, Column column);

    // Takes the program out of the inventory and the list, selects the item
    // now in its place (or the last) and tells the change listener.
    void Remove(EntryId id);

    // The selected program's large icon for showing elsewhere, the caller's
    // to destroy; null while it is being found or loaded (the icon listener
    // hears when icons came), when its source has none, or with no selection.
    UniqueIcon SelectedLargeIcon();

    // True while icons are asked for, being loaded or handed over.
    bool LoadingIcons() const;
    // The icons asked for while the main window was hidden go to the loader,
    // and the rest of the entries of a scan that ended meanwhile is read: call
    // once the window shows. (Their threads would compete with the window's
    // own start for the processor and the registry.)
    void StartBackgroundWork();

    // Called whenever what the list shows changed: after a scan, a removal,
    // a new search, order or hiding, when the list and its selection are final.
    void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }
    // Called after icons came.
    void SetIconListener(std::function<void()> listener) { iconsCame_ = std::move(listener); }

private:
    const UninstallEntry* EntryAt(int item) const;
    // The entry, read whole first when the scan read only part of it; null
    // for an id not held.
    const UninstallEntry* WholeEntry(EntryId id);
    std::string TextOf(int item, int column);
    // The entries read whole after the scan: each takes its place, and one
    // that, read whole, is not listed after all leaves the list.
    void TakeCompleted(std::vector<EntryCompleter::Completed>&& completed, bool finished);
    // Waits for the rest of the entries when the list is to be arranged by
    // values the scan did not read first.
    void EnsureValuesToArrange();
    // Starts reading the rest of every entry the scan read in part.
    void StartCompleting();
    int ImageOf(int item);
    // The slot that shows the program's icon; until its icon is found and
    // loaded, the default slot, and the program is asked for.
    int SlotOf(EntryId id);
    // The slot that shows the location's icon; when it has not been loaded,
    // the default slot, and the location is asked for.
    int SlotFor(const IconLocation& location);
    void Ask(const IconLocation& location);
    void AskWhereIconIs(EntryId id);
    // Takes the place found for a program's icon; false when it is not one to
    // keep (of a scan before, or given up before it was looked for).
    bool TakeFoundIcon(const LoadedIcons& loaded);
    void RequestAsked();
    void AddIcons(std::vector<LoadedIcons>&& batch);
    void EnsureSlotsForThePage();
    // New image lists of the scale's icon sizes, holding only the default icon.
    void CreateImageLists();
    void InsertColumns(const std::vector<int>& widths);
    void ShowSortArrow();
    // Shows the programs anew by the search, hiding and order, keeping the
    // selection on `keep` (or the item at `nearItem`).
    void Arrange(std::optional<EntryId> keep, int nearItem);
    void ShowCount();
    // Makes the list view's column as wide as the widest name read, once the
    // list has drawn its items (it measured them itself then).
    void FitListColumn();
    void Select(std::optional<EntryId> id, int nearItem);
    void Changed();

    HWND mainWindow_ = nullptr;
    HWND list_ = nullptr;
    // Owned by the list control, which destroys them with itself.
    HIMAGELIST largeImages_ = nullptr;
    HIMAGELIST smallImages_ = nullptr;
    int dpi_ = 0;
    IconSizes iconSizes_;
    bool movingSelection_ = false;
    // The widest name of the scan in the list's font, once measured.
    std::optional<int> widestName_;
    ProgramInventory inventory_;
    // Every entry in the order read, and the entry of each item as shown.
    std::vector<EntryId> read_;
    std::vector<EntryId> shown_;
    // The Details view's widths; the list reports them only in that view.
    mutable std::vector<int> columnWidths_;
    std::string search_;
    ProgramFilter filter_;
    std::optional<SortOrder> order_;
    // Each entry's searchable text, made when a search first needs it.
    mutable std::vector<std::string> searchable_;
    // The values the last scan read first, and whether the rest are still
    // being read.
    std::vector<std::string> scanValues_;
    bool completing_ = false;
    bool completionWaits_ = false;  // for the window to show
    std::unique_ptr<EntryCompleter> completer_;
    // The program selected when a scan began: its registration and its item.
    std::optional<std::pair<UninstallSource, KeyName>> rememberedSelection_;
    int rememberedItem_ = -1;
    IconSlots slots_;
    // Sources asked for and not yet handed back; those asked for since the
    // last request, in the order they were met.
    std::set<IconKey> asked_;
    std::vector<IconLocation> toRequest_;
    // Where each program's icon lives (by id), once the loader found it: it
    // may take looking for files, so only the programs shown are looked at.
    std::vector<std::optional<IconLocation>> iconOf_;
    // Programs asked for and not yet handed back; those since the last
    // request. Their tags carry the scan they were asked in.
    std::set<EntryId> askedPrograms_;
    std::vector<ProgramIconRequest> programsToRequest_;
    std::uint32_t scan_ = 0;
    bool requestPosted_ = false;
    std::unique_ptr<IconLoader> loader_;
    std::function<void()> changed_;
    std::function<void()> iconsCame_;
};
