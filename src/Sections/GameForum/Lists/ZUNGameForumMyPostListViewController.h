#pragma once
#include <cstdint>
#include <memory>

#include "Sections/GameForum/Lists/ZUNGameForumPostListViewController.h"

// The current user's own posts ("/forums/mine/threads/", pages of 10); the
// entry type "my-forum-thread" opens it. Pinned posts show as ordinary rows;
// it cannot be pulled to refresh. Main thread only.
class ZUNGameForumMyPostListViewController : public ZUNGameForumPostListViewController {
public:
    ZUNGameForumMyPostListViewController();
    static std::shared_ptr<ZUNGameForumMyPostListViewController> init();
    // Registers "ZUNGameForumMyPostListViewController".
    static void registerScreen();

    std::int64_t start() const { return start_; }
    void setStart(std::int64_t start) { start_ = start; }

    void viewDidLoad() override;
    void loadDataWithCompletion(LoadCompletion completion) override;
    void loadMoreDataWithCompletion(LoadCompletion completion) override;

private:
    std::int64_t start_ = 0;
};
