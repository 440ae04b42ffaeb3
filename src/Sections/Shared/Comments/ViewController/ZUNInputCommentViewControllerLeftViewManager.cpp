#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewControllerLeftViewManager.h"

#include <cmath>

#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

CGFloat imageHeight(const char* name) {
    const auto image = UIImage::imageNamed(name);
    return image ? image->size().height : 0;
}

}  // namespace

std::shared_ptr<ZUNInputCommentViewControllerLeftViewManager>
ZUNInputCommentViewControllerLeftViewManager::leftViewManagerForType(const std::string& type) {
    if (type == "article-pk") return std::make_shared<ZUNInputCommentViewControllerPKArticleLeftViewManager>();
    return nullptr;
}

void ZUNInputCommentViewControllerPKArticleLeftViewManager::createLeftView() {
    ZUN_ASSERT_MAIN_THREAD();
    auto composer = owner.lock();
    if (!composer) return;
    const auto sheet = ZUNCommentListStyleSheet::currentStyleSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat scale = width / 360;

    auto leftView =
        std::make_shared<UIView>(CGRectMake(0, 0, ZUNStyleSheet::scaledLength(120), ZUNStyleSheet::scaledLength(110)));

    button_ = UIButton::buttonWithType(UIButtonType::Custom);
    button_->setImage(UIImage::imageNamed("ic_pk_red_flip"), UIControlStateNormal);
    button_->setContentVerticalAlignment(UIControlContentVerticalAlignment::Bottom);
    button_->imageView()->setTransform(CGAffineTransformMakeScale(scale, scale));
    const UIEdgeInsets insets = sheet->inputCommentTextFieldEdgeInsets();
    const CGFloat bottom = (sheet->inputCommentTextFieldMinimumHeight() + insets.top + insets.bottom) / 2 +
                           imageHeight("ic_pk_flip_path") / 2 - std::round(imageHeight("ic_pk_blue_flip") * 3 / 4);
    button_->setImageEdgeInsets(UIEdgeInsetsMake(0, 0, bottom, 0));

    const auto path = UIImage::imageNamed("ic_pk_flip_path");
    imageView_ = std::make_shared<UIImageView>(CGRectZero);
    imageView_->setImage(path ? path->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr);
    imageView_->setTransform(CGAffineTransformMakeScale(scale, scale));
    imageView_->setTintColor(sheet->colorOfSlightBlueTint());

    leftView->addSubview(imageView_);
    leftView->addSubview(button_);
    ConstraintBuilder::make(button_, [&](ConstraintMaker& make) {
        make.edges().equalTo(leftView).insets(UIEdgeInsetsMake(0, ZUNStyleSheet::scaledLength(16), 0, 0));
    });
    ConstraintBuilder::make(imageView_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(button_);
        make.top().equalTo(ViewAttribute::centerY(button_->imageView()));
    });

    composer->setLeftView(leftView);

    std::weak_ptr<ZUNInputCommentViewControllerPKArticleLeftViewManager> weakSelf =
        self<ZUNInputCommentViewControllerPKArticleLeftViewManager>();
    button_->addTarget(self<NSObject>(),
                       bindWeak(weakSelf, &ZUNInputCommentViewControllerPKArticleLeftViewManager::buttonTouched),
                       UIControlEventTouchUpInside);
    currentTag_ = ZUNCommentTagPKRed;
}

void ZUNInputCommentViewControllerPKArticleLeftViewManager::buttonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    auto composer = owner.lock();
    if (!composer) return;
    animateToTag(composer->tag() == std::optional<std::string>(ZUNCommentTagPKRed) ? ZUNCommentTagPKBlue
                                                                                   : ZUNCommentTagPKRed);
    composer->setTagChangedByUser(true);
}

void ZUNInputCommentViewControllerPKArticleLeftViewManager::updateLeftView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto composer = owner.lock()) animateToTag(composer->tag());
}

void ZUNInputCommentViewControllerPKArticleLeftViewManager::animateToTag(const std::optional<std::string>& tag) {
    ZUN_ASSERT_MAIN_THREAD();
    if (tag == currentTag_) return;
    currentTag_ = tag;
    if (auto composer = owner.lock()) composer->setTag(tag);
    if (!button_) return;
    const bool red = tag == std::optional<std::string>(ZUNCommentTagPKRed);
    const auto sheet = ZUNCommentListStyleSheet::currentStyleSheet();
    const auto button = button_;
    UIView::transitionWithView(
        button_->imageView(), kFlipDuration,
        UIViewAnimationOptionTransitionFlipFromLeft | UIViewAnimationOptionCurveEaseOut,
        [button, red] {
            button->setImage(UIImage::imageNamed(red ? "ic_pk_red_flip" : "ic_pk_blue_flip"), UIControlStateNormal);
        },
        nullptr);
    const auto imageView = imageView_;
    const auto tint = red ? sheet->colorOfSlightBlueTint() : sheet->colorOfSlightRedTint();
    UIView::animateWithDuration(
        kFlipDuration, 0, UIViewAnimationOptionCurveEaseOut, [imageView, tint] { imageView->setTintColor(tint); },
        nullptr);
}
