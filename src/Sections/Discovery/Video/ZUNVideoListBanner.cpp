#include "Sections/Discovery/Video/ZUNVideoListBanner.h"

#include "General/Additions/NSString+Duration.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Discovery/Video/CALayer+ZUNGradient.h"
#include "Sections/Shared/Media/Model/ZUNVideoItem.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNVideoListBanner::ZUNVideoListBanner(CGRect frame) : UIView(frame) {
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    coverImageButton_ = std::make_shared<UIButton>();
    addSubview(coverImageButton_);
    ConstraintBuilder::make(coverImageButton_, [this](ConstraintMaker& make) { make.edges().equalTo(this); });
    // The button is this banner's own subview: it does not outlive the banner
    // with its action.
    coverImageButton_->addTarget(
        nullptr, [this](const std::shared_ptr<UIControl>&) { touch(); }, UIControlEventTouchUpInside, "touch");

    bottomGradientView_ = std::make_shared<UIView>();
    bottomGradientView_->setBackgroundColor(UIColor::clearColor());
    bottomGradientView_->setUserInteractionEnabled(false);
    addSubview(bottomGradientView_);
    ConstraintBuilder::make(bottomGradientView_, [this](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(this);
        make.height().equalTo(ZUNStyleSheet::designLength(107));
    });
    bottomGradientLayer_ = shadowAsInverse(false, bottomGradientView_);
    bottomGradientView_->layer()->addSublayer(bottomGradientLayer_);

    playIconImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("play_video"));
    addSubview(playIconImageView_);
    ConstraintBuilder::make(playIconImageView_, [this](ConstraintMaker& make) {
        make.leading().equalTo(this).offset(ZUNStyleSheet::designLength(32));
        make.bottom().equalTo(this).offset(-ZUNStyleSheet::designLength(24));
        make.width().height().equalTo(ZUNStyleSheet::designLength(48));
    });
    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(css->fontOfH3());
    nameLabel_->setTextColor(css->colorOfLighterText());
    addSubview(nameLabel_);
    ConstraintBuilder::make(nameLabel_, [this](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(playIconImageView_)).offset(ZUNStyleSheet::designLength(16));
        make.centerY().equalTo(playIconImageView_);
        make.height().equalTo(ZUNStyleSheet::designLength(37));
    });
    durationLabel_ = std::make_shared<UILabel>();
    durationLabel_->setFont(css->fontOfH6());
    durationLabel_->setTextColor(css->colorOfLighterText());
    addSubview(durationLabel_);
    ConstraintBuilder::make(durationLabel_, [this](ConstraintMaker& make) {
        make.leading()
            .greaterThanOrEqualTo(ViewAttribute::trailing(nameLabel_))
            .offset(ZUNStyleSheet::designLength(16));
        make.trailing().equalTo(this).offset(-ZUNStyleSheet::designLength(32));
        make.centerY().equalTo(playIconImageView_);
        make.height().equalTo(ZUNStyleSheet::designLength(31));
    });
}

void ZUNVideoListBanner::setVideoItem(const std::shared_ptr<ZUNVideoItem>& item) {
    videoItem_ = item;
    nameLabel_->setText(item ? item->name : std::nullopt);
    const auto url = item && item->coverURL ? NSURL::URLWithString(*item->coverURL) : std::nullopt;
    zun_setImageWithDefaultPlaceholderWithURL(coverImageButton_, url, UIControlStateNormal, nullptr, 0,
                                              ZUNDefaultPlaceholderSizeLarge);
    durationLabel_->setText(getDuration(item ? item->duration : Json()));
}

void ZUNVideoListBanner::setHideBottomBar(bool hide) {
    hideBottomBar_ = hide;
    durationLabel_->setHidden(hide);
}

void ZUNVideoListBanner::touch() {
    if (touchBlock) touchBlock();
}

void ZUNVideoListBanner::layoutSubviews() {
    UIView::layoutSubviews();
    bottomGradientView_->layoutIfNeeded();
    bottomGradientLayer_->setFrame(bottomGradientView_->bounds());
}
