#include "Sections/Shared/Discovery/ViewController/ZUNColligateListTableViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITableView.h"

ZUNColligateListTableViewController::ZUNColligateListTableViewController(PassKey<ZUNColligateListTableViewController>) {
}
ZUNColligateListTableViewController::~ZUNColligateListTableViewController() = default;

std::shared_ptr<ZUNColligateListTableViewController> ZUNColligateListTableViewController::initWithYContentInset(
    double yContentInset, const std::string& gameCode, const std::string& tab) {
    auto list = std::make_shared<ZUNColligateListTableViewController>(PassKey<ZUNColligateListTableViewController>());
    list->setYContentInset(yContentInset);
    list->setGameCode(gameCode);
    list->setTab(tab);
    return list;
}

void ZUNColligateListTableViewController::setGameCode(std::string gameCode) {
    gameCode_ = std::move(gameCode);
    loadData();
}

void ZUNColligateListTableViewController::setTab(std::string tab) {
    tab_ = std::move(tab);
    loadData();
}

void ZUNColligateListTableViewController::loadData() {
    setStart(0);
    queryDataWithStart(0, 10);
}

void ZUNColligateListTableViewController::queryDataWithStart(std::uint64_t start, std::uint64_t span) {
    ZUN_ASSERT_MAIN_THREAD();
    if (gameCode_.empty() || tab_.empty()) return;
    const std::uint64_t generation = beginRequest(start);
    auto manager = std::make_shared<ZUNHTTPInterfaceManager>();
    std::weak_ptr<ZUNColligateListTableViewController> weakSelf = self<ZUNColligateListTableViewController>();
    auto endFirstPage = [](ZUNColligateListTableViewController& list, std::uint64_t asked) {
        if (asked == 0 && list.loadingView()) list.loadingView()->hide();
    };
    manager->articleWithGameCode(
        gameCode_, tab_, static_cast<NSInteger>(start), static_cast<NSInteger>(span),
        [weakSelf, start, generation,
         endFirstPage](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto list = weakSelf.lock();
            if (!list || !list->isCurrent(generation)) return;
            endFirstPage(*list, start);
            const Json items = response ? response->objectForKey("items") : Json();
            if (start == 0) {
                if ((!items.is_array() || items.empty()) && list->tableView())
                    zun_infiniteScrollingReachEnd(*list->tableView());
                list->reloadArticles(items);
            } else {
                list->addMoreArticles(items);
            }
        },
        [weakSelf, start, generation, endFirstPage](const auto&) {
            auto list = weakSelf.lock();
            if (!list || !list->isCurrent(generation)) return;
            endFirstPage(*list, start);
            if (start == 0) {
                if (list->loadingView()) list->loadingView()->failed();
            } else if (list->tableView()) {
                zun_infiniteScrollingFailWithText(*list->tableView(), std::nullopt);
            }
        });
}

void ZUNColligateListTableViewController::viewDidLoad() {
    ZUNArticleListViewController::viewDidLoad();
    isInitScroll_ = true;
    const auto& table = tableView();
    table->setScrollsToTop(false);
    const UIEdgeInsets inset{yContentInset_, 0, ZUNStyleSheet::currentStyleSheet()->zunTabControlHeight(), 0};
    table->setContentInset(inset);
    table->setScrollIndicatorInsets(inset);
    table->setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfLighterText());
    loadingView()->removeFromSuperview();
}

void ZUNColligateListTableViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    if (!scrollBlock) return;
    scrollBlock(scrollView);
    isInitScroll_ = false;
}
