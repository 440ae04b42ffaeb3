#include "Sections/MySpace/Gifts/ZUNMyGiftsTableViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Web/WebPage/ZUNWebPageScreens.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Sections/MySpace/Gifts/ZUNMyGiftModel.h"
#include "Sections/MySpace/Gifts/ZUNMyGiftsTableViewCell.h"

ZUNMyGiftsTableViewController::ZUNMyGiftsTableViewController() : ZUNUITableViewController(UITableViewStylePlain) {}

void ZUNMyGiftsTableViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNMyGiftsTableViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> {
                                          return std::make_shared<ZUNMyGiftsTableViewController>();
                                      });
}

void ZUNMyGiftsTableViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewController::viewDidLoad();
    setEdgesForExtendedLayout(UIRectEdgeNone);
    loadingView_ = ZUNLoadingView::initWithFrame(
        view()->bounds(), view(), std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNMyGiftsTableViewController>()));
    gifts_.clear();
    auto table = tableView();
    table->registerClass<ZUNMyGiftsTableViewCell>(ZUNMyGiftsTableViewCell::kReuseIdentifier);
    table->setTableFooterView(std::make_shared<UIView>());
    std::weak_ptr<ZUNMyGiftsTableViewController> weakSelf = self<ZUNMyGiftsTableViewController>();
    zun_addInfiniteScrollingHandler(*table, bindWeak(weakSelf, &ZUNMyGiftsTableViewController::loadMoreData));
    manager_ = std::make_shared<ZUNHTTPInterfaceManager>();
    manager_->loadingStart = [weakSelf] {
        auto screen = weakSelf.lock();
        if (!screen) return;
        screen->loadingView_->showAnimated(true, nullptr);
        screen->tableView()->setUserInteractionEnabled(false);
    };
    manager_->loadingEnd = [weakSelf] {
        auto screen = weakSelf.lock();
        if (!screen) return;
        screen->loadingView_->hide();
        screen->tableView()->setUserInteractionEnabled(true);
    };
    loadData();
}

void ZUNMyGiftsTableViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNMyGiftsTableViewController> weakSelf = self<ZUNMyGiftsTableViewController>();
    manager_->mySpaceQueryGiftListWithStart(
        0, kPageSpan,
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto screen = weakSelf.lock();
            if (!screen) return;
            screen->tableView()->setUserInteractionEnabled(true);
            const Json answer = response ? response->objectForKey("gifts") : Json();
            if (answer.is_array() && !answer.empty()) {
                screen->loadingView_->hide();
                screen->gifts_ = ZUNMyGiftModel::modelsFromJSONArray(answer);
                screen->tableView()->reloadData();
            } else {
                screen->loadingView_->empty();
            }
        },
        [weakSelf](const auto&) {
            auto screen = weakSelf.lock();
            if (!screen) return;
            screen->loadingView_->failed();
            screen->tableView()->setUserInteractionEnabled(true);
        });
}

void ZUNMyGiftsTableViewController::loadMoreData() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNMyGiftsTableViewController> weakSelf = self<ZUNMyGiftsTableViewController>();
    auto pager = std::make_shared<ZUNHTTPInterfaceManager>();
    pager->mySpaceQueryGiftListWithStart(
        gifts_.size(), kPageSpan,
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto screen = weakSelf.lock();
            if (!screen) return;
            const Json answer = response ? response->objectForKey("gifts") : Json();
            const std::size_t count = answer.is_array() ? answer.size() : 0;
            if (count == static_cast<std::size_t>(kPageSpan)) {
                zun_infiniteScrollingSetNormal(*screen->tableView());
            } else {
                zun_infiniteScrollingReachEnd(*screen->tableView());
            }
            if (count > 0) screen->appendMoreGifts(ZUNMyGiftModel::modelsFromJSONArray(answer));
        },
        [weakSelf](const auto&) {
            if (auto screen = weakSelf.lock()) zun_infiniteScrollingFailWithText(*screen->tableView(), std::nullopt);
        });
}

void ZUNMyGiftsTableViewController::appendMoreGifts(const Gifts& gifts) {
    if (gifts.empty()) return;
    std::vector<NSIndexPath> rows;
    const auto first = static_cast<NSInteger>(gifts_.size());
    for (std::size_t i = 0; i < gifts.size(); ++i)
        rows.push_back(NSIndexPath::indexPathForRow(first + static_cast<NSInteger>(i), 0));
    gifts_.insert(gifts_.end(), gifts.begin(), gifts.end());
    auto table = tableView();
    table->beginUpdates();
    table->insertRowsAtIndexPaths(rows, UITableViewRowAnimationFade);
    table->endUpdates();
}

void ZUNMyGiftsTableViewController::loadingViewDidTap(ZUNLoadingView&) {
    loadData();
}

NSInteger ZUNMyGiftsTableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(gifts_.size());
}

CGFloat ZUNMyGiftsTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return kRowHeight;
}

std::shared_ptr<UITableViewCell> ZUNMyGiftsTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                      NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNMyGiftsTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(ZUNMyGiftsTableViewCell::kReuseIdentifier, indexPath));
    if (cell && indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < gifts_.size())
        cell->setGiftModel(gifts_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

void ZUNMyGiftsTableViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= gifts_.size()) return;
    const auto& gift = gifts_[static_cast<std::size_t>(indexPath.row)];
    auto page = ZUNWebViewController::init();
    ZUNWebPageScreens::configure(
        page, Json{{"title", kDetailTitle},
                   {"dataForSetup", {{"gift_id", gift && gift->identify ? Json(*gift->identify) : Json(nullptr)}}},
                   {"url", ZUNEntryHandler::templateAddress(kDetailTemplate)}});
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}
