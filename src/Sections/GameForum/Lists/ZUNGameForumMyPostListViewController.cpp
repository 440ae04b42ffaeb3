#include "Sections/GameForum/Lists/ZUNGameForumMyPostListViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/GameForum/Lists/ZUNGameForumPostListPaging.h"

ZUNGameForumMyPostListViewController::ZUNGameForumMyPostListViewController() {
    setCollapseTopPost(false);
    setAutomaticallyAdjustsScrollViewInsets(true);
    setPullToRefreshStyle(1);
    setEmptyTitle("还没有内容呢，\n要不去其它页瞧瞧？");
}

std::shared_ptr<ZUNGameForumMyPostListViewController> ZUNGameForumMyPostListViewController::init() {
    return std::make_shared<ZUNGameForumMyPostListViewController>();
}

void ZUNGameForumMyPostListViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNGameForumMyPostListViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> { return init(); });
}

void ZUNGameForumMyPostListViewController::viewDidLoad() {
    ZUNGameForumPostListViewController::viewDidLoad();
    if (tableView()) setZun_pullToRefreshEnabled(*tableView(), false);
}

void ZUNGameForumMyPostListViewController::loadDataWithCompletion(LoadCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNGameForumMyPostListViewController> weakSelf = self<ZUNGameForumMyPostListViewController>();
    ZUNHTTPInterfaceManager::manager()->gameForumMyPostWithRange(
        NSMakeRange(0, ZUNGameForumPostListSpan),
        [weakSelf, completion](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto list = weakSelf.lock();
            if (!list) return;
            const auto posts = ZUNGameForumPostListPosts(response);
            if (!posts.empty()) {
                list->setData(posts);
                list->start_ = static_cast<std::int64_t>(posts.size());
            }
            if (completion) completion(true, !posts.empty());
        },
        [weakSelf, completion](const auto&) {
            if (weakSelf.lock() && completion) completion(false, false);
        });
}

void ZUNGameForumMyPostListViewController::loadMoreDataWithCompletion(LoadCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNGameForumMyPostListViewController> weakSelf = self<ZUNGameForumMyPostListViewController>();
    ZUNHTTPInterfaceManager::manager()->gameForumMyPostWithRange(
        NSMakeRange(static_cast<NSUInteger>(start_), ZUNGameForumPostListSpan),
        [weakSelf, completion](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto list = weakSelf.lock();
            if (!list) return;
            const auto posts = ZUNGameForumPostListPosts(response);
            if (!posts.empty()) {
                list->start_ += ZUNGameForumPostListSpan;
                list->appendData(posts);
            }
            if (completion) completion(true, !posts.empty());
        },
        [weakSelf, completion](const auto&) {
            if (weakSelf.lock() && completion) completion(false, false);
        });
}
