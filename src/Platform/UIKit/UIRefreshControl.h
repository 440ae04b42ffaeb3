#pragma once
#include <memory>

#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIScrollView.h"

class NSAttributedString;

// The pull-to-refresh control of a scroll view (a table view): added as a
// subview (or through UITableViewController::setRefreshControl), it sits
// kHeight points high just above the content.
//
// A finger dragging the content down past the resting top by kTriggerDistance
// points (content points: past the edge the content moves half as far as the
// finger) makes it refreshing and sends ValueChanged, once per drag and only
// while it is not refreshing already. When the finger lifts while it is
// refreshing, the scroll view's top inset grows by kHeight, so the content
// comes to rest with the control in view. endRefreshing takes that inset back
// and, when the content rests with the control in view, scrolls it away
// (animated, 0.3 s). beginRefreshing from code makes it refreshing and adds
// the inset without sending anything and without scrolling (as on the
// device: the caller shows it by setting the offset). Drags come from
// PlatformScrollDragSimulator or a finger through the scroll view's pan.
//
// Main thread only.
class UIRefreshControl : public UIControl, public PlatformScrollViewDragObserver {
public:
    static constexpr CGFloat kHeight = 60;
    static constexpr CGFloat kTriggerDistance = 80;

    UIRefreshControl();

    bool isRefreshing() const { return refreshing_; }
    void beginRefreshing();
    void endRefreshing();

    const std::shared_ptr<NSAttributedString>& attributedTitle() const { return attributedTitle_; }
    void setAttributedTitle(std::shared_ptr<NSAttributedString> title) { attributedTitle_ = std::move(title); }

    void didMoveToSuperview() override;
    void scrollViewDidDrag(UIScrollView& scrollView) override;
    void scrollViewWillEndDragging(UIScrollView& scrollView) override;

private:
    std::shared_ptr<UIScrollView> scrollView() const;
    // The top inset without the room this control made for itself.
    CGFloat restingTopInset(const UIScrollView& scrollView) const;
    void addInset(UIScrollView& scrollView);

    bool refreshing_ = false;
    bool insetAdded_ = false;
    bool firedThisDrag_ = false;
    std::shared_ptr<NSAttributedString> attributedTitle_;
};
