#include "Sections/Shared/Emoji/Model/ZUNSpriteSheetFrameEmojiPack.h"

#include <algorithm>

#include "Platform/UIKit/UIScreen.h"
#include "Support/AnimatedImage/SpriteSheetImage.h"

namespace {

constexpr std::string_view kSpriteSheetPackZeroWidthSpace = "\xE2\x80\x8B";

}  // namespace

ZUNSpriteSheetFrameEmojiPack::ZUNSpriteSheetFrameEmojiPack(std::string name, std::shared_ptr<UIImage> spriteSheet,
                                                           std::vector<std::string> emojiNames,
                                                           std::map<std::string, std::vector<CGRect>> contentRects,
                                                           std::shared_ptr<UIImage> icon)
    : name_(std::move(name)),
      iconImage_(std::move(icon)),
      spriteSheet_(std::move(spriteSheet)),
      emojiNames_(std::move(emojiNames)),
      contentRects_(std::move(contentRects)) {
    // Its frames are shown as decoded for display: the sheet (some 2.6
    // million pixels, about 15 ms) is decoded once, off the main thread, from
    // the moment the pack is made, not at the first frame drawn.
    if (spriteSheet_) spriteSheet_->prepareForDisplay();
}

std::string ZUNSpriteSheetFrameEmojiPack::canonicalName(std::string_view tag) {
    std::string name(tag);
    if (!name.ends_with(kSpriteSheetPackZeroWidthSpace)) name += kSpriteSheetPackZeroWidthSpace;
    return name;
}

const std::vector<CGRect>* ZUNSpriteSheetFrameEmojiPack::rectsOfTag(std::string_view tag) const {
    const auto found = contentRects_.find(canonicalName(tag));
    return found == contentRects_.end() || found->second.empty() ? nullptr : &found->second;
}

std::shared_ptr<UIImage> ZUNSpriteSheetFrameEmojiPack::animationOfRects(const std::vector<CGRect>& rects) const {
    auto image = SpriteSheetImage::imageWithSpriteSheet(spriteSheet_, rects,
                                                        std::vector<double>(rects.size(), kFrameDuration), 0);
    if (image) image->setDecodedForDisplay(true);
    return image;
}

std::shared_ptr<UIImage> ZUNSpriteSheetFrameEmojiPack::emoticon(std::int64_t index) const {
    if (index < 0 || index >= count()) return nullptr;
    return emojiWithTag(emojiNames_[static_cast<std::size_t>(index)]);
}

std::shared_ptr<UIImage> ZUNSpriteSheetFrameEmojiPack::emojiWithTag(std::string_view tag) const {
    const auto* rects = rectsOfTag(tag);
    return rects ? animationOfRects(*rects) : nullptr;
}

std::optional<std::string> ZUNSpriteSheetFrameEmojiPack::tag(std::int64_t index) const {
    if (index < 0 || index >= count()) return std::nullopt;
    return emojiNames_[static_cast<std::size_t>(index)];
}

std::shared_ptr<UIImage> ZUNSpriteSheetFrameEmojiPack::emoticonCover(std::int64_t index) const {
    if (index < 0 || index >= count()) return nullptr;
    const auto* rects = rectsOfTag(emojiNames_[static_cast<std::size_t>(index)]);
    if (!rects) return nullptr;
    auto cover = SpriteSheetImage::imageWithSpriteSheet(spriteSheet_, {(*rects)[rects->size() / 2]}, {100.0}, 1);
    if (cover) cover->setDecodedForDisplay(true);
    return cover;
}

CGSize ZUNSpriteSheetFrameEmojiPack::emojiSizeWithName(std::string_view tag) const {
    const auto* rects = rectsOfTag(tag);
    return rects ? sizeOfFrames(*rects) : CGSizeZero;
}

std::optional<CGSize> ZUNSpriteSheetFrameEmojiPack::sizeOfEmojiWithTag(std::string_view tag) const {
    const auto* rects = spriteSheet_ ? rectsOfTag(tag) : nullptr;
    if (!rects) return std::nullopt;
    return sizeOfFrames(*rects);
}

CGSize ZUNSpriteSheetFrameEmojiPack::sizeOfFrames(const std::vector<CGRect>& rects) {
    const CGFloat scale = UIScreen::mainScreen()->scale();
    return CGSizeMake(rects.front().size.width / scale, rects.front().size.height / scale);
}

std::int64_t ZUNSpriteSheetFrameEmojiPack::indexWithName(std::string_view tag) const {
    const auto found = std::find(emojiNames_.begin(), emojiNames_.end(), canonicalName(tag));
    return found == emojiNames_.end() ? INT64_MAX : static_cast<std::int64_t>(found - emojiNames_.begin());
}
