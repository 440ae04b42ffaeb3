#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeCommentListRoutes.h"
#include "General/Controls/ZUNCommentButton.h"
#include "General/Controls/ZUNCycleLikeButton.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "LineupTestSupport.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroFormModel.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupDetailViewController.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupHeaderView.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupModel.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupOperationView.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupRaidersTableViewCell.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupRaidersViewController.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupSystemTableViewCell.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"

namespace {

using Page = ZUNKDLWLineupRaidersViewController;

Json many(const std::string& prefix, int count, const std::string& author = "u2") {
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(LineupServerTest::lineupObject(prefix + std::to_string(i), 1, false, author));
    return list;
}

class KDLWLineupPages : public LineupServerTest {
protected:
    void SetUp() override {
        LineupServerTest::SetUp();
        Page::registerScreen();
        ZUNKDLWLineupDetailViewController::registerScreen();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        lineups.holdPublishing(false);
        LineupServerTest::TearDown();
    }
    // The page as the entry opens it, in a navigation controller on screen,
    // once its first list has loaded.
    std::shared_ptr<Page> open(bool laterOpening = true) {
        if (laterOpening) NSUserDefaults::standardUserDefaults()->setInteger(1, Page::kFirstTimeKey);
        auto page = std::dynamic_pointer_cast<Page>(
            ZUNScreenRegistry::make("ZUNKDLWLineupRaidersViewController", Json{{"game_code", "g3"}}));
        navigation = UINavigationController::initWithRootViewController(page);
        window->setRootViewController(navigation);
        runUntilIdle();
        return page;
    }
    bool loaded(const std::shared_ptr<Page>& page, std::size_t rows) {
        return settle([&] {
            return page->lineupModelArray().size() == rows &&
                   page->tableView()->numberOfRowsInSection(0) == static_cast<NSInteger>(rows);
        });
    }
    std::shared_ptr<UITableViewCell> row(const std::shared_ptr<Page>& page, NSInteger index) {
        return page->cellForRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(index, 0));
    }
    void selectSegment(const std::shared_ptr<Page>& page, long index) {
        page->segmentedControl()->setSelectedSegmentIndex(index);
        page->changeLineupType();
    }
    void nextPage(const std::shared_ptr<Page>& page, std::size_t rows) {
        zun_triggerInfiniteScrolling(*page->tableView());
        ASSERT_TRUE(loaded(page, rows));
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UINavigationController> navigation;
};

// The first opening shows the recommended line-ups and remembers that; every
// later one starts on the players' latest line-ups.
TEST_F(KDLWLineupPages, FirstOpeningShowsTheRecommendedLineups) {
    lineups.setList("g3", "recommend", many("s", 2));
    lineups.setList("g3", "players/newest", many("n", 3));
    auto first = open(false);
    ASSERT_TRUE(loaded(first, 2));
    EXPECT_EQ(first->type(), Page::System);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNKDLWLineupSystemTableViewCell>(row(first, 0)));
    EXPECT_EQ(first->lineupModelArray()[0]->type, 1u);
    EXPECT_EQ(first->heightForHeaderInSection(*first->tableView(), 0), 0);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->integerForKey(Page::kFirstTimeKey), 1);

    auto later = open(false);
    ASSERT_TRUE(loaded(later, 3));
    EXPECT_EQ(later->type(), Page::Latest);
    EXPECT_EQ(later->segmentedControl()->selectedSegmentIndex(), 1);
    EXPECT_EQ(later->lineupModelArray()[0]->type, 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNKDLWLineupRaidersTableViewCell>(row(later, 0)));
    EXPECT_GT(later->heightForHeaderInSection(*later->tableView(), 0), 0);
    EXPECT_EQ(lineups.refused, 0);
}

// The list starts with its first line-up card below the navigation bar, on
// every list it shows (the list is scrolled to its first card after a load).
TEST_F(KDLWLineupPages, TheFirstCardStartsBelowTheBar) {
    lineups.setList("g3", "recommend", many("s", 2));
    lineups.setList("g3", "players/newest", many("n", 3));
    auto page = open();
    ASSERT_TRUE(loaded(page, 3));
    for (long segment : {1, 0}) {
        SCOPED_TRACE(segment);
        if (segment != page->segmentedControl()->selectedSegmentIndex()) {
            selectSegment(page, segment);
            ASSERT_TRUE(loaded(page, segment == 0 ? 2u : 3u));
        }
        window->layoutIfNeeded();
        auto& list = *page->tableView();
        auto first = list.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
        ASSERT_TRUE(first);
        const auto bar = navigation->navigationBar();
        const CGFloat barBottom = CGRectGetMaxY(bar->convertRect(bar->bounds(), nullptr));
        const CGFloat listTop = list.convertRect(list.bounds(), nullptr).origin.y;
        const CGFloat below = std::max(barBottom, listTop);
        EXPECT_NEAR(first->convertRect(first->bounds(), nullptr).origin.y, below, 1e-6)
            << "the card's top is where the visible list begins";
    }
}

// A publish that the server refuses leaves its placeholder on top of the own
// list; the next pages still start after the rows the server sent.
TEST_F(KDLWLineupPages, NextPagesCountServerRowsOnly) {
    lineups.setList("g3", "players/newest", Json::array());
    lineups.setList("g3", "mine", many("m", 25, "u1"));
    lineups.acceptPublishing();
    lineups.refusePublishing(true);
    auto page = open();
    ASSERT_TRUE(settle([&] { return page->loadingView()->status() == ZUNLoadingView::Empty; }));
    page->uploadHeroFormModel(std::make_shared<ZUNKDLWHeroFormModel>(), "新阵容", "描述");
    EXPECT_EQ(page->type(), Page::Mine);
    ASSERT_TRUE(settle([&] {
        return !page->lineupRaidersUploadTasks().empty() &&
               page->lineupRaidersUploadTasks()[0]->state == ZUNKDLWLineupRaidersUploadTask::Failed &&
               page->lineupModelArray().size() == 11;
    }));
    nextPage(page, 21);
    nextPage(page, 26);
    EXPECT_EQ(lineups.startsAskedOf(FakeLineupRoutes::listPath("g3", "mine")),
              (std::vector<std::string>{"0", "10", "20"}));
    EXPECT_EQ(page->lineupModelArray()[0]->lineupName, "新阵容");
    EXPECT_EQ(lineups.refused, 0);
}

// Publishing onto an empty own list: the placeholder is the only row, with the
// upload indicator and no retry bar; once the server has it the list reloads.
TEST_F(KDLWLineupPages, PublishingShowsAPlaceholderUntilTheServerHasIt) {
    lineups.setList("g3", "players/newest", many("n", 1));
    lineups.setList("g3", "mine", Json::array());
    lineups.acceptPublishing();
    // The post waits, unanswered, until the placeholder has been looked at.
    lineups.holdPublishing(true);
    auto page = open();
    ASSERT_TRUE(loaded(page, 1));
    auto formation = std::make_shared<ZUNKDLWHeroFormModel>();
    formation->setLineup(Json::array({{{"id", "h1"}, {"pos", 1}}}));
    page->uploadHeroFormModel(formation, "新阵容", "描述");
    // Looked at while the post is out (settling would wait for its answer).
    ASSERT_TRUE(runUntil([&] { return page->type() == Page::Mine && page->lineupModelArray().size() == 1; }));
    auto cell = std::dynamic_pointer_cast<ZUNKDLWLineupRaidersTableViewCell>(row(page, 0));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->uploadingIndicator()->isAnimating());
    EXPECT_TRUE(cell->resendAndCancelView()->isHidden());
    EXPECT_TRUE(cell->thisMaskView()->isHidden());
    EXPECT_TRUE(cell->userHeaderControl()->publishDateLabel()->isHidden());

    lineups.setList("g3", "mine", many("m", 1, "u1"));
    lineups.holdPublishing(false);
    ASSERT_TRUE(settle([&] {
        return page->lineupRaidersUploadTasks().empty() && page->lineupModelArray().size() == 1 &&
               page->lineupModelArray()[0]->identifier == "m0";
    }));
    ASSERT_EQ(lineups.published().size(), 1u);
    EXPECT_EQ(lineups.published()[0]["title"], "新阵容");
    EXPECT_EQ(lineups.published()[0]["lineup"], formation->lineup());
}

// A failed publish offers retry and cancel; cancelling it on an otherwise
// empty own list shows the empty state.
TEST_F(KDLWLineupPages, CancellingAFailedPublishOnAnEmptyList) {
    lineups.setList("g3", "players/newest", many("n", 1));
    lineups.setList("g3", "mine", Json::array());
    lineups.acceptPublishing();
    lineups.refusePublishing(true);
    auto page = open();
    ASSERT_TRUE(loaded(page, 1));
    page->uploadHeroFormModel(std::make_shared<ZUNKDLWHeroFormModel>(), "新阵容", "描述");
    ASSERT_TRUE(settle([&] {
        return page->lineupModelArray().size() == 1 && !page->lineupRaidersUploadTasks().empty() &&
               page->lineupRaidersUploadTasks()[0]->state == ZUNKDLWLineupRaidersUploadTask::Failed;
    }));
    auto cell = std::dynamic_pointer_cast<ZUNKDLWLineupRaidersTableViewCell>(row(page, 0));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->uploadingIndicator()->isAnimating());
    EXPECT_FALSE(cell->resendAndCancelView()->isHidden());
    EXPECT_FALSE(cell->thisMaskView()->isHidden());
    ASSERT_TRUE(cell->touchCancelButtonBlock());
    cell->touchCancelButtonBlock()();
    EXPECT_TRUE(page->lineupModelArray().empty());
    EXPECT_EQ(page->loadingView()->status(), ZUNLoadingView::Empty);
    EXPECT_EQ(page->loadingView()->titleLabel()->text(), Page::kEmptyTitle);
}

// Deleting one's own line-up also takes it out of the players' lists kept in
// memory; a refused delete keeps the row.
TEST_F(KDLWLineupPages, DeletingLeavesEveryList) {
    Json latest = many("n", 2);
    latest.push_back(lineupObject("mine1", 1, false, "u1"));
    lineups.setList("g3", "players/newest", latest);
    for (const auto& object : latest) lineups.addLineup("g3", object);
    auto page = open();
    ASSERT_TRUE(loaded(page, 3));
    auto other = std::dynamic_pointer_cast<ZUNKDLWLineupRaidersTableViewCell>(row(page, 0));
    EXPECT_TRUE(other->opButton()->isHidden());
    auto own = std::dynamic_pointer_cast<ZUNKDLWLineupRaidersTableViewCell>(row(page, 2));
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->opButton()->isHidden());
    own->showOperationActionSheetBlock()();
    EXPECT_EQ(page->idForOperation(), "mine1");

    lineups.refuseDeleting(true);
    page->actionSheetClickedButtonAtIndex(0);
    ASSERT_TRUE(settle([&] { return lineups.deleted().size() == 1; }));
    EXPECT_EQ(page->lineupModelArray().size(), 3u);

    lineups.refuseDeleting(false);
    page->actionSheetClickedButtonAtIndex(0);
    ASSERT_TRUE(loaded(page, 2));
    for (auto type : {Page::Latest, Page::Hotest, Page::Mine}) {
        const auto& kept = page->lineupArrayForType(type);
        EXPECT_TRUE(std::none_of(kept.begin(), kept.end(), [](const auto& r) { return r->identifier == "mine1"; }));
    }
}

// Logged out, "我的布阵" asks for a login and leaves the control where it was.
TEST_F(KDLWLineupPages, TheOwnListNeedsALogin) {
    logOut();
    lineups.setList("g3", "players/newest", many("n", 2));
    auto page = open();
    ASSERT_TRUE(loaded(page, 2));
    selectSegment(page, 2);
    runUntilIdle();
    EXPECT_EQ(page->segmentedControl()->selectedSegmentIndex(), 1);
    EXPECT_EQ(page->type(), Page::Latest);
    EXPECT_EQ(page->lineupModelArray().size(), 2u);
}

// A like on the detail page opened from a row reloads the list, whose row
// shows the same record; the row's bar follows once the server has it.
TEST_F(KDLWLineupPages, TheDetailPagesLikeReachesTheList) {
    lineups.setList("g3", "players/newest", many("n", 1));
    lineups.addLineup("g3", lineupObject("n0", 1));
    FakeCommentListRoutes comments{server, "lineup", "n0"};
    auto page = open();
    ASSERT_TRUE(loaded(page, 1));
    page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(settle([&] {
        return std::dynamic_pointer_cast<ZUNKDLWLineupDetailViewController>(navigation->topViewController()) != nullptr;
    }));
    auto detail = std::dynamic_pointer_cast<ZUNKDLWLineupDetailViewController>(navigation->topViewController());
    auto record = page->lineupModelArray()[0];
    EXPECT_EQ(detail->model(), record);
    EXPECT_FALSE(detail->loadingView());
    EXPECT_EQ(detail->title(), ZUNKDLWLineupDetailViewController::kTitle);
    detail->likeButtonAction(detail->cycleLikeButton()->button());
    EXPECT_TRUE(record->liked);
    ASSERT_TRUE(settle([&] { return lineups.liked("n0"); }));
    auto cell = std::dynamic_pointer_cast<ZUNKDLWLineupRaidersTableViewCell>(
        page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->operationView()->likeButton()->liked());
    EXPECT_EQ(cell->operationView()->likeButton()->count(), 2u);
}

// Opened by its entry, the page fetches the line-up and shows it in the
// player's card (the server never marks it recommended), 9 points taller
// than its full list height, without a bar or a more button.
TEST_F(KDLWLineupPages, DetailFromAnEntry) {
    lineups.addLineup("g3", lineupObject("l1", 1, false, "u1"));
    FakeCommentListRoutes comments{server, "lineup", "l1"};
    auto detail = std::dynamic_pointer_cast<ZUNKDLWLineupDetailViewController>(
        ZUNScreenRegistry::make("ZUNKDLWLineupDetailViewController", Json{{"game_code", "g3"}, {"lineup_id", "l1"}}));
    navigation = UINavigationController::initWithRootViewController(detail);
    window->setRootViewController(navigation);
    ASSERT_TRUE(settle([&] { return detail->model() != nullptr; }));
    EXPECT_EQ(detail->model()->type, 0u);
    auto cell = std::dynamic_pointer_cast<ZUNKDLWLineupRaidersTableViewCell>(detail->headerCell());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->frame().size.height, detail->model()->cellFrame->fullCellHeight + 9);
    EXPECT_EQ(detail->headerView()->frame().size.height, cell->frame().size.height + 45);
    EXPECT_TRUE(cell->operationView()->isHidden());
    EXPECT_TRUE(cell->opButton()->isHidden());
    EXPECT_TRUE(detail->loadingView()->isHidden());
}

TEST_F(KDLWLineupPages, ADeletedLineupSaysSo) {
    auto detail = std::dynamic_pointer_cast<ZUNKDLWLineupDetailViewController>(
        ZUNScreenRegistry::make("ZUNKDLWLineupDetailViewController", Json{{"game_code", "g3"}, {"lineup_id", "gone"}}));
    navigation = UINavigationController::initWithRootViewController(detail);
    window->setRootViewController(navigation);
    ASSERT_TRUE(
        settle([&] { return detail->loadingView() && detail->loadingView()->status() == ZUNLoadingView::Empty; }));
    EXPECT_EQ(detail->loadingView()->titleLabel()->text(), ZUNKDLWLineupDetailViewController::kDeletedTitle);
    EXPECT_FALSE(detail->model());
    EXPECT_FALSE(detail->headerView());
}

}  // namespace
