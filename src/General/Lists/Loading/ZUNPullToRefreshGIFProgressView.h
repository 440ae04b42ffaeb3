#pragma once

#include <memory>
#include <optional>
#include <string>

#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/Foundation/PlatformObservable.h"

class CGImageSource;
class DQGIFImageView;
class UIImage;
class UIImageView;

// The GIF pull-to-refresh header (style 1): 66 points high above the
// content. While pulled it shows the frame of the progress GIF for the pull
// (the last one from 100 points on); pulled past 66 points while dragging it
// triggers, and let go it refreshes: the top inset grows by 66 points (0.25
// s), the transition GIF plays once and the loading GIF loops until the next
// scroll after the refresh ended.
//
// The top inset without the header's share follows outside changes
// (originalContentTopInset). When the header moves the top inset it keeps the
// other edges at the load-more footer's base inset, so the footer's reserved
// space is never counted twice. Main thread.
class ZUNPullToRefreshGIFProgressView : public ZUNPullToRefreshView {
public:
    static constexpr double kHeight = 66;

    ZUNPullToRefreshGIFProgressView();
    explicit ZUNPullToRefreshGIFProgressView(CGRect frame);
    ~ZUNPullToRefreshGIFProgressView() override;

    void setScrollView(const std::shared_ptr<UIScrollView>& scrollView) override;
    void setState(unsigned state) override;
    void setEnabled(bool enabled) override;
    void willMoveToSuperview(UIView* newSuperview) override;

    double originalContentTopInset() const { return originalContentTopInset_; }
    double imageHeight() const { return imageHeight_; }
    double progress() const { return progress_; }
    const std::shared_ptr<UIImageView>& progressImageView() const { return progressImageView_; }
    const std::shared_ptr<DQGIFImageView>& loadingImageView() const { return loadingImageView_; }
    const std::shared_ptr<DQGIFImageView>& transitionImageView() const { return transitionImageView_; }

    void setProgressGIFPath(const std::optional<std::string>& progressPath,
                            const std::optional<std::string>& loadingPath,
                            const std::optional<std::string>& transitionPath);
    void setProgressGIFSource(std::shared_ptr<CGImageSource> source);
    // The frame for the pull fraction (limited to 0…1) on show; the GIF views
    // stopped and hidden.
    void showProgressViewWithProgress(double progress);
    // The transition GIF once, then the loading GIF for ever.
    void showLoadingView();
    // The progress GIF's frame for the fraction; null without a source.
    std::shared_ptr<UIImage> imageForFrameProgress(double progress) const;

private:
    void scrollViewDidScroll(UIScrollView& scrollView, CGPoint offset);
    void scrollViewContentInsetChanged(UIEdgeInsets oldInset, UIEdgeInsets newInset);
    void updateFrame(CGPoint offset);
    void setScrollViewContentInset(UIScrollView& scrollView, double top);
    void stopObserving();

    double originalContentTopInset_ = 0;
    bool changingContentInset_ = false;
    double imageHeight_ = 100;
    double progress_ = 0;
    std::shared_ptr<UIImageView> progressImageView_;
    std::shared_ptr<DQGIFImageView> loadingImageView_;
    std::shared_ptr<DQGIFImageView> transitionImageView_;
    std::shared_ptr<CGImageSource> progressGIFSource_;
    std::vector<PlatformObservation> observations_;
};
