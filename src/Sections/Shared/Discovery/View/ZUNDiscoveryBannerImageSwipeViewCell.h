#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIControl.h"

class UIImageView;

// One page of a paging banner (the discovery tab's header, the game page):
// the banner picture, darkened by a mask while a finger is on it. A tap runs
// touchedBlock; trakingChangedBlock hears true when a touch starts and false
// when it ends (inside, outside or cancelled), so the owner can pause paging.
// While the owner's header is stretched by a pull-down, the owner passes the
// header's height to zoomImageWithNewHeight, and the picture grows about its
// horizontal centre with its top fixed.
//
// The picture's frame belongs to the cell: it starts at imageSize and only the
// zoom changes it; no layout pass puts it back, so a zoom stays on screen
// between the owner's calls. Main thread only.
class ZUNDiscoveryBannerImageSwipeViewCell : public UIControl {
public:
    // initWithSize:imageSize: the page's size (the item's frame from the
    // origin) and the picture's size at rest.
    ZUNDiscoveryBannerImageSwipeViewCell(CGSize size, CGSize imageSize);
    ~ZUNDiscoveryBannerImageSwipeViewCell() override;

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIView>& highlightMaskView() const { return highlightMaskView_; }
    CGSize imageSize() const { return imageSize_; }

    // Loads the picture behind the dark default placeholder (size class 0).
    void setImageURL(const std::optional<NSURL>& url);
    // Width follows the height at the rest aspect ratio, centred where the
    // picture's centre is, top at 0. With a rest height of 0 (no aspect
    // ratio) nothing changes.
    void zoomImageWithNewHeight(CGFloat height);

    std::function<void()> touchedBlock;
    std::function<void(bool tracking)> trakingChangedBlock;

    // The touch-up-inside action: runs touchedBlock when set.
    void touched();
    void setHighlighted(bool highlighted) override;

private:
    void trackingChanged(bool tracking);

    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIView> highlightMaskView_;
    CGSize imageSize_;
};
