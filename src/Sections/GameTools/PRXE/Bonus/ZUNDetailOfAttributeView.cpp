#include "Sections/GameTools/PRXE/Bonus/ZUNDetailOfAttributeView.h"

#include <cstdio>
#include <limits>

#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/PRXE/Bonus/ZUNDetailOfAttributeModel.h"

namespace {

const char* const kPRXEAttributeKeys[] = {"速度", "攻城", "Cost", "兵种加成", "阵营加成", "称号加成"};
// A hidden header keeps this height.
constexpr CGFloat kPRXEHiddenHeaderHeight = 0.1;

std::string prxeCostText(double cost) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", cost);
    return buffer;
}

}  // namespace

ZUNDetailOfAttributeView::ZUNDetailOfAttributeView(PassKey<ZUNDetailOfAttributeView>, CGRect frame) : UIView(frame) {}

ZUNDetailOfAttributeView::~ZUNDetailOfAttributeView() = default;

std::shared_ptr<ZUNDetailOfAttributeView> ZUNDetailOfAttributeView::initWithTitle(const std::string& title) {
    auto view = std::make_shared<ZUNDetailOfAttributeView>(PassKey<ZUNDetailOfAttributeView>(), CGRectZero);
    view->setup(title);
    return view;
}

std::shared_ptr<ZUNDetailOfAttributeView> ZUNDetailOfAttributeView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNDetailOfAttributeView>(PassKey<ZUNDetailOfAttributeView>(), frame);
    view->setup(std::nullopt);
    return view;
}

void ZUNDetailOfAttributeView::setup(std::optional<std::string> title) {
    title_ = std::move(title);
    const auto& prxe = ZUNPRXEGCStyleSheet::currentStyleSheet();
    const auto& list = ZUNCommentListStyleSheet::currentStyleSheet();
    keyLabelToTop_ = prxe->keyLabelToTop();
    heightBetweenKeyLabels_ = prxe->heightBetweenKeyLabels();
    gapBetweenKeyAndValueLabel_ = prxe->lengthOfHorizontalSpacing2();
    keyLabelWidth_ = prxe->keyLabelWidth();
    keyLabelHeight_ = prxe->lengthOfVerticalGroupSpacing();

    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    headerView_ = std::make_shared<UIView>(CGRectMake(0, 0, screenWidth, list->commentTitleViewHeight()));
    headerView_->setBackgroundColor(list->colorOfSectionTitleBackground());
    auto bar =
        std::make_shared<UIView>(CGRectMake(0, 0, list->lengthOfHorizontalSpacing4(), list->commentTitleViewHeight()));
    bar->setBackgroundColor(UIColor::blackColor());
    headerView_->addSubview(bar);
    headerTitleLabel_ = std::make_shared<UILabel>(CGRectZero);
    headerTitleLabel_->setTextColor(prxe->titleColor());
    headerTitleLabel_->setFont(list->fontOfH4());
    headerTitleLabel_->setText(title_.value_or(""));
    headerView_->addSubview(headerTitleLabel_);
    headerView_->setHidden(!hasTitle());
    addSubview(headerView_);

    for (std::size_t i = 0; i < keyLabels_.size(); ++i) {
        auto key = std::make_shared<UILabel>(CGRectZero);
        key->setBackgroundColor(list->colorOfSectionTitleBackground());
        key->setTextColor(list->colorOfDarkerText());
        key->setTextAlignment(NSTextAlignmentCenter);
        key->setFont(list->fontOfH5());
        key->layer()->setCornerRadius(list->lengthOfRoundedLabelCornerRadius());
        key->setClipsToBounds(true);
        key->setText(kPRXEAttributeKeys[i]);
        addSubview(key);
        keyLabels_[i] = std::move(key);
    }
    for (auto& value : valueLabels_) {
        value = std::make_shared<UILabel>(CGRectZero);
        value->setTextColor(list->colorOfDarkText());
        value->setFont(list->fontOfH4());
        value->setNumberOfLines(0);
        addSubview(value);
    }
    hiddenLineView_ = std::make_shared<UIView>(CGRectZero);
    addSubview(hiddenLineView_);
    setModel(nullptr);
}

void ZUNDetailOfAttributeView::setSpeed(std::uint64_t speed) {
    ZUN_ASSERT_MAIN_THREAD();
    speed_ = speed;
    speedValueLabel()->setText(std::to_string(speed));
}

void ZUNDetailOfAttributeView::setAttack(std::uint64_t attack) {
    ZUN_ASSERT_MAIN_THREAD();
    attack_ = attack;
    attackCityValueLabel()->setText(std::to_string(attack));
}

void ZUNDetailOfAttributeView::setCost(double cost) {
    ZUN_ASSERT_MAIN_THREAD();
    cost_ = cost;
    costValueLabel()->setText(prxeCostText(cost));
}

void ZUNDetailOfAttributeView::setArms(const std::string& arms) {
    ZUN_ASSERT_MAIN_THREAD();
    armsValueLabel()->setText(arms);
}

void ZUNDetailOfAttributeView::setCamp(const std::string& camp) {
    ZUN_ASSERT_MAIN_THREAD();
    campValueLabel()->setText(camp);
}

void ZUNDetailOfAttributeView::setName(const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    nameValueLabel()->setText(name);
}

void ZUNDetailOfAttributeView::setModel(const std::shared_ptr<ZUNDetailOfAttributeModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string none = ZUNDetailOfAttributeModel::kNoTitleText;
    setSpeed(model ? model->speed : 0);
    setAttack(model ? model->attack : 0);
    setCost(model ? model->cost : 0);
    setArms(model ? model->arms.value_or("") : none);
    setCamp(model ? model->camp.value_or("") : none);
    setName(model ? model->name.value_or("") : none);
    setNeedsLayout();
    layoutIfNeeded();
}

CGFloat ZUNDetailOfAttributeView::valueColumnWidth() const {
    const auto& list = ZUNCommentListStyleSheet::currentStyleSheet();
    return UIScreen::mainScreen()->bounds().size.width - 2 * list->lengthOfGlobalLeftRightMargin() - keyLabelWidth_ -
           gapBetweenKeyAndValueLabel_;
}

CGFloat ZUNDetailOfAttributeView::getValueLabelHeight(const std::shared_ptr<UILabel>& label) const {
    if (!label) return 0;
    return label->sizeThatFits(CGSizeMake(valueColumnWidth(), std::numeric_limits<CGFloat>::max())).height;
}

CGFloat ZUNDetailOfAttributeView::getHeight() const {
    const auto& list = ZUNCommentListStyleSheet::currentStyleSheet();
    CGFloat height =
        list->commentTitleViewHeight() + 3 * keyLabelHeight_ + 2 * heightBetweenKeyLabels_ + keyLabelToTop_;
    for (std::size_t row = 3; row < valueLabels_.size(); ++row) {
        height += getValueLabelHeight(valueLabels_[row]) + heightBetweenKeyLabels_;
    }
    return height;
}

void ZUNDetailOfAttributeView::layoutSubviews() {
    UIView::layoutSubviews();
    const auto& list = ZUNCommentListStyleSheet::currentStyleSheet();
    const CGFloat width = bounds().size.width;
    const CGFloat margin = list->lengthOfGlobalLeftRightMargin();
    const CGFloat headerHeight = hasTitle() ? list->commentTitleViewHeight() : kPRXEHiddenHeaderHeight;
    headerView_->setFrame(CGRectMake(0, 0, width, headerHeight));
    const CGSize titleSize = headerTitleLabel_->intrinsicContentSize();
    headerTitleLabel_->setFrame(
        CGRectMake(margin, (headerHeight - titleSize.height) / 2, titleSize.width, titleSize.height));

    CGFloat top = headerHeight + keyLabelToTop_;
    const CGFloat valueX = margin + keyLabelWidth_ + gapBetweenKeyAndValueLabel_;
    const CGFloat valueWidth = std::max<CGFloat>(0, width - margin - valueX);
    for (std::size_t row = 0; row < keyLabels_.size(); ++row) {
        keyLabels_[row]->setFrame(CGRectMake(margin, top, keyLabelWidth_, keyLabelHeight_));
        const CGFloat valueHeight =
            valueLabels_[row]->sizeThatFits(CGSizeMake(valueWidth, std::numeric_limits<CGFloat>::max())).height;
        valueLabels_[row]->setFrame(CGRectMake(valueX, top, valueWidth, valueHeight));
        top += valueHeight + list->lengthOfVerticalSpacing1();
    }
    const CGFloat bottom = CGRectGetMaxY(nameValueLabel()->frame());
    hiddenLineView_->setFrame(CGRectMake(margin, bottom, std::max<CGFloat>(0, width - 2 * margin), 0));
}

CGSize ZUNDetailOfAttributeView::sizeThatFits(CGSize size) const {
    return CGSizeMake(size.width, getHeight());
}
