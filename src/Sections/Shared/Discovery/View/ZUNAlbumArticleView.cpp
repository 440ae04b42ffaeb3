#include "Sections/Shared/Discovery/View/ZUNAlbumArticleView.h"

#include <cmath>

#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewImageLoading.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNAlbumArticleView::ZUNAlbumArticleView(PassKey key, CGRect frame) : ZUNArticleViewBase(key, frame) {}

void ZUNAlbumArticleView::createComponents() {
    ZUNArticleViewBase::createComponents();
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGFloat M = sheet->lengthOfGlobalLeftRightMargin();
    const CGFloat V = sheet->itemVerticalInnerMargin();
    const CGSize imageSize = sheet->articleImageViewSize();
    const CGFloat S = UIScreen::mainScreen()->bounds().size.width;

    titleLabel()->setNumberOfLines(0);
    layoutTitleAcrossView();
    for (size_t i = 0; i < imageViews_.size(); ++i) {
        auto picture = std::make_shared<UIImageView>(nullptr);
        addSubview(picture);
        ConstraintBuilder::make(picture, [this, i, M, V, imageSize](ConstraintMaker& make) {
            make.top().equalTo(ViewAttribute::bottom(titleLabel())).offset(V);
            make.size().equalTo(imageSize);
            if (i == 0) make.leading().equalTo(this).offset(M);
            if (i == 1) make.centerX().equalTo(this);
            if (i == 2) make.trailing().equalTo(this).offset(-M);
        });
        imageViews_[i] = std::move(picture);
    }
    layoutDetailRowBelow(imageViews_[0]);

    imageCountContainerView_ = std::make_shared<UIView>();
    imageCountContainerView_->setClipsToBounds(true);
    imageCountContainerView_->layer()->setCornerRadius(S * 16 / 720);
    imageCountContainerView_->layer()->setBorderWidth(S * 2 / 720);
    const auto icon = UIImage::imageNamed("ic_img");
    imageCountIndicatorImageView_ = std::make_shared<UIImageView>(
        icon ? icon->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr);
    imageCountContainerView_->addSubview(imageCountIndicatorImageView_);
    const CGFloat edge = ZUNStyleSheet::scaledLength(16);
    auto box = imageCountContainerView_;
    ConstraintBuilder::make(imageCountIndicatorImageView_, [&box, edge](ConstraintMaker& make) {
        make.centerY().equalTo(box);
        make.leading().equalTo(box).offset(edge);
    });
    imageCountLabel_ = std::make_shared<UILabel>(CGRectZero);
    imageCountLabel_->setFont(sheet->fontOfH6());
    imageCountContainerView_->addSubview(imageCountLabel_);
    ConstraintBuilder::make(imageCountLabel_, [this, &box, edge, S](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(imageCountIndicatorImageView_)).offset(S * 4 / 720);
        make.top().bottom().equalTo(box);
        make.trailing().equalTo(box).offset(-edge);
    });
    detailContainerView()->insertSubview(imageCountContainerView_, labelImageView(),
                                         UIEdgeInsetsMake(0, 0, 0, sheet->itemHorizontalInnerMargin()));
}

void ZUNAlbumArticleView::updateUI() {
    ZUNArticleViewBase::updateUI();
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const bool light = uiType() == 0;
    auto colour = light ? sheet->colorOfDarkerText() : sheet->colorOfLighterText();
    if (visited() && !suppressVisitedState()) {
        colour = light ? sheet->colorOfVisitedDarkText() : sheet->colorOfVisitedLightText();
    }
    imageCountLabel_->setTextColor(colour);
    imageCountIndicatorImageView_->setTintColor(colour);
    imageCountContainerView_->layer()->setBorderColor(
        (light ? sheet->colorOfSeperatorOnLightBackground() : sheet->colorOfSeperatorOnDarkBackground())->CGColor());
}

void ZUNAlbumArticleView::setData(const std::shared_ptr<ZUNNewsModel>& data) {
    ZUNArticleViewBase::setData(data);
    if (!data) return;
    const auto album = std::dynamic_pointer_cast<ZUNGalleryNewsModel>(data);
    for (size_t i = 0; i < imageViews_.size(); ++i) {
        const bool shown = album && album->gallery.size() > i;
        if (shown) ZUNArticleViewLoadImage(imageViews_[i], album->gallery[i], uiType());
        imageViews_[i]->setHidden(!shown);
    }
    const size_t count = album && album->imageDescs.is_array() ? album->imageDescs.size() : 0;
    imageCountLabel_->setText(std::to_string(count));
}

CGFloat ZUNAlbumArticleView::estimatedHeightWithData(const ZUNNewsModel& data, CGFloat width) {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGFloat M = sheet->lengthOfGlobalLeftRightMargin();
    return std::round(2 * M + sheet->articleImageViewSize().height + 2 * sheet->itemVerticalInnerMargin() +
                      sheet->fontOfH4()->pointSize() + titleHeightWithData(data, width - 2 * M));
}
