#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendLoadingStateCardView.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Indicators/ShimmeringView.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNFriendLoadingStateCardView::ZUNFriendLoadingStateCardView() : UIView() {
    createComponents();
}

ZUNFriendLoadingStateCardView::ZUNFriendLoadingStateCardView(CGRect frame) : UIView(frame) {
    createComponents();
}

void ZUNFriendLoadingStateCardView::createComponents() {
    const auto& css = ZUNFriendStyleSheet::currentStyleSheet();
    const CGFloat side = ZUNStyleSheet::scaledLength(136);
    auto picture = zun_defaultPlaceholderImageWithColor(UIColor::whiteColor(), CGSizeMake(side, side))
                       ->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate);

    auto shimmeringContent = std::make_shared<UIImageView>(picture);
    shimmeringContent->setTintColor(colorWithHex(0xD2D2D2));

    backgroundPlaceholderImageView_ = std::make_shared<UIImageView>(picture);
    backgroundPlaceholderImageView_->setTintColor(colorWithHex(0xFFFFFF));

    retryLabel_ = std::make_shared<UILabel>();
    retryLabel_->setTextColor(css->colorOfLessDarkText());
    retryLabel_->setFont(css->fontOfH4());
    retryLabel_->setText("网络不给力，请稍后：");

    loadingShimmeringView_ = std::make_shared<ShimmeringView>(CGRectZero);
    loadingShimmeringView_->pauseDuration = 0.5;
    loadingShimmeringView_->highlightOpacity = 0.25;
    loadingShimmeringView_->speed = 70;
    loadingShimmeringView_->contentOpacity = 1.0;
    loadingShimmeringView_->setContentView(shimmeringContent);

    retryButton_ = UIButton::buttonWithType(UIButtonTypeSystem);
    retryButton_->setImage(UIImage::imageNamed("btn_republish"), UIControlStateNormal);
    retryButton_->setTitle("重试", UIControlStateNormal);
    retryButton_->titleLabel()->setFont(css->fontOfH4());
    retryButton_->setTitleEdgeInsets(UIEdgeInsetsMake(0, 8, 0, -8));
    retryButton_->setContentEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 8));
    retryButton_->addTarget(
        nullptr, [this](const std::shared_ptr<UIControl>&) { retry(); }, UIControlEventTouchUpInside);

    addSubview(backgroundPlaceholderImageView_);
    addSubview(loadingShimmeringView_);
    addSubview(retryLabel_);
    addSubview(retryButton_);

    const CGFloat gap = ZUNStyleSheet::scaledLength(14);
    ConstraintBuilder::make(loadingShimmeringView_, [&](ConstraintMaker& make) {
        make.center().equalTo(this);
        make.size().equalTo(CGSizeMake(side, side));
    });
    ConstraintBuilder::make(backgroundPlaceholderImageView_,
                            [&](ConstraintMaker& make) { make.edges().equalTo(loadingShimmeringView_); });
    ConstraintBuilder::make(retryLabel_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.top().equalTo(ViewAttribute::bottom(loadingShimmeringView_)).offset(gap);
    });
    ConstraintBuilder::make(retryButton_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.top().equalTo(ViewAttribute::bottom(retryLabel_)).offset(gap);
    });
}

void ZUNFriendLoadingStateCardView::setLoadingState(NSInteger state) {
    ZUN_ASSERT_MAIN_THREAD();
    loadingState_ = state;
    bool retryShown = false;
    bool pictureShown = true;
    bool shining = false;
    switch (state) {
        case ZUNFindFriendLoadingStateIdle:
            pictureShown = false;
            break;
        case ZUNFindFriendLoadingStateLoading:
        case ZUNFindFriendLoadingStateFinished:
            shining = true;
            break;
        case ZUNFindFriendLoadingStateFailed:
            retryShown = true;
            break;
        default:
            return;
    }
    retryLabel_->setHidden(!retryShown);
    retryButton_->setHidden(!retryShown);
    loadingShimmeringView_->setHidden(!pictureShown);
    backgroundPlaceholderImageView_->setHidden(!pictureShown);
    loadingShimmeringView_->setShimmering(shining);
}

void ZUNFriendLoadingStateCardView::retry() {
    ZUN_ASSERT_MAIN_THREAD();
    if (retryBlock_) retryBlock_();
}
