/*
 * Builds a button titled with a comment count and keeps that title current. The title depends on
 * the count and the display flag, and the setters of both end in updateButtonText(), which picks
 * the text from them.
 */
#include "General/Controls/ZUNCommentButton.h"

#include "General/Controls/NSNumber+ZUNDisplayString.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"

std::shared_ptr<ZUNCommentButton> ZUNCommentButton::initWithStyle(std::uint8_t style, std::uint64_t commentCount) {
    auto button = std::make_shared<ZUNCommentButton>(PassKey<ZUNCommentButton>());
    button->setupWithStyle(style);
    button->commentCount_ = commentCount;
    button->setNeedsTouchEffect(false);
    // The handler works on the sender it is given, so the button holds no reference to itself that
    // would keep it alive.
    button->addTarget(
        nullptr,
        [](const std::shared_ptr<UIControl>& sender) {
            if (auto tapped = std::dynamic_pointer_cast<ZUNCommentButton>(sender)) tapped->reset();
        },
        UIControlEventTouchUpInside, "reset");
    zun_addTransitionToNormalStateBehavior(*button);
    // Writes the first title too, so the count has to be stored before this.
    button->setForDisplay(false);
    return button;
}

void ZUNCommentButton::setCommentCount(std::uint64_t count) {
    commentCount_ = count;
    updateButtonText();
}

void ZUNCommentButton::setForDisplay(bool forDisplay) {
    forDisplay_ = forDisplay;
    setUserInteractionEnabled(!forDisplay);
    updateButtonText();
}

void ZUNCommentButton::updateButtonText() {
    if (forDisplay_ || commentCount_ > 0) {
        setTitle(zun_displayStringAsCount(static_cast<std::int64_t>(commentCount_)), UIControlStateNormal);
    } else {
        setTitle(std::string("评论"), UIControlStateNormal);
    }
}

void ZUNCommentButton::applyStyle() {
    applyIconStyle("ic_comment", "ic_commented");
}
