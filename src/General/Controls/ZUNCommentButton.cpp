#include "General/Controls/ZUNCommentButton.h"

#include "General/Controls/NSNumber+ZUNDisplayString.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/UIKit/UIImage.h"

std::shared_ptr<ZUNCommentButton> ZUNCommentButton::initWithStyle(std::uint8_t style, std::uint64_t commentCount) {
    auto button = std::make_shared<ZUNCommentButton>();
    button->setupWithStyle(style);
    button->commentCount_ = commentCount;
    button->setNeedsTouchEffect(false);
    button->addTarget(
        nullptr,
        [](const std::shared_ptr<UIControl>& sender) {
            if (auto tapped = std::dynamic_pointer_cast<ZUNCommentButton>(sender)) tapped->reset();
        },
        UIControlEventTouchUpInside, "reset");
    zun_addTransitionToNormalStateBehavior(*button);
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
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    switch (style()) {
        case 0:
        case 2:
            setImage(UIImage::imageNamed("ic_comment"), UIControlStateNormal);
            setImage(UIImage::imageNamed("ic_commented"), UIControlStateHighlighted);
            setTitleColor(sheet->colorOfDarkText(), UIControlStateNormal);
            setTitleColor(sheet->colorOfDarkerText(), UIControlStateHighlighted);
            break;
        case 1:
            setImage(UIImage::imageNamed("ic_comment_white"), UIControlStateNormal);
            setImage(UIImage::imageNamed("ic_commented_white"), UIControlStateHighlighted);
            setTitleColor(sheet->colorOfLighterText(), UIControlStateNormal);
            setTitleColor(sheet->colorOfLightText(), UIControlStateHighlighted);
            break;
        default:
            setImage(nullptr, UIControlStateNormal);
            setImage(nullptr, UIControlStateHighlighted);
            setTitleColor(nullptr, UIControlStateNormal);
            setTitleColor(nullptr, UIControlStateHighlighted);
            break;
    }
}
