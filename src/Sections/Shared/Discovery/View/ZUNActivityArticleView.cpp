#include "Sections/Shared/Discovery/View/ZUNActivityArticleView.h"

#include <cmath>

#include "General/Controls/ZUNDateManager.h"
#include "General/Controls/ZUNViewCountView.h"
#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewImageLoading.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNActivityArticleView::ZUNActivityArticleView(PassKey key, CGRect frame) : ZUNArticleViewBase(key, frame) {}

void ZUNActivityArticleView::createComponents() {
    ZUNArticleViewBase::createComponents();
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGFloat V = sheet->itemVerticalInnerMargin();
    const CGFloat spacing2 = sheet->lengthOfVerticalSpacing2();
    const CGFloat spacing4 = sheet->lengthOfVerticalSpacing4();

    imageView_ = std::make_shared<UIImageView>(nullptr);
    imageView_->layer()->setCornerRadius(ZUNStyleSheet::scaledLength(8));
    imageView_->layer()->setMasksToBounds(true);
    addSubview(imageView_);
    layoutTitleAcrossView();
    const CGFloat coverHeight = ZUNStyleSheet::scaledLength(160);
    ConstraintBuilder::make(imageView_, [this, V, coverHeight](ConstraintMaker& make) {
        make.leading().trailing().equalTo(titleLabel());
        make.top().equalTo(ViewAttribute::bottom(titleLabel())).offset(V);
        make.height().equalTo(coverHeight);
    });
    ConstraintBuilder::make(detailContainerView(), [this, spacing2](ConstraintMaker& make) {
        make.leading().equalTo(imageView_).offset(spacing2);
        make.bottom().equalTo(imageView_).offset(-spacing2);
    });
    viewCountView()->setColor(sheet->colorOfLighterText());
    detailContainerView()->setSubviewHidden(publishDateLabel(), true);
    bringSubviewToFront(detailContainerView());

    endTimeLabel_ = std::make_shared<UILabel>(CGRectZero);
    endTimeLabel_->setFont(sheet->fontOfH4());
    endTimeLabel_->setTextColor(sheet->colorOfLighterText());
    imageView_->addSubview(endTimeLabel_);
    ConstraintBuilder::make(endTimeLabel_, [this, spacing2](ConstraintMaker& make) {
        make.trailing().bottom().equalTo(imageView_).offset(-spacing2);
    });

    iconTimeImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_list_time_white"));
    iconTimeImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    imageView_->addSubview(iconTimeImageView_);
    const CGFloat icon = ZUNStyleSheet::scaledLength(28);
    ConstraintBuilder::make(iconTimeImageView_, [this, spacing4, icon](ConstraintMaker& make) {
        make.centerY().equalTo(endTimeLabel_);
        make.trailing().equalTo(ViewAttribute::leading(endTimeLabel_)).offset(-spacing4);
        make.size().equalTo(CGSizeMake(icon, icon));
    });
}

void ZUNActivityArticleView::updateUI() {
    ZUNArticleViewBase::updateUI();
    if (isActivityEnd_) titleLabel()->setTextColor(ZUNDiscoveryStyleSheet::currentStyleSheet()->colorOfDarkText());
}

void ZUNActivityArticleView::setData(const std::shared_ptr<ZUNNewsModel>& data) {
    ZUNArticleViewBase::setData(data);
    if (!data) return;
    const auto activity = std::dynamic_pointer_cast<ZUNActivityNewsModel>(data);
    if (activity) {
        setTimeLabelWithData(*activity);
    } else {
        setTimeLabelWithData(ZUNActivityNewsModel());
    }
    ZUNArticleViewLoadImage(imageView_, activity ? activity->cover : std::nullopt, uiType());
}

void ZUNActivityArticleView::setTimeLabelWithData(const ZUNActivityNewsModel& data) {
    const auto dates = ZUNDateManager::manager();
    const double now = NSDate::date().timeIntervalSince1970();
    const auto wholeNow = static_cast<std::int64_t>(now);
    const std::int64_t begin = data.beginTime + dates->serverTimeOffset();
    const std::int64_t end = data.endTime + dates->serverTimeOffset();
    if (now <= static_cast<double>(begin)) {
        const std::int64_t days = dates->numberOfDaysFromTimeInGMT(wholeNow, begin);
        endTimeLabel_->setText(days <= 0 ? std::string("今天开始") : std::to_string(days) + "天后开始");
        isActivityEnd_ = false;
    } else if (now <= static_cast<double>(end)) {
        const std::int64_t days = dates->numberOfDaysFromTimeInGMT(wholeNow, end);
        endTimeLabel_->setText(days <= 0 ? std::string("今天结束") : std::to_string(days) + "天后结束");
        isActivityEnd_ = false;
    } else {
        endTimeLabel_->setText(std::string("已结束"));
        isActivityEnd_ = true;
    }
    updateUI();
}

CGFloat ZUNActivityArticleView::estimatedHeightWithData(const ZUNNewsModel&, CGFloat) {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    return std::round(2 * sheet->lengthOfGlobalLeftRightMargin() + sheet->fontOfBoldH3()->pointSize() +
                      2 * sheet->itemVerticalInnerMargin() + ZUNStyleSheet::scaledLength(160));
}
