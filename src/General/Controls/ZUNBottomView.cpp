#include "General/Controls/ZUNBottomView.h"

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNPersonAuthenticationStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNBottomView> ZUNBottomView::initWithBlueBackgroundButtonAndBorder() {
    ZUN_ASSERT_MAIN_THREAD();
    auto bar = std::make_shared<ZUNBottomView>(PassKey<ZUNBottomView>());
    bar->setupSeperatorLineView();
    bar->setupSelfWithBorder(true);
    bar->setupButtonWithHigher(false, true);
    return bar;
}

std::shared_ptr<ZUNBottomView> ZUNBottomView::initWithBlueBackgroundButtonAndNoBorder() {
    ZUN_ASSERT_MAIN_THREAD();
    auto bar = std::make_shared<ZUNBottomView>(PassKey<ZUNBottomView>());
    bar->setupSeperatorLineView();
    bar->setupSelfWithBorder(false);
    bar->setupButtonWithHigher(true, true);
    return bar;
}

ZUNBottomView::ZUNBottomView(PassKey<ZUNBottomView>) {}
ZUNBottomView::~ZUNBottomView() = default;

void ZUNBottomView::setupSeperatorLineView() {
    const auto css = ZUNHomepageStyleSheet::currentStyleSheet();
    seperatorLineView_ = std::make_shared<UIView>();
    seperatorLineView_->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    seperatorLineView_->setHidden(true);
    addSubview(seperatorLineView_);
    UIView* bar = this;
    const CGFloat hairline = css->lengthOf1px();
    ConstraintBuilder::make(seperatorLineView_, [bar, hairline](ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(bar);
        make.height().equalTo(hairline);
    });
}

void ZUNBottomView::setupSelfWithBorder(bool border) {
    const auto css = ZUNHomepageStyleSheet::currentStyleSheet();
    if (border) {
        layer()->setBorderColor(css->colorOfDefaultSeparator()->CGColor());
        layer()->setBorderWidth(css->lengthOf1px());
    }
    setBackgroundColor(css->colorOfLightBackground());
}

void ZUNBottomView::setupButtonWithHigher(bool higher, bool blueTint) {
    const auto css = ZUNPersonAuthenticationStyleSheet::currentStyleSheet();
    std::weak_ptr<ZUNBottomView> weakBar = self<ZUNBottomView>();
    button_ = ZUNDirectionButton::creatButtonWithTitle("", CGRectZero, self<UIView>(), [weakBar] {
        const auto bar = weakBar.lock();
        // Held while it runs: handle() may assign the bar's next state.
        const auto state = bar ? bar->state() : nullptr;
        if (state) state->handle();
    });
    button_->setTitle(std::nullopt, UIControlStateNormal);
    if (blueTint) {
        applySolidStyleWithTintColor(*button_, *css->colorOfBlueTint());
        button_->setTitleColor(css->colorOfLighterText(), UIControlStateNormal);
        button_->setTitleColor(css->colorOfLighterText(), UIControlStateHighlighted);
    } else {
        applyHollowStyle(*button_);
    }
    button_->titleLabel()->setFont(css->fontOfBoldH3());
    UIView* bar = this;
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat inset = higher ? css->lengthOfHorizontalSpacing1() : css->lengthOfHorizontalSpacing2();
    ConstraintBuilder::make(button_, [bar, margin, inset](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(bar)).offset(margin);
        make.trailing().equalTo(ViewAttribute::trailing(bar)).offset(-margin);
        make.top().equalTo(ViewAttribute::top(bar)).offset(inset);
        make.bottom().equalTo(ViewAttribute::bottom(bar)).offset(-inset);
    });
}

void ZUNBottomView::setIsShowSeperatorLine(bool show) {
    ZUN_ASSERT_MAIN_THREAD();
    isShowSeperatorLine_ = show;
    if (seperatorLineView_) seperatorLineView_->setHidden(!show);
}

ZUNBottomButtonState::ZUNBottomButtonState(const std::shared_ptr<ZUNBottomView>& bottomView,
                                           const std::shared_ptr<UIViewController>& viewController)
    : bottomView_(bottomView), viewController_(viewController) {}

ZUNBottomButtonState::~ZUNBottomButtonState() = default;
