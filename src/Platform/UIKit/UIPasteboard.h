#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

class UIImage;

inline constexpr const char* UIPasteboardChangedNotification = "UIPasteboardChangedNotification";

// The system's copy-and-paste store (the general pasteboard, shared by all
// apps; here by the whole process, so a stand-in for another app reads and
// writes the same one). Items are strings, images or data of a named type
// (a uniform type identifier or an app's own name); setting replaces every
// item, counts changeCount up and posts UIPasteboardChangedNotification
// (sender: the pasteboard). Main thread only.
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
    // The data of that type in the first item that has it, if any.
    std::optional<NSData> dataForPasteboardType(const std::string& pasteboardType) const;
    // One item holding the data under that type.
    void setData(NSData data, const std::string& pasteboardType);
    // Kept as the app asked; the general pasteboard always persists.
    bool isPersistent() const { return persistent_; }
    void setPersistent(bool persistent) { persistent_ = persistent; }
    long numberOfItems() const { return static_cast<long>(items_.size()); }
    long changeCount() const { return changeCount_; }

private:
    struct Item {
        std::optional<std::string> string;
        std::shared_ptr<UIImage> image;
        std::optional<std::pair<std::string, NSData>> data;  // type, bytes
    };
    void replaceItems(std::vector<Item> items);

    std::vector<Item> items_;
    long changeCount_ = 0;
    bool persistent_ = true;
};
