#pragma once
#include <map>
#include <optional>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Sections/Shared/Emoji/Model/ZUNEmojiPack.h"

// An inline pack: every frame of every tag is a rectangle (pixels) of one
// shared sprite sheet. Immutable once made.
class ZUNSpriteSheetFrameEmojiPack : public NSObject, public ZUNEmojiPack {
public:
    // Seconds each frame of a tag's animation stays on screen.
    static constexpr double kFrameDuration = 0.12;

    ZUNSpriteSheetFrameEmojiPack(std::string name, std::shared_ptr<UIImage> spriteSheet,
                                 std::vector<std::string> emojiNames,
                                 std::map<std::string, std::vector<CGRect>> contentRects,
                                 std::shared_ptr<UIImage> icon);

    std::shared_ptr<UIImage> emoticon(std::int64_t index) const override;
    std::shared_ptr<UIImage> emojiWithTag(std::string_view tag) const override;
    // none out of range.
    std::optional<std::string> tag(std::int64_t index) const override;
    // The tag's middle frame (index n / 2 of n), still.
    std::shared_ptr<UIImage> emoticonCover(std::int64_t index) const override;
    std::string name() const override { return name_; }
    std::shared_ptr<UIImage> iconImage() const override { return iconImage_; }
    std::int64_t count() const override { return static_cast<std::int64_t>(emojiNames_.size()); }

    // The size in points of the tag's frames (pixels over the main screen's
    // scale); zero for a tag the pack lacks.
    CGSize emojiSizeWithName(std::string_view tag) const;
    // Whether the pack has an emoji for the tag (its frames on the sprite
    // sheet, as emojiWithTag needs) and, when it has, that size: one look-up
    // for callers that only measure, without making the animation.
    std::optional<CGSize> sizeOfEmojiWithTag(std::string_view tag) const;
    // The index of the tag, or INT64_MAX when the pack lacks it.
    std::int64_t indexWithName(std::string_view tag) const;
    // The tag ending in U+200B (appended when missing).
    static std::string canonicalName(std::string_view tag);

    const std::shared_ptr<UIImage>& spriteSheet() const { return spriteSheet_; }
    const std::vector<std::string>& emojiNames() const { return emojiNames_; }
    const std::map<std::string, std::vector<CGRect>>& contentRects() const { return contentRects_; }

private:
    const std::vector<CGRect>* rectsOfTag(std::string_view tag) const;
    std::shared_ptr<UIImage> animationOfRects(const std::vector<CGRect>& rects) const;
    // The first frame's size in points.
    static CGSize sizeOfFrames(const std::vector<CGRect>& rects);

    std::string name_;
    std::shared_ptr<UIImage> iconImage_;
    std::shared_ptr<UIImage> spriteSheet_;
    std::vector<std::string> emojiNames_;
    std::map<std::string, std::vector<CGRect>> contentRects_;
};
