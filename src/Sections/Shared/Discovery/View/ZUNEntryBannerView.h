#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class KeyValueMemoryCache;
class NSNotification;
class UIColor;
class UIImage;
class UIImageView;
class ZUNViewCountView;

// The wide picture by which a list offers an entry (an activity, a gift, a
// treasure): the banner picture filling the view (the placeholder colour until
// it arrives), an optional centre view on it, and the entry's view count in the
// top-right corner, written in black on light pictures and in white on dark
// ones (from the picture's average colour under the count).
//
// Threads: main thread only, except the colour under the count: it is averaged
// on a global queue from copies (picture, rectangle, banner text) and applied
// on the main thread only while the view still shows that banner. The colour
// cache is shared by all banners and safe from any thread.
class ZUNEntryBannerView : public UIView {
public:
    // Colours kept (each costs 1); the cache is emptied on memory warnings.
    static constexpr std::size_t kAverageColorCacheLimit = 300;
    // The count's colour: black above this brightness, else white.
    static constexpr double kBrightnessThreshold = 0.5;
    static constexpr double kCountColorAlpha = 0.58;
    static constexpr double kFadeDuration = 0.3;

    explicit ZUNEntryBannerView(CGRect frame = CGRectZero);
    ~ZUNEntryBannerView() override;

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ZUNViewCountView>& viewCountView() const { return viewCountView_; }
    // The dim mask; null until the banner is first dimmed.
    const std::shared_ptr<UIView>& dimBackgroundView() const { return dimBackgroundView_; }

    // The picture's URL text; empty: no picture. The same text again changes
    // nothing; another clears the picture, shows the centre view, gives the
    // count its default colour and loads the new picture (faded in unless it
    // was in memory; the centre view then hides unless
    // showCenterViewWhenBannerExsits). A failed load changes nothing.
    const std::string& banner() const { return banner_; }
    void setBanner(const std::string& banner);

    std::uint64_t viewCount() const;
    void setViewCount(std::uint64_t count);

    // A view centred on the picture (plus the offset), within its width; it is
    // hidden while a picture shows unless showCenterViewWhenBannerExsits.
    const std::shared_ptr<UIView>& centerView() const { return centerView_; }
    void setCenterView(std::shared_ptr<UIView> view);
    CGPoint centerViewOffset() const { return centerViewOffset_; }
    // Moves the centre view (centring constraints only).
    void setCenterViewOffset(CGPoint offset);
    // Takes effect at the next picture or centre view.
    bool showCenterViewWhenBannerExsits = false;

    // The dim mask; while dimmed the count keeps its default colour.
    bool dimBanner() const;
    void setDimBanner(bool dim);

    // Then the count's colour (step skipped while dimmed, without a picture, or
    // while the picture or the view has no size).
    void layoutSubviews() override;

    // The average colour of the picture over imageRect (picture points), cached
    // under the URL text and the rectangle. Any thread.
    static std::shared_ptr<UIColor> cachedAverageColorForImage(const std::shared_ptr<UIImage>& image,
                                                               const std::string& url, CGRect imageRect);
    static const std::shared_ptr<KeyValueMemoryCache>& cachedAverageColors();
    static std::string averageColorKey(const std::string& url, CGRect imageRect);
    // Empties the colour cache (also done on every memory warning).
    static void didReceiveMemoryWarning();

private:
    void createEntryBannerComponents();
    void remakeCenterViewConstraints(bool bounded);
    void updateCenterViewVisibility();
    void pictureDidLoad(bool fromMemory);

    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<ZUNViewCountView> viewCountView_;
    std::shared_ptr<UIView> dimBackgroundView_;
    std::shared_ptr<UIView> centerView_;
    CGPoint centerViewOffset_ = CGPointZero;
    std::string banner_;
};
