#pragma once
#include <cstdint>
#include <memory>

#include "Sections/Shared/Discovery/View/ZUNDiscoveryCell.h"
#include "Support/SwipeView/SwipeView.h"

class NSLayoutConstraint;
class UIButton;
class ZUNPageControl;
class ZUNPagingSwipeView;
class ZUNSABannerModel;

// The zone page's banner strip: the banners two to a page in a wrapping
// paging strip that turns by itself every 3 seconds while it has more than
// one page and is in a window, with one dot per page (hidden for a single
// page) and a line at the bottom (white at alpha 0.1, 0.5 points). Made from
// its layout form (makeFromLayoutFile, reuse identifier "ZUNSABannerCell");
// built in code: the strip fills the cell, the dots sit centred near its
// bottom and the line along the bottom edge.
//
// A page holds a left and a right banner button (W × n / 720 lengths, d =
// 110 n): the left at x 14.2222… points, the right at half the strip's width
// + (strip width − 4d − 28.4444…) / 6; both at y 46 n, 2.8421052 d wide and d
// high. Item 2i goes left on page i, 2i + 1 right; a button with no item is
// hidden. A finger on a banner stops the turning until it lifts or the touch
// is cancelled; a tap runs itemActionBlock with the button and the item's
// index. The cell keeps its model weakly. Selection and highlight of the
// collection leave the cell alone. Main thread only.
class ZUNSABannerCell : public ZUNDiscoveryCell, public SwipeViewDataSource, public SwipeViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "ZUNSABannerCell";
    static constexpr double kAutoscrollInterval = 3.0;
    static constexpr const char* kShowOpacityAnimationKey = "ShowOpacity";

    explicit ZUNSABannerCell(CGRect frame);

    // Takes a ZUNSABannerModel; anything else shows nothing new.
    void updateInfo(const std::shared_ptr<NSObject>& info) override;

    // NO with more than one page turns every kAutoscrollInterval seconds;
    // otherwise the turning stops.
    void pauseAutoscroll(bool pause);

    long numberOfItemsInSwipeView(SwipeView& swipeView) override;
    std::shared_ptr<UIView> swipeViewViewForItemAtIndex(SwipeView& swipeView, long index,
                                                        std::shared_ptr<UIView> reusingView) override;
    std::optional<CGSize> swipeViewItemSize(SwipeView& swipeView) override;
    void swipeViewCurrentItemIndexDidChange(SwipeView& swipeView) override;

    void buttonTouchDown(const std::shared_ptr<UIControl>& button);
    void buttonTouchCancel(const std::shared_ptr<UIControl>& button);
    void buttonAction(const std::shared_ptr<UIControl>& button);

    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    const std::shared_ptr<ZUNPagingSwipeView>& bannerPlaceholdSwipeView() const { return swipeView_; }
    const std::shared_ptr<ZUNPageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<UIView>& breakLineView() const { return breakLineView_; }
    std::shared_ptr<ZUNSABannerModel> bannerModel() const { return bannerModel_.lock(); }
    std::int64_t pageIndex() const { return pageIndex_; }

protected:
    void initCommon() override;

private:
    void setupSwipeView();
    long itemCount() const;
    long pageCount() const;
    std::shared_ptr<UIView> makePageView(SwipeView& swipeView);
    void loadButton(const std::shared_ptr<UIButton>& button, long tag);

    std::shared_ptr<ZUNPagingSwipeView> swipeView_;
    std::shared_ptr<ZUNPageControl> pageControl_;
    std::shared_ptr<UIView> breakLineView_;
    std::weak_ptr<ZUNSABannerModel> bannerModel_;
    std::int64_t pageIndex_ = 0;
};
