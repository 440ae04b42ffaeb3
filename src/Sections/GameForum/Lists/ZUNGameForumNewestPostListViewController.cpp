#include "Sections/GameForum/Lists/ZUNGameForumNewestPostListViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/GameForum/Lists/ZUNGameForumPostListPaging.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostDatabase.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostModelUploader.h"

namespace {

// The first page and the pending posts meet here; the report goes once both
// are in, in either order.
struct FirstPageGathering {
    using Uploaders = std::vector<std::shared_ptr<ZUNGameForumPostModelUploader>>;
    bool requestDone = false;
    bool pendingDone = false;
    bool success = false;
    ZUNGameForumPostListViewController::DataList posts;
    Uploaders pending;
};

}  // namespace

ZUNGameForumNewestPostListViewController::ZUNGameForumNewestPostListViewController(std::string gameId)
    : gameId_(std::move(gameId)) {}

std::shared_ptr<ZUNGameForumNewestPostListViewController> ZUNGameForumNewestPostListViewController::initWithGameId(
    const std::string& gameId) {
    return std::make_shared<ZUNGameForumNewestPostListViewController>(gameId);
}

void ZUNGameForumNewestPostListViewController::loadDataWithCompletion(LoadCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto gathering = std::make_shared<FirstPageGathering>();
    std::weak_ptr<ZUNGameForumNewestPostListViewController> weakSelf = self<ZUNGameForumNewestPostListViewController>();
    auto finish = [weakSelf, gathering, completion] {
        if (!gathering->requestDone || !gathering->pendingDone) return;
        auto list = weakSelf.lock();
        if (!list) return;
        if (!gathering->posts.empty()) list->setData(gathering->posts);
        list->commitPostModelUploaders(gathering->pending);
        if (completion) completion(gathering->success, !gathering->posts.empty());
    };

    if (databaseLoaded_) {
        for (const auto& row : allData())
            if (auto uploader = row->uploader()) gathering->pending.push_back(uploader);
        gathering->pendingDone = true;
    } else {
        const auto user = ZUNUserInfoManager::manager()->userInfo();
        if (!user || !user->userId) {
            // Nobody to read for: a later load (after a login) reads the store.
            gathering->pendingDone = true;
        } else {
            const std::string userId = *user->userId;
            const std::string gameId = gameId_;
            dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weakSelf, gathering, finish,
                                                                                           userId, gameId] {
                auto uploaders = ZUNGameForumPostDatabase::database()->uploadersWithUserId(userId, gameId);
                dispatch_async(dispatch_get_main_queue(),
                               [weakSelf, gathering, finish, uploaders = std::move(uploaders)] {
                                   auto list = weakSelf.lock();
                                   if (!list) return;
                                   gathering->pending = uploaders;
                                   gathering->pendingDone = true;
                                   list->databaseLoaded_ = true;
                                   finish();
                               });
            });
        }
    }

    ZUNHTTPInterfaceManager::manager()->gameForumWithGameId(
        gameId_, NSMakeRange(0, ZUNGameForumPostListSpan), std::string(),
        [weakSelf, gathering, finish](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto list = weakSelf.lock();
            if (!list) return;
            gathering->success = true;
            gathering->posts = ZUNGameForumPostListPosts(response);
            list->start_ = ZUNGameForumPostListSpan;
            if (list->dataReceivedBlock_ && response && response->responseObject().is_object())
                list->dataReceivedBlock_(response->responseObject());
            gathering->requestDone = true;
            finish();
        },
        [gathering, finish](const auto&) {
            gathering->requestDone = true;
            finish();
        });
}

void ZUNGameForumNewestPostListViewController::loadMoreDataWithCompletion(LoadCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNGameForumNewestPostListViewController> weakSelf = self<ZUNGameForumNewestPostListViewController>();
    ZUNHTTPInterfaceManager::manager()->gameForumWithGameId(
        gameId_, NSMakeRange(static_cast<NSUInteger>(start_), ZUNGameForumPostListSpan), std::string(),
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
