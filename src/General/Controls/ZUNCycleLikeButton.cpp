/*
 * Wraps a like button in a round bordered view and passes its taps to a callback set by the host.
 * The identifier, type and animation container are kept here as well as handed to the inner
 * button, because setViewWithCount() replaces that button and has to equip the new one. A tap
 * travels from the inner button through buttonAction() to the callback, and is dropped when none
 * is set.
 */
#include "General/Controls/ZUNCycleLikeButton.h"

#include "General/Controls/ZUNLikeButton.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNCycleLikeButton> ZUNCycleLikeButton::initWithCount(std::uint64_t count, bool liked) {
    auto view = std::make_shared<ZUNCycleLikeButton>(PassKey<ZUNCycleLikeButton>());
    view->sideLength_ = 60;
    view->setViewWithCount(static_cast<std::int64_t>(count), liked);
    return view;
}

void ZUNCycleLikeButton::setIdentifier(std::string identifier) {
    identifier_ = std::move(identifier);
    if (button_) button_->setIdentifier(identifier_);
}

void ZUNCycleLikeButton::setType(std::string type) {
    type_ = std::move(type);
    if (button_) button_->setType(type_);
}

void ZUNCycleLikeButton::setAnimationContainerView(const std::shared_ptr<UIView>& view) {
    animationContainerView_ = view;
    if (button_) button_->setAnimationContainerView(view);
}

void ZUNCycleLikeButton::setSideLength(double side) {
    sideLength_ = side;
    layer()->setCornerRadius(side / 2);
}

void ZUNCycleLikeButton::setViewWithCount(std::int64_t count, bool liked) {
    setFrame(CGRectMake(0, 0, sideLength_, sideLength_));
    layer()->setBorderWidth(1);
    layer()->setBorderColor(ZUNStyleSheet::currentStyleSheet()->colorOfGrayButtonBorder()->CGColor());
    layer()->setCornerRadius(sideLength_ / 2);
    setClipsToBounds(true);
    if (button_) button_->removeFromSuperview();
    // A negative count becomes 0: cast straight to unsigned, -1 would turn into
    // 18446744073709551615.
    button_ = ZUNLikeButton::initWithStyle(2, count < 0 ? 0 : static_cast<std::uint64_t>(count), liked);
    button_->setIdentifier(identifier_);
    button_->setType(type_);
    button_->setAnimationContainerView(animationContainerView());
    // This view owns the button and the button holds the handler, so a strong capture would form a
    // cycle and neither would be freed.
    const std::weak_ptr<ZUNCycleLikeButton> weakSelf = self<ZUNCycleLikeButton>();
    button_->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>& sender) {
            auto owner = weakSelf.lock();
            if (owner) owner->buttonAction(std::dynamic_pointer_cast<ZUNLikeButton>(sender));
        },
        UIControlEventTouchUpInside, "buttonAction");
    addSubview(button_);
    ConstraintBuilder::make(button_, [this](ConstraintMaker& make) { make.edges().equalTo(this); });
}

void ZUNCycleLikeButton::buttonAction(const std::shared_ptr<ZUNLikeButton>& sender) {
    if (likeButtonAction_) likeButtonAction_(sender);
}
