#include "Support/AnimatedImage/SpriteSheetImage.h"

std::shared_ptr<SpriteSheetImage> SpriteSheetImage::imageWithSpriteSheet(const std::shared_ptr<UIImage>& sheet,
                                                                         std::vector<CGRect> contentRects,
                                                                         std::vector<double> frameDurations,
                                                                         NSUInteger loopCount) {
    if (!sheet || contentRects.empty() || frameDurations.size() != contentRects.size()) return nullptr;
    return std::make_shared<SpriteSheetImage>(SharingTag{}, *sheet, std::move(contentRects), std::move(frameDurations),
                                              loopCount);
}

SpriteSheetImage::SpriteSheetImage(SharingTag tag, const UIImage& sheet, std::vector<CGRect> contentRects,
                                   std::vector<double> frameDurations, NSUInteger loopCount)
    : UIImage(tag, sheet),
      contentRects_(std::move(contentRects)),
      frameDurations_(std::move(frameDurations)),
      loopCount_(loopCount) {}

double SpriteSheetImage::animatedImageDurationAtIndex(NSUInteger index) const {
    return index < frameDurations_.size() ? frameDurations_[index] : 0;
}

std::optional<CGRect> SpriteSheetImage::animatedImageContentsRectAtIndex(NSUInteger index) const {
    const CGSize sheet = pixelSize();
    if (index >= contentRects_.size() || sheet.width <= 0 || sheet.height <= 0) return std::nullopt;
    const CGRect& r = contentRects_[index];
    return CGRectMake(r.origin.x / sheet.width, r.origin.y / sheet.height, r.size.width / sheet.width,
                      r.size.height / sheet.height);
}
