#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"

class ZUNBaseGameModel;
class ZUNGameForumPostModel;

// One game forum of the forum list: "game" (a game record), "threads_count",
// "comment_count" and "newest_threads" (post records, possibly none).
// Counts of the wrong kind read as 0, a "newest_threads" that is no array of
// posts as none.
class ZUNGameForumListModel : public ZUNBaseModel {
public:
    std::shared_ptr<ZUNBaseGameModel> gameInfo;
    std::uint64_t threadsCount = 0;
    std::uint64_t commentCount = 0;
    std::vector<std::shared_ptr<ZUNGameForumPostModel>> newestThreads;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // The records of a list answer's "forums"; elements that do not map are
    // left out.
    static std::vector<std::shared_ptr<ZUNGameForumListModel>> modelsFromJSONArray(const Json& forums);
};
