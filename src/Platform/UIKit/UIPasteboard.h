#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class UIImage;

inline constexpr const char* UIPasteboardChangedNotification = "UIPasteboardChangedNotification";

// The system's copy-and-paste store (the general pasteboard, shared by all
// apps; here by the whole process). Items are strings or images; setting
// replaces every item, counts changeCount up and posts
// UIPasteboardChangedNotification (sender: the pasteboard). Main thread only.
class UIPasteboard : public NSObject {
public:
    static std::shared_ptr<UIPasteboard> generalPasteboard();

    // The first string item, if any.
    std::optional<std::string> string() const;
    // Null: removes every item.
    void setString(std::optional<std::string> string);
    std::vector<std::string> strings() const;
    void setStrings(std::vector<std::string> strings);
    std::shared_ptr<UIImage> image() const;
    void setImage(std::shared_ptr<UIImage> image);
    long numberOfItems() const { return static_cast<long>(items_.size()); }
    long changeCount() const { return changeCount_; }

private:
    struct Item {
        std::optional<std::string> string;
        std::shared_ptr<UIImage> image;
    };
    void replaceItems(std::vector<Item> items);

    std::vector<Item> items_;
    long changeCount_ = 0;
};
