/*
 * Builds a tactic's card from labels, an icon and a pick button, fills it from a record, and works
 * out its height without a cell. The constructor lays out all that stays put; setData then writes
 * the texts and pins the description block anew, because its place depends on whether the tactic
 * is innate. estimatedHeight repeats the same vertical stack as plain arithmetic. Both sides go by
 * the same style sheet and helpers, so a row, font or gap changed in one has to be changed in the
 * other.
 */
#include "Sections/GameTools/PRXE/Database/ZUNPRXESkillTableViewCell.h"

#include <cmath>

#include "General/Additions/NSString+whitespace.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNPRXEStyleSheet.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSupport.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXESkillModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

ZUNPRXEStyleSheet* prxeSkillSheet() {
    return ZUNPRXEStyleSheet::currentStyleSheet();
}

// The width the description and the research condition wrap in.
CGFloat prxeSkillTextWidth(CGFloat width) {
    // Follows the card from left to right: margin, icon, gap, key label, gap, text, margin. A
    // width of 320 with margins of 10, an icon of 50, gaps of 10 and 5 and a key label 60 wide
    // leaves 175.
    const auto& css = prxeSkillSheet();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    return width - margin - css->skillIconSize() - css->lengthOfHorizontalSpacing1() - margin -
           css->skillTitleLabelSize().width - css->lengthOfHorizontalSpacing2();
}

CGFloat prxeSkillTextHeight(const std::string& text, CGFloat width) {
    // An absent text adds nothing to the row. The font below has to stay the one the description
    // and research labels use, or the measured height no longer fits them.
    if (text.empty()) return 0;
    const NSAttributeDictionary attributes{{NSFontAttributeName, prxeSkillSheet()->fontOfH4()}};
    return boundingRectWithSize(text, CGSizeMake(width, 0),
                                NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading, attributes)
        .size.height;
}

// The research condition as shown: leading line breaks gone, both ends
// trimmed, runs of line breaks made one.
std::string prxeTidyStudyDesc(const std::optional<std::string>& text) {
    // setData and estimatedHeight both come through here, so the height is measured on the very
    // text that is shown.
    return text ? deleteWhitespaceAndNewline(*text) : std::string();
}

// Top of property row r, from the name's bottom.
CGFloat prxeSkillRowTop(NSInteger row) {
    const auto& css = prxeSkillSheet();
    // With a first gap of 8, a row gap of 6 and key labels 16 high, row 0 starts at 8, row 1 at 30
    // and row 3 at 74.
    return css->lengthOfVerticalSpacing1() +
           static_cast<CGFloat>(row) * (css->lengthOfVerticalSpacing2() + css->skillTitleLabelSize().height);
}

}  // namespace

ZUNPRXESkillTableViewCell::ZUNPRXESkillTableViewCell(UITableViewCellStyle style,
                                                     std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    createComponents();
}

ZUNPRXESkillTableViewCell::~ZUNPRXESkillTableViewCell() = default;

std::shared_ptr<UILabel> ZUNPRXESkillTableViewCell::createKeyLabelWithTitle(const std::string& title) {
    const auto& css = prxeSkillSheet();
    auto label = std::make_shared<UILabel>(CGRectZero);
    label->setText(title);
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setFont(css->fontOfH6());
    label->setTextColor(css->colorOfDarkerText());
    label->setBackgroundColor(css->skillTitleLabelBackgroundColor());
    label->layer()->setCornerRadius(css->skillTitleLabelCornerRadius());
    label->setClipsToBounds(true);
    return label;
}

// Both labels hang off the name label, directly or through the key label, so icon and name must be
// in place before the first call. The key label is returned for rows that are hidden later; the
// others live on through the content view.
std::shared_ptr<UILabel> ZUNPRXESkillTableViewCell::createAndLayoutTitleLabelForPropertyLabel(
    std::shared_ptr<UILabel>& valueLabel, const std::string& title, CGFloat leading, CGFloat top, bool isMultiLines) {
    const auto& css = prxeSkillSheet();
    const auto& content = contentView();
    auto key = createKeyLabelWithTitle(title);
    content->addSubview(key);
    ConstraintBuilder::make(key, [&](ConstraintMaker& make) {
        make.size().equalTo(css->skillTitleLabelSize());
        make.leading().equalTo(ViewAttribute::leading(nameLabel_)).offset(leading);
        make.top().equalTo(ViewAttribute::bottom(nameLabel_)).offset(top);
    });
    valueLabel = std::make_shared<UILabel>(CGRectZero);
    valueLabel->setTextColor(css->colorOfDarkText());
    valueLabel->setFont(css->fontOfH4());
    content->addSubview(valueLabel);
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    ConstraintBuilder::make(valueLabel, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(key)).offset(css->lengthOfHorizontalSpacing2());
        // A wrapping value is held at the top and the right margin, so it breaks within its column
        // and grows downwards. A single-line value is centred on its key and gets no right limit
        // here.
        if (isMultiLines) {
            make.top().equalTo(ViewAttribute::top(key));
            make.trailing().equalTo(content).offset(-margin);
        } else {
            make.centerY().equalTo(key);
        }
    });
    if (isMultiLines) valueLabel->setNumberOfLines(0);
    return key;
}

void ZUNPRXESkillTableViewCell::createComponents() {
    const auto& css = prxeSkillSheet();
    const auto& content = contentView();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();

    iconImageView_ = std::make_shared<UIImageView>();
    content->addSubview(iconImageView_);
    ConstraintBuilder::make(iconImageView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(content).offset(margin);
        make.top().equalTo(content).offset(margin);
        make.width().equalTo(css->skillIconSize());
        make.height().equalTo(css->skillIconSize());
    });

    nameLabel_ = std::make_shared<UILabel>(CGRectZero);
    nameLabel_->setTextColor(css->colorOfDarkerText());
    nameLabel_->setFont(css->fontOfH3());
    content->addSubview(nameLabel_);
    ConstraintBuilder::make(nameLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(iconImageView_));
        make.leading().equalTo(ViewAttribute::trailing(iconImageView_)).offset(css->lengthOfHorizontalSpacing1());
    });

    foundamentalLabel_ = std::make_shared<UILabel>(CGRectZero);
    foundamentalLabel_->setText(std::string("(基础战法)"));
    foundamentalLabel_->setTextColor(css->colorOfDarkText());
    foundamentalLabel_->setFont(css->fontOfH4());
    content->addSubview(foundamentalLabel_);
    ConstraintBuilder::make(foundamentalLabel_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(nameLabel_);
        make.leading().equalTo(ViewAttribute::trailing(nameLabel_)).offset(css->lengthOfHorizontalSpacing2());
    });

    const CGFloat far = css->skillTitleFarLeading();
    createAndLayoutTitleLabelForPropertyLabel(typeLabel_, "战法类型", 0, prxeSkillRowTop(0));
    createAndLayoutTitleLabelForPropertyLabel(soldierTypeLabel_, "兵种类型", far, prxeSkillRowTop(0));
    createAndLayoutTitleLabelForPropertyLabel(distanceLabel_, "有效距离", 0, prxeSkillRowTop(1));
    createAndLayoutTitleLabelForPropertyLabel(probabilityLabel_, "发动概率", far, prxeSkillRowTop(1));
    createAndLayoutTitleLabelForPropertyLabel(targetTypeLabel_, "目标群体", 0, prxeSkillRowTop(2));
    // Adds the right limit the helper leaves out for single lines. Without it the label could take
    // its full text width, and the font shrinking set below would have no width to fit.
    ConstraintBuilder::make(targetTypeLabel_,
                            [&](ConstraintMaker& make) { make.trailing().equalTo(content).offset(-margin); });
    targetTypeLabel_->setAdjustsFontSizeToFitWidth(true);
    skillCountTitleLabel_ =
        createAndLayoutTitleLabelForPropertyLabel(skillCountLabel_, "可学次数", 0, prxeSkillRowTop(3));
    studyDescTitleLabel_ =
        createAndLayoutTitleLabelForPropertyLabel(studyDescLabel_, "研究条件", 0, prxeSkillRowTop(4), true);

    // The description pair gets no constraints here; setData places it, since its anchor differs
    // between tactics.
    descTitleLabel_ = createKeyLabelWithTitle("战法详情");
    content->addSubview(descTitleLabel_);
    descLabel_ = std::make_shared<UILabel>(CGRectZero);
    descLabel_->setTextColor(css->colorOfDarkText());
    descLabel_->setFont(css->fontOfH4());
    descLabel_->setNumberOfLines(0);
    // This is the wrap width estimatedHeight works with, as long as that is given the screen width
    // too.
    descLabel_->setPreferredMaxLayoutWidth(prxeSkillTextWidth(UIScreen::mainScreen()->bounds().size.width));
    content->addSubview(descLabel_);

    // The button lives and dies with the cell.
    pickButton_ = ZUNPRXEMakePickButton([this] { pickButtonTouched(); });
    content->addSubview(pickButton_);
    ConstraintBuilder::make(pickButton_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(iconImageView_));
        make.trailing().equalTo(ViewAttribute::trailing(iconImageView_));
        make.top().equalTo(ViewAttribute::bottom(iconImageView_)).offset(css->lengthOfVerticalSpacing2());
        make.height().equalTo(css->generalCellButtonHeight());
    });

    // The card is cached as a bitmap, which would look blurred on a dense screen without the
    // screen's own scale.
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
}

void ZUNPRXESkillTableViewCell::setData(const std::shared_ptr<ZUNPRXESkillModel>& skill, bool pickButtonHidden) {
    ZUN_ASSERT_MAIN_THREAD();
    // Without a tactic only the stored record and the button change; the labels keep their former
    // content.
    skill_ = skill;
    pickButton_->setHidden(pickButtonHidden);
    if (!skill) return;
    const auto& css = prxeSkillSheet();

    std::optional<NSURL> url;
    if (skill->icon) url = NSURL::URLWithString(*skill->icon);
    zun_setImageWithLightDefaultPlaceholderWithURL(iconImageView_, url, ZUNDefaultPlaceholderSizeSmall);

    nameLabel_->setText(skill->name);
    typeLabel_->setText(skill->type);
    soldierTypeLabel_->setText(skill->soldierType);
    distanceLabel_->setText(std::to_string(skill->distance));
    probabilityLabel_->setText(skill->probability);
    targetTypeLabel_->setText(skill->targetShow);
    skillCountLabel_->setText(std::to_string(skill->skillCount));
    studyDescLabel_->setText(prxeTidyStudyDesc(skill->studyDesc));

    const bool innate = skill->isDefaultSkill();
    // Set for both kinds of tactic, not just when hiding, since a reused cell may have shown the
    // other kind before.
    for (const auto& label : {skillCountTitleLabel_, skillCountLabel_, studyDescTitleLabel_, studyDescLabel_})
        label->setHidden(innate);

    // Remade, because the former top anchor would otherwise remain when a reused cell changes
    // kind. Hiding a label does not take it out of the layout, so an innate tactic cannot hang its
    // description off the research text; it goes to row 3, the place of the hidden count row.
    ConstraintBuilder::remake(descTitleLabel_, [&](ConstraintMaker& make) {
        make.size().equalTo(css->skillTitleLabelSize());
        make.leading().equalTo(ViewAttribute::leading(nameLabel_));
        if (innate) {
            make.top().equalTo(ViewAttribute::bottom(nameLabel_)).offset(prxeSkillRowTop(3));
        } else {
            make.top().equalTo(ViewAttribute::bottom(studyDescLabel_)).offset(css->lengthOfVerticalSpacing2());
        }
    });
    descLabel_->setText(skill->desc);
    ConstraintBuilder::remake(descLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(descTitleLabel_)).offset(css->lengthOfHorizontalSpacing2());
        make.trailing().equalTo(contentView()).offset(-css->lengthOfGlobalLeftRightMargin());
        make.top().equalTo(ViewAttribute::top(descTitleLabel_));
    });
    foundamentalLabel_->setHidden(!skill->foundamental());
    setNeedsLayout();
}

CGFloat ZUNPRXESkillTableViewCell::estimatedHeight(CGFloat width, const std::shared_ptr<ZUNPRXESkillModel>& skill) {
    if (!skill) return 0;
    const auto& css = prxeSkillSheet();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat textWidth = prxeSkillTextWidth(width);
    const CGFloat titleHeight = css->skillTitleLabelSize().height;
    const CGFloat nameHeight = css->fontOfH3()->lineHeight();
    const CGFloat desc = prxeSkillTextHeight(skill->desc.value_or(""), textWidth);
    CGFloat rows = 0;
    if (skill->isDefaultSkill()) {
        // Equals the margin, the name and prxeSkillRowTop(3), which is where the description
        // starts. With a margin of 10, a name 20 high, a first gap of 8, key labels of 16 and row
        // gaps of 6 it gives 10 + 20 + 8 + 3 * 22 = 104.
        rows =
            margin + nameHeight + css->lengthOfVerticalSpacing1() + 3 * (titleHeight + css->lengthOfVerticalSpacing2());
    } else {
        const CGFloat study = prxeSkillTextHeight(prxeTidyStudyDesc(skill->studyDesc), textWidth);
        // One more fixed row, then the research text and the gap below it. In the same numbers a
        // condition 30 high gives 6 + 30 + 10 + 20 + 8 + 4 * 22 = 162.
        rows = css->lengthOfVerticalSpacing2() + study + margin + nameHeight + css->lengthOfVerticalSpacing1() +
               4 * (titleHeight + css->lengthOfVerticalSpacing2());
    }
    // Rounded up to a whole point. A description 40 high and a last term of 5 make 10 + 40 + 104 +
    // 1 - 5 = 150 for the innate example and 208 for the other.
    return std::ceil(margin + desc + rows + 1 - css->lengthOfHorizontalSpacing4());
}

void ZUNPRXESkillTableViewCell::pickButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    // The block is looked up at the touch, so it can be set or replaced after the cell is built.
    // Without one a touch does nothing.
    if (pickButtonTouchedBlock) pickButtonTouchedBlock();
}
