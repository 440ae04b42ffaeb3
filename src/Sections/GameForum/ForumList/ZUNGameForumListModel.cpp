#include "Sections/GameForum/ForumList/ZUNGameForumListModel.h"

#include <nlohmann/json.hpp>

#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

JSONTransformer<std::vector<std::shared_ptr<ZUNGameForumPostModel>>> postsTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::vector<std::shared_ptr<ZUNGameForumPostModel>>> {
                if (!value.is_array()) return std::vector<std::shared_ptr<ZUNGameForumPostModel>>{};
                auto posts = JSONAdapter::modelsOfClassLeavingOutFailures<ZUNGameForumPostModel>(value);
                std::erase(posts, nullptr);  // null entries
                return posts;
            },
            nullptr};
}

}  // namespace

const JSONModelClass& ZUNGameForumListModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNGameForumListModel>("ZUNGameForumListModel", &ZUNBaseModel::modelClass())
            .property("gameInfo", &ZUNGameForumListModel::gameInfo, "game",
                      JSONTransformers::dictionaryTransformer<ZUNBaseGameModel>())
            .property("threadsCount", &ZUNGameForumListModel::threadsCount, "threads_count",
                      JSONTransformers::countTransformer())
            .property("commentCount", &ZUNGameForumListModel::commentCount, "comment_count",
                      JSONTransformers::countTransformer())
            .property("newestThreads", &ZUNGameForumListModel::newestThreads, "newest_threads", postsTransformer())
            .build();
    return cls;
}

std::vector<std::shared_ptr<ZUNGameForumListModel>> ZUNGameForumListModel::modelsFromJSONArray(const Json& forums) {
    if (!forums.is_array()) return {};
    auto models = JSONAdapter::modelsOfClassLeavingOutFailures<ZUNGameForumListModel>(forums);
    std::erase(models, nullptr);  // null entries
    return models;
}
