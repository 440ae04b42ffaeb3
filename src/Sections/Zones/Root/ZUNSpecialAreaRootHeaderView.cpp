#include "Sections/Zones/Root/ZUNSpecialAreaRootHeaderView.h"

#include <algorithm>

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Zones/Root/ZUNSpecialAreaRoleView.h"
#include "Sections/Zones/Root/ZUNSpecialEntranceView.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

CGFloat design(CGFloat n) {
    return ZUNStyleSheet::scaledLength(n);
}

// Where the fade starts below the picture's top.
constexpr CGFloat kGradientTop = 144;

}  // namespace

ZUNSpecialAreaRootHeaderView::ZUNSpecialAreaRootHeaderView(CGRect frame) : UIView(frame) {
    setupSubviews();
}

void ZUNSpecialAreaRootHeaderView::setupSubviews() {
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const auto white = css->colorOfLighterText();

    bannerImageView_ = std::make_shared<UIImageView>(CGRectMake(0, 0, W, design(400)));
    bannerImageView_->setUserInteractionEnabled(true);
    addSubview(bannerImageView_);

    gradientLayer_ = std::make_shared<CAGradientLayer>();
    gradientLayer_->setFrame(CGRectMake(0, design(kGradientTop), W, design(256)));
    gradientLayer_->setColors(
        {white->colorWithAlphaComponent(0)->CGColor(), white->colorWithAlphaComponent(1)->CGColor()});
    layer()->addSublayer(gradientLayer_);

    gameIconButton_ = std::make_shared<UIButton>();
    gameIconButton_->layer()->setCornerRadius(css->sizeOfSpecialAreaListIcon().width / 2);
    gameIconButton_->layer()->setBorderColor(white->CGColor());
    gameIconButton_->layer()->setBorderWidth(css->specialAreaGameIconBorderWidth());
    gameIconButton_->setClipsToBounds(true);
    zun_addTransitionToNormalStateBehavior(*gameIconButton_);
    addSubview(gameIconButton_);
    ConstraintBuilder::make(gameIconButton_, [this, &css](ConstraintMaker& make) {
        make.leading().equalTo(this).offset(css->specialAreaGameIconToLeading());
        make.top().equalTo(this).offset(css->specialAreaGameIconToTop());
        make.size().equalTo(css->specialAreaGameIconSize());
    });

    gameNameLabel_ = std::make_shared<UILabel>(CGRectZero);
    gameNameLabel_->setFont(css->fontOfBoldH2());
    gameNameLabel_->setTextColor(white);
    gameNameLabel_->setText(std::string(kSampleGameName));
    addSubview(gameNameLabel_);
    ConstraintBuilder::make(gameNameLabel_, [this, &css](ConstraintMaker& make) {
        make.bottom().equalTo(ViewAttribute::centerY(gameIconButton_)).offset(-css->lengthOfVerticalSpacing4() / 2);
        make.leading().equalTo(ViewAttribute::trailing(gameIconButton_)).offset(css->lengthOfVerticalSpacing3());
    });

    gameListButton_ = std::make_shared<ZUNDirectionButton>();
    gameListButton_->setImage(UIImage::imageNamed("ic_allgame_white"), UIControlStateNormal);
    gameListButton_->setTitle(std::string("游戏列表"), UIControlStateNormal);
    gameListButton_->titleLabel()->setFont(css->fontOfH6());
    applyPlainStyleWithTintColor(*gameListButton_, *white);
    gameListButton_->setBackgroundColor(white->colorWithAlphaComponent(0.2));
    zun_addTransitionToNormalStateBehavior(*gameListButton_);
    const CGSize listSize = css->specialAreaGameListSize();
    gameListButton_->layer()->setCornerRadius(listSize.height / 2);
    addSubview(gameListButton_);
    ConstraintBuilder::make(gameListButton_, [this, &css, listSize](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::centerY(gameIconButton_)).offset(css->lengthOfVerticalSpacing4() / 2);
        make.leading().equalTo(ViewAttribute::leading(gameNameLabel_));
        make.size().equalTo(listSize);
    });

    roleView_ = std::make_shared<ZUNSpecialAreaRoleView>();
    addSubview(roleView_);
    ConstraintBuilder::make(roleView_, [this, &css](ConstraintMaker& make) {
        make.trailing().equalTo(this).offset(-css->lengthOfGlobalLeftRightMargin());
        make.top().equalTo(this).offset(design(62));
        make.width().equalTo(design(208));
    });

    entranceView_ = std::make_shared<ZUNSpecialEntranceView>();
    addSubview(entranceView_);
    ConstraintBuilder::make(entranceView_, [this, &css](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.top().equalTo(ViewAttribute::bottom(gameIconButton_)).offset(css->specialAreaEntranceToTop());
    });
}

void ZUNSpecialAreaRootHeaderView::layoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    UIView::layoutSubviews();
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat H = bounds().size.height;
    const CGFloat k = design(entranceView_->entrance().size() > 3 ? 140 : 4);
    const CGFloat B = css->heightOfSpecialAreaBanner();
    const CGFloat h = std::max(H - k, design(400));
    const CGFloat w = std::max(h * W / B, W);
    const CGRect picture = CGRectMake((W - w) / 2, bannerImageView_->frame().origin.y, w, h);
    bannerImageView_->setFrame(picture);
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    gradientLayer_->setFrame(CGRectMake(0, picture.origin.y + design(kGradientTop), W, h - design(kGradientTop)));
    CATransaction::commit();
}
