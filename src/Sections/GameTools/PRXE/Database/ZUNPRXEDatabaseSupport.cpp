#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSupport.h"

#include <algorithm>
#include <string_view>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Keyboard/NSObject+ZUNAnimateAlongSideKeyboardFrameChange.h"
#include "General/Lists/Cells/UIScrollView+Utility.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsManager.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsViewController.h"
#include "General/StyleSheets/Areas/ZUNPRXEStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UISearchBar.h"

namespace {

constexpr CGFloat kPRXESearchBarFirstHeight = 40;

// Whether every character beyond ASCII lies in U+3000-U+9FFF (CJK symbols,
// kana, ideographs), which have no letter case: such a name folds by
// lowering its ASCII letters alone, byte for byte in place.
bool prxeCaselessBeyondASCII(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead < 0xE3 || lead > 0xE9 || i + 2 >= text.size()) return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        const auto third = static_cast<unsigned char>(text[i + 2]);
        if ((second & 0xC0) != 0x80 || (third & 0xC0) != 0x80) return false;
        i += 3;
    }
    return true;
}

// Whether no character of the text has a case: no ASCII letter, and only
// the caseless scripts above.
bool prxeCaselessText(std::string_view text) {
    return prxeCaselessBeyondASCII(text) &&
           std::none_of(text.begin(), text.end(), [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
}

char prxeLowerASCII(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The byte offset of the folded text in the name, folding the name's ASCII
// letters as it goes.
std::size_t prxeFindFoldingASCII(std::string_view name, std::string_view folded) {
    if (folded.size() > name.size()) return std::string::npos;
    for (std::size_t at = 0; at + folded.size() <= name.size(); ++at) {
        std::size_t k = 0;
        while (k < folded.size() && prxeLowerASCII(name[at + k]) == folded[k]) ++k;
        if (k == folded.size()) return at;
    }
    return std::string::npos;
}

}  // namespace

std::shared_ptr<ZUNRemoteParamChoiceModel> ZUNPRXEFilterChoice(std::string display, std::string value) {
    auto choice = std::make_shared<ZUNRemoteParamChoiceModel>();
    choice->display = std::move(display);
    choice->value = std::move(value);
    return choice;
}

std::shared_ptr<ZUNRemoteParamItemModel> ZUNPRXEFilterItem(const std::string& name, const std::string& title,
                                                           ZUNRemoteParamChoices choices) {
    if (choices.size() < 2) return nullptr;
    auto all = ZUNPRXEFilterChoice("全部", kZUNPRXEFilterAll);
    all->titleDisplay = title;
    choices.insert(choices.begin(), std::move(all));
    auto item = std::make_shared<ZUNRemoteParamItemModel>();
    item->name = name;
    item->style = std::string(ZUNRemoteParamItemModel::kStyleDropdown);
    item->choices = std::move(choices);
    item->current = std::string(kZUNPRXEFilterAll);
    return item;
}

ZUNRemoteParamChoices ZUNPRXEFilterCategories(const std::string& display) {
    return {ZUNPRXEFilterChoice(display, kZUNPRXEFilterCategory)};
}

std::optional<std::string> ZUNPRXEChosenFilterValue(const ZUNRemoteParamsManager& manager, const std::string& name) {
    const auto values = manager.currentParams();
    if (!values) return std::nullopt;
    const auto found = values->find(name);
    if (found == values->end() || found->second == kZUNPRXEFilterAll) return std::nullopt;
    return found->second;
}

ZUNPRXESearchText ZUNPRXEFoldSearchText(const std::string& text) {
    ZUNPRXESearchText search;
    search.folded = lowercaseString(text);
    search.caseless = prxeCaselessText(search.folded);
    return search;
}

std::size_t ZUNPRXENameMatchOffset(const std::optional<std::string>& name, const ZUNPRXESearchText& text) {
    const std::string& foldedText = text.folded;
    if (!name || foldedText.empty()) return std::string::npos;
    if (text.caseless) {
        // Lowercasing changes cased characters only, into cased ones, so a
        // text of caseless characters occurs in the folded name only where
        // it occurs in the name itself: a miss needs no folding at all.
        const auto at = std::string_view(*name).find(foldedText);
        if (at == std::string::npos) return std::string::npos;
        if (prxeCaselessBeyondASCII(*name)) return utf16OffsetForUTF8Offset(*name, at);
    }
    if (prxeCaselessBeyondASCII(*name)) {
        const auto at = prxeFindFoldingASCII(*name, foldedText);
        if (at == std::string::npos) return std::string::npos;
        return utf16OffsetForUTF8Offset(*name, at);
    }
    const std::string folded = lowercaseString(*name);
    const auto at = folded.find(foldedText);
    if (at == std::string::npos) return std::string::npos;
    return utf16OffsetForUTF8Offset(folded, at);
}

std::optional<std::size_t> ZUNPRXENameMatchPosition(const std::optional<std::string>& name,
                                                    const ZUNPRXESearchText& text) {
    const std::size_t at = ZUNPRXENameMatchOffset(name, text);
    if (at == std::string::npos) return std::nullopt;
    return at;
}

std::shared_ptr<UISearchBar> ZUNPRXEMakeSearchBar() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNPRXEStyleSheet::currentStyleSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    auto bar = std::make_shared<UISearchBar>(CGRectMake(0, 0, width, kPRXESearchBarFirstHeight));
    bar->sizeToFit();
    bar->setPlaceholder(std::string("搜索"));
    bar->setTintColor(css->colorOfBlueTint());
    bar->setBackgroundImage(imageWithColor(*css->colorOfBackground(), CGSize{1, 1}));
    auto line = std::make_shared<UIView>(
        CGRectMake(0, bar->bounds().size.height - css->lengthOf1px(), width, css->lengthOf1px()));
    line->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    line->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    bar->addSubview(line);
    return bar;
}

std::shared_ptr<UILabel> ZUNPRXEMakeEmptyLabel(const std::string& text) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNPRXEStyleSheet::currentStyleSheet();
    auto label = std::make_shared<UILabel>(CGRectZero);
    label->setHidden(true);
    label->setText(text);
    label->setTextColor(css->colorOfLessDarkText());
    label->setFont(css->fontOfH4());
    label->setTextAlignment(NSTextAlignmentCenter);
    label->sizeToFit();
    return label;
}

std::shared_ptr<UILabel> ZUNPRXEMakeSearchEmptyLabel() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNPRXEStyleSheet::currentStyleSheet();
    auto label = std::make_shared<UILabel>(CGRectZero);
    label->setText(std::string("无搜索结果"));
    label->setTextColor(css->colorOfDarkText());
    label->setFont(css->fontOfH4());
    label->setTextAlignment(NSTextAlignmentCenter);
    ZUNPRXESizeSearchEmptyLabel(*label);
    return label;
}

void ZUNPRXESizeSearchEmptyLabel(UILabel& label) {
    const CGFloat spacing = ZUNPRXEStyleSheet::currentStyleSheet()->lengthOfVerticalGroupSpacing();
    label.sizeToFit();
    const CGSize fitted = label.bounds().size;
    label.setFrame(CGRectMake(0, 0, fitted.width, fitted.height + 2 * spacing));
}

CGFloat ZUNPRXELayoutDatabase(CGFloat guideLength, const std::shared_ptr<UIView>& pageView, UISearchBar& searchBar,
                              ZUNRemoteParamsManager* manager, UIScrollView& list) {
    ZUN_ASSERT_MAIN_THREAD();
    const CGSize page = pageView->bounds().size;
    const bool searchShows = !searchBar.isHidden();
    searchBar.setFrame(CGRectMake(0, guideLength, page.width, searchBar.bounds().size.height));
    const CGFloat filterTop = searchShows ? kZUNPRXESearchBarHeight : 0;
    CGFloat barHeight = 0;
    if (manager) {
        auto params = manager->paramsViewController();
        barHeight = params->barHeight();
        if (params->isViewLoaded()) {
            const CGFloat top = guideLength + filterTop;
            params->view()->setFrame(CGRectMake(0, top, page.width, std::max<CGFloat>(page.height - top, 0)));
        }
    }
    adjustTopContentInset(list, guideLength + barHeight + (searchShows ? kZUNPRXESearchBarHeight : 0));
    list.setScrollIndicatorInsets(list.contentInset());
    return filterTop;
}

void ZUNPRXEFollowKeyboardWithList(NSObject& object, const std::shared_ptr<UIScrollView>& list,
                                   const std::string& key) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<UIScrollView> weakList = list;
    zun_addKeyboardFrameChangeAlongSideAnimation(
        object,
        [weakList](CGRect keyboardFrame) {
            auto results = weakList.lock();
            if (!results) return;
            UIEdgeInsets insets = results->contentInset();
            insets.bottom =
                std::max<CGFloat>(UIScreen::mainScreen()->bounds().size.height - CGRectGetMinY(keyboardFrame), 0);
            results->setContentInset(insets);
            results->setScrollIndicatorInsets(insets);
        },
        key);
}

std::shared_ptr<UIButton> ZUNPRXEMakePickButton(std::function<void()> touched) {
    ZUN_ASSERT_MAIN_THREAD();
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(std::string("选择"), UIControlStateNormal);
    button->titleLabel()->setFont(ZUNPRXEStyleSheet::currentStyleSheet()->fontOfH4());
    applyHollowStyle(*button);
    button->addTarget(
        nullptr,
        [touched = std::move(touched)](const std::shared_ptr<UIControl>&) {
            if (touched) touched();
        },
        UIControlEventTouchUpInside);
    return button;
}
