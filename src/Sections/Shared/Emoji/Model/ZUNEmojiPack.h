#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class UIImage;

// One set of emojis as the panel and the parser see it. Inline packs number
// their items from 0 in display order, sticker packs from 1.
class ZUNEmojiPack {
public:
    virtual ~ZUNEmojiPack() = default;

    // The item's animated image; none out of range or without artwork.
    virtual std::shared_ptr<UIImage> emoticon(std::int64_t index) const = 0;
    // The animated image for a tag text; none when the pack has no such tag.
    virtual std::shared_ptr<UIImage> emojiWithTag(std::string_view tag) const = 0;
    // The item's tag text; none for an index without one.
    virtual std::optional<std::string> tag(std::int64_t index) const = 0;
    // A still image standing for the item in the panel; none out of range.
    virtual std::shared_ptr<UIImage> emoticonCover(std::int64_t index) const = 0;
    // The name the pack is looked up by.
    virtual std::string name() const = 0;
    // The icon of the pack's group in the panel's group bar.
    virtual std::shared_ptr<UIImage> iconImage() const = 0;
    virtual std::int64_t count() const = 0;
};
