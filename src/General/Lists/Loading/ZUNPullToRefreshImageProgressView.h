#pragma once

#include <memory>

#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "Platform/Foundation/PlatformObservable.h"

class UIColor;
class ZUNImageProgressView;
class ZUNRingLoadingView;

// The image-progress pull-to-refresh header (style 2): a 39 × 28 avatar
// floating 28 points below the visible top edge, above every other subview.
// The avatar takes colour from the bottom up as the content is pulled down
// (full at loadingThreshold, 80 points); a pull of 80 points or more while
// dragging triggers, and letting go at any pull above 0 refreshes (only
// scrolling back to the resting position before letting go cancels). While
// refreshing a red ring turns in place of the avatar; when it ends the ring
// fades out over 0.45 s. It never changes the scroll view's insets.
// Main thread.
class ZUNPullToRefreshImageProgressView : public ZUNPullToRefreshView {
public:
    ZUNPullToRefreshImageProgressView();
    explicit ZUNPullToRefreshImageProgressView(CGRect frame);
    ~ZUNPullToRefreshImageProgressView() override;

    void setScrollView(const std::shared_ptr<UIScrollView>& scrollView) override;
    void setState(unsigned state) override;
    void willMoveToSuperview(UIView* newSuperview) override;

    double imageProgressWidth = 39;
    double imageProgressHeight = 28;
    double imageProgressTopMargin = 28;
    double ringLoadingWH = 20;
    double ringLoadingCircleWidth = 2;
    std::shared_ptr<UIColor> ringLoadingCircleColor;
    double ringLoadingColorPercent = 0.125;
    double loadingThreshold = 80;
    const std::shared_ptr<ZUNImageProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ZUNRingLoadingView>& ringLoadingView() const { return ringLoadingView_; }

    // Centred, imageProgressTopMargin below the visible top edge.
    void updatePosition();

private:
    void createComponents();
    void scrollViewDidScroll(UIScrollView& scrollView);

    std::shared_ptr<ZUNImageProgressView> progressView_;
    std::shared_ptr<ZUNRingLoadingView> ringLoadingView_;
    PlatformObservation offsetObservation_;
};
