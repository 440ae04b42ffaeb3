#include "Sections/GameForum/Lists/ZUNGameForumPostListPaging.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"

std::vector<std::shared_ptr<ZUNGameForumPost>> ZUNGameForumPostListPosts(
    const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
    std::vector<std::shared_ptr<ZUNGameForumPost>> posts;
    if (!response) return posts;
    for (auto& post : ZUNGameForumPostModel::modelsFromJSONArray(response->objectForKey("threads")))
        posts.push_back(std::move(post));
    return posts;
}
