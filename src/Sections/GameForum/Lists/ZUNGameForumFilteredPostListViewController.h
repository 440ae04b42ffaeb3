#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Sections/GameForum/Lists/ZUNGameForumPostListViewController.h"

// The posts of one game's forum that the server selects by one filter value
// (sent as "tag": "featured", "reward"). Pinned posts show as ordinary rows.
// While its buddy (the newest list of the same forum page) lives, a post of
// the buddy that gains filterKey or one of `tags` is taken in at the place
// its time gives, unless that place lies after the last loaded row.
// Main thread only.
class ZUNGameForumFilteredPostListViewController : public ZUNGameForumPostListViewController {
public:
    using DataReceivedBlock = std::function<void(const Json& response)>;

    ZUNGameForumFilteredPostListViewController(std::string gameId, std::string filterKey, std::vector<std::string> tags,
                                               const std::shared_ptr<ZUNGameForumPostListViewController>& buddy);
    static std::shared_ptr<ZUNGameForumFilteredPostListViewController> initWithGameId(
        const std::string& gameId, const std::string& filterKey, const std::vector<std::string>& tags,
        const std::shared_ptr<ZUNGameForumPostListViewController>& buddyListViewController);

    const std::string& gameId() const { return gameId_; }
    const std::string& filterKey() const { return filterKey_; }
    const std::vector<std::string>& tags() const { return tags_; }
    std::shared_ptr<ZUNGameForumPostListViewController> buddyListViewController() const { return buddy_.lock(); }
    // Told of every first page that arrives (a dictionary), after its rows.
    void setDataReceivedBlock(DataReceivedBlock block) { dataReceivedBlock_ = std::move(block); }

    void loadDataWithCompletion(LoadCompletion completion) override;
    void loadMoreDataWithCompletion(LoadCompletion completion) override;
    void firstPageAnswered(const Json& answer) override;
    void unknownPost(const std::string& postId, const std::string& tag) override;

private:
    std::string gameId_;
    std::string filterKey_;
    std::vector<std::string> tags_;
    std::weak_ptr<ZUNGameForumPostListViewController> buddy_;
    DataReceivedBlock dataReceivedBlock_;
};
