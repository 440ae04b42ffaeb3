#include "Sections/Recruitment/View/noDataTipsView.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

noDataTipsView::noDataTipsView() : noDataTipsView(CGRectZero) {
    ZUN_ASSERT_MAIN_THREAD();
}

noDataTipsView::noDataTipsView(CGRect frame) : UIView(frame) {
    ZUN_ASSERT_MAIN_THREAD();
    setBackgroundColor(UIColor::clearColor());
    imageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("kongbai"));
    addSubview(imageView_);
    tipsLabel_ = std::make_shared<UILabel>();
    tipsLabel_->setBackgroundColor(UIColor::clearColor());
    tipsLabel_->setFont(UIFont::systemFontOfSize(14));
    tipsLabel_->setTextColor(UIColor::colorWithRed(200 / 255.0, 202 / 255.0, 208 / 255.0, 1));
    tipsLabel_->setTextAlignment(NSTextAlignmentCenter);
    tipsLabel_->setNumberOfLines(0);
    addSubview(tipsLabel_);
}

void noDataTipsView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize bounds = this->bounds().size;
    const auto image = imageView_->image();
    const CGSize size = image ? image->size() : CGSizeZero;
    const CGRect imageFrame =
        CGRectMake((bounds.width - size.width) / 2, (bounds.height - size.height - 50) / 2, size.width, size.height);
    imageView_->setFrame(imageFrame);
    tipsLabel_->setFrame(CGRectMake(0, CGRectGetMaxY(imageFrame), bounds.width, 50));
}
