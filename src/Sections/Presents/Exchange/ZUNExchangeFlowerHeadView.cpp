#include "Sections/Presents/Exchange/ZUNExchangeFlowerHeadView.h"

#include "General/Controls/ZUNAnimatedDigitLabelView.h"
#include "General/StyleSheets/Areas/ZUNDiamondStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Presents/Exchange/ZUNTwoLineView.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNExchangeFlowerHeadView::ZUNExchangeFlowerHeadView() {
    setup();
    setDefault();
}

ZUNExchangeFlowerHeadView::~ZUNExchangeFlowerHeadView() = default;

void ZUNExchangeFlowerHeadView::setup() {
    const auto css = ZUNDiamondStyleSheet::currentStyleSheet();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    UIView* head = this;

    myDiamondView_ = std::make_shared<ZUNTwoLineView>();
    myDiamondView_->setDescColor(css->colorOfBlueTint());
    addSubview(myDiamondView_);
    ConstraintBuilder::make(myDiamondView_, [head, margin](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(head)).offset(margin);
        make.top().equalTo(ViewAttribute::top(head)).offset(margin);
    });

    flowerTitleLabel_ = std::make_shared<UILabel>();
    flowerTitleLabel_->setText(std::string(kFlowerTitle));
    flowerTitleLabel_->setTextColor(css->colorOfDarkText());
    flowerTitleLabel_->setFont(css->fontOfH4());
    addSubview(flowerTitleLabel_);
    ConstraintBuilder::make(flowerTitleLabel_, [head, margin](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(head)).offset(margin);
        make.trailing().equalTo(ViewAttribute::trailing(head)).offset(-margin);
    });
    UIView* title = flowerTitleLabel_.get();

    const CGFloat digitWidth = css->widthOfDigitLabelView();
    const CGFloat digitHeight = css->fontOfH1()->pointSize();
    digitLabelView_ = std::make_shared<ZUNAnimatedDigitLabelView>(CGRectMake(0, 0, digitWidth, digitHeight));
    digitLabelView_->setDigitAlignment(2);
    digitLabelView_->setTextColor(css->colorOfRedDigit());
    digitLabelView_->setFont(css->monospacedDigitFontOfPreferedSize(digitHeight));
    addSubview(digitLabelView_);
    const CGFloat spacing = css->lengthOfVerticalSpacing2();
    ConstraintBuilder::make(digitLabelView_,
                            [head, title, margin, spacing, digitWidth, digitHeight](ConstraintMaker& make) {
                                make.top().equalTo(ViewAttribute::bottom(title)).offset(spacing);
                                make.trailing().equalTo(ViewAttribute::trailing(head)).offset(-margin);
                                make.width().equalTo(digitWidth);
                                make.height().equalTo(digitHeight);
                            });

    flowerIconImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("gift_flower_short"));
    addSubview(flowerIconImageView_);
    // The digit view lives inside this view: this outlives its callback.
    digitLabelView_->setAlongsideAnimation([this](CGPoint offset, CGSize size) {
        updateFlowerImageViewWithDigitViewRect(CGRectMake(offset.x, offset.y, size.width, size.height));
    });

    seperatorLineView_ = std::make_shared<UIView>();
    seperatorLineView_->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    addSubview(seperatorLineView_);
    const CGFloat hairline = css->lengthOf1px();
    ConstraintBuilder::make(seperatorLineView_, [head, hairline](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(head);
        make.height().equalTo(hairline);
    });
}

void ZUNExchangeFlowerHeadView::setDefault() {
    myDiamondView_->setTitle(std::string(kDiamondTitle));
    myDiamondView_->setIcon(UIImage::imageNamed("ic_diamond_small"));
    myDiamondView_->setDesc(std::string("0"));
}

void ZUNExchangeFlowerHeadView::layoutSubviews() {
    UIView::layoutSubviews();
    if (!digitLabelView_ || !flowerIconImageView_) return;
    const CGPoint offset = digitLabelView_->digitRectOffset();
    const CGSize size = digitLabelView_->intrinsicContentSize();
    updateFlowerImageViewWithDigitViewRect(CGRectMake(offset.x, offset.y, size.width, size.height));
}

void ZUNExchangeFlowerHeadView::updateFlowerImageViewWithDigitViewRect(CGRect rect) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto css = ZUNDiamondStyleSheet::currentStyleSheet();
    const auto image = flowerIconImageView_->image();
    const CGSize size = image ? image->size() : CGSizeMake(0, 0);
    const CGRect inDigits = CGRectMake(CGRectGetMinX(rect) - css->lengthOfVerticalSpacing4() - size.width,
                                       CGRectGetMidY(rect) - size.height / 2, size.width, size.height);
    flowerIconImageView_->setFrame(digitLabelView_->convertRect(inDigits, self<UIView>()));
}
