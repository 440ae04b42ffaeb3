#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillView.h"

#include <algorithm>
#include <cmath>

#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNKDLWSkillStyleSheet.h"
#include "Platform/CoreGraphics/CGContextRadialGradient.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillModel.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillViewModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr CGFloat kGlowDepth = 8;
constexpr CGFloat kGlowInnerGap = 5;

ZUNKDLWSkillStyleSheet* sheet() {
    return ZUNKDLWSkillStyleSheet::currentStyleSheet();
}

// The name's line: the sheet's height, or its font's line when that is
// higher (a label lower than its line cuts the glyphs). Safe off the main
// thread, as the height estimate needs.
CGFloat skillNameHeight() {
    return std::max(sheet()->skillViewNameLabelSize().height, std::ceil(sheet()->fontOfH3()->lineHeight()));
}

NSAttributeDictionary descriptionAttributes() {
    auto paragraph = std::make_shared<NSMutableParagraphStyle>();
    paragraph->setParagraphSpacing(sheet()->skillViewTitleLabelInnerMargin());
    return {{NSFontAttributeName, sheet()->fontOfH4()},
            {NSForegroundColorAttributeName, sheet()->colorOfDarkText()},
            {NSParagraphStyleAttributeName, paragraph}};
}

// Collapsed: the first paragraph; expanded: every paragraph, one a line.
std::string descriptionText(const ZUNKDLWSkillModel& skill, bool collapsed) {
    if (skill.desc.empty()) return {};
    if (collapsed) return skill.desc.front();
    std::string joined;
    for (std::size_t i = 0; i < skill.desc.size(); ++i) {
        if (i) joined += '\n';
        joined += skill.desc[i];
    }
    return joined;
}

}  // namespace

// --- ZUNKDLWSkillHeaderImageBorderView ---

ZUNKDLWSkillHeaderImageBorderView::ZUNKDLWSkillHeaderImageBorderView(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    setContentMode(UIViewContentModeRedraw);
}

void ZUNKDLWSkillHeaderImageBorderView::setBorderColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    borderColor_ = std::move(color);
    setNeedsDisplay();
}

void ZUNKDLWSkillHeaderImageBorderView::drawRect(CGRect) {
    ZUN_ASSERT_MAIN_THREAD();
    auto context = UIGraphicsGetCurrentContext();
    if (!context || !borderColor_) return;
    CGFloat r = 0, g = 0, b = 0, a = 0;
    if (!borderColor_->getRed(&r, &g, &b, &a)) return;
    CGFloat cr = 0, cg = 0, cb = 0, ca = 0;
    UIColor::clearColor()->getRed(&cr, &cg, &cb, &ca);
    auto gradient = CGGradientCreateWithColors({CGColorMake(r, g, b, a), CGColorMake(cr, cg, cb, ca)}, {0, 1});
    if (!gradient) return;
    const CGFloat w = bounds().size.width, h = bounds().size.height;
    const CGPoint center = CGPointMake(w / 2, h / 2);
    CGContextDrawRadialGradient(context, gradient, center, (w / 2) * std::sqrt(2.0), center,
                                (w / 2 - kGlowDepth - kGlowInnerGap) * std::sqrt(2.0), 0);
    CGContextDrawLinearGradient(context, gradient, CGPointMake(0, 0), CGPointMake(0, kGlowDepth), 0);
    CGContextDrawLinearGradient(context, gradient, CGPointMake(0, 0), CGPointMake(kGlowDepth, 0), 0);
    CGContextDrawLinearGradient(context, gradient, CGPointMake(0, h), CGPointMake(0, h - kGlowDepth), 0);
    CGContextDrawLinearGradient(context, gradient, CGPointMake(w, 0), CGPointMake(w - kGlowDepth, 0), 0);
}

// --- ZUNKDLWSkillView ---

std::shared_ptr<ZUNKDLWSkillView> ZUNKDLWSkillView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNKDLWSkillView>(PassKey<ZUNKDLWSkillView>(), frame);
    view->createComponents();
    view->refresh();
    return view;
}

ZUNKDLWSkillView::ZUNKDLWSkillView(PassKey<ZUNKDLWSkillView>, CGRect frame) : UIView(frame) {}

std::shared_ptr<ZUNKDLWSkillModel> ZUNKDLWSkillView::skillModel() const {
    return skillViewModel_ ? skillViewModel_->skillModel() : nullptr;
}

void ZUNKDLWSkillView::createComponents() {
    ZUN_ASSERT_MAIN_THREAD();
    setBackgroundColor(UIColor::clearColor());
    setContentMode(UIViewContentModeRedraw);

    headerImageView_ = std::make_shared<UIImageView>();
    addSubview(headerImageView_);
    borderView_ = std::make_shared<ZUNKDLWSkillHeaderImageBorderView>();
    addSubview(borderView_);
    nameLabel_ = std::make_shared<UILabel>(CGRectZero);
    nameLabel_->setFont(sheet()->fontOfH3());
    addSubview(nameLabel_);

    initInfoLabel(tagTitleLabel_, tagLabel_, "类别");
    initInfoLabel(costTitleLabel_, costLabel_, "消耗");
    initInfoLabel(targetTitleLabel_, targetLabel_, "目标");
    initInfoLabel(typeTitleLabel_, typeLabel_, "类型");

    firstLabelView_ = ZUNExpandableLabelView::initWithFrame(CGRectZero);
    firstLabelView_->label()->setFont(sheet()->fontOfH4());
    firstLabelView_->label()->setTextColor(sheet()->colorOfDarkText());
    firstLabelView_->label()->setPreferredMaxLayoutWidth(
        descLabelWidthForWidth(UIScreen::mainScreen()->bounds().size.width));
    std::weak_ptr<ZUNKDLWSkillView> weakSelf = self<ZUNKDLWSkillView>();
    firstLabelView_->setExpandedChangedBlock([weakSelf] {
        auto view = weakSelf.lock();
        if (!view || !view->collapseButtonTouchedBlock_) return;
        auto block = view->collapseButtonTouchedBlock_;
        block(view);
    });
    addSubview(firstLabelView_);

    makeConstraints();
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
    built_ = true;
}

void ZUNKDLWSkillView::initInfoLabel(std::shared_ptr<UILabel>& titleLabel, std::shared_ptr<UILabel>& valueLabel,
                                     const std::string& title) {
    titleLabel = std::make_shared<UILabel>(CGRectZero);
    titleLabel->setText(title);
    titleLabel->setFont(sheet()->fontOfH6());
    titleLabel->setTextColor(sheet()->colorOfDarkerText());
    titleLabel->setTextAlignment(NSTextAlignmentCenter);
    titleLabel->layer()->setCornerRadius(sheet()->lengthOfRoundedLabelCornerRadius());
    titleLabel->setClipsToBounds(true);
    titleLabel->setBackgroundColor(sheet()->skillViewTitleLabelBackgroundColor());
    valueLabel = std::make_shared<UILabel>(CGRectZero);
    valueLabel->setFont(sheet()->fontOfH4());
    valueLabel->setTextColor(sheet()->colorOfDarkerText());
    addSubview(titleLabel);
    addSubview(valueLabel);
}

void ZUNKDLWSkillView::makeConstraints() {
    const auto& css = sheet();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat outer = css->skillViewTitleLabelOuterMargin();
    const CGSize titleSize = css->skillViewTitleLabelSize();
    ConstraintBuilder::make(headerImageView_, [&](ConstraintMaker& make) {
        make.width().equalTo(css->skillViewHeaderSize());
        make.height().equalTo(ViewAttribute::width(headerImageView_));
        make.top().equalTo(this).offset(css->skillViewTopBottomMargin());
        make.left().equalTo(this).offset(margin);
    });
    ConstraintBuilder::make(borderView_, [&](ConstraintMaker& make) { make.edges().equalTo(headerImageView_); });
    ConstraintBuilder::make(nameLabel_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::right(headerImageView_)).offset(css->skillViewHeaderRightMargin());
        make.top().equalTo(ViewAttribute::top(headerImageView_));
        make.height().equalTo(skillNameHeight());
    });
    ConstraintBuilder::make(tagTitleLabel_, [&](ConstraintMaker& make) {
        make.size().equalTo(titleSize);
        make.left().equalTo(ViewAttribute::left(nameLabel_));
        make.top().equalTo(ViewAttribute::bottom(nameLabel_)).offset(outer);
    });
    ConstraintBuilder::make(tagLabel_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::right(tagTitleLabel_)).offset(outer);
        make.centerY().equalTo(tagTitleLabel_);
    });
    // The right column starts past the wider of the two left values, so a
    // long target ("敌军单体") does not run under the "类型" title.
    const CGFloat column = css->skillViewInfoLabelRightMargin();
    ConstraintBuilder::make(costTitleLabel_, [&](ConstraintMaker& make) {
        make.size().equalTo(tagTitleLabel_);
        make.left().equalTo(ViewAttribute::right(tagLabel_)).offset(column).priorityLow();
        make.left().greaterThanOrEqualTo(ViewAttribute::right(tagLabel_)).offset(column);
        make.left().greaterThanOrEqualTo(ViewAttribute::right(targetLabel_)).offset(column);
        make.centerY().equalTo(tagTitleLabel_);
    });
    ConstraintBuilder::make(costLabel_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::right(costTitleLabel_)).offset(outer);
        make.centerY().equalTo(costTitleLabel_);
    });
    ConstraintBuilder::make(targetTitleLabel_, [&](ConstraintMaker& make) {
        make.size().equalTo(tagTitleLabel_);
        make.left().equalTo(ViewAttribute::left(tagTitleLabel_));
        make.top().equalTo(ViewAttribute::bottom(tagTitleLabel_)).offset(css->skillViewTitleLabelInnerMargin());
    });
    ConstraintBuilder::make(targetLabel_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::left(tagLabel_));
        make.centerY().equalTo(targetTitleLabel_);
    });
    ConstraintBuilder::make(typeTitleLabel_, [&](ConstraintMaker& make) {
        make.size().equalTo(costTitleLabel_);
        make.left().equalTo(ViewAttribute::left(costTitleLabel_));
        make.centerY().equalTo(targetTitleLabel_);
    });
    ConstraintBuilder::make(typeLabel_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::left(costLabel_));
        make.centerY().equalTo(typeTitleLabel_);
    });
    ConstraintBuilder::make(firstLabelView_, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::left(tagTitleLabel_));
        make.right().equalTo(this).offset(-margin);
        make.top().equalTo(ViewAttribute::bottom(targetTitleLabel_)).offset(outer);
    });
}

void ZUNKDLWSkillView::setSkillModel(std::shared_ptr<ZUNKDLWSkillModel> skill, bool collapsed) {
    ZUN_ASSERT_MAIN_THREAD();
    skillViewModel_ = ZUNKDLWSkillViewModel::initWithSkillModel(std::move(skill));
    collapsed_ = collapsed;
    refresh();
}

void ZUNKDLWSkillView::refresh() {
    if (!built_ || !skillViewModel_) return;
    const auto& skill = *skillViewModel_->skillModel();
    nameLabel_->setText(skill.name);
    nameLabel_->setTextColor(skillViewModel_->color());
    tagLabel_->setText(skill.tag());
    costLabel_->setText(skill.cost());
    targetLabel_->setText(skill.target());
    typeLabel_->setText(skill.type());
    loadIcon();
    borderView_->setBorderColor(skillViewModel_->color());
    if (collapsed_) firstLabelView_->setMustShowButtonWhenNotExpanded(skill.desc.size() > 1);
    firstLabelView_->setExpanded(!collapsed_);
    firstLabelView_->setText(
        std::make_shared<NSAttributedString>(descriptionText(skill, collapsed_), descriptionAttributes()));
    setNeedsLayout();
}

void ZUNKDLWSkillView::loadIcon() {
    std::optional<NSURL> url;
    if (auto text = skillViewModel_->iconUrl()) url = NSURL::URLWithString(*text);
    std::weak_ptr<ZUNKDLWSkillView> weakSelf = self<ZUNKDLWSkillView>();
    std::weak_ptr<ZUNKDLWSkillModel> askedFor = skillViewModel_->skillModel();
    zun_setImageWithDarkDefaultPlaceholderWithURL(headerImageView_, url, ZUNDefaultPlaceholderSizeSmall,
                                                  [weakSelf, askedFor](std::shared_ptr<UIImage> image, NSErrorPtr error,
                                                                       ZUNImageCacheType, const std::optional<NSURL>&) {
                                                      auto view = weakSelf.lock();
                                                      if (!view || !image || error) return;
                                                      auto asked = askedFor.lock();
                                                      if (asked && asked == view->skillModel()) {
                                                          view->targetHeaderImage_ = std::move(image);
                                                      } else {
                                                          // A late answer for a skill shown before: put back this
                                                          // skill's icon.
                                                          view->headerImageView_->setImage(view->targetHeaderImage_);
                                                      }
                                                  });
}

CGFloat ZUNKDLWSkillView::descLabelWidthForWidth(CGFloat width) {
    const auto& css = sheet();
    return width - 2 * css->lengthOfGlobalLeftRightMargin() - css->skillViewHeaderRightMargin() -
           css->skillViewHeaderSize();
}

CGFloat ZUNKDLWSkillView::estimatedHeight(const std::shared_ptr<ZUNKDLWSkillModel>& skill, bool collapsed,
                                          CGFloat cellWidth) {
    if (!skill || cellWidth == 0) return 0;
    const auto& css = sheet();
    CGFloat height = css->skillViewTopBottomMargin() + skillNameHeight() + 2 * css->skillViewTitleLabelOuterMargin() +
                     css->skillViewTitleLabelInnerMargin() + 2 * css->skillViewTitleLabelSize().height;
    if (!skill->desc.empty()) {
        const NSAttributedString text(descriptionText(*skill, collapsed), descriptionAttributes());
        height += ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(
            text, descLabelWidthForWidth(cellWidth), !collapsed);
    }
    return height + css->skillViewTopBottomMargin();
}

std::shared_ptr<UIView> ZUNKDLWSkillView::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    ZUN_ASSERT_MAIN_THREAD();
    auto hit = UIView::hitTest(point, event);
    if (!hit || !firstLabelView_ || firstLabelView_->isHidden()) return hit;
    const CGRect inner = firstLabelView_->bounds();
    auto forwarded = firstLabelView_->hitTest(CGPointMake(CGRectGetMidX(inner), CGRectGetMidY(inner)), event);
    return forwarded ? forwarded : hit;
}
