#include "Sections/Shared/Discovery/View/ZUNTagIndicateView.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNTagIndicateView::ZUNTagIndicateView(CGRect frame) : UIView(frame) {
    setupSubviews();
}

void ZUNTagIndicateView::setupSubviews() {
    const auto& sheet = ZUNStyleSheet::currentStyleSheet();
    imageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("bg_label_blue"));
    imageView_->setContentMode(UIViewContentModeScaleToFill);
    addSubview(imageView_);
    ConstraintBuilder::make(imageView_, [this](ConstraintMaker& make) { make.edges().equalTo(this); });

    tagLabel_ = std::make_shared<UILabel>(CGRectZero);
    tagLabel_->setFont(sheet->fontOfH6());
    tagLabel_->setTextColor(sheet->colorOfLighterText());
    addSubview(tagLabel_);
    ConstraintBuilder::make(tagLabel_, [this](ConstraintMaker& make) { make.center().equalTo(this); });
}

void ZUNTagIndicateView::setTagName(const std::optional<std::string>& tagName) {
    ZUN_ASSERT_MAIN_THREAD();
    tagName_ = tagName;
    tagLabel_->setText(tagName);
}
