#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UICollectionReusableView.h"

class UIButton;

// The footer of a discovery section (a supplementary view of the kind
// UICollectionElementKindSectionFooter): a full-width button whose title is
// followed, seeMoreViewInnerMargin (m) further, by the plus image, the pair
// centred and shifted left by m/2, and a one-pixel line along the bottom. Its
// size (screen width by the sheet's seeMoreViewHeight) is the section
// manager's, which gives every reuse a title and callbacks.
//
// Made only through create (collection views register it with
// registerToCollectionView or their own factory calling create): the button's
// action and the highlight observation hold the footer weakly.
//
// highlightedChangedBlock runs every time the button's highlighted state is
// set (also to the same value); observing starts when the footer is made,
// with one delivery of the initial state, which reaches no block (none can be
// set yet). Main thread only.
class ZUNDiscoverySeeMoreView : public UICollectionReusableView {
protected:
    struct PassKey {
        explicit PassKey() = default;
    };

public:
    static std::shared_ptr<ZUNDiscoverySeeMoreView> create(CGRect frame = CGRectZero);

    ZUNDiscoverySeeMoreView(PassKey, CGRect frame);
    ~ZUNDiscoverySeeMoreView() override;

    const std::shared_ptr<UIButton>& button() const { return button_; }
    const std::shared_ptr<UIView>& bottomLineView() const { return bottomLineView_; }

    // The button's normal-state title.
    std::optional<std::string> title() const;
    void setTitle(const std::optional<std::string>& title);
    bool isHighlighted() const;

    const std::function<void()>& touchedBlock() const { return touchedBlock_; }
    void setTouchedBlock(std::function<void()> block) { touchedBlock_ = std::move(block); }
    const std::function<void()>& highlightedChangedBlock() const { return highlightedChangedBlock_; }
    void setHighlightedChangedBlock(std::function<void()> block) { highlightedChangedBlock_ = std::move(block); }

    // The button's touch-up-inside action: runs touchedBlock when set.
    void touched();
    // Places title and image inside the button for the current title and image.
    void updateButtonEdgeInsets();
    void layoutSubviews() override;

private:
    void createComponents();

    std::shared_ptr<UIButton> button_;
    std::shared_ptr<UIView> bottomLineView_;
    std::function<void()> touchedBlock_;
    std::function<void()> highlightedChangedBlock_;
};
