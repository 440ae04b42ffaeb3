#include "Sections/MySpace/Bookmarks/ZUNMyBookmarksViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Controls/ZUNBookmarkButton.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleCellManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

std::optional<std::string> bookmarkText(const Json& info, const char* key) {
    if (!info.is_object()) return std::nullopt;
    auto found = info.find(key);
    if (found == info.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

ZUNMyBookmarksViewController::ZUNMyBookmarksViewController() = default;

ZUNMyBookmarksViewController::~ZUNMyBookmarksViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNMyBookmarksViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNMyBookmarksViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> {
                                          return std::make_shared<ZUNMyBookmarksViewController>();
                                      });
}

void ZUNMyBookmarksViewController::viewDidLoad() {
    ZUNArticleListViewController::viewDidLoad();
    if (cellManager()) cellManager()->setNeedTagVisited(false);
    registerBookmarksNotification();
}

void ZUNMyBookmarksViewController::registerBookmarksNotification() {
    NSNotificationCenter::defaultCenter()->addObserver(self<ZUNMyBookmarksViewController>(),
                                                       &ZUNMyBookmarksViewController::bookmarksNotifcationAction,
                                                       ZUNBookmarkDidChangeNotification, nullptr);
}

void ZUNMyBookmarksViewController::viewWillAppear(bool animated) {
    ZUNArticleListViewController::viewWillAppear(animated);
    if (loadingView()) loadingView()->setFrame(view()->bounds());
    deleteMarkedItems();
}

void ZUNMyBookmarksViewController::viewWillDisappear(bool animated) {
    ZUNArticleListViewController::viewWillDisappear(animated);
    if (tableView()) tableView()->setEditing(false);
}

// MARK: Pages

void ZUNMyBookmarksViewController::queryDataWithStart(std::uint64_t start, std::uint64_t span) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::uint64_t generation = beginRequest(start);
    auto manager = std::make_shared<ZUNHTTPInterfaceManager>();
    std::weak_ptr<ZUNMyBookmarksViewController> weakSelf = self<ZUNMyBookmarksViewController>();
    if (start == 0) {
        manager->loadingStart = [weakSelf] {
            auto page = weakSelf.lock();
            if (page && page->loadingView()) page->loadingView()->showAnimated(true, nullptr);
        };
    }
    manager->mySpaceQueryMyBookmarksWithStart(
        static_cast<NSInteger>(start), static_cast<NSInteger>(span),
        [weakSelf, start, generation](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weakSelf.lock();
            if (!page || !page->isCurrent(generation)) return;
            const Json items = response ? response->objectForKey("items") : Json();
            if (start > 0) {
                page->addMoreArticles(items);
                return;
            }
            if (items.is_array() && !items.empty()) {
                page->loadingView()->animatedHide();
            } else {
                page->resetLoadingViewForEmpty();
            }
            page->reloadArticles(items);
        },
        [weakSelf, start, generation](const auto&) {
            auto page = weakSelf.lock();
            if (!page || !page->isCurrent(generation)) return;
            if (start > 0) {
                zun_infiniteScrollingFailWithText(*page->tableView(), std::nullopt);
            } else {
                page->loadingView()->failed();
            }
        });
}

void ZUNMyBookmarksViewController::resetLoadingViewForEmpty() {
    auto loading = loadingView();
    if (!loading) return;
    loading->emptyWithTitle(std::string(kEmptyTitle), std::nullopt, UIImage::imageNamed("loadingEmpty"), false);
    loading->button()->setTitle(std::string(kEmptyButtonTitle), UIControlStateNormal);
    loading->button()->sizeToFit();
}

void ZUNMyBookmarksViewController::loadingViewClickButton(ZUNLoadingView& loading, UIButton&) {
    if (loading.status() != ZUNLoadingView::Empty) {
        loadingViewDidTap(loading);
        return;
    }
    auto navigation = navigationController();
    if (auto tabs = tabBarController()) tabs->setSelectedIndex(1);
    if (navigation) navigation->popToRootViewControllerAnimated(false);
}

// MARK: Removing

UITableViewCellEditingStyle ZUNMyBookmarksViewController::editingStyleForRowAtIndexPath(UITableView&, NSIndexPath) {
    return UITableViewCellEditingStyleDelete;
}

std::optional<std::string> ZUNMyBookmarksViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(
    UITableView&, NSIndexPath) {
    return std::string(kDeleteButtonTitle);
}

void ZUNMyBookmarksViewController::commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style,
                                                      NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (style != UITableViewCellEditingStyleDelete || !cellManager()) return;
    auto item = cellManager()->itemForIndexPath(indexPath);
    const bool deletable = item && item->target && item->type && zun_isValidStringAsRemoteData(Json(*item->target)) &&
                           zun_isValidStringAsRemoteData(Json(*item->type));
    if (!deletable) {
        ZUNProgressHUD::showErrorWithStatus(std::string(kDeleteFailedMessage));
        return;
    }
    ZUNProgressHUD::showWithStatus(kDeletingMessage);
    std::weak_ptr<ZUNMyBookmarksViewController> weakSelf = self<ZUNMyBookmarksViewController>();
    std::weak_ptr<ZUNNewsModel> weakItem = item;
    std::weak_ptr<UITableView> weakTable = std::dynamic_pointer_cast<UITableView>(tableView.shared_from_this());
    ZUNHTTPInterfaceManager::manager()->deleteBookmarkWithType(
        *item->type, *item->target,
        [weakSelf, weakItem](const auto&) {
            ZUNProgressHUD::dismiss();
            auto page = weakSelf.lock();
            auto removed = weakItem.lock();
            if (!page || !removed || !page->cellManager()) return;
            // The row may have moved while the request ran: find it again.
            const auto& items = page->cellManager()->datasource();
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (items[i] == removed) {
                    page->deleteItemAtIndexPath(NSIndexPath::indexPathForRow(static_cast<NSInteger>(i), 0));
                    return;
                }
            }
        },
        [weakSelf, weakTable, weakItem](const auto&) {
            auto page = weakSelf.lock();
            auto table = weakTable.lock();
            auto kept = weakItem.lock();
            if (page && table && kept && page->cellManager()) {
                const auto& items = page->cellManager()->datasource();
                for (std::size_t i = 0; i < items.size(); ++i) {
                    if (items[i] != kept) continue;
                    table->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(i), 0)},
                                                  UITableViewRowAnimationFade);
                    break;
                }
            }
            ZUNProgressHUD::showErrorWithStatus(std::string(kDeleteFailedMessage));
        });
}

void ZUNMyBookmarksViewController::deleteItemAtIndexPath(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto manager = cellManager();
    if (!manager || indexPath.row < 0 || indexPath.row >= manager->numberOfItemsInSection(0)) return;
    if (auto item = manager->itemForIndexPath(indexPath); item && item->target)
        targetsToBeDeleted_.erase(*item->target);
    manager->removeItemAtIndexPath(indexPath);
    tableView()->deleteRowsAtIndexPaths({indexPath}, UITableViewRowAnimationNone);
    if (manager->numberOfItemsInSection(0) == 0) resetLoadingViewForEmpty();
}

// MARK: Changes made elsewhere

void ZUNMyBookmarksViewController::bookmarksNotifcationAction(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    const auto target = bookmarkText(info, "ZUNBookmarkIdentify");
    if (!target || !info.is_object()) return;
    auto action = info.find("ZUNBookmarkAction");
    const bool removed = action != info.end() && action->is_number() && action->get<double>() == 0;
    markItemTarget(*target, removed);
}

void ZUNMyBookmarksViewController::markItemTarget(const std::string& target, bool remove) {
    auto manager = cellManager();
    if (!manager) return;
    bool listed = false;
    for (const auto& item : manager->datasource()) {
        if (item && item->target == target) listed = true;
    }
    if (!listed) return;
    if (remove) {
        targetsToBeDeleted_.insert(target);
    } else {
        targetsToBeDeleted_.erase(target);
    }
}

void ZUNMyBookmarksViewController::deleteMarkedItems() {
    auto manager = cellManager();
    if (!manager || targetsToBeDeleted_.empty()) return;
    // From the last row up, so the rows still to visit keep their places.
    for (NSInteger row = manager->numberOfItemsInSection(0) - 1; row >= 0; --row) {
        auto item = manager->itemForIndexPath(NSIndexPath::indexPathForRow(row, 0));
        if (item && item->target && targetsToBeDeleted_.count(*item->target))
            deleteItemAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
    }
    targetsToBeDeleted_.clear();
}
