#include "Sections/Shared/Discovery/View/ZUNDiscoverySectionTitleView.h"

#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoverySectionTitleDecoratorView.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNDiscoverySectionTitleView::ZUNDiscoverySectionTitleView(CGRect frame) : UICollectionReusableView(frame) {
    createComponents();
}

ZUNDiscoverySectionTitleView::~ZUNDiscoverySectionTitleView() {
    decoratorView_->removeTarget(nullptr, UIControlEventTouchUpInside);
}

void ZUNDiscoverySectionTitleView::createComponents() {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGSize background = sheet->sectionTitleViewBackgroundEdgeSize();
    const CGSize foreground = sheet->sectionTitleViewForegroundEdgeSize();
    setBackgroundColor(sheet->colorOfBackground());

    bottomView_ = std::make_shared<UIView>();
    bottomView_->setBackgroundColor(sheet->colorOfListOrCardBackground());
    addSubview(bottomView_);
    const CGFloat bandHeight = foreground.height - background.height;
    ConstraintBuilder::make(bottomView_, [this, bandHeight](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(this);
        make.height().equalTo(bandHeight);
    });

    topLineView_ = std::make_shared<UIView>();
    topLineView_->setBackgroundColor(sheet->colorOfSeperatorOnLightBackground());
    addSubview(topLineView_);
    UIView* band = bottomView_.get();
    const CGFloat onePixel = sheet->lengthOf1px();
    ConstraintBuilder::make(topLineView_, [this, band, onePixel](ConstraintMaker& make) {
        make.leading().trailing().equalTo(this);
        make.height().equalTo(onePixel);
        make.top().equalTo(ViewAttribute::top(band));
    });

    decoratorView_ = std::make_shared<ZUNDiscoverySectionTitleDecoratorView>();
    addSubview(decoratorView_);
    ConstraintBuilder::make(decoratorView_, [this](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.bottom().equalTo(this);
        make.width().equalTo(0);
        make.height().equalTo(0);
    });
    // The header owns the ribbon and removes this action when it goes.
    decoratorView_->addTarget(
        nullptr, [this](const std::shared_ptr<UIControl>&) { touched(); }, UIControlEventTouchUpInside);

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(sheet->fontOfH6());
    titleLabel_->setTextColor(sheet->colorOfLighterText());
    addSubview(titleLabel_);
    UIView* ribbon = decoratorView_.get();
    ConstraintBuilder::make(titleLabel_, [ribbon](ConstraintMaker& make) { make.center().equalTo(ribbon); });
}

std::string ZUNDiscoverySectionTitleView::title() const {
    return titleLabel_->text().value_or(std::string());
}

void ZUNDiscoverySectionTitleView::setTitle(const std::string& title) {
    ZUN_ASSERT_MAIN_THREAD();
    titleLabel_->setText(title);
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGFloat width =
        titleLabel_->intrinsicContentSize().width +
        2 * (sheet->sectionTitleViewTextPadding() + sheet->sectionTitleViewBackgroundEdgeSize().width +
             sheet->sectionTitleViewForegroundEdgeSize().width);
    const CGFloat height = sheet->sectionTitleViewForegroundEdgeSize().height;
    ConstraintBuilder::update(decoratorView_, [width, height](ConstraintMaker& make) {
        make.width().equalTo(width);
        make.height().equalTo(height);
    });
}

const std::shared_ptr<UIColor>& ZUNDiscoverySectionTitleView::foregroundColor() const {
    return decoratorView_->foregroundColor();
}

void ZUNDiscoverySectionTitleView::setForegroundColor(std::shared_ptr<UIColor> color) {
    decoratorView_->setForegroundColor(std::move(color));
}

void ZUNDiscoverySectionTitleView::touched() {
    if (touchedBlock) touchedBlock();
}
