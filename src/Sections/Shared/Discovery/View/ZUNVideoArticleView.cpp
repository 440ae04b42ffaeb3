#include "Sections/Shared/Discovery/View/ZUNVideoArticleView.h"

#include "General/Additions/NSString+Duration.h"
#include "General/Controls/UIView+ZUNGradientMask.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewImageLoading.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNVideoArticleView::ZUNVideoArticleView(PassKey key, CGRect frame) : ZUNArticleViewBase(key, frame) {}

void ZUNVideoArticleView::createComponents() {
    ZUNArticleViewBase::createComponents();
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGFloat S = UIScreen::mainScreen()->bounds().size.width;
    imageView_ = addCornerPictureBesideTitle();
    zun_addBlackHorizontalGradientLayerAtTop(imageView_, false, ZUNStyleSheet::scaledLength(48));

    playIconImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("play_video"));
    imageView_->addSubview(playIconImageView_);
    ConstraintBuilder::make(playIconImageView_, [this, S](ConstraintMaker& make) {
        make.size().equalTo(CGSizeMake(S * 48 / 720, S * 48 / 720));
        make.leading().equalTo(imageView_).offset(S * 6 / 720);
        make.bottom().equalTo(imageView_).offset(-S * 6 / 720);
    });

    durationLabel_ = std::make_shared<UILabel>(CGRectZero);
    durationLabel_->setTextColor(UIColor::whiteColor());
    durationLabel_->setTextAlignment(NSTextAlignmentRight);
    durationLabel_->setFont(sheet->fontOfH6());
    imageView_->addSubview(durationLabel_);
    ConstraintBuilder::make(durationLabel_, [this, S](ConstraintMaker& make) {
        make.size().equalTo(CGSizeMake(42, S * 24 / 720));
        make.trailing().equalTo(imageView_).offset(-S * 6 / 720);
        make.bottom().equalTo(imageView_).offset(-S * 8 / 720);
    });
}

void ZUNVideoArticleView::setData(const std::shared_ptr<ZUNNewsModel>& data) {
    ZUNArticleViewBase::setData(data);
    if (!data) return;
    const auto video = std::dynamic_pointer_cast<ZUNTextVideoNewsModel>(data);
    ZUNArticleViewLoadImage(imageView_, video ? video->thumbURL : std::nullopt, uiType());
    durationLabel_->setText(getDuration(video ? video->duration : Json()));
}

CGFloat ZUNVideoArticleView::estimatedHeightWithData(const ZUNNewsModel&, CGFloat) {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    return 2 * sheet->lengthOfGlobalLeftRightMargin() + sheet->articleImageViewSize().height;
}
