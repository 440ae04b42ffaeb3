#include "Sections/Messages/Lists/ZUNMessageListPager.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Messages/Lists/ZUNMessageListModes.h"
#include "Sections/Messages/Store/ZUNMessageReadVersion.h"

namespace {

constexpr NSInteger kMessageUpdateSpan = 9999;

}  // namespace

ZUNMessageListPager::ZUNMessageListPager(const ZUNMessageReadVersion& readVersion) : readVersion_(readVersion) {}

void ZUNMessageListPager::attach(const std::shared_ptr<UITableView>& table,
                                 const std::shared_ptr<ZUNLoadingView>& loadingView, CGFloat barHeight) {
    ZUN_ASSERT_MAIN_THREAD();
    table_ = table;
    loadingView_ = loadingView;
    ZUNMessageList::setExtraCellLineHidden(*table);
    std::weak_ptr<ZUNMessageListPager> weak = shared_from_this();
    buttonFooter_ = ZUNMessageList::makeButtonFooter(bindWeak(weak, &ZUNMessageListPager::lookupPreviousMessages));
    table->setTableFooterView(buttonFooter_);
    zun_addInfiniteScrollingHandler(*table, bindWeak(weak, &ZUNMessageListPager::loadMore));
    setZun_infiniteScrollingEnabled(*table, false);
    table->setContentInset(UIEdgeInsets{barHeight, 0, 0, 0});
    table->setScrollIndicatorInsets(UIEdgeInsets{barHeight, 0, 0, 0});
    table->setContentOffset(CGPointMake(0, -barHeight));
}

void ZUNMessageListPager::appeared() {
    ZUN_ASSERT_MAIN_THREAD();
    isAppearing_ = true;
    markAsReadIfAtTop();
}

void ZUNMessageListPager::disappeared() {
    ZUN_ASSERT_MAIN_THREAD();
    isAppearing_ = false;
}

void ZUNMessageListPager::showEmpty() {
    if (auto loading = loadingView_.lock())
        loading->emptyWithTitle(std::string(ZUNMessageList::kEmptyTitle), std::nullopt);
}

void ZUNMessageListPager::loadFirstPage() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNMessageListPager> weak = shared_from_this();
    ZUNHTTPInterfaceManager::manager()->loadingStart = [weak] {
        auto pager = weak.lock();
        auto loading = pager ? pager->loadingView_.lock() : nullptr;
        if (loading) loading->showAnimated(false, nullptr);
    };
    const auto readVersion = readVersion_.getLocalVersion();
    const auto failed = [weak] {
        auto pager = weak.lock();
        auto loading = pager ? pager->loadingView_.lock() : nullptr;
        if (loading) loading->failed();
    };
    hooks.request(
        0, ZUNMessageList::kPageSpan, readVersion,
        [weak, readVersion, failed](const Json& answer) {
            auto pager = weak.lock();
            if (!pager) return;
            if (pager->showFirstPage(ZUNMessageList::itemsOf(answer), ZUNMessageList::versionOf(answer)) > 0) {
                if (pager->isAppearing_) pager->markAsRead();
                return;
            }
            if (!readVersion || readVersion->empty()) {
                pager->showEmpty();
                return;
            }
            // Nothing new: the full list, from its first page.
            pager->hooks.request(
                0, ZUNMessageList::kPageSpan, std::nullopt,
                [weak](const Json& all) {
                    auto again = weak.lock();
                    if (again && again->showFirstPage(ZUNMessageList::itemsOf(all), std::nullopt) == 0)
                        again->showEmpty();
                },
                failed);
        },
        failed);
}

std::size_t ZUNMessageListPager::showFirstPage(const Json& items, const std::optional<std::string>& version) {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = table_.lock();
    if (!table) return 0;
    const std::size_t count = hooks.appendRows(items);
    if (count == 0) return 0;
    table->reloadData();
    // An empty version counts as none: the full list.
    if (!version || version->empty() || readVersion_.isSameVersion(*version)) {
        setOldMessage();
    } else {
        setNewMessage();
    }
    if (auto loading = loadingView_.lock()) loading->hide();
    if (version && !version->empty()) targetVersion_ = version;
    return count;
}

void ZUNMessageListPager::update() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNMessageListPager> weak = shared_from_this();
    hooks.request(
        0, kMessageUpdateSpan, targetVersion_,
        [weak](const Json& answer) {
            auto pager = weak.lock();
            if (!pager) return;
            const Json items = ZUNMessageList::itemsOf(answer);
            if (items.empty()) return;
            const auto version = ZUNMessageList::versionOf(answer);
            // An answer that is not newer than what the list shows came late.
            if (pager->targetVersion_ && !ZUNMessageList::isNewerVersion(version, pager->targetVersion_)) return;
            pager->insertAtTop(items, version);
        },
        nullptr);
}

void ZUNMessageListPager::insertAtTop(const Json& items, const std::optional<std::string>& version) {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = table_.lock();
    if (!table) return;
    std::size_t count = 0;
    ZUNMessageList::insertKeepingTheScreen(*table, [&] { count = hooks.insertRowsAtTop(items); });
    if (count == 0) return;
    if (auto loading = loadingView_.lock()) loading->hide();
    markAsReadIfAtTop();
    if (version && !version->empty()) targetVersion_ = version;
}

void ZUNMessageListPager::loadMore() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNMessageListPager> weak = shared_from_this();
    hooks.request(
        static_cast<NSInteger>(hooks.rowCount()), ZUNMessageList::kPageSpan, std::nullopt,
        [weak](const Json& answer) {
            auto pager = weak.lock();
            auto table = pager ? pager->table_.lock() : nullptr;
            if (!table) return;
            const Json items = ZUNMessageList::itemsOf(answer);
            ZUNMessageList::pageArrived(*table, items.size());
            if (pager->hooks.appendRows(items) > 0) table->reloadData();
            if (pager->hooks.rowCount() == 0) pager->showEmpty();
        },
        [weak] {
            auto pager = weak.lock();
            auto table = pager ? pager->table_.lock() : nullptr;
            if (table) ZUNMessageList::loadMoreFailed(*table);
        });
}

void ZUNMessageListPager::setNewMessage() {
    if (auto table = table_.lock()) ZUNMessageList::setNewMessage(*table);
}

void ZUNMessageListPager::setOldMessage() {
    if (auto table = table_.lock()) ZUNMessageList::setOldMessage(*table);
}

void ZUNMessageListPager::lookupPreviousMessages() {
    ZUN_ASSERT_MAIN_THREAD();
    setOldMessage();
    loadMore();
}

void ZUNMessageListPager::markAsRead() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!targetVersion_ || targetVersion_->empty()) return;
    readVersion_.setLocalVersion(*targetVersion_);
    if (hooks.markedRead) hooks.markedRead();
}

void ZUNMessageListPager::markAsReadIfAtTop() {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = table_.lock();
    if (!table || !isAppearing_) return;
    if (ZUNMessageList::isAtTop(*table)) markAsRead();
}

void ZUNMessageListPager::rowsDeleted() {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = table_.lock();
    if (!table || hooks.rowCount() > 0) return;
    switch (ZUNMessageList::actionWhenEmptied(*table)) {
        case ZUNMessageList::EmptiedAction::ShowEmpty:
            showEmpty();
            break;
        case ZUNMessageList::EmptiedAction::LoadMore:
            loadMore();
            break;
        case ZUNMessageList::EmptiedAction::LookupPrevious:
            lookupPreviousMessages();
            break;
        case ZUNMessageList::EmptiedAction::Nothing:
            break;
    }
}
