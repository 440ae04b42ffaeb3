#include "Sections/Messages/Lists/ZUNMessageListModes.h"

#include <nlohmann/json.hpp>

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/StyleSheets/Areas/ZUNSystemNotificationStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Messages/Store/ZUNMessageReadVersion.h"

namespace ZUNMessageList {

Json itemsOf(const Json& answer) {
    if (!answer.is_object()) return Json::array();
    const auto found = answer.find("items");
    if (found == answer.end() || !found->is_array()) return Json::array();
    return *found;
}

std::optional<std::string> versionOf(const Json& answer) {
    if (!answer.is_object()) return std::nullopt;
    const auto found = answer.find("version");
    if (found == answer.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

bool isNewerVersion(const std::optional<std::string>& candidate, const std::optional<std::string>& shown) {
    if (!shown || shown->empty()) return true;
    if (!candidate || candidate->empty()) return false;
    return ZUNMessageReadVersion::isNewerVersion(*candidate, *shown);
}

void setExtraCellLineHidden(UITableView& table) {
    ZUN_ASSERT_MAIN_THREAD();
    auto footer = std::make_shared<UIView>();
    footer->setBackgroundColor(UIColor::clearColor());
    table.setTableFooterView(footer);
}

std::shared_ptr<UIView> makeButtonFooter(std::function<void()> lookupPrevious) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto css = ZUNSystemNotificationStyleSheet::currentStyleSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    auto footer = std::make_shared<UIView>(CGRectMake(0, 0, width, css->heightOfFootView()));
    auto button = UIButton::buttonWithType(UIButtonTypeSystem);
    button->setTitle(kLookupPreviousTitle, UIControlStateNormal);
    button->setTitleColor(css->colorOfBlueTint(), UIControlStateNormal);
    button->titleLabel()->setFont(css->fontOfH4());
    zun_addTransitionToNormalStateBehavior(button);
    const CGFloat height = css->heightOfFootViewButton();
    button->setFrame(CGRectMake(0, (css->heightOfFootView() - height) / 2, width, height));
    button->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin |
                                UIViewAutoresizingFlexibleBottomMargin);
    button->addTarget(
        nullptr,
        [lookupPrevious = std::move(lookupPrevious)](const std::shared_ptr<UIControl>&) {
            if (lookupPrevious) lookupPrevious();
        },
        UIControlEventTouchUpInside, "lookupPreviousMessages");
    footer->addSubview(button);
    footer->setHidden(true);
    return footer;
}

void setNewMessage(UITableView& table) {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto& footer = table.tableFooterView()) footer->setHidden(false);
    setZun_infiniteScrollingEnabled(table, false);
}

void setOldMessage(UITableView& table) {
    ZUN_ASSERT_MAIN_THREAD();
    setExtraCellLineHidden(table);
    zun_infiniteScrollingSetNormal(table);
    setZun_infiniteScrollingEnabled(table, true);
}

void loadMoreFailed(UIScrollView& table) {
    auto& footer = *infiniteScrollingView(table);
    footer.setTextForFailure(std::nullopt);
    footer.setState(ZUNInfiniteScrollingView::Failed);
}

void pageArrived(UIScrollView& table, std::size_t count) {
    if (static_cast<long>(count) == kPageSpan) {
        zun_infiniteScrollingSetNormal(table);
    } else {
        zun_infiniteScrollingReachEnd(table);
    }
}

void insertKeepingTheScreen(UIScrollView& table, const std::function<void()>& insertAtTop) {
    const CGFloat oldHeight = table.contentSize().height;
    const CGPoint oldOffset = table.contentOffset();
    insertAtTop();
    table.layoutIfNeeded();
    table.setContentOffset(CGPointMake(oldOffset.x, table.contentSize().height - (oldHeight - oldOffset.y)));
}

bool isAtTop(const UIScrollView& scroll) {
    return scroll.contentOffset().y <= -scroll.contentInset().top;
}

EmptiedAction actionWhenEmptied(UIScrollView& table) {
    if (!zun_infiniteScrollingEnabled(table)) return EmptiedAction::LookupPrevious;
    switch (zun_infiniteScrollingState(table)) {
        case ZUNInfiniteScrollingView::NoMoreData:
            return EmptiedAction::ShowEmpty;
        case ZUNInfiniteScrollingView::Normal:
            return EmptiedAction::LoadMore;
        default:
            return EmptiedAction::Nothing;
    }
}

}  // namespace ZUNMessageList
