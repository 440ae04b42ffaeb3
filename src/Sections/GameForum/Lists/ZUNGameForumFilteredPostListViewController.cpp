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
    auto [answered, failed] = firstPageHandlers(std::move(completion));
    ZUNHTTPInterfaceManager::manager()->gameForumWithGameId(gameId_, NSMakeRange(0, ZUNGameForumPostListSpan),
                                                            filterKey_, std::move(answered), std::move(failed));
}

void ZUNGameForumFilteredPostListViewController::firstPageAnswered(const Json& answer) {
    if (dataReceivedBlock_) dataReceivedBlock_(answer);
}

void ZUNGameForumFilteredPostListViewController::loadMoreDataWithCompletion(LoadCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto [answered, failed] = nextPageHandlers(std::move(completion));
    ZUNHTTPInterfaceManager::manager()->gameForumWithGameId(
        gameId_, NSMakeRange(static_cast<NSUInteger>(start_), ZUNGameForumPostListSpan), filterKey_,
        std::move(answered), std::move(failed));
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
