#include "Sections/Shared/Discovery/View/ZUNTitleEntryBannerView.h"

#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"

namespace {

NSAttributeDictionary makeAttributes(const std::shared_ptr<UIFont>& font, CGFloat paragraphSpacing) {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    auto paragraph = std::make_shared<NSMutableParagraphStyle>();
    paragraph->setAlignment(NSTextAlignmentCenter);
    paragraph->setParagraphSpacing(paragraphSpacing);
    return {{NSFontAttributeName, font},
            {NSForegroundColorAttributeName, sheet->colorOfLighterText()},
            {NSParagraphStyleAttributeName, paragraph}};
}

}  // namespace

ZUNTitleEntryBannerView::ZUNTitleEntryBannerView(CGRect frame) : ZUNEntryBannerView(frame) {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setTextColor(sheet->colorOfLighterText());
    titleLabel_->setFont(sheet->fontOfH3());
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    titleLabel_->setNumberOfLines(0);
    setCenterView(titleLabel_);
}

ZUNTitleEntryBannerView::~ZUNTitleEntryBannerView() = default;

const NSAttributeDictionary& ZUNTitleEntryBannerView::titleTextAttributes() {
    static const auto* attributes =
        new NSAttributeDictionary(makeAttributes(ZUNDiscoveryStyleSheet::currentStyleSheet()->fontOfH2(), 0));
    return *attributes;
}

const NSAttributeDictionary& ZUNTitleEntryBannerView::subtitleTextAttributes() {
    static const auto* attributes = new NSAttributeDictionary(
        makeAttributes(ZUNDiscoveryStyleSheet::currentStyleSheet()->fontOfH4(),
                       ZUNDiscoveryStyleSheet::currentStyleSheet()->bannerViewTitleInnerMargin()));
    return *attributes;
}

void ZUNTitleEntryBannerView::setTitle(const std::string& title) {
    ZUN_ASSERT_MAIN_THREAD();
    title_ = title;
    updateText();
}

void ZUNTitleEntryBannerView::setSubTitle(const std::string& subTitle) {
    ZUN_ASSERT_MAIN_THREAD();
    subTitle_ = subTitle;
    updateText();
}

void ZUNTitleEntryBannerView::updateText() {
    auto text = std::make_shared<NSMutableAttributedString>();
    if (!subTitle_.empty()) text->appendAttributedString(NSAttributedString(subTitle_, subtitleTextAttributes()));
    if (!subTitle_.empty() && !title_.empty()) text->appendAttributedString(NSAttributedString("\n"));
    if (!title_.empty()) text->appendAttributedString(NSAttributedString(title_, titleTextAttributes()));
    titleLabel_->setAttributedText(text);
}
