#include "views/program_inventory.h"

#include <algorithm>

#include "framework/unique_handle.h"
#include "resources/resource_ids.h"
#include "settings/language_table.h"
#include "settings/language_text.h"
#include "text/ansi_case.h"
#include "views/program_list.h"

namespace {

constexpr UINT kImageListFlags = ILC_COLOR32 | ILC_MASK;
constexpr int kLargeIconSize = 32;
constexpr int kSmallIconSize = 16;
// Room for this many more icons whenever a list is full: growing by one each
// time makes every addition copy the whole list.
constexpr int kImageListGrowth = 256;

HIMAGELIST CreateIconList(int size) {
    HIMAGELIST list = ImageList_Create(size, size, kImageListFlags, 0, kImageListGrowth);
    // Index 0 of both lists: the default icon of entries without one.
    const UniqueIcon icon(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr),
                                                        MAKEINTRESOURCEA(IDI_DEFAULT_ENTRY),
                                                        IMAGE_ICON, size, size, 0)));
    ImageList_ReplaceIcon(list, -1, icon.get());
    return list;
}

}  // namespace

ProgramInventory::ProgramInventory() = default;
ProgramInventory::~ProgramInventory() = default;

void ProgramInventory::Attach(HWND mainWindow, HWND programList) {
    mainWindow_ = mainWindow;
    programList_ = programList;
    largeImages_ = CreateIconList(kLargeIconSize);
    smallImages_ = CreateIconList(kSmallIconSize);
    ListView_SetImageList(programList_, largeImages_, LVSIL_NORMAL);
    ListView_SetImageList(programList_, smallImages_, LVSIL_SMALL);
    loader_ = std::make_unique<IconLoader>(
        mainWindow_, [this](std::vector<LoadedIcons>&& batch) { AddIcons(std::move(batch)); });
}

int ProgramInventory::SelectedIndex() const { return SelectedItem(programList_); }

const UninstallEntry* ProgramInventory::SelectedEntry() const {
    const int index = SelectedIndex();
    if (index < 0 || index >= static_cast<int>(listed_.size())) return nullptr;
    return &listed_[index];
}

void ProgramInventory::BeginScan() {
    rememberedSelection_ = SelectedIndex();
    // The entries go first: handlers that the deletion reaches see no entry
    // for an item that is gone.
    scanned_.clear();
    listed_.clear();
    SendMessageA(programList_, LVM_DELETEALLITEMS, 0, 0);
    for (auto image = images_.begin(); image != images_.end();)
        image = image->second == kDefaultIconIndex ? images_.erase(image) : std::next(image);
    // Icons still on their way keep their place in the queue; the items
    // that waited for them are gone.
    for (auto& [key, items] : waiting_) items.clear();
    toLoad_.clear();
}

void ProgramInventory::AddScanned(std::vector<UninstallEntry> entries) {
    const RedrawHold hold(programList_);
    for (UninstallEntry& entry : entries) {
        if (IsListable(entry)) {
            const IconKey key = KeyOf(entry.icon);
            const int image = ImageFor(key);
            // The element first, so that handlers the insertion reaches see
            // it; taken back if the list refuses the item.
            listed_.push_back(entry);
            const int item = AppendListItem(programList_, ValueOf(entry, "DisplayName"), image);
            if (item < 0)
                listed_.pop_back();
            else if (image == kDefaultIconIndex)
                Wait(key, entry.icon, item);
        }
        scanned_.push_back(std::move(entry));
    }
}

void ProgramInventory::EndScan() {
    ShowTotals();
    const int count = ItemCount(programList_);
    const int index = std::min(rememberedSelection_, count - 1);
    if (index >= 0) SelectItem(programList_, index);
    if (loader_) loader_->Load(std::move(toLoad_));
    toLoad_.clear();
    if (changed_) changed_();
}

void ProgramInventory::Remove(int index) {
    if (index < 0 || index >= static_cast<int>(listed_.size())) return;
    // The element first, then the item: handlers reached by the deletion see
    // both aligned.
    listed_.erase(listed_.begin() + index);
    SendMessageA(programList_, LVM_DELETEITEM, index, 0);
    // The items after it moved up by one.
    for (auto& [key, items] : waiting_) {
        items.erase(std::remove(items.begin(), items.end(), index), items.end());
        for (int& item : items)
            if (item > index) --item;
    }
    ShowTotals();
    SelectNear(index);
    if (changed_) changed_();
}

bool ProgramInventory::LoadingIcons() const { return loader_ && loader_->Busy(); }

// File names compare ignoring case: one icon for every spelling of a path.
ProgramInventory::IconKey ProgramInventory::KeyOf(const IconLocation& icon) {
    return {ToLowerAnsi(icon.path), icon.index};
}

int ProgramInventory::ImageFor(const IconKey& key) const {
    const auto known = images_.find(key);
    return known == images_.end() ? kDefaultIconIndex : known->second;
}

// The item shows the default icon until the location's icon has come; the
// location is loaded once, however many items wait for it.
void ProgramInventory::Wait(const IconKey& key, const IconLocation& icon, int item) {
    if (icon.path.empty() || images_.count(key)) return;
    const auto [waiting, added] = waiting_.try_emplace(key);
    if (added) toLoad_.push_back(icon);
    waiting->second.push_back(item);
}

void ProgramInventory::AddIcons(std::vector<LoadedIcons>&& batch) {
    const RedrawHold hold(programList_);
    for (const LoadedIcons& loaded : batch) {
        const IconKey key = KeyOf(loaded.location);
        const int image = loaded.icons ? AppendToImageLists(loaded.icons) : kDefaultIconIndex;
        images_[key] = image;
        const auto waiting = waiting_.find(key);
        if (waiting == waiting_.end()) continue;
        if (image != kDefaultIconIndex)
            for (const int item : waiting->second) SetItemImage(programList_, item, image);
        waiting_.erase(waiting);
    }
}

// Both lists grow in step, so that one index addresses the same program's
// icon in each.
int ProgramInventory::AppendToImageLists(const FileIcons& icons) {
    const int large = ImageList_ReplaceIcon(largeImages_, -1, icons.large.get());
    if (large < 0) return kDefaultIconIndex;
    const int small = ImageList_ReplaceIcon(smallImages_, -1, icons.small.get());
    if (small == large) return large;
    if (small >= 0) ImageList_Remove(smallImages_, small);
    ImageList_Remove(largeImages_, large);
    return kDefaultIconIndex;
}

void ProgramInventory::ShowTotals() {
    const std::string totals =
        FormatText(GetText("_TotalTextFormat"), static_cast<long>(ItemCount(programList_)));
    SetDlgItemTextA(mainWindow_, IDC_HINT_LABEL, totals.c_str());
}

void ProgramInventory::SelectNear(int index) {
    const int count = ItemCount(programList_);
    if (count == 0) return;
    SelectItem(programList_, std::min(index, count - 1));
}
