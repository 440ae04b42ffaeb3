#include "Sections/GameForum/Lists/ZUNGameForumFilteredPostListViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/GameForum/Lists/ZUNGameForumPostListPaging.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"

ZUNGameForumFilteredPostListViewController::ZUNGameForumFilteredPostListViewController(
    std::string gameId, std::string filterKey, std::vector<std::string> tags,
    const std::shared_ptr<ZUNGameForumPostListViewController>& buddy)
    : gameId_(std::move(gameId)), filterKey_(std::move(filterKey)), tags_(std::move(tags)), buddy_(buddy) {
    setCollapseTopPost(false);
}

std::shared_ptr<ZUNGameForumFilteredPostListViewController> ZUNGameForumFilteredPostListViewController::initWithGameId(
    const std::string& gameId, const std::string& filterKey, const std::vector<std::string>& tags,
    const std::shared_ptr<ZUNGameForumPostListViewController>& buddyListViewController) {
    return std::make_shared<ZUNGameForumFilteredPostListViewController>(gameId, filterKey, tags,
                                                                        buddyListViewController);
}

void ZUNGameForumFilteredPostListViewController::loadDataWithCompletion(LoadCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNGameForumFilteredPostListViewController> weakSelf =
        self<ZUNGameForumFilteredPostListViewController>();
    ZUNHTTPInterfaceManager::manager()->gameForumWithGameId(
        gameId_, NSMakeRange(0, ZUNGameForumPostListSpan), filterKey_,
        [weakSelf, completion](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto list = weakSelf.lock();
            if (!list) return;
            const auto posts = ZUNGameForumPostListPosts(response);
            if (!posts.empty()) {
                list->setData(posts);
                list->start_ = static_cast<std::int64_t>(posts.size());
            }
            if (list->dataReceivedBlock_ && response && response->responseObject().is_object())
                list->dataReceivedBlock_(response->responseObject());
            if (completion) completion(true, !posts.empty());
        },
        [weakSelf, completion](const auto&) {
            if (weakSelf.lock() && completion) completion(false, false);
        });
}

void ZUNGameForumFilteredPostListViewController::loadMoreDataWithCompletion(LoadCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNGameForumFilteredPostListViewController> weakSelf =
        self<ZUNGameForumFilteredPostListViewController>();
    ZUNHTTPInterfaceManager::manager()->gameForumWithGameId(
        gameId_, NSMakeRange(static_cast<NSUInteger>(start_), ZUNGameForumPostListSpan), filterKey_,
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

void ZUNGameForumFilteredPostListViewController::unknownPost(const std::string& postId, const std::string& tag) {
    ZUN_ASSERT_MAIN_THREAD();
    if (tag != filterKey_ && std::find(tags_.begin(), tags_.end(), tag) == tags_.end()) return;
    auto buddy = buddy_.lock();
    if (!buddy) return;
    const auto posts = buddy->postModelsFromId(postId);
    if (posts.empty()) return;
    const auto& post = posts.front();

    // The rows run latest first; anything that is not a post record sorts
    // before every post.
    const DataList rows = currentData();
    std::size_t low = 0;
    std::size_t high = rows.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const auto other = std::dynamic_pointer_cast<ZUNGameForumPostModel>(rows[middle]);
        if (!other || other->time >= post->time) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (!rows.empty() && low >= rows.size()) return;  // after the last loaded row: later pages bring it
    post->addTag(tag);
    insertData({post}, {static_cast<NSInteger>(low)});
}
