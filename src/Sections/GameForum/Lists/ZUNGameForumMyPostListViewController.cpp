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
    auto [answered, failed] = firstPageHandlers(std::move(completion));
    ZUNHTTPInterfaceManager::manager()->gameForumMyPostWithRange(NSMakeRange(0, ZUNGameForumPostListSpan),
                                                                 std::move(answered), std::move(failed));
}

void ZUNGameForumMyPostListViewController::loadMoreDataWithCompletion(LoadCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto [answered, failed] = nextPageHandlers(std::move(completion));
    ZUNHTTPInterfaceManager::manager()->gameForumMyPostWithRange(
        NSMakeRange(static_cast<NSUInteger>(start_), ZUNGameForumPostListSpan), std::move(answered), std::move(failed));
}
