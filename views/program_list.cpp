#include "views/program_list.h"

#include <shlwapi.h>

#include <algorithm>

#include "framework/dpi.h"
#include "framework/system_library.h"
#include "framework/ui_task.h"
#include "inventory/registration_reader.h"
#include "registry/system_key_store.h"
#include "resources/resource_ids.h"
#include "settings/language_table.h"
#include "text/ansi_case.h"
#include "text/code_page.h"
#include "views/list_view.h"

namespace {

constexpr UINT kImageListFlags = ILC_COLOR32 | ILC_MASK;
// Images kept for the sources shown most recently: at least this many, and
// twice as many as a page of the list shows, so that scrolling back and
// forth by a page loads nothing again.
constexpr int kLeastIconSlots = 256;
constexpr int kPagesOfIconSlots = 2;
constexpr int kDefaultSlot = IconSlots::kDefaultSlot;
constexpr int kBytesPerKib = 1024;
// Room for a formatted date or size.
constexpr int kShortTextSize = 80;
// The room the list view leaves beside a name in list view when it measures
// its items itself.
constexpr int kListLabelPadding = 12;

struct ColumnLayout {
    const char* headingKey;
    int width;  // pixels at 100 % screen scale, until the user changes it
    int format;
};
constexpr ColumnLayout kColumns[] = {
    {"_ColName", 220, LVCFMT_LEFT},   {"_ColPublisher", 140, LVCFMT_LEFT},
    {"_ColVersion", 80, LVCFMT_LEFT}, {"_ColInstalledOn", 90, LVCFMT_LEFT},
    {"_ColSize", 70, LVCFMT_RIGHT},   {"_ColSource", 90, LVCFMT_LEFT},
};
static_assert(sizeof kColumns / sizeof kColumns[0] == kColumnCount, "a layout for each column");

HIMAGELIST CreateIconList(int size, int slots) {
    HIMAGELIST list = ImageList_Create(size, size, kImageListFlags, slots + 1, 0);
    // Index 0 of both lists: the default icon of entries without one.
    const UniqueIcon icon(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr),
                                                        MAKEINTRESOURCEA(IDI_DEFAULT_ENTRY),
                                                        IMAGE_ICON, size, size, 0)));
    // Added from its bitmaps: given the icon, the list would first copy it
    // again from the program's resources (3 ms a list under Wine).
    ICONINFO bitmaps = {};
    if (icon && GetIconInfo(icon.get(), &bitmaps)) {
        const UniqueGdiObject colour(bitmaps.hbmColor);
        const UniqueGdiObject mask(bitmaps.hbmMask);
        ImageList_Add(list, bitmaps.hbmColor, bitmaps.hbmMask);
    }
    // Every slot exists from the start and is only ever replaced in place:
    // the list's bitmap is never copied to make room.
    ImageList_SetImageCount(list, slots + 1);
    return list;
}

// File names compare ignoring case: one image for every spelling of a path.
// A product's icon is known by its code and its fallback's path, after a zero
// that no path holds (the registry's texts end at their first zero), so that
// it is never a file's.
IconKey KeyOf(const IconLocation& location) {
    std::string key = ToLowerAnsi(location.path);
    if (!location.productCode.empty())
        key = std::string(1, '\0') + ToLowerAnsi(location.productCode) + '\0' + key;
    return {std::move(key), location.index};
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& start) {
    return text.size() >= start.size() &&
           ToLowerAnsi(text.substr(0, start.size())) == ToLowerAnsi(start);
}

std::string ShortDate(const InstallDate& date) {
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(date.year);
    time.wMonth = static_cast<WORD>(date.month);
    time.wDay = static_cast<WORD>(date.day);
    char text[kShortTextSize] = {};
    if (!GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, kShortTextSize))
        return IsoDateText(date);
    return text;
}

// As the shell shows sizes ("12.3 MB").
std::string ShellSize(std::uint32_t kib) {
    static const auto formatSize =
        LateSystemExport<decltype(&StrFormatByteSize64A)>("shlwapi.dll", "StrFormatByteSize64A");
    const LONGLONG bytes = static_cast<LONGLONG>(kib) * kBytesPerKib;
    char text[kShortTextSize] = {};
    if (!formatSize) return std::to_string(bytes);
    formatSize(bytes, text, kShortTextSize);
    return text;
}

const char* SourceKey(RegistrationKind kind) {
    switch (kind) {
        case RegistrationKind::k64Bit: return "_Source64Bit";
        case RegistrationKind::k32Bit: return "_Source32Bit";
        default: return "_SourceCurrentUser";
    }
}

// Orders texts as the user's locale does, ignoring case: the locale's sort
// key, which compares byte by byte.
std::string CollationKey(const std::string& text) {
    constexpr DWORD kFlags = LCMAP_SORTKEY | NORM_IGNORECASE;
    const int length = static_cast<int>(text.size());
    const int size = LCMapStringA(LOCALE_USER_DEFAULT, kFlags, text.data(), length, nullptr, 0);
    if (size <= 0) return ToLowerAnsi(text);
    std::string key(static_cast<std::size_t>(size), '\0');
    LCMapStringA(LOCALE_USER_DEFAULT, kFlags, text.data(), length, key.data(), size);
    return key;
}

}  // namespace

ProgramList::ProgramList() : slots_(kLeastIconSlots) {}
ProgramList::~ProgramList() = default;

void ProgramList::Attach(HWND mainWindow, HWND list, const std::vector<int>& columnWidths,
                         int dpi) {
    mainWindow_ = mainWindow;
    list_ = list;
    dpi_ = dpi > 0 ? dpi : WindowDpi(list);
    completer_ = std::make_unique<EntryCompleter>(mainWindow_, [this] {
        bool finished = false;
        std::vector<EntryCompleter::Completed> completed = completer_->Take(finished);
        TakeCompleted(std::move(completed), finished);
    });
    loader_ = std::make_unique<IconLoader>(
        mainWindow_, [this](std::vector<LoadedIcons>&& batch) { AddIcons(std::move(batch)); });
    CreateImageLists();
    SendMessageA(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    InsertColumns(columnWidths);
}

void ProgramList::CreateImageLists() {
    iconSizes_ = {SystemMetricForDpi(SM_CXICON, dpi_), SystemMetricForDpi(SM_CXSMICON, dpi_)};
    loader_->SetIconSizes(iconSizes_);
    slots_ = IconSlots(slots_.Capacity());
    asked_.clear();
    largeImages_ = CreateIconList(iconSizes_.large, slots_.Capacity());
    smallImages_ = CreateIconList(iconSizes_.small, slots_.Capacity());
    // Lists replaced here are the program's to destroy; the control destroys
    // the ones it holds when it goes.
    if (HIMAGELIST previous = ListView_SetImageList(list_, largeImages_, LVSIL_NORMAL))
        ImageList_Destroy(previous);
    if (HIMAGELIST previous = ListView_SetImageList(list_, smallImages_, LVSIL_SMALL))
        ImageList_Destroy(previous);
}

void ProgramList::SetDpi(int dpi) {
    if (dpi == dpi_ || dpi <= 0) return;
    const int from = dpi_;
    // The list view's one column, as the list measured it at the old scale.
    const int listWidth = ViewModeOf(list_) == ListViewMode::kList
                              ? static_cast<int>(SendMessageA(list_, LVM_GETCOLUMNWIDTH, 0, 0))
                              : 0;
    dpi_ = dpi;
    widestName_.reset();
    // The new icon sizes first: the list measures its items with them.
    CreateImageLists();
    // The Details view's columns, through the header, which holds them in
    // every view.
    const HWND header = reinterpret_cast<HWND>(SendMessageA(list_, LVM_GETHEADER, 0, 0));
    for (int column = 0; column < kColumnCount; ++column) {
        HDITEMA item = {};
        item.mask = HDI_WIDTH;
        if (SendMessageA(header, HDM_GETITEMA, column, reinterpret_cast<LPARAM>(&item))) {
            item.cxy = MulDiv(item.cxy, dpi, from);
            SendMessageA(header, HDM_SETITEMA, column, reinterpret_cast<LPARAM>(&item));
        }
        if (column < static_cast<int>(columnWidths_.size()))
            columnWidths_[column] = MulDiv(columnWidths_[column], dpi, from);
    }
    if (listWidth > 0) SendMessageA(list_, LVM_SETCOLUMNWIDTH, 0, MulDiv(listWidth, dpi, from));
    // The items ask for their images again as they are drawn.
    InvalidateRect(list_, nullptr, TRUE);
}

void ProgramList::InsertColumns(const std::vector<int>& widths) {
    columnWidths_.clear();
    for (int column = 0; column < kColumnCount; ++column) {
        std::string heading = GetText(kColumns[column].headingKey);
        LVCOLUMNA columnInfo = {};
        columnInfo.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        columnInfo.fmt = kColumns[column].format;
        const bool saved = column < static_cast<int>(widths.size()) && widths[column] > 0;
        columnInfo.cx = saved ? widths[column] : ScaleForDpi(kColumns[column].width, dpi_);
        columnInfo.pszText = heading.data();
        columnInfo.iSubItem = column;
        SendMessageA(list_, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&columnInfo));
        columnWidths_.push_back(columnInfo.cx);
    }
}

std::vector<int> ProgramList::ColumnWidths() const {
    if (ViewModeOf(list_) == ListViewMode::kDetails) {
        for (int column = 0; column < kColumnCount; ++column) {
            const int width = static_cast<int>(SendMessageA(list_, LVM_GETCOLUMNWIDTH, column, 0));
            if (width > 0) columnWidths_[column] = width;
        }
    }
    return columnWidths_;
}

void ProgramList::SetViewMode(ListViewMode mode) {
    ColumnWidths();
    ::SetViewMode(list_, mode);
}

bool ProgramList::OnNotify(const NMHDR& header, LRESULT& result) {
    if (header.hwndFrom != list_) return false;
    switch (header.code) {
        case LVN_GETDISPINFOA: {
            LVITEMA& item = reinterpret_cast<NMLVDISPINFOA&>(const_cast<NMHDR&>(header)).item;
            if (item.mask & LVIF_TEXT)
                CopyItemText(TextOf(item.iItem, item.iSubItem), item.pszText, item.cchTextMax);
            if (item.mask & LVIF_IMAGE) item.iImage = ImageOf(item.iItem);
            break;
        }
        case LVN_GETDISPINFOW: {
            LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
            if (item.mask & LVIF_TEXT)
                CopyItemText(TextOf(item.iItem, item.iSubItem), item.pszText, item.cchTextMax);
            if (item.mask & LVIF_IMAGE) item.iImage = ImageOf(item.iItem);
            break;
        }
        case LVN_ODFINDITEMA: {
            // Typing in the list selects the next item whose name begins so.
            const auto& find = reinterpret_cast<const NMLVFINDITEMA&>(header);
            result = -1;
            if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz) return true;
            const std::string start = find.lvfi.psz;
            const int count = ShownCount();
            for (int step = 0; step < count; ++step) {
                const int item = (std::max(find.iStart, 0) + step) % count;
                if (!(find.lvfi.flags & LVFI_WRAP) && item < find.iStart) break;
                if (StartsWithIgnoringCase(TextOf(item, 0), start)) {
                    result = item;
                    break;
                }
            }
            return true;
        }
        case LVN_COLUMNCLICK: {
            // A click sorts by the column, a second one the other way round.
            const int subItem = reinterpret_cast<const NMLISTVIEW&>(header).iSubItem;
            if (subItem < 0 || subItem >= kColumnCount) break;
            const auto column = static_cast<Column>(subItem);
            SetOrder(SortOrder{column, order_ && order_->column == column && !order_->descending});
            break;
        }
        default: return false;
    }
    result = 0;
    return true;
}

const UninstallEntry* ProgramList::EntryAt(int item) const {
    if (item < 0 || item >= ShownCount()) return nullptr;
    return inventory_.Find(shown_[item]);
}

std::string ProgramList::ColumnText(const UninstallEntry& entry, Column column) {
    switch (column) {
        case Column::kName: return ValueOf(entry, "DisplayName");
        case Column::kPublisher: return ValueOf(entry, "Publisher");
        case Column::kVersion: return ValueOf(entry, "DisplayVersion");
        case Column::kInstalledOn: {
            const auto date = ParseInstallDate(ValueOf(entry, "InstallDate"));
            return date ? ShortDate(*date) : std::string();
        }
        case Column::kSize: {
            const auto size = EstimatedSizeKib(entry);
            return size ? ShellSize(*size) : std::string();
        }
        case Column::kSource: return GetText(SourceKey(KindOf(entry.source)));
    }
    return {};
}

std::string ProgramList::TextOf(int item, int column) {
    const UninstallEntry* entry = EntryAt(item);
    if (!entry || column < 0 || column >= kColumnCount) return {};
    const auto shownColumn = static_cast<Column>(column);
    // The name and the source are known from the scan; the other columns may
    // need the rest of the entry.
    if (!entry->whole && shownColumn != Column::kName && shownColumn != Column::kSource)
        entry = WholeEntry(shown_[item]);
    return ColumnText(*entry, shownColumn);
}

const UninstallEntry* ProgramList::WholeEntry(EntryId id) {
    const UninstallEntry* entry = inventory_.Find(id);
    if (!entry || entry->whole) return entry;
    std::optional<UninstallEntry> whole =
        ReadRegistration(SystemKeyStore(), entry->source, entry->keyName);
    // Gone, or no longer listed: it keeps what the scan read, and acting on
    // it finds out.
    if (whole && IsListable(*whole)) {
        inventory_.Replace(id, std::move(*whole));
        if (id < searchable_.size()) searchable_[id].clear();
    }
    return inventory_.Find(id);
}

int ProgramList::ImageOf(int item) {
    if (item < 0 || item >= ShownCount()) return kDefaultSlot;
    return SlotOf(shown_[item]);
}

int ProgramList::SlotOf(EntryId id) {
    if (id < iconOf_.size() && iconOf_[id]) return SlotFor(*iconOf_[id]);
    AskWhereIconIs(id);
    return kDefaultSlot;
}

int ProgramList::SlotFor(const IconLocation& location) {
    if (location.path.empty()) return kDefaultSlot;
    const IconKey key = KeyOf(location);
    if (const std::optional<int> slot = slots_.Find(key)) return *slot;
    Ask(location);
    return kDefaultSlot;
}

// Asked for once until it comes; the sources met while the list draws go to
// the loader together once the drawing is done, the first met first.
void ProgramList::Ask(const IconLocation& location) {
    if (!asked_.insert(KeyOf(location)).second) return;
    toRequest_.push_back(location);
    if (!requestPosted_) requestPosted_ = PostUiTask(mainWindow_, [this] { RequestAsked(); });
}

// A tag for the loader: the program's id and the scan it belongs to, so that
// an answer about a program of an earlier scan (whose id may now be
// another's) is known as such.
void ProgramList::AskWhereIconIs(EntryId id) {
    const UninstallEntry* entry = inventory_.Find(id);
    if (!entry || !askedPrograms_.insert(id).second) return;
    programsToRequest_.push_back({(std::uint64_t{scan_} << 32) | id, *entry});
    if (!requestPosted_) requestPosted_ = PostUiTask(mainWindow_, [this] { RequestAsked(); });
}

void ProgramList::RequestAsked() {
    requestPosted_ = false;
    // Kept until the window shows (StartBackgroundWork): nothing is drawn before.
    if (!IsWindowVisible(mainWindow_)) return;
    EnsureSlotsForThePage();
    if (loader_) {
        loader_->Request(toRequest_);
        loader_->Request(std::move(programsToRequest_));
    }
    toRequest_.clear();
    programsToRequest_.clear();
}

bool ProgramList::TakeFoundIcon(const LoadedIcons& loaded) {
    const auto scan = static_cast<std::uint32_t>(*loaded.programTag >> 32);
    const auto id = static_cast<EntryId>(*loaded.programTag);
    if (scan != scan_) return false;
    askedPrograms_.erase(id);
    // Given up unlooked at: asked for again when drawn.
    if (!loaded.found || !inventory_.Find(id)) return false;
    if (iconOf_.size() <= id) iconOf_.resize(std::size_t{id} + 1);
    iconOf_[id] = loaded.location;
    return true;
}

void ProgramList::EnsureSlotsForThePage() {
    const int page = static_cast<int>(SendMessageA(list_, LVM_GETCOUNTPERPAGE, 0, 0));
    const int wanted = std::max(kLeastIconSlots, kPagesOfIconSlots * page);
    if (wanted <= slots_.Capacity()) return;
    // Grows by doubling: the lists' bitmaps are copied a few times at most.
    const int capacity = std::max(wanted, 2 * slots_.Capacity());
    if (!ImageList_SetImageCount(largeImages_, capacity + 1) ||
        !ImageList_SetImageCount(smallImages_, capacity + 1)) {
        ImageList_SetImageCount(largeImages_, slots_.Capacity() + 1);
        ImageList_SetImageCount(smallImages_, slots_.Capacity() + 1);
        return;
    }
    slots_.Grow(capacity);
}

void ProgramList::AddIcons(std::vector<LoadedIcons>&& batch) {
    bool added = false;
    for (LoadedIcons& loaded : batch) {
        if (loaded.programTag) {
            if (!TakeFoundIcon(loaded)) continue;
            // The item draws again, with its icon or the default one.
            added = true;
            if (loaded.location.path.empty()) continue;
        }
        const IconKey key = KeyOf(loaded.location);
        asked_.erase(key);
        // Loaded for the scale before: asked for again when drawn.
        if (!loaded.loaded || !(loaded.sizes == iconSizes_)) continue;
        added = true;
        if (!loaded.icons) {
            slots_.AssignNone(key);
            continue;
        }
        // Both lists change in step, so that one index is the same
        // program's icon in each.
        const int slot = slots_.Assign(key);
        if (slot == kDefaultSlot ||
            ImageList_ReplaceIcon(largeImages_, slot, loaded.icons.large.get()) != slot ||
            ImageList_ReplaceIcon(smallImages_, slot, loaded.icons.small.get()) != slot)
            slots_.AssignNone(key);
    }
    if (!added) return;
    // The items ask again for their images as they are drawn.
    InvalidateRect(list_, nullptr, FALSE);
    if (iconsCame_) iconsCame_();
}

UniqueIcon ProgramList::SelectedLargeIcon() {
    const std::optional<EntryId> id = SelectedId();
    if (!id) return {};
    const int slot = SlotOf(*id);
    if (slot == kDefaultSlot) return {};
    return UniqueIcon(ImageList_GetIcon(largeImages_, slot, ILD_NORMAL));
}

void ProgramList::StartBackgroundWork() {
    if (completionWaits_) StartCompleting();
    if ((!toRequest_.empty() || !programsToRequest_.empty()) && !requestPosted_) RequestAsked();
}

bool ProgramList::LoadingIcons() const {
    return !asked_.empty() || !askedPrograms_.empty() || requestPosted_ ||
           (loader_ && loader_->Busy());
}

void ProgramList::BeginScan() {
    completer_->Stop();
    completing_ = false;
    completionWaits_ = false;
    scanValues_ = ScanValues();
    rememberedItem_ = SelectedItem(list_);
    // The first look, before the window shows, has the first program selected.
    if (rememberedItem_ < 0 && !IsWindowVisible(mainWindow_)) rememberedItem_ = 0;
    rememberedSelection_.reset();
    if (const UninstallEntry* selected = EntryAt(rememberedItem_))
        rememberedSelection_.emplace(selected->source, selected->keyName);
    // The items go first: nothing drawn meanwhile reaches an entry that is gone.
    read_.clear();
    shown_.clear();
    searchable_.clear();
    SetVirtualItemCount(list_, 0);
    inventory_.Clear();
    // Ids start again; what the loader still tells of the last scan's
    // programs is not taken, and files are looked at anew.
    iconOf_.clear();
    widestName_.reset();
    askedPrograms_.clear();
    programsToRequest_.clear();
    ++scan_;
    if (loader_) loader_->ForgetFiles();
}

void ProgramList::AddScanned(std::vector<UninstallEntry>&& entries) {
    const std::size_t before = read_.size();
    for (UninstallEntry& entry : entries)
        if (const std::optional<EntryId> id = inventory_.Add(std::move(entry)))
            read_.push_back(*id);
    if (read_.size() == before) return;
    // Entries come in the order read: without an order or a filter they
    // simply join the end; otherwise the list is arranged once at the end.
    if (!order_ && search_.empty() && filter_.showSystemComponents) {
        shown_.insert(shown_.end(), read_.begin() + static_cast<std::ptrdiff_t>(before),
                      read_.end());
        ShowCount();
    }
}

void ProgramList::EndScan() {
    std::optional<EntryId> keep;
    if (rememberedSelection_) {
        for (const EntryId id : read_) {
            const UninstallEntry* entry = inventory_.Find(id);
            if (entry->source == rememberedSelection_->first &&
                entry->keyName == rememberedSelection_->second) {
                keep = id;
                break;
            }
        }
    }
    Arrange(keep, rememberedItem_);
    FitListColumn();
    // The rest of the entries is read once the window shows.
    completing_ = true;
    completionWaits_ = !IsWindowVisible(mainWindow_);
    if (!completionWaits_) StartCompleting();
}

void ProgramList::StartCompleting() {
    completionWaits_ = false;
    std::vector<EntryId> ids;
    std::vector<RegistrationKey> keys;
    for (const EntryId id : read_) {
        const UninstallEntry* entry = inventory_.Find(id);
        if (entry->whole) continue;
        ids.push_back(id);
        keys.push_back({entry->source, entry->keyName});
    }
    completing_ = !ids.empty();
    if (completing_) completer_->Start(std::move(ids), std::move(keys));
}

void ProgramList::TakeCompleted(std::vector<EntryCompleter::Completed>&& completed, bool finished) {
    if (!completing_) return;
    const std::optional<EntryId> keep = SelectedId();
    const int nearItem = SelectedItem(list_);
    bool dropped = false;
    for (EntryCompleter::Completed& one : completed) {
        const UninstallEntry* held = inventory_.Find(one.id);
        if (!held || held->whole) continue;  // removed, or read whole already
        if (IsListable(one.entry)) {
            inventory_.Replace(one.id, std::move(one.entry));
            if (one.id < searchable_.size()) searchable_[one.id].clear();
        } else if (one.entry.values.Count() > 0) {
            // Its values are spelled otherwise than the listing rule asks,
            // which only reading them whole shows.
            read_.erase(std::find(read_.begin(), read_.end(), one.id));
            inventory_.Remove(one.id);
            dropped = true;
        }
        // A key gone since the scan keeps what was read: acting on it says so.
    }
    if (finished) completing_ = false;
    if (dropped)
        Arrange(keep, nearItem);
    else if (!completed.empty())
        InvalidateRect(list_, nullptr, FALSE);
}

void ProgramList::FinishCompleting() {
    if (completionWaits_) StartCompleting();
    if (!completing_) return;
    TakeCompleted(completer_->Finish(), true);
}

void ProgramList::EnsureValuesToArrange() {
    if (!completing_) return;
    for (const std::string& name : ScanValues())
        if (std::find(scanValues_.begin(), scanValues_.end(), name) == scanValues_.end())
            return FinishCompleting();
}

void ProgramList::SetSearch(const std::string& text) {
    search_ = text;
    filter_.loweredSearch = ToLowerAnsi(text);
    EnsureValuesToArrange();
    Arrange(SelectedId(), SelectedItem(list_));
}

void ProgramList::SetShowSystemComponents(bool show) {
    filter_.showSystemComponents = show;
    EnsureValuesToArrange();
    Arrange(SelectedId(), SelectedItem(list_));
    FitListColumn();
}

void ProgramList::SetOrder(const std::optional<SortOrder>& order) {
    order_ = order;
    EnsureValuesToArrange();
    Arrange(SelectedId(), SelectedItem(list_));
}

void ProgramList::Arrange(std::optional<EntryId> keep, int nearItem) {
    const auto searchable = [this](EntryId id, const UninstallEntry& entry) -> const std::string& {
        if (searchable_.size() <= id) searchable_.resize(id + 1);
        if (searchable_[id].empty()) searchable_[id] = SearchableText(entry);
        return searchable_[id];
    };
    const SortTexts texts = {&ColumnText, &CollationKey};
    shown_ = ArrangePrograms(inventory_, read_, filter_, searchable, order_, texts);
    ShowSortArrow();
    ShowCount();
    Select(keep, nearItem);
    Changed();
}

void ProgramList::ShowSortArrow() {
    const HWND header = reinterpret_cast<HWND>(SendMessageA(list_, LVM_GETHEADER, 0, 0));
    for (int column = 0; column < kColumnCount; ++column) {
        HDITEMA item = {};
        item.mask = HDI_FORMAT;
        if (!SendMessageA(header, HDM_GETITEMA, column, reinterpret_cast<LPARAM>(&item))) continue;
        const int shown = item.fmt;
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (order_ && static_cast<int>(order_->column) == column)
            item.fmt |= order_->descending ? HDF_SORTDOWN : HDF_SORTUP;
        if (item.fmt != shown)
            SendMessageA(header, HDM_SETITEMA, column, reinterpret_cast<LPARAM>(&item));
    }
}

std::vector<const UninstallEntry*> ProgramList::ShownEntries() {
    FinishCompleting();
    for (const EntryId id : shown_) WholeEntry(id);
    std::vector<const UninstallEntry*> entries;
    entries.reserve(shown_.size());
    for (const EntryId id : shown_) entries.push_back(inventory_.Find(id));
    return entries;
}

std::optional<EntryId> ProgramList::SelectedId() const {
    const int item = SelectedItem(list_);
    if (item < 0 || item >= ShownCount()) return std::nullopt;
    return shown_[item];
}

const UninstallEntry* ProgramList::SelectedEntry() {
    const std::optional<EntryId> id = SelectedId();
    return id ? WholeEntry(*id) : nullptr;
}

void ProgramList::Remove(EntryId id) {
    const auto at = std::find(shown_.begin(), shown_.end(), id);
    if (at == shown_.end()) return;
    const int item = static_cast<int>(at - shown_.begin());
    shown_.erase(at);
    read_.erase(std::find(read_.begin(), read_.end(), id));
    inventory_.Remove(id);
    ShowCount();
    Select(std::nullopt, item);
    Changed();
}

void ProgramList::ShowCount() {
    // The list keeps its scroll position and draws only what changed.
    SetVirtualItemCount(list_, ShownCount(), LVSICF_NOSCROLL);
    InvalidateRect(list_, nullptr, FALSE);
}

// The list view measures its names when it first draws its items, and not
// again for names that a later scan or showing the system components brings:
// those would be cut. Every name read counts, so that a search that narrows
// the list and is then cleared needs no measuring again.
void ProgramList::FitListColumn() {
    if (!IsWindowVisible(list_) || ViewModeOf(list_) != ListViewMode::kList) return;
    if (!widestName_) {
        const WindowDc dc(list_);
        const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(list_, WM_GETFONT, 0, 0));
        const HGDIOBJ previous = font ? SelectObject(dc.Get(), font) : nullptr;
        int widest = 0;
        for (const EntryId id : read_) {
            const std::string name = ColumnText(*inventory_.Find(id), Column::kName);
            SIZE size = {};
            if (GetTextExtentPoint32A(dc.Get(), name.data(), static_cast<int>(name.size()), &size))
                widest = std::max(widest, static_cast<int>(size.cx));
        }
        if (previous) SelectObject(dc.Get(), previous);
        widestName_ = widest;
    }
    const int width = *widestName_ + iconSizes_.small + kListLabelPadding;
    if (SendMessageA(list_, LVM_GETCOLUMNWIDTH, 0, 0) != width)
        SendMessageA(list_, LVM_SETCOLUMNWIDTH, 0, width);
}

// The program's item when it is shown, else the item nearest to where the
// selection was; nothing when the list is empty.
void ProgramList::Select(std::optional<EntryId> id, int nearItem) {
    if (ShownCount() == 0) return;
    int item = -1;
    if (id) {
        const auto at = std::find(shown_.begin(), shown_.end(), *id);
        if (at != shown_.end()) item = static_cast<int>(at - shown_.begin());
    }
    if (item < 0) {
        if (nearItem < 0) return;
        item = std::min(nearItem, ShownCount() - 1);
    }
    movingSelection_ = true;
    SelectItem(list_, item);
    movingSelection_ = false;
}

void ProgramList::Changed() {
    if (changed_) changed_();
}
