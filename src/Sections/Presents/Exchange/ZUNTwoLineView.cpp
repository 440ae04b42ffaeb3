#include "Sections/Presents/Exchange/ZUNTwoLineView.h"

#include "General/Controls/ZUNIconWithLabel.h"
#include "General/StyleSheets/Areas/ZUNDiamondStyleSheet.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNTwoLineView::ZUNTwoLineView() {
    titleLabel_ = std::make_shared<UILabel>();
    addSubview(titleLabel_);
    iconWithLabel_ = std::make_shared<ZUNIconWithLabel>();
    addSubview(iconWithLabel_);
    setDefault();
}

ZUNTwoLineView::~ZUNTwoLineView() = default;

void ZUNTwoLineView::setDefault() {
    const auto css = ZUNDiamondStyleSheet::currentStyleSheet();
    setTitleColor(css->colorOfDarkText());
    setTitleFont(css->fontOfH4());
    setDescFont(css->monospacedDigitFontOfPreferedSize(css->fontOfH1()->pointSize()));
    setDescColor(css->colorOfDarkText());
    setAlign(0);
    setVGap(css->lengthOfHorizontalSpacing2());
    setHGap(css->lengthOfHorizontalSpacing4());
}

void ZUNTwoLineView::setTitle(const std::optional<std::string>& title) {
    titleLabel_->setText(title);
}

void ZUNTwoLineView::setIcon(const std::shared_ptr<UIImage>& icon) {
    iconWithLabel_->setIcon(icon);
}

void ZUNTwoLineView::setDesc(const std::optional<std::string>& desc) {
    iconWithLabel_->descLabel()->setText(desc);
}

std::optional<std::string> ZUNTwoLineView::desc() const {
    return iconWithLabel_->descLabel()->text();
}

void ZUNTwoLineView::setTitleColor(const std::shared_ptr<UIColor>& color) {
    titleLabel_->setTextColor(color);
}

void ZUNTwoLineView::setTitleFont(const std::shared_ptr<UIFont>& font) {
    titleLabel_->setFont(font);
}

void ZUNTwoLineView::setDescColor(const std::shared_ptr<UIColor>& color) {
    iconWithLabel_->descLabel()->setTextColor(color);
}

void ZUNTwoLineView::setDescFont(const std::shared_ptr<UIFont>& font) {
    iconWithLabel_->descLabel()->setFont(font);
}

void ZUNTwoLineView::setAlign(long align) {
    align_ = align;
    const NSTextAlignment alignment = align == 0   ? NSTextAlignmentLeft
                                      : align == 2 ? NSTextAlignmentCenter
                                                   : NSTextAlignmentRight;
    titleLabel_->setTextAlignment(alignment);
    iconWithLabel_->descLabel()->setTextAlignment(alignment);
    setNeedsUpdateConstraints();
}

void ZUNTwoLineView::setVGap(double gap) {
    vGap_ = gap;
    setNeedsUpdateConstraints();
}

void ZUNTwoLineView::setHGap(double gap) {
    iconWithLabel_->setGap(gap);
}

void ZUNTwoLineView::updateConstraints() {
    ZUN_ASSERT_MAIN_THREAD();
    UIView* box = this;
    UIView* title = titleLabel_.get();
    ConstraintBuilder::remake(titleLabel_, [box](ConstraintMaker& make) {
        make.top().leading().equalTo(box);
        make.trailing().lessThanOrEqualTo(ViewAttribute::trailing(box));
    });
    const double gap = vGap_;
    const long align = align_;
    ConstraintBuilder::remake(iconWithLabel_, [box, title, gap, align](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(title)).offset(gap);
        make.bottom().equalTo(ViewAttribute::bottom(box));
        if (align == 0) {
            make.leading().equalTo(ViewAttribute::leading(box));
            make.trailing().lessThanOrEqualTo(ViewAttribute::trailing(box));
        } else if (align == 2) {
            make.centerX().equalTo(ViewAttribute::centerX(box));
        } else {
            make.trailing().equalTo(ViewAttribute::trailing(box));
            make.leading().greaterThanOrEqualTo(ViewAttribute::leading(box));
        }
    });
    UIView::updateConstraints();
}
