#include "Platform/UIKit/UIPasteboard.h"

#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

std::shared_ptr<UIPasteboard> UIPasteboard::generalPasteboard() {
    ZUN_ASSERT_MAIN_THREAD();
    static auto pasteboard = std::make_shared<UIPasteboard>();
    return pasteboard;
}

std::optional<std::string> UIPasteboard::string() const {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& item : items_)
        if (item.string) return item.string;
    return std::nullopt;
}

void UIPasteboard::setString(std::optional<std::string> string) {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<Item> items;
    if (string) items.push_back({std::move(string), nullptr, std::nullopt});
    replaceItems(std::move(items));
}

std::vector<std::string> UIPasteboard::strings() const {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<std::string> list;
    for (const auto& item : items_)
        if (item.string) list.push_back(*item.string);
    return list;
}

void UIPasteboard::setStrings(std::vector<std::string> strings) {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<Item> items;
    for (auto& s : strings) items.push_back({std::move(s), nullptr, std::nullopt});
    replaceItems(std::move(items));
}

std::shared_ptr<UIImage> UIPasteboard::image() const {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& item : items_)
        if (item.image) return item.image;
    return nullptr;
}

void UIPasteboard::setImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<Item> items;
    if (image) items.push_back({std::nullopt, std::move(image), std::nullopt});
    replaceItems(std::move(items));
}

std::optional<NSData> UIPasteboard::dataForPasteboardType(const std::string& pasteboardType) const {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& item : items_)
        if (item.data && item.data->first == pasteboardType) return item.data->second;
    return std::nullopt;
}

void UIPasteboard::setData(NSData data, const std::string& pasteboardType) {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<Item> items;
    items.push_back({std::nullopt, nullptr, std::make_pair(pasteboardType, std::move(data))});
    replaceItems(std::move(items));
}

void UIPasteboard::replaceItems(std::vector<Item> items) {
    items_ = std::move(items);
    ++changeCount_;
    NSNotificationCenter::defaultCenter()->postNotificationName(UIPasteboardChangedNotification, self<UIPasteboard>());
}
