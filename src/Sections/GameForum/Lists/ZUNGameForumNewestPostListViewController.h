#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Sections/GameForum/Lists/ZUNGameForumPostListViewController.h"

// Every post of one game's forum, newest first, pages of 10 from
// "/forums/games/<id>/threads/" with an empty "tag". Its first load also
// shows the current user's pending posts of that game from the local store
// (read once, on a background queue); later refreshes keep the pending rows
// they find. Main thread only.
class ZUNGameForumNewestPostListViewController : public ZUNGameForumPostListViewController {
public:
    using DataReceivedBlock = std::function<void(const Json& response)>;

    explicit ZUNGameForumNewestPostListViewController(std::string gameId);
    static std::shared_ptr<ZUNGameForumNewestPostListViewController> initWithGameId(const std::string& gameId);

    const std::string& gameId() const { return gameId_; }
    std::int64_t start() const { return start_; }
    void setStart(std::int64_t start) { start_ = start; }
    bool databaseLoaded() const { return databaseLoaded_; }
    void setDatabaseLoaded(bool loaded) { databaseLoaded_ = loaded; }
    // Told of every first page that arrives (a dictionary), before its rows
    // are set.
    void setDataReceivedBlock(DataReceivedBlock block) { dataReceivedBlock_ = std::move(block); }

    void loadDataWithCompletion(LoadCompletion completion) override;
    void loadMoreDataWithCompletion(LoadCompletion completion) override;

private:
    std::string gameId_;
    std::int64_t start_ = 0;
    bool databaseLoaded_ = false;
    DataReceivedBlock dataReceivedBlock_;
};
