#include "Sections/Shared/Comments/ViewController/ZUNInputCommentPickedImageView.h"

#include <algorithm>

#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNInputCommentPickedImageView::ZUNInputCommentPickedImageView(PassKey<ZUNInputCommentPickedImageView>, CGRect frame)
    : UIView(frame) {}

std::shared_ptr<ZUNInputCommentPickedImageView> ZUNInputCommentPickedImageView::initWithStrip(
    const std::shared_ptr<UIView>& strip) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNInputCommentPickedImageView>(PassKey<ZUNInputCommentPickedImageView>(),
                                                                 CGRectMake(0, -100, 100, 100));
    view->setAlpha(0);
    view->strip_ = strip;
    view->borderImageView_ = std::make_shared<UIImageView>(CGRectZero);
    view->borderImageView_->setImage(UIImage::imageNamed("bg_popup_picture"));
    view->addSubview(view->borderImageView_);
    ConstraintBuilder::make(view->borderImageView_, [&](ConstraintMaker& make) { make.edges().equalTo(view); });
    view->addSubview(strip);
    ConstraintBuilder::make(strip, [&](ConstraintMaker& make) {
        make.edges().equalTo(view).insets(
            ZUNCommentListStyleSheet::currentStyleSheet()->inputCommentPickedItemViewInsets());
    });
    return view;
}

void ZUNInputCommentPickedImageView::layoutForPictures(std::size_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& style = ZUNCommentListStyleSheet::currentStyleSheet();
    const CGFloat alphaShown = count >= 1 ? 1 : 0;
    CGRect target = frame();
    auto strip = strip_.lock();
    if (count >= 1 && strip) {
        const UIEdgeInsets itemInsets = style->inputCommentPickedItemViewInsets();
        const CGSize size = strip->intrinsicContentSize();
        const CGFloat spacing = style->lengthOfHorizontalSpacing1();
        target.origin.x = spacing;
        target.size.width =
            std::min(size.width, UIScreen::mainScreen()->bounds().size.width - 2 * (spacing + itemInsets.left));
        target.size.height = size.height + itemInsets.bottom;
        target.origin.y = -(style->inputCommentPickedImageViewBottomMargin() + target.size.height);
    }
    auto container = self<UIView>();
    if (container->alpha() == alphaShown) {
        UIView::animateWithDuration(
            kAnimationDuration, 0, 1, 0, 0,
            [&] {
                container->setFrame(target);
                container->layoutIfNeeded();
            },
            nullptr);
    } else {
        container->setFrame(target);
        container->layoutIfNeeded();
        UIView::animateWithDuration(
            kAnimationDuration, 0, 1, 0, 0, [&] { container->setAlpha(alphaShown); }, nullptr);
    }
}
