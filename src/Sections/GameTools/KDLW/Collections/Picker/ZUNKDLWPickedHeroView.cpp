#include "Sections/GameTools/KDLW/Collections/Picker/ZUNKDLWPickedHeroView.h"

#include <algorithm>
#include <cstdio>

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/StyleSheets/Areas/ZUNKDLWStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBezierPath.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UILabel.h"

ZUNKDLWPickedHeroView::ZUNKDLWPickedHeroView(PassKey<ZUNKDLWPickedHeroView>, CGRect frame) : UIView(frame) {}

ZUNKDLWPickedHeroView::~ZUNKDLWPickedHeroView() = default;

std::shared_ptr<ZUNKDLWPickedHeroView> ZUNKDLWPickedHeroView::initWithFrame(CGRect frame) {
    auto strip = std::make_shared<ZUNKDLWPickedHeroView>(PassKey<ZUNKDLWPickedHeroView>(), frame);
    strip->build();
    return strip;
}

void ZUNKDLWPickedHeroView::build() {
    auto css = ZUNKDLWStyleSheet::currentStyleSheet();
    setBackgroundColor(css->pickHeroBottomBarBackgroundColor());

    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    heroCollectionViewController_ = ZUNKDLWClosableHeroCollectionViewController::initWithCollectionViewLayout(layout);
    auto row = heroCollectionViewController_->collectionView();
    row->setBackgroundColor(UIColor::clearColor());
    row->setScrollsToTop(false);
    addSubview(heroCollectionViewController_->view());
    std::weak_ptr<ZUNKDLWPickedHeroView> weak = self<ZUNKDLWPickedHeroView>();
    heroCollectionViewController_->HeroModelClosedBlock = [weak](const std::shared_ptr<ZUNKDLWHeroModel>& hero) {
        auto strong = weak.lock();
        if (!strong) return;
        if (strong->heroClosedBlock) strong->heroClosedBlock(hero);
        strong->updateView();
    };

    completeButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    completeButton_->titleLabel()->setFont(css->fontOfH4());
    applyHollowStyle(*completeButton_);
    addSubview(completeButton_);

    placeholderLabel_ = std::make_shared<UILabel>(CGRectZero);
    placeholderLabel_->setTextColor(css->colorOfDarkText());
    placeholderLabel_->setFont(css->fontOfH3());
    addSubview(placeholderLabel_);

    updateView();
    setNeedsLayout();
}

void ZUNKDLWPickedHeroView::layoutSubviews() {
    UIView::layoutSubviews();
    if (!completeButton_) return;
    auto css = ZUNKDLWStyleSheet::currentStyleSheet();
    const CGRect bounds = this->bounds();
    const CGFloat margin = css->pickHeroCompleteButtonLeftRightMargin();
    const CGFloat vertical = css->pickHeroCompleteButtonTopBottomMargin();
    const CGFloat buttonWidth = css->pickHeroCompleteButtonSize().width;
    const CGFloat buttonLeft = bounds.size.width - margin - buttonWidth;
    completeButton_->setFrame(
        CGRectMake(buttonLeft, vertical, buttonWidth, std::max<CGFloat>(bounds.size.height - 2 * vertical, 0)));
    heroCollectionViewController_->view()->setFrame(
        CGRectMake(0, 0, std::max<CGFloat>(buttonLeft - margin, 0), bounds.size.height));
    const CGSize text = placeholderLabel_->intrinsicContentSize();
    const CGFloat left = css->pickHeroPlaceholderLabelLeftMargin();
    placeholderLabel_->setFrame(CGRectMake(left, (bounds.size.height - text.height) / 2,
                                           std::min<CGFloat>(text.width, std::max<CGFloat>(buttonLeft - left, 0)),
                                           text.height));
}

void ZUNKDLWPickedHeroView::drawRect(CGRect rect) {
    UIView::drawRect(rect);
    auto line = UIBezierPath::bezierPath();
    line->moveToPoint(CGPointMake(0, 0));
    line->addLineToPoint(CGPointMake(bounds().size.width, 0));
    ZUNStyleSheet::currentStyleSheet()->colorOfSeperatorOnLightBackground()->setStroke();
    line->stroke();
}

const ZUNKDLWHeroModels& ZUNKDLWPickedHeroView::heroModels() const {
    return heroCollectionViewController_->heroModels();
}

void ZUNKDLWPickedHeroView::setHeroModels(ZUNKDLWHeroModels heroModels) {
    ZUN_ASSERT_MAIN_THREAD();
    heroCollectionViewController_->setHeroModels(std::move(heroModels));
    updateView();
}

void ZUNKDLWPickedHeroView::addHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel) {
    ZUN_ASSERT_MAIN_THREAD();
    heroCollectionViewController_->addHeroModel(heroModel);
    updateView();
}

void ZUNKDLWPickedHeroView::removeHeroModel(const std::shared_ptr<ZUNKDLWHeroModel>& heroModel) {
    ZUN_ASSERT_MAIN_THREAD();
    heroCollectionViewController_->removeHeroModel(heroModel);
    updateView();
}

void ZUNKDLWPickedHeroView::setMinimumCountOfHeros(std::size_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    minimumCountOfHeros_ = count;
    updateView();
}

void ZUNKDLWPickedHeroView::setMaximumCountOfHeros(std::size_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    maximumCountOfHeros_ = count;
    updateView();
}

void ZUNKDLWPickedHeroView::updateView() {
    if (!completeButton_) return;
    const std::size_t count = heroModels().size();
    char text[64];
    std::snprintf(text, sizeof text, "请选择%zu-%zu个英雄", minimumCountOfHeros_, maximumCountOfHeros_);
    placeholderLabel_->setText(std::string(text));
    placeholderLabel_->setHidden(count > 0);
    std::snprintf(text, sizeof text, "完成 %zu", count);
    completeButton_->setTitle(std::string(text), UIControlStateNormal);
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) completeButton_->layoutIfNeeded();
    completeButton_->setEnabled(minimumCountOfHeros_ <= count && count <= maximumCountOfHeros_);
    setNeedsLayout();
}
