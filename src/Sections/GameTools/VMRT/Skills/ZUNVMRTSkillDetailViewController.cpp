#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillDetailViewController.h"

#include "General/Controls/ZUNCloseView.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNPRXEStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillItemModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

ZUNVMRTStyleSheet* vmrtDetailSheet() {
    return ZUNVMRTStyleSheet::currentStyleSheet();
}

}  // namespace

std::shared_ptr<ZUNVMRTSkillDetailViewController> ZUNVMRTSkillDetailViewController::initWithSkillItemModel(
    std::shared_ptr<ZUNVMRTSkillItemModel> item) {
    auto page = std::make_shared<ZUNVMRTSkillDetailViewController>(PassKey<ZUNVMRTSkillDetailViewController>());
    (void)page->view();  // the page is built at once
    page->setSkillItemModel(std::move(item));
    return page;
}

ZUNVMRTSkillDetailViewController::ZUNVMRTSkillDetailViewController(PassKey<ZUNVMRTSkillDetailViewController>) {}

void ZUNVMRTSkillDetailViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    buildPage();
}

void ZUNVMRTSkillDetailViewController::buildPage() {
    const auto& css = vmrtDetailSheet();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat toLeading = css->contentViewToLeading();
    auto page = view();
    page->setBackgroundColor(css->colorOfBlackMask());

    closeView_ = std::make_shared<ZUNCloseView>(CGRectZero);
    closeView_->setGapBetweenContentViewAndCloseButton(css->gapBetweenContentViewAndCloseButton());
    page->addSubview(closeView_);
    ConstraintBuilder::make(closeView_, [&page, toLeading](ConstraintMaker& make) {
        make.center().equalTo(page);
        make.leading().equalTo(ViewAttribute::leading(page)).offset(toLeading);
    });
    std::weak_ptr<ZUNVMRTSkillDetailViewController> weakSelf = self<ZUNVMRTSkillDetailViewController>();
    closeView_->closeButton()->addTarget(nullptr, bindWeak(weakSelf, &ZUNVMRTSkillDetailViewController::goBack),
                                         UIControlEventTouchUpInside, "goBack");

    const auto& content = closeView_->contentView();
    skillIconImageView_ = std::make_shared<UIImageView>();
    skillIconImageView_->layer()->setCornerRadius(css->cornerRadiusOfIconAndTextView());
    skillIconImageView_->layer()->setBorderWidth(css->borderWidthOfIconAndTextView());
    skillIconImageView_->layer()->setBorderColor(css->colorOfLessLightText()->CGColor());
    skillIconImageView_->setClipsToBounds(true);
    content->addSubview(skillIconImageView_);
    ConstraintBuilder::make(skillIconImageView_, [&content, &css, margin, toLeading](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(content)).offset(margin);
        make.top().equalTo(ViewAttribute::top(content)).offset(toLeading);
        make.size().equalTo(css->sizeOfSkillIcon());
    });

    skillNameLabel_ = std::make_shared<UILabel>(CGRectZero);
    skillNameLabel_->setFont(css->fontOfH3());
    skillNameLabel_->setTextColor(css->colorOfDarkerText());
    content->addSubview(skillNameLabel_);
    ConstraintBuilder::make(skillNameLabel_, [this, &content, &css, margin, toLeading](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(skillIconImageView_)).offset(css->lengthOfHorizontalSpacing2());
        make.top().equalTo(ViewAttribute::top(content)).offset(toLeading);
        make.trailing().equalTo(ViewAttribute::trailing(content)).offset(-margin);
    });

    const CGFloat keyLeading = css->sizeOfSkillIcon().width + css->lengthOfVerticalSpacing2();
    preSkillNameLabel_ =
        createAndLayoutTitleLabelForPropertyLabel("前置技能", keyLeading, css->lengthOfVerticalSpacing1(), nullptr);
    requireLevelLabel_ = createAndLayoutTitleLabelForPropertyLabel(
        "技能等级", keyLeading, css->lengthOfVerticalSpacing1() + margin + css->lengthOfVerticalSpacing2(),
        &requireLevelKeyLabel_);

    descLabel_ = std::make_shared<UILabel>(CGRectZero);
    descLabel_->setTextColor(css->colorOfDarkText());
    descLabel_->setFont(css->fontOfH4());
    descLabel_->setNumberOfLines(0);
    content->addSubview(descLabel_);
    ConstraintBuilder::make(descLabel_, [this, &content, &css, margin, toLeading](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(content)).offset(margin);
        make.trailing().equalTo(ViewAttribute::trailing(content)).offset(-margin);
        make.top().equalTo(ViewAttribute::bottom(skillIconImageView_)).offset(css->lengthOfVerticalSpacing1());
        make.bottom().equalTo(ViewAttribute::bottom(content)).offset(-toLeading);
    });
    setPreSkillName(preSkillName_);
}

std::shared_ptr<UILabel> ZUNVMRTSkillDetailViewController::createAndLayoutTitleLabelForPropertyLabel(
    const std::string& title, CGFloat leading, CGFloat top, std::shared_ptr<UILabel>* keyLabel) {
    const auto& css = vmrtDetailSheet();
    const auto& prxe = ZUNPRXEStyleSheet::currentStyleSheet();
    const auto& content = closeView_->contentView();

    auto key = std::make_shared<UILabel>(CGRectZero);
    key->setText(title);
    key->setTextAlignment(NSTextAlignmentCenter);
    key->setTextColor(css->colorOfDarkerText());
    key->setFont(css->fontOfH6());
    key->setBackgroundColor(css->skillTitleLabelBackgroundColor());
    key->layer()->setCornerRadius(css->skillTitleLabelCornerRadius());
    key->setClipsToBounds(true);
    content->addSubview(key);
    ConstraintBuilder::make(key, [this, &prxe, leading, top](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(skillIconImageView_)).offset(leading);
        make.top().equalTo(ViewAttribute::bottom(skillNameLabel_)).offset(top);
        make.size().equalTo(prxe->skillTitleLabelSize());
    });

    auto value = std::make_shared<UILabel>(CGRectZero);
    value->setNumberOfLines(1);
    value->setTextColor(prxe->colorOfDarkText());
    value->setFont(prxe->fontOfH4());
    content->addSubview(value);
    ConstraintBuilder::make(value, [&key, &prxe](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(key)).offset(prxe->lengthOfHorizontalSpacing2());
        make.centerY().equalTo(ViewAttribute::centerY(key));
    });
    if (keyLabel) *keyLabel = key;
    return value;
}

void ZUNVMRTSkillDetailViewController::setSkillItemModel(std::shared_ptr<ZUNVMRTSkillItemModel> item) {
    ZUN_ASSERT_MAIN_THREAD();
    skillItemModel_ = std::move(item);
    const auto* entry = skillItemModel_.get();
    setSkillName(entry ? entry->name : std::nullopt);
    setPreSkillName(entry ? entry->pre : std::nullopt);
    setRequireLevel(entry ? entry->level : std::nullopt);
    setDesc(entry ? entry->descString : std::nullopt);
    std::optional<NSURL> url;
    if (entry && entry->icon) url = NSURL::URLWithString(*entry->icon);
    if (skillIconImageView_)
        zun_setImageWithDarkDefaultPlaceholderWithURL(skillIconImageView_, url, ZUNDefaultPlaceholderSizeSmall);
}

void ZUNVMRTSkillDetailViewController::setIsTalentItemModel(bool isTalent) {
    ZUN_ASSERT_MAIN_THREAD();
    isTalentItemModel_ = isTalent;
    showLevelRow();
}

void ZUNVMRTSkillDetailViewController::showLevelRow() {
    if (requireLevelKeyLabel_) requireLevelKeyLabel_->setText(isTalentItemModel_ ? "需求等级" : "技能等级");
    const auto* entry = skillItemModel_.get();
    setRequireLevel(entry ? (isTalentItemModel_ ? entry->requestLevel : entry->level) : std::nullopt);
}

void ZUNVMRTSkillDetailViewController::setSkillName(std::optional<std::string> name) {
    ZUN_ASSERT_MAIN_THREAD();
    skillName_ = std::move(name);
    if (skillNameLabel_) skillNameLabel_->setText(skillName_);
}

void ZUNVMRTSkillDetailViewController::setPreSkillName(std::optional<std::string> name) {
    ZUN_ASSERT_MAIN_THREAD();
    preSkillName_ = std::move(name);
    if (!preSkillNameLabel_) return;
    preSkillNameLabel_->setText(preSkillName_ && !preSkillName_->empty() ? *preSkillName_ : std::string("无"));
}

void ZUNVMRTSkillDetailViewController::setRequireLevel(std::optional<std::string> level) {
    ZUN_ASSERT_MAIN_THREAD();
    requireLevel_ = std::move(level);
    if (requireLevelLabel_) requireLevelLabel_->setText(requireLevel_);
}

void ZUNVMRTSkillDetailViewController::setDesc(std::optional<std::string> desc) {
    ZUN_ASSERT_MAIN_THREAD();
    desc_ = std::move(desc);
    if (descLabel_) descLabel_->setAttributedText(attributeStringWithString(desc_));
}

std::shared_ptr<NSAttributedString> ZUNVMRTSkillDetailViewController::attributeStringWithString(
    const std::optional<std::string>& text) {
    if (!text || text->empty()) return nullptr;
    const auto& css = vmrtDetailSheet();
    auto rendered = std::make_shared<NSMutableAttributedString>(NSAttributedString(
        *text, {{NSForegroundColorAttributeName, css->colorOfDarkText()}, {NSFontAttributeName, css->fontOfH4()}}));
    const std::u16string& chars = rendered->utf16String();
    const auto green = css->colorOfGreenTint();
    const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    std::size_t at = 0;
    while (at < chars.size()) {
        if (!isDigit(chars[at])) {
            if (chars[at] == u'%' || chars[at] == u'.') {
                rendered->addAttribute(NSForegroundColorAttributeName, green, NSMakeRange(at, 1));
            }
            ++at;
            continue;
        }
        // One integer: the range as long as its value's decimal text that
        // ends where the digits end (leading zeros stay dark).
        const std::size_t start = at;
        while (at < chars.size() && isDigit(chars[at])) ++at;
        std::size_t first = start;
        while (first + 1 < at && chars[first] == u'0') ++first;
        rendered->addAttribute(NSForegroundColorAttributeName, green, NSMakeRange(first, at - first));
    }
    return rendered;
}
