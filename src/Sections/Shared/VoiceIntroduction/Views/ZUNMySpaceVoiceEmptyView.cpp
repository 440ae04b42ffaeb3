#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceEmptyView.h"

#include "General/StyleSheets/Areas/ZUNMySpaceStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNMySpaceVoiceEmptyView::ZUNMySpaceVoiceEmptyView() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto s = ZUNMySpaceStyleSheet::currentStyleSheet();
    UIView* container = this;
    label_ = std::make_shared<UILabel>();
    label_->setText(std::string(kText));
    label_->setTextColor(s->colorOfDarkText());
    label_->setFont(s->fontOfH3());
    label_->setTextAlignment(NSTextAlignmentCenter);
    label_->setNumberOfLines(2);
    addSubview(label_);
    ConstraintBuilder::make(label_,
                            [container](ConstraintMaker& make) { make.leading().trailing().top().equalTo(container); });
    imageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("p_record_empty"));
    addSubview(imageView_);
    UIView* label = label_.get();
    const CGFloat imageTop = s->voiceEmptyImageViewTopMargin();
    const CGSize imageSize = s->voiceEmptyImageSize();
    ConstraintBuilder::make(imageView_, [container, label, imageTop, imageSize](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(label)).offset(imageTop);
        make.centerX().equalTo(container);
        make.size().equalTo(imageSize);
        make.bottom().equalTo(container);
    });
}
