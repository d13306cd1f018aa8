#include "views/program_list.h"

#include <algorithm>

#include "framework/ui_task.h"
#include "resources/resource_ids.h"
#include "text/ansi_case.h"
#include "views/list_view.h"

namespace {

constexpr UINT kImageListFlags = ILC_COLOR32 | ILC_MASK;
constexpr int kLargeIconSize = 32;
constexpr int kSmallIconSize = 16;
// Images kept for the sources shown most recently: at least this many, and
// twice as many as a page of the list shows, so that scrolling back and
// forth by a page loads nothing again.
constexpr int kLeastIconSlots = 256;
constexpr int kPagesOfIconSlots = 2;
constexpr int kDefaultSlot = IconSlots::kDefaultSlot;

HIMAGELIST CreateIconList(int size, int slots) {
    HIMAGELIST list = ImageList_Create(size, size, kImageListFlags, slots + 1, 0);
    // Index 0 of both lists: the default icon of entries without one.
    const UniqueIcon icon(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr),
                                                        MAKEINTRESOURCEA(IDI_DEFAULT_ENTRY),
                                                        IMAGE_ICON, size, size, 0)));
    ImageList_ReplaceIcon(list, -1, icon.get());
    // Every slot exists from the start and is only ever replaced in place:
    // the list's bitmap is never copied to make room.
    ImageList_SetImageCount(list, slots + 1);
    return list;
}

// File names compare ignoring case: one image for every spelling of a path.
IconKey KeyOf(const IconLocation& location) { return {ToLowerAnsi(location.path), location.index}; }

bool StartsWithIgnoringCase(const std::string& text, const std::string& start) {
    return text.size() >= start.size() &&
           ToLowerAnsi(text.substr(0, start.size())) == ToLowerAnsi(start);
}

}  // namespace

ProgramList::ProgramList() : slots_(kLeastIconSlots) {}
ProgramList::~ProgramList() = default;

void ProgramList::Attach(HWND mainWindow, HWND list) {
    mainWindow_ = mainWindow;
    list_ = list;
    largeImages_ = CreateIconList(kLargeIconSize, slots_.Capacity());
    smallImages_ = CreateIconList(kSmallIconSize, slots_.Capacity());
    ListView_SetImageList(list_, largeImages_, LVSIL_NORMAL);
    ListView_SetImageList(list_, smallImages_, LVSIL_SMALL);
    loader_ = std::make_unique<IconLoader>(
        mainWindow_, [this](std::vector<LoadedIcons>&& batch) { AddIcons(std::move(batch)); });
}

bool ProgramList::OnNotify(const NMHDR& header, LRESULT& result) {
    if (header.hwndFrom != list_) return false;
    switch (header.code) {
        case LVN_GETDISPINFOA: {
            LVITEMA& item = reinterpret_cast<NMLVDISPINFOA&>(const_cast<NMHDR&>(header)).item;
            if (item.mask & LVIF_TEXT)
                CopyItemText(TextOf(item.iItem), item.pszText, item.cchTextMax);
            if (item.mask & LVIF_IMAGE) item.iImage = ImageOf(item.iItem);
            break;
        }
        case LVN_GETDISPINFOW: {
            LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
            if (item.mask & LVIF_TEXT)
                CopyItemText(TextOf(item.iItem), item.pszText, item.cchTextMax);
            if (item.mask & LVIF_IMAGE) item.iImage = ImageOf(item.iItem);
            break;
        }
        case LVN_ODFINDITEMA: {
            // Typing in the list selects the next item whose text begins so.
            const auto& find = reinterpret_cast<const NMLVFINDITEMA&>(header);
            result = -1;
            if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz) return true;
            const std::string start = find.lvfi.psz;
            const int count = ShownCount();
            for (int step = 0; step < count; ++step) {
                const int item = (std::max(find.iStart, 0) + step) % count;
                if (!(find.lvfi.flags & LVFI_WRAP) && item < find.iStart) break;
                if (StartsWithIgnoringCase(TextOf(item), start)) {
                    result = item;
                    break;
                }
            }
            return true;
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

std::string ProgramList::TextOf(int item) const {
    const UninstallEntry* entry = EntryAt(item);
    return entry ? ValueOf(*entry, "DisplayName") : std::string();
}

int ProgramList::ImageOf(int item) {
    const UninstallEntry* entry = EntryAt(item);
    return entry ? SlotFor(entry->icon) : kDefaultSlot;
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

void ProgramList::RequestAsked() {
    requestPosted_ = false;
    EnsureSlotsForThePage();
    if (loader_) loader_->Request(toRequest_);
    toRequest_.clear();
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
        const IconKey key = KeyOf(loaded.location);
        asked_.erase(key);
        if (!loaded.loaded) continue;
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

UniqueIcon ProgramList::LargeIconOf(const UninstallEntry& entry) {
    const int slot = SlotFor(entry.icon);
    if (slot == kDefaultSlot) return {};
    return UniqueIcon(ImageList_GetIcon(largeImages_, slot, ILD_NORMAL));
}

bool ProgramList::LoadingIcons() const {
    return !asked_.empty() || requestPosted_ || (loader_ && loader_->Busy());
}

void ProgramList::BeginScan() {
    rememberedSelection_ = SelectedItem(list_);
    // The items go first: nothing drawn meanwhile reaches an entry that is gone.
    shown_.clear();
    SetVirtualItemCount(list_, 0);
    inventory_.Clear();
}

void ProgramList::AddScanned(std::vector<UninstallEntry>&& entries) {
    const std::size_t before = shown_.size();
    for (UninstallEntry& entry : entries)
        if (const std::optional<EntryId> id = inventory_.Add(std::move(entry)))
            shown_.push_back(*id);
    if (shown_.size() != before) ShowCount();
}

void ProgramList::EndScan() {
    const int index = std::min(rememberedSelection_, ShownCount() - 1);
    if (index >= 0) SelectItem(list_, index);
    if (changed_) changed_();
}

std::optional<EntryId> ProgramList::SelectedId() const {
    const int item = SelectedItem(list_);
    if (item < 0 || item >= ShownCount()) return std::nullopt;
    return shown_[item];
}

const UninstallEntry* ProgramList::SelectedEntry() const { return EntryAt(SelectedItem(list_)); }

void ProgramList::Remove(EntryId id) {
    const auto at = std::find(shown_.begin(), shown_.end(), id);
    if (at == shown_.end()) return;
    const int item = static_cast<int>(at - shown_.begin());
    shown_.erase(at);
    inventory_.Remove(id);
    ShowCount();
    SelectNear(item);
    if (changed_) changed_();
}

void ProgramList::ShowCount() {
    // The list keeps its scroll position and draws only what changed.
    SendMessageA(list_, LVM_SETITEMCOUNT, ShownCount(), LVSICF_NOSCROLL);
    InvalidateRect(list_, nullptr, FALSE);
}

void ProgramList::SelectNear(int item) {
    if (ShownCount() == 0) return;
    SelectItem(list_, std::min(item, ShownCount() - 1));
}
