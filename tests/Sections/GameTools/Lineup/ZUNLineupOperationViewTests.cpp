#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNCommentButton.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Web/Share/ZUNShareButton.h"
#include "LineupTestSupport.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/GameTools/Lineup/ZUNLineupModel.h"
#include "Sections/GameTools/Lineup/ZUNLineupOperationView.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// A bar with the three buttons, as the games' bars build it.
class ThreeButtonBar : public ZUNLineupOperationView {
public:
    explicit ThreeButtonBar(CGRect frame) : ZUNLineupOperationView(frame) {}
    static std::shared_ptr<ThreeButtonBar> make(const std::shared_ptr<ZUNLineupModel>& record) {
        auto bar = std::make_shared<ThreeButtonBar>(CGRectMake(0, 0, 375, 42));
        bar->build();
        bar->setModel(record);
        return bar;
    }
    int commentOpens = 0;
    bool lastScroll = false;
    void commentButtonClickAction(const std::shared_ptr<UIButton>&, bool shouldScroll) override {
        ++commentOpens;
        lastScroll = shouldScroll;
    }

protected:
    void setupView(const std::shared_ptr<ZUNLineupModel>& model) override {
        createCommentButtonWithModel(model);
        createLikeButtonWithModel(model);
        createShareButton();
    }
};

// The owner of the bars: a reload sets the record on its bars again, as the
// list's row reload does.
class BarOwner : public UIViewController, public ZUNLineupViewControllerDelegate {
public:
    std::vector<std::shared_ptr<ZUNLineupOperationView>> bars;
    std::vector<std::shared_ptr<ZUNLineupModel>> reloaded;
    void reloadCellForModel(const std::shared_ptr<ZUNLineupModel>& model) override {
        reloaded.push_back(model);
        for (auto& bar : bars)
            if (bar->model() == model) bar->setModel(model);
    }
};

class LineupOperationBar : public LineupServerTest {
protected:
    // A like's animation holds its bar until it ends on the clock, as on a
    // device: let it end before the bars go.
    void TearDown() override {
        advance(2);
        runUntilIdle();
        owner->bars.clear();
        LineupServerTest::TearDown();
    }
    std::shared_ptr<ZUNLineupModel> record(const std::string& id, std::int64_t likes = 5, bool liked = false) {
        return JSONAdapter::modelOfClass<ZUNLineupModel>(lineupObject(id, likes, liked));
    }
    std::shared_ptr<ThreeButtonBar> bar(const std::shared_ptr<ZUNLineupModel>& model) {
        auto made = ThreeButtonBar::make(model);
        made->setBelongToVC(owner);
        owner->bars.push_back(made);
        return made;
    }
    std::shared_ptr<BarOwner> owner = std::make_shared<BarOwner>();
};

TEST_F(LineupOperationBar, ShowsTheRecord) {
    auto shown = record("l1", 7, true);
    shown->canNotBeLiked = true;
    auto one = bar(shown);
    EXPECT_TRUE(one->likeButton()->liked());
    EXPECT_EQ(one->likeButton()->count(), 7u);
    EXPECT_FALSE(one->likeButton()->isEnabled());
    EXPECT_EQ(one->commentButton()->commentCount(), 2u);
    EXPECT_EQ(one->shareButton()->extendObject(), owner);
    EXPECT_EQ(one->shareButton()->style(), 0);
    one->commentButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(one->commentOpens, 1);
    EXPECT_TRUE(one->lastScroll);
}

// Two bars of one line-up (two lists, two records) and a bar of another: a
// like in the first reaches the server, then the second bar takes the new
// state once; the acting bar does not count its own like twice.
TEST_F(LineupOperationBar, BarsOfOneLineupStayInStep) {
    lineups.addLineup("g3", lineupObject("l1", 5));
    lineups.addLineup("g3", lineupObject("l2", 9));
    auto first = record("l1");
    auto second = record("l1");
    auto other = record("l2", 9);
    auto acting = bar(first);
    auto following = bar(second);
    auto unrelated = bar(other);

    acting->likeButtonClickAction(acting->likeButton());
    EXPECT_TRUE(first->liked);
    EXPECT_EQ(first->likeCount, 6);
    EXPECT_FALSE(second->liked);
    ASSERT_TRUE(settle([&] { return second->liked; }));
    EXPECT_TRUE(lineups.liked("l1"));
    EXPECT_EQ(second->likeCount, 6);
    EXPECT_TRUE(following->likeButton()->liked());
    EXPECT_EQ(following->likeButton()->count(), 6u);
    EXPECT_EQ(first->likeCount, 6);
    EXPECT_EQ(acting->likeButton()->count(), 6u);
    EXPECT_FALSE(other->liked);
    EXPECT_EQ(other->likeCount, 9);
    EXPECT_FALSE(unrelated->likeButton()->liked());
    EXPECT_TRUE(owner->reloaded.empty());
}

// A refused like puts the record back and has the owner reload its row; only
// "like device limit reached" leaves the line-up not likeable.
TEST_F(LineupOperationBar, RefusalsRestoreTheRecord) {
    struct Case {
        const char* status;
        bool notLikeable;
    };
    for (const Case& c : {Case{"too many likes", false}, Case{kZUNLikeDeviceLimitReachedStatus, true}}) {
        SCOPED_TRACE(c.status);
        lineups.addLineup("g3", lineupObject("l1", 5));
        lineups.refuseLikesWith(std::string(c.status));
        owner->reloaded.clear();
        auto shown = record("l1");
        auto one = bar(shown);
        one->likeButtonClickAction(one->likeButton());
        EXPECT_TRUE(shown->liked);
        ASSERT_TRUE(settle([&] { return !owner->reloaded.empty(); }));
        EXPECT_EQ(owner->reloaded, std::vector<std::shared_ptr<ZUNLineupModel>>{shown});
        EXPECT_FALSE(shown->liked);
        EXPECT_EQ(shown->likeCount, 5);
        EXPECT_EQ(shown->canNotBeLiked, c.notLikeable);
        EXPECT_EQ(one->likeButton()->isEnabled(), !c.notLikeable);
        EXPECT_FALSE(one->likeButton()->liked());
        EXPECT_EQ(one->likeButton()->count(), 5u);
        advance(5);
    }
}

// Offline the like button refuses before anything is sent: the record, the
// other bars and the owner stay as they were.
TEST_F(LineupOperationBar, AnOfflineRefusalChangesNothing) {
    lineups.addLineup("g3", lineupObject("l1", 5));
    auto first = record("l1");
    auto second = record("l1");
    auto acting = bar(first);
    auto following = bar(second);
    goOffline();
    acting->likeButtonClickAction(acting->likeButton());
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_FALSE(first->liked);
    EXPECT_EQ(first->likeCount, 5);
    EXPECT_FALSE(acting->likeButton()->liked());
    EXPECT_FALSE(second->liked);
    EXPECT_EQ(lineups.likeRequests, 0);
    EXPECT_TRUE(owner->reloaded.empty());
}

// Logged out, the like waits for a login; a cancelled login changes nothing.
TEST_F(LineupOperationBar, WithoutLoginNothingChanges) {
    logOut();
    lineups.addLineup("g3", lineupObject("l1", 5));
    auto shown = record("l1");
    auto one = bar(shown);
    one->likeButtonClickAction(one->likeButton());
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_FALSE(shown->liked);
    EXPECT_EQ(shown->likeCount, 5);
    EXPECT_EQ(lineups.likeRequests, 0);
}

}  // namespace
