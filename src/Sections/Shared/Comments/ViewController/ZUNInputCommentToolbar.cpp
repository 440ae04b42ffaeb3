#include "Sections/Shared/Comments/ViewController/ZUNInputCommentToolbar.h"

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNInputCommentToolbar::ZUNInputCommentToolbar(PassKey<ZUNInputCommentToolbar>) {}

std::shared_ptr<ZUNInputCommentToolbar> ZUNInputCommentToolbar::init() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& style = ZUNCommentListStyleSheet::currentStyleSheet();
    auto toolbar = std::make_shared<ZUNInputCommentToolbar>(PassKey<ZUNInputCommentToolbar>());
    toolbar->setScrollsToTop(false);
    toolbar->containerView_ = std::make_shared<ZUNFlowLayoutContainerView>();
    toolbar->addSubview(toolbar->containerView_);
    toolbar->addImageButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    toolbar->addImageButton_->setImage(UIImage::imageNamed("btn_comment_album"), UIControlStateNormal);
    toolbar->addImageButton_->setImage(UIImage::imageNamed("btn_comment_album_pressed"), UIControlStateHighlighted);
    toolbar->addImageButton_->setImage(UIImage::imageNamed("btn_comment_album_disable"), UIControlStateDisabled);
    toolbar->addEmojiButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    for (const auto& button : {toolbar->addImageButton_, toolbar->addEmojiButton_}) {
        button->setContentEdgeInsets(style->inputCommentToolbarButtonContentInsets());
        zun_addTransitionToNormalStateBehavior(button);
        toolbar->containerView_->addSubview(button, UIEdgeInsetsZero);
    }
    return toolbar;
}

void ZUNInputCommentToolbar::makeConstraints(const std::shared_ptr<UIView>& container,
                                             const std::shared_ptr<UIView>& below) {
    const CGFloat height = ZUNCommentListStyleSheet::currentStyleSheet()->inputCommentToolbarHeight();
    auto toolbar = self<UIView>();
    ConstraintBuilder::make(toolbar, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(container);
        make.bottom().equalTo(ViewAttribute::top(below));
        make.height().equalTo(height);
    });
    ConstraintBuilder::make(containerView_, [&](ConstraintMaker& make) {
        make.edges().equalTo(toolbar);
        make.height().equalTo(height);
    });
}

void ZUNInputCommentToolbar::update(bool shown, bool canSendImage, bool emoji) {
    setHidden(!shown);
    addImageButton_->setEnabled(canSendImage);
    addEmojiButton_->setImage(UIImage::imageNamed(emoji ? "btn_comment_keyboard" : "btn_comment_sticker"),
                              UIControlStateNormal);
    addEmojiButton_->setImage(
        UIImage::imageNamed(emoji ? "btn_comment_keyboard_pressed" : "btn_comment_sticker_pressed"),
        UIControlStateHighlighted);
}
