#include "Sections/Presents/Exchange/ZUNExchangeFlowerMiddleView.h"

#include <algorithm>

#include "General/StyleSheets/Areas/ZUNDiamondStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Presents/Exchange/ZUNExchangeSlider.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNExchangeFlowerMiddleView::ZUNExchangeFlowerMiddleView() {
    setup();
    setDefault();
}

ZUNExchangeFlowerMiddleView::~ZUNExchangeFlowerMiddleView() = default;

void ZUNExchangeFlowerMiddleView::setup() {
    const auto css = ZUNDiamondStyleSheet::currentStyleSheet();
    UIView* middle = this;

    flowerImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("gift_flower"));
    addSubview(flowerImageView_);
    const CGFloat top = css->yToMiddleViewTop();
    ConstraintBuilder::make(flowerImageView_, [middle, top](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(middle)).offset(top);
        make.centerX().equalTo(ViewAttribute::centerX(middle));
    });
    UIView* flower = flowerImageView_.get();

    priceLabel_ = std::make_shared<UILabel>();
    addSubview(priceLabel_);
    const CGFloat sliderToTop = css->sliderToTop();
    ConstraintBuilder::make(priceLabel_, [middle, flower, sliderToTop](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(flower)).offset(sliderToTop);
        make.centerX().equalTo(ViewAttribute::centerX(middle));
    });
    UIView* price = priceLabel_.get();

    limitLabel_ = std::make_shared<UILabel>();
    limitLabel_->setTextColor(css->colorOfLessDarkText());
    limitLabel_->setFont(css->fontOfH4());
    addSubview(limitLabel_);
    const CGFloat spacing = css->lengthOfHorizontalSpacing2();
    ConstraintBuilder::make(limitLabel_, [middle, price, spacing](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(price)).offset(spacing);
        make.centerX().equalTo(ViewAttribute::centerX(middle));
    });
    UIView* limit = limitLabel_.get();

    slider_ = ZUNExchangeSlider::slider();
    addSubview(slider_);
    const CGFloat leading = css->sliderLeading();
    const CGFloat height = css->heightOfSlider();
    ConstraintBuilder::make(slider_, [middle, limit, sliderToTop, leading, height](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(limit)).offset(sliderToTop);
        make.leading().equalTo(ViewAttribute::leading(middle)).offset(leading);
        make.trailing().equalTo(ViewAttribute::trailing(middle)).offset(-leading);
        make.height().equalTo(height);
    });

    noExchangeLabel_ = std::make_shared<UILabel>();
    noExchangeLabel_->setFont(css->fontOfH1());
    noExchangeLabel_->setTextColor(css->colorOfDarkText());
    noExchangeLabel_->setHidden(true);
    addSubview(noExchangeLabel_);
    ConstraintBuilder::make(noExchangeLabel_, [middle, price](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(price));
        make.centerX().equalTo(ViewAttribute::centerX(middle));
    });
}

void ZUNExchangeFlowerMiddleView::setDefault() {
    setLimitString(std::string("今日可兑0朵鲜花"));
    setCountOfFlower(1);
    setCountOfDiamond(0);
}

CGFloat ZUNExchangeFlowerMiddleView::priceLabelYOffset() const {
    const auto css = ZUNDiamondStyleSheet::currentStyleSheet();
    const auto image = flowerImageView_->image();
    return (image ? image->size().height : 0) + css->yToMiddleViewTop() + css->sliderToTop();
}

void ZUNExchangeFlowerMiddleView::setCountOfFlower(std::int64_t count) {
    countOfFlower_ = count;
    setPrice();
}

void ZUNExchangeFlowerMiddleView::setCountOfDiamond(std::int64_t count) {
    countOfDiamond_ = count;
    setPrice();
}

void ZUNExchangeFlowerMiddleView::setPrice() {
    ZUN_ASSERT_MAIN_THREAD();
    if (countOfFlower_ < 1 || countOfDiamond_ < 1) {
        priceAttributeString_ = nullptr;
        priceLabel_->setAttributedText(nullptr);
        return;
    }
    const auto css = ZUNDiamondStyleSheet::currentStyleSheet();
    const auto digits = css->monospacedDigitFontOfPreferedSize(css->fontOfH0()->pointSize());
    const NSAttributeDictionary number{{NSFontAttributeName, digits},
                                       {NSForegroundColorAttributeName, css->colorOfDarkText()}};
    const NSAttributeDictionary cost{{NSFontAttributeName, digits},
                                     {NSForegroundColorAttributeName, css->colorOfBlueTint()}};
    const NSAttributeDictionary words{{NSFontAttributeName, css->fontOfH3()},
                                      {NSForegroundColorAttributeName, css->colorOfDarkText()}};
    auto text = std::make_shared<NSMutableAttributedString>();
    text->appendAttributedString(NSAttributedString(std::to_string(countOfFlower_), number));
    text->appendAttributedString(NSAttributedString("朵鲜花，花费", words));
    text->appendAttributedString(NSAttributedString(std::to_string(countOfDiamond_), cost));
    text->appendAttributedString(NSAttributedString("钻石", words));
    priceAttributeString_ = text;
    priceLabel_->setAttributedText(text);
}

void ZUNExchangeFlowerMiddleView::setLimitString(const std::optional<std::string>& text) {
    limitString_ = text;
    limitLabel_->setText(text);
}

void ZUNExchangeFlowerMiddleView::setCountOfSegment(std::int64_t count) {
    slider_->setCountOfSegment(static_cast<std::uint64_t>(std::max<std::int64_t>(0, count)));
}

void ZUNExchangeFlowerMiddleView::setEnableSlider(bool enable) {
    slider_->setEnabled(enable);
}

void ZUNExchangeFlowerMiddleView::setActionForValueChanged(std::function<void(std::int64_t)> action) {
    slider_->actionForValueChanged = std::move(action);
}

void ZUNExchangeFlowerMiddleView::setIsOnlyShowFlower(bool only) {
    isOnlyShowFlower_ = only;
    priceLabel_->setHidden(only);
    limitLabel_->setHidden(only);
    slider_->setHidden(only);
}

void ZUNExchangeFlowerMiddleView::setIsNoExchangeFlower(bool none) {
    isNoExchangeFlower_ = none;
    if (none) {
        noExchangeLabel_->setText(std::string(kNoExchangeText));
        noExchangeLabel_->setHidden(false);
        priceLabel_->setHidden(true);
        limitLabel_->setHidden(true);
        slider_->setHidden(true);
    } else {
        noExchangeLabel_->setHidden(true);
    }
}

void ZUNExchangeFlowerMiddleView::sliderToCount(std::int64_t count, bool animate) {
    slider_->setValue(static_cast<float>(count), animate);
}
