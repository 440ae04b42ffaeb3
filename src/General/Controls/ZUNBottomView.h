#pragma once
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class UIViewController;
class ZUNBottomButtonState;
class ZUNDirectionButton;

// A bar with one wide action button whose title and tap are decided by a
// state object (ZUNBottomButtonState or a subclass). The owner makes a state
// for the bar and assigns it; a tap on the button calls the current state's
// handle(). With no state the button has no title and a tap does nothing.
// The bar holds its state strongly, the state holds the bar and its screen
// weakly. The bar has no height of its own: owners constrain or frame it.
// Main thread only.
class ZUNBottomView : public UIView {
public:
    // A one-pixel grey border and a button inset r(16) from top and bottom.
    static std::shared_ptr<ZUNBottomView> initWithBlueBackgroundButtonAndBorder();
    // No border, a button inset r(24) from top and bottom.
    static std::shared_ptr<ZUNBottomView> initWithBlueBackgroundButtonAndNoBorder();

    explicit ZUNBottomView(PassKey<ZUNBottomView>);
    ~ZUNBottomView() override;

    const std::shared_ptr<ZUNDirectionButton>& button() const { return button_; }
    // Assigning changes nothing on the button by itself: the state's
    // initialiser has already dressed it.
    const std::shared_ptr<ZUNBottomButtonState>& state() const { return state_; }
    void setState(std::shared_ptr<ZUNBottomButtonState> state) { state_ = std::move(state); }

    // The one-pixel line along the top edge; hidden on a new bar.
    bool isShowSeperatorLine() const { return isShowSeperatorLine_; }
    void setIsShowSeperatorLine(bool show);
    const std::shared_ptr<UIView>& seperatorLineView() const { return seperatorLineView_; }

private:
    void setupSeperatorLineView();
    void setupSelfWithBorder(bool border);
    void setupButtonWithHigher(bool higher, bool blueTint);

    std::shared_ptr<ZUNDirectionButton> button_;
    std::shared_ptr<ZUNBottomButtonState> state_;
    std::shared_ptr<UIView> seperatorLineView_;
    bool isShowSeperatorLine_ = false;
};

// The base of the bar's states: keeps the bar and its screen weakly; a
// subclass dresses the bar's button in its initialiser and acts in handle().
class ZUNBottomButtonState : public NSObject {
public:
    ZUNBottomButtonState(const std::shared_ptr<ZUNBottomView>& bottomView,
                         const std::shared_ptr<UIViewController>& viewController);
    ~ZUNBottomButtonState() override;

    // The bar's button was tapped. The base does nothing.
    virtual void handle() {}

    std::shared_ptr<ZUNBottomView> bottomView() const { return bottomView_.lock(); }
    std::shared_ptr<UIViewController> viewController() const { return viewController_.lock(); }

private:
    std::weak_ptr<ZUNBottomView> bottomView_;
    std::weak_ptr<UIViewController> viewController_;
};
