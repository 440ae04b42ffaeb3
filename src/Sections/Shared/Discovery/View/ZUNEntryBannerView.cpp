#include "Sections/Shared/Discovery/View/ZUNEntryBannerView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Controls/ZUNViewCountView.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Support/Cache/KeyValueMemoryCache.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

// A colour kept in the byte cache: its four components.
NSData encodeColor(const UIColor& color) {
    double components[4] = {0, 0, 0, 0};
    color.getRed(&components[0], &components[1], &components[2], &components[3]);
    NSData data(sizeof components);
    std::memcpy(data.data(), components, sizeof components);
    return data;
}

std::shared_ptr<UIColor> decodeColor(const NSData& data) {
    double components[4];
    if (data.size() != sizeof components) return nullptr;
    std::memcpy(components, data.data(), sizeof components);
    return UIColor::colorWithRed(components[0], components[1], components[2], components[3]);
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The B of hue, saturation and brightness.
double brightnessOf(const UIColor& color) {
    CGFloat red = 0, green = 0, blue = 0;
    color.getRed(&red, &green, &blue, nullptr);
    return std::max({red, green, blue});
}

}  // namespace

ZUNEntryBannerView::ZUNEntryBannerView(CGRect frame) : UIView(frame) {
    createEntryBannerComponents();
}

ZUNEntryBannerView::~ZUNEntryBannerView() = default;

void ZUNEntryBannerView::createEntryBannerComponents() {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    imageView_ = std::make_shared<UIImageView>(CGRectZero);
    imageView_->setBackgroundColor(sheet->defaultPlaceholderBlackBackgroundColor());
    addSubview(imageView_);
    ConstraintBuilder::make(imageView_, [this](ConstraintMaker& make) { make.edges().equalTo(this); });

    viewCountView_ = std::make_shared<ZUNViewCountView>();
    addSubview(viewCountView_);
    const CGFloat margin = sheet->lengthOfGlobalLeftRightMargin();
    ConstraintBuilder::make(viewCountView_, [this, margin](ConstraintMaker& make) {
        make.trailing().equalTo(this).offset(-margin);
        make.top().equalTo(this).offset(margin);
    });
}

void ZUNEntryBannerView::setBanner(const std::string& banner) {
    ZUN_ASSERT_MAIN_THREAD();
    if (banner == banner_) return;
    banner_ = banner;
    cancelCurrentImageLoad(*imageView_);
    imageView_->setImage(nullptr);
    if (centerView_) centerView_->setHidden(false);
    viewCountView_->setColor(nullptr);
    if (banner_.empty()) return;
    std::weak_ptr<ZUNEntryBannerView> weakSelf = self<ZUNEntryBannerView>();
    setImageWithURL(imageView_, NSURL::URLWithString(banner_), nullptr, 0, nullptr,
                    [weakSelf](std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType cacheType,
                               const std::optional<NSURL>&) {
                        const auto view = weakSelf.lock();
                        if (!view || !image || error) return;
                        view->pictureDidLoad(cacheType == ZUNImageCacheType::Memory);
                    });
}

void ZUNEntryBannerView::pictureDidLoad(bool fromMemory) {
    if (!showCenterViewWhenBannerExsits && centerView_) centerView_->setHidden(true);
    // Pictures found in memory appear at once, so reused cells do not flicker.
    if (!fromMemory) {
        auto fade = CATransition::animation();
        fade->type = kCATransitionFade;
        fade->duration = kFadeDuration;
        imageView_->layer()->addAnimation(fade);
    }
    if (!dimBanner()) setNeedsLayout();
}

std::uint64_t ZUNEntryBannerView::viewCount() const {
    return viewCountView_->viewCount();
}

void ZUNEntryBannerView::setViewCount(std::uint64_t count) {
    viewCountView_->setViewCount(count);
}

void ZUNEntryBannerView::setCenterView(std::shared_ptr<UIView> view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (view == centerView_) return;
    if (centerView_) centerView_->removeFromSuperview();
    centerView_ = std::move(view);
    if (!centerView_) return;
    // On the picture, above the dim mask.
    imageView_->addSubview(centerView_);
    remakeCenterViewConstraints(true);
    updateCenterViewVisibility();
}

void ZUNEntryBannerView::setCenterViewOffset(CGPoint offset) {
    ZUN_ASSERT_MAIN_THREAD();
    centerViewOffset_ = offset;
    if (centerView_) remakeCenterViewConstraints(false);
}

void ZUNEntryBannerView::remakeCenterViewConstraints(bool bounded) {
    const CGPoint offset = centerViewOffset_;
    const auto picture = imageView_;
    ConstraintBuilder::remake(centerView_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(picture).offset(offset.x);
        make.centerY().equalTo(picture).offset(offset.y);
        if (bounded) {
            make.leading().greaterThanOrEqualTo(picture);
            make.trailing().lessThanOrEqualTo(picture);
        }
    });
}

void ZUNEntryBannerView::updateCenterViewVisibility() {
    if (centerView_) centerView_->setHidden(imageView_->image() != nullptr && !showCenterViewWhenBannerExsits);
}

bool ZUNEntryBannerView::dimBanner() const {
    return dimBackgroundView_ && !dimBackgroundView_->isHidden();
}

void ZUNEntryBannerView::setDimBanner(bool dim) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!dim) {
        if (dimBackgroundView_) dimBackgroundView_->setHidden(true);
        return;
    }
    if (!dimBackgroundView_) {
        dimBackgroundView_ = std::make_shared<UIView>(CGRectZero);
        dimBackgroundView_->setBackgroundColor(ZUNDiscoveryStyleSheet::currentStyleSheet()->bannerImageViewMaskColor());
        imageView_->insertSubview(dimBackgroundView_, 0);
        const auto picture = imageView_;
        ConstraintBuilder::make(dimBackgroundView_, [&](ConstraintMaker& make) { make.edges().equalTo(picture); });
    }
    dimBackgroundView_->setHidden(false);
}

void ZUNEntryBannerView::layoutSubviews() {
    UIView::layoutSubviews();
    if (dimBanner()) return;
    const auto picture = imageView_->image();
    if (!picture) return;
    const CGRect label = viewCountView_->convertRect(viewCountView_->labelRect(), imageView_);
    const CGSize box = imageView_->bounds().size;
    const CGSize pictureSize = picture->size();
    // Without a size there is no part of the picture under the count.
    if (box.width <= 0 || box.height <= 0 || pictureSize.width <= 0 || pictureSize.height <= 0) return;
    const std::string url = banner_;
    std::weak_ptr<ZUNEntryBannerView> weakSelf = self<ZUNEntryBannerView>();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [=] {
        // The picture is stretched over the whole image view.
        const CGFloat sx = pictureSize.width / box.width;
        const CGFloat sy = pictureSize.height / box.height;
        const CGRect underCount = CGRectIntegral(
            CGRectMake(label.origin.x * sx, label.origin.y * sy, label.size.width * sx, label.size.height * sy));
        const auto color = cachedAverageColorForImage(picture, url, underCount);
        if (!color) return;
        const bool light = brightnessOf(*color) > kBrightnessThreshold;
        dispatch_async(dispatch_get_main_queue(), [weakSelf, url, light] {
            const auto view = weakSelf.lock();
            // The view may show another entry by now.
            if (!view || view->banner_ != url) return;
            auto countColor = UIColor::colorWithWhite(light ? 0 : 1, kCountColorAlpha);
            const auto& current = view->viewCountView_->color();
            if (current && current->isEqual(*countColor)) return;
            view->viewCountView_->setColor(std::move(countColor));
        });
    });
}

std::string ZUNEntryBannerView::averageColorKey(const std::string& url, CGRect rect) {
    return url + "-{{" + number(rect.origin.x) + ", " + number(rect.origin.y) + "}, {" + number(rect.size.width) +
           ", " + number(rect.size.height) + "}}";
}

const std::shared_ptr<KeyValueMemoryCache>& ZUNEntryBannerView::cachedAverageColors() {
    // Lives for the process: background work may still use it at its end.
    static const auto* cache = new std::shared_ptr<KeyValueMemoryCache>([] {
        auto made = KeyValueMemoryCache::create();
        made->setCostLimit(kAverageColorCacheLimit);
        made->setShouldRemoveAllObjectsWhenEnteringBackground(false);
        return made;
    }());
    return *cache;
}

std::shared_ptr<UIColor> ZUNEntryBannerView::cachedAverageColorForImage(const std::shared_ptr<UIImage>& image,
                                                                        const std::string& url, CGRect imageRect) {
    const std::string key = averageColorKey(url, imageRect);
    const auto& cache = cachedAverageColors();
    if (const auto cached = cache->objectForKey(key)) {
        if (auto color = decodeColor(*cached)) return color;
    }
    if (!image) return nullptr;
    auto color = averageColorInRect(*image, imageRect);
    if (color) cache->setObject(encodeColor(*color), key, 1);
    return color;
}

void ZUNEntryBannerView::didReceiveMemoryWarning() {
    cachedAverageColors()->removeAllObjects();
}
