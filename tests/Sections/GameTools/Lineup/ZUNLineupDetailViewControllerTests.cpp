#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNCycleLikeButton.h"
#include "General/Controls/ZUNLikeButton.h"
#include "LineupTestSupport.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/GameTools/Lineup/ZUNLineupDetailViewController.h"
#include "Sections/GameTools/Lineup/ZUNLineupModel.h"
#include "Sections/GameTools/Lineup/ZUNLineupOperationView.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// A game's record whose layout hook notes the width it was asked for.
class MeasuredLineup : public ZUNLineupModel {
public:
    std::vector<CGFloat> widths;
    std::shared_ptr<ZUNLineupCellFrameModel> createLineupCellFrameModelWithWidth(CGFloat width) override {
        widths.push_back(width);
        cellFrame = std::make_shared<ZUNLineupCellFrameModel>();
        return cellFrame;
    }
    static const JSONModelClass& modelClass() {
        static const JSONModelClass& cls =
            JSONModelClassBuilder<MeasuredLineup>("MeasuredLineup", &ZUNLineupModel::modelClass()).build();
        return cls;
    }
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// A game's page: notes its queries and refreshes, places the like button.
class CountingDetailPage : public ZUNLineupDetailViewController {
public:
    int queries = 0;
    std::vector<std::shared_ptr<UIViewController>> refreshed;
    void queryData() override { ++queries; }
    void refreshSubViewForSubVC(const std::shared_ptr<UIViewController>& controller) override {
        refreshed.push_back(controller);
    }
    void setModel(const std::shared_ptr<ZUNLineupModel>& model) override {
        ZUNLineupDetailViewController::setModel(model);
        header = std::make_shared<UIView>(CGRectMake(0, 0, 375, 300));
        addLikeButtonToView(header, nullptr);
    }
    std::shared_ptr<UIView> header;
};

class Bar : public ZUNLineupOperationView {
public:
    explicit Bar(CGRect frame) : ZUNLineupOperationView(frame) {}
    static std::shared_ptr<Bar> make(const std::shared_ptr<ZUNLineupModel>& record) {
        auto bar = std::make_shared<Bar>(CGRectMake(0, 0, 375, 42));
        bar->build();
        bar->setModel(record);
        return bar;
    }

protected:
    void setupView(const std::shared_ptr<ZUNLineupModel>& model) override { createLikeButtonWithModel(model); }
};

class LineupDetailPage : public LineupServerTest {
protected:
    std::shared_ptr<MeasuredLineup> record(std::int64_t likes = 5) {
        return JSONAdapter::modelOfClass<MeasuredLineup>(lineupObject("l1", likes));
    }
    // Opened from a list: the view sized to the screen, then the list's record.
    std::shared_ptr<CountingDetailPage> openFromList(const std::shared_ptr<ZUNLineupModel>& model) {
        auto page = std::make_shared<CountingDetailPage>();
        page->view()->setFrame(UIScreen::mainScreen()->bounds());
        page->setModel(model);
        page->setRefreshTableOnVC(list);
        return page;
    }
    std::shared_ptr<ZUNLikeButton> inner(const CountingDetailPage& page) { return page.cycleLikeButton()->button(); }

    std::shared_ptr<UIViewController> list = std::make_shared<UIViewController>();
};

TEST_F(LineupDetailPage, ALayoutIsComputedOnlyWhenMissing) {
    auto fresh = record();
    auto page = openFromList(fresh);
    EXPECT_EQ(fresh->widths, std::vector<CGFloat>{375});
    EXPECT_EQ(page->model(), fresh);
    EXPECT_EQ(page->queries, 0);
    EXPECT_FALSE(page->loadingView());

    auto laidOut = record();
    auto frame = std::make_shared<ZUNLineupCellFrameModel>();
    laidOut->cellFrame = frame;
    openFromList(laidOut);
    EXPECT_TRUE(laidOut->widths.empty());
    EXPECT_EQ(laidOut->cellFrame, frame);
}

TEST_F(LineupDetailPage, FromAnEntryItLoads) {
    auto page = std::make_shared<CountingDetailPage>();
    page->applyEntryParams(Json{{"lineup_id", "l1"}, {"game_code", "g3"}});
    EXPECT_EQ(page->lineupId(), "l1");
    EXPECT_EQ(page->gameCode(), "g3");
    (void)page->view();
    runUntilIdle();
    ASSERT_TRUE(page->loadingView());
    EXPECT_EQ(page->queries, 1);
}

// The page's like changes the list's own record, refreshes the list, and
// once the server has it every bar of the line-up follows (the page's
// button is none of theirs).
TEST_F(LineupDetailPage, ALikeHereReachesTheLists) {
    lineups.addLineup("g3", lineupObject("l1", 5));
    auto shared = record();
    auto sameRow = Bar::make(shared);
    auto otherList = JSONAdapter::modelOfClass<ZUNLineupModel>(lineupObject("l1", 5));
    auto otherRow = Bar::make(otherList);
    auto page = openFromList(shared);
    page->likeButtonAction(inner(*page));
    EXPECT_TRUE(shared->liked);
    EXPECT_EQ(shared->likeCount, 6);
    EXPECT_EQ(page->refreshed, std::vector<std::shared_ptr<UIViewController>>{list});
    ASSERT_TRUE(settle([&] { return otherList->liked; }));
    EXPECT_EQ(otherList->likeCount, 6);
    EXPECT_TRUE(otherRow->likeButton()->liked());
    EXPECT_TRUE(sameRow->likeButton()->liked());
    EXPECT_EQ(sameRow->likeButton()->count(), 6u);
    EXPECT_EQ(shared->likeCount, 6);
}

TEST_F(LineupDetailPage, RefusalsRestoreButtonAndRecord) {
    struct Case {
        const char* status;
        bool notLikeable;
    };
    for (const Case& c : {Case{"too many likes", false}, Case{kZUNLikeDeviceLimitReachedStatus, true}}) {
        SCOPED_TRACE(c.status);
        lineups.addLineup("g3", lineupObject("l1", 5));
        lineups.refuseLikesWith(std::string(c.status));
        auto shown = record();
        auto page = openFromList(shown);
        auto button = inner(*page);
        page->likeButtonAction(button);
        ASSERT_TRUE(settle([&] { return page->refreshed.size() == 2; }));
        EXPECT_FALSE(shown->liked);
        EXPECT_EQ(shown->likeCount, 5);
        EXPECT_EQ(shown->canNotBeLiked, c.notLikeable);
        EXPECT_FALSE(button->liked());
        EXPECT_EQ(button->count(), 5u);
        EXPECT_EQ(button->isEnabled(), !c.notLikeable);
        advance(5);
    }
    auto limited = record();
    limited->canNotBeLiked = true;
    EXPECT_FALSE(inner(*openFromList(limited))->isEnabled());
}

// Offline the button refuses: the record and the list stay as they were.
TEST_F(LineupDetailPage, AnOfflineRefusalChangesNothing) {
    lineups.addLineup("g3", lineupObject("l1", 5));
    auto shown = record();
    auto page = openFromList(shown);
    goOffline();
    page->likeButtonAction(inner(*page));
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_FALSE(shown->liked);
    EXPECT_EQ(shown->likeCount, 5);
    EXPECT_TRUE(page->refreshed.empty());
    EXPECT_EQ(lineups.likeRequests, 0);
}

}  // namespace
