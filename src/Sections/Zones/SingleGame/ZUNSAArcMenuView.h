#pragma once
#include <memory>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UILabel;
class ZUNSAArcMenuView;

// What the arc asks for at each layout pass. Every question is required; the
// button and the title label at an index must not be null.
class ZUNSAArcMenuViewDelegate {
public:
    virtual ~ZUNSAArcMenuViewDelegate() = default;
    virtual long numberOfMenuButtonsInArcMenuView(ZUNSAArcMenuView& arcMenuView) = 0;
    virtual std::shared_ptr<UIView> arcMenuViewMenuButtonAtIndex(ZUNSAArcMenuView& arcMenuView, long index) = 0;
    // Diameter of the circle around a button's centre under which its title sits.
    virtual double menuButtonDiameterInArcMenuView(ZUNSAArcMenuView& arcMenuView) = 0;
    // Radians of the sector over which the buttons are spread.
    virtual double menuButtonSectorAngleInArcMenuView(ZUNSAArcMenuView& arcMenuView) = 0;
    virtual std::shared_ptr<UILabel> arcMenuViewMenuTitleLabelAtIndex(ZUNSAArcMenuView& arcMenuView, long index) = 0;
    // Centre of the orbit, in the arc view's coordinates.
    virtual CGPoint orbitCenterPointInArcMenuView(ZUNSAArcMenuView& arcMenuView) = 0;
    virtual double menuButtonOrbitRadiusInArcMenuView(ZUNSAArcMenuView& arcMenuView) = 0;
};

// Fans buttons out on a circular arc, each with its title label under it.
// The first layout pass after reloadData (the arc starts out needing one)
// removes the buttons and labels it had and asks the delegate for new ones;
// every pass places them.
//
// Placement: n buttons share the sector A centred straight below the orbit
// centre (cx, cy), each in the middle of its share: button i at the angle
// θ = 3π/2 − A/2 + A/(2n) + i·A/n, centre (cx + R cos θ, cy − R sin θ), so
// i = 0 is the leftmost. Its label, sized to fit, is centred on the button
// with its top W × 8 / 720 below the circle of diameter d around the
// button's centre (W the screen width).
//
// Only the buttons take touches: a point outside every button's frame (on a
// title too) passes to the views beneath. No background of its own. Main
// thread only.
class ZUNSAArcMenuView : public UIView {
public:
    ZUNSAArcMenuView();
    explicit ZUNSAArcMenuView(CGRect frame);

    std::shared_ptr<ZUNSAArcMenuViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZUNSAArcMenuViewDelegate>& delegate) { delegate_ = delegate; }

    const std::vector<std::shared_ptr<UIView>>& menuButtons() const { return menuButtons_; }
    const std::vector<std::shared_ptr<UILabel>>& menuTitleLabels() const { return menuTitleLabels_; }

    // Schedules a rebuild at the next layout pass.
    void reloadData();
    long numberOfMenuButtons() const;
    // Null for an index outside the lists.
    std::shared_ptr<UIView> menuButtonAtIndex(long index) const;
    std::shared_ptr<UILabel> menuTitleLabelAtIndex(long index) const;
    // Takes the previous buttons and labels off the view and asks the
    // delegate for new ones; with no delegate the arc is left empty.
    void updateMenuButtons();

    void layoutSubviews() override;
    bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    std::weak_ptr<ZUNSAArcMenuViewDelegate> delegate_;
    bool needsReload_ = true;
    std::vector<std::shared_ptr<UIView>> menuButtons_;
    std::vector<std::shared_ptr<UILabel>> menuTitleLabels_;
};
