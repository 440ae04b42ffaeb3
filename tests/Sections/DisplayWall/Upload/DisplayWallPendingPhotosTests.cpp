// Photos the user sends shown in the wall lists before the server has them:
// a written photo heads the list while it is sent, turns into the server's
// photo in every open list with its stored upload removed once, fails with
// resend and drop, and the stored uploads of the wall come back when a list
// opens. The upload badge follows the store throughout.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "AppWindowTestDelegate.h"
#include "DisplayWallSendTestSupport.h"
#include "FakeDisplayWallRoutes.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/DisplayWall/Activity/ZUNActivityByIDViewController.h"
#include "Sections/DisplayWall/Cells/ZUNDisplayTableViewCell.h"
#include "Sections/DisplayWall/Lists/ZUNDisplayWallTableViewController.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using Page = ZUNActivityByIDViewController;
using List = ZUNDisplayWallTableViewController;

constexpr std::int64_t kWallEnd = 1900000000;  // the send routes' end of "w1"

class DisplayWallPendingPhotosTest : public DisplayWallSendTest {
protected:
    void SetUp() override {
        DisplayWallSendTest::SetUp();
        walls = std::make_unique<FakeDisplayWallRoutes>(server);
        walls->setWall("w1", kWallEnd, FakeDisplayWallRoutes::photos("n", "w1", 3), Json::array());
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        AppWindowTestDelegate::install(window);
        Page::sendPhotoScreenMaker() = [this](Page::SendPhotoRequest request) {
            requests.push_back(std::move(request));
            return std::make_shared<UIViewController>();
        };
    }
    void TearDown() override {
        Page::sendPhotoScreenMaker() = nullptr;
        advance(5.0);
        window.reset();
        runUntilIdle();
        DisplayWallSendTest::TearDown();
    }

    // A page of wall "w1" pushed on the window's navigation, its first answer in.
    std::shared_ptr<Page> openWall() {
        auto page = Page::initWithEntryParams(Json{{"wall_id", "w1"}});
        if (!navigation) {
            navigation = ZUNUINavigationController::initWithRootViewController(page);
            window->setRootViewController(navigation);
            window->makeKeyAndVisible();
        } else {
            navigation->pushViewController(page, false);
        }
        EXPECT_TRUE(settle([&] {
            auto list = page->activityTableVC();
            return list && list->activity() && !list->isRefreshing();
        }));
        return page;
    }
    // What the send-photo screen does with a written photo: queue its send
    // and hand it to the page's send callback.
    void writePhoto(const std::shared_ptr<Page>& page, const std::string& identifier, std::int64_t wallEnd = kWallEnd) {
        page->photoPicked(cameraShot());
        ASSERT_FALSE(requests.empty());
        ASSERT_TRUE(requests.back().sendAction);
        auto photo = record(identifier);
        photo.wallEndTime = wallEnd;
        ZUNDisplayWallPendingPhotos::sendUnsendPhoto(photo);
        requests.back().sendAction(photo.desc, {photo.image}, identifier, "w1", photo.wallName, wallEnd);
    }
    static std::shared_ptr<ZUNDisplayTableViewCell> photoCell(const std::shared_ptr<List>& list, NSInteger row) {
        auto table = list->tableView();
        table->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZUNDisplayTableViewCell>(
            table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 1)));
    }
    static void expectTableInStep(const std::shared_ptr<List>& list) {
        auto table = list->tableView();
        ASSERT_EQ(table->numberOfSections(), 2);
        EXPECT_EQ(static_cast<std::size_t>(table->numberOfRowsInSection(1)), list->displayArray().size());
    }
    static std::string idOf(const std::shared_ptr<ZUNDisplayModel>& model) {
        return model && model->identifier.is_string() ? model->identifier.get<std::string>() : std::string();
    }

    std::unique_ptr<FakeDisplayWallRoutes> walls;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNUINavigationController> navigation;
    std::vector<Page::SendPhotoRequest> requests;
};

TEST_F(DisplayWallPendingPhotosTest, AConfirmedPhotoBecomesTheServersRowInEveryOpenListAndLeavesTheStoreOnce) {
    auto first = openWall();
    routes->tokensGiven = 0;  // the first attempts fail
    writePhoto(first, "100.5");
    auto list = first->activityTableVC();
    ASSERT_EQ(list->displayArray().size(), 4u);
    const auto pending = list->displayArray().front();
    EXPECT_EQ(pending->status, ZUNDisplayPhotoSendStateSending);
    EXPECT_EQ(pending->sendingIdentifier, "100.5");
    ASSERT_TRUE(pending->user);
    EXPECT_EQ(pending->user->userId, "u1");
    EXPECT_EQ(storedCount(), 1u);
    expectTableInStep(list);
    // The drop button of a photo being sent does nothing.
    auto cell = photoCell(list, 0);
    ASSERT_TRUE(cell);
    cell->cancelButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(list->sendingPhotos().size(), 1u);
    EXPECT_EQ(storedCount(), 1u);
    ASSERT_TRUE(waitForAnnouncements(1));
    runUntilIdle();

    // A second page of the wall finds the stored upload and holds its own
    // pending copy of it.
    auto second = openWall();
    auto other = second->activityTableVC();
    ASSERT_EQ(other->sendingPhotos().size(), 1u);
    EXPECT_EQ(other->displayArray().front()->sendingIdentifier, "100.5");
    EXPECT_NE(other->displayArray().front(), pending);
    const std::int64_t countBefore = other->startCount();
    runUntilIdle();

    routes->tokensGiven = -1;
    announcements.clear();
    cell = photoCell(list, 0);
    ASSERT_TRUE(cell);
    cell->resendButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(waitForAnnouncements(1));
    runUntilIdle();
    ASSERT_EQ(announcements[0].name, ZUNSendPhotoOperation::kSuccessNotification);
    EXPECT_EQ(routes->registered(), 1);
    for (const auto& shown : {list, other}) {
        EXPECT_TRUE(shown->sendingPhotos().empty());
        ASSERT_FALSE(shown->displayArray().empty());
        const auto photo = shown->displayArray().front();
        EXPECT_EQ(photo->status, ZUNDisplayPhotoSendStateSent);
        EXPECT_EQ(idOf(photo), "wall-image-1");
        EXPECT_EQ(photo->picturePath, files.storedURLs().at(0));
        ASSERT_TRUE(photo->shareData);
        EXPECT_EQ(photo->shareData->JSONDictionary().value("url", ""), "https://lantingmail.com/w/w1");
        EXPECT_EQ(shown->latestImageArray().front(), photo);
        EXPECT_EQ(shown->displayArray().size(), 4u);
        expectTableInStep(shown);
    }
    EXPECT_EQ(other->startCount(), countBefore + 1);
    EXPECT_EQ(storedCount(), 0u);
    EXPECT_EQ(std::count(badgeSets.begin(), badgeSets.end(), 0L), 1) << "one clearing for one confirmed photo";
    EXPECT_EQ(badgeSets.back(), 0);
}

TEST_F(DisplayWallPendingPhotosTest, AFailedPhotoIsResentOrDroppedAndTheBadgeFollowsTheStore) {
    auto page = openWall();
    auto list = page->activityTableVC();
    // A failure of a photo nobody stored raises nothing.
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNSendPhotoOperation::kFailedNotification, nullptr,
                                                                Json{{"identifier", "elsewhere"}});
    EXPECT_TRUE(badgeSets.empty());
    announcements.clear();

    routes->tokensGiven = 0;
    writePhoto(page, "200.5");
    ASSERT_TRUE(waitForAnnouncements(1));
    runUntilIdle();
    const auto pending = list->displayArray().front();
    EXPECT_EQ(pending->status, ZUNDisplayPhotoSendStateFailed);
    EXPECT_EQ(badgeSets, (std::vector<long>{1}));
    EXPECT_EQ(storedCount(), 1u);

    // Resend on a running wall: sent again, this time confirmed.
    routes->tokensGiven = -1;
    auto cell = photoCell(list, 0);
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->model(), pending);
    cell->resendButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(pending->status, ZUNDisplayPhotoSendStateSending);
    ASSERT_TRUE(waitForAnnouncements(2));
    runUntilIdle();
    EXPECT_EQ(pending->status, ZUNDisplayPhotoSendStateSent);
    EXPECT_EQ(storedCount(), 0u);
    EXPECT_EQ(badgeSets.back(), 0);
}

TEST_F(DisplayWallPendingPhotosTest, AResendAfterTheWallsEndIsRefusedAndADropClearsTheLastStoredPhoto) {
    auto page = openWall();
    auto list = page->activityTableVC();
    routes->tokensGiven = 0;
    // The photo's wall has ended by the time it fails.
    writePhoto(page, "300.5", 1);
    ASSERT_TRUE(waitForAnnouncements(1));
    runUntilIdle();
    const auto failed = list->displayArray().front();
    ASSERT_EQ(failed->status, ZUNDisplayPhotoSendStateFailed);
    EXPECT_EQ(badgeSets, (std::vector<long>{1}));
    const std::size_t tokensBefore = routes->tokenRequests();

    routes->tokensGiven = -1;
    auto cell = photoCell(list, 0);
    ASSERT_TRUE(cell);
    cell->resendButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("活动已结束，重发失败"));
    advance(1.0);
    EXPECT_EQ(routes->tokenRequests(), tokensBefore) << "nothing queued";
    EXPECT_EQ(failed->status, ZUNDisplayPhotoSendStateFailed);
    EXPECT_EQ(storedCount(), 1u);

    cell->cancelButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(list->sendingPhotos().empty());
    ASSERT_EQ(list->displayArray().size(), 3u);
    EXPECT_EQ(idOf(list->displayArray().front()), "n1");
    expectTableInStep(list);
    EXPECT_EQ(storedCount(), 0u);
    EXPECT_EQ(badgeSets.back(), 0) << "the last stored photo is gone";
}

TEST_F(DisplayWallPendingPhotosTest, StoredUploadsOfTheWallHeadTheListWhenItOpensAndAreSentAgain) {
    routes->tokensGiven = 0;
    sendAndStore(record("400.5"));
    sendAndStore(record("401.5", "w2"));
    ASSERT_TRUE(waitForAnnouncements(2));
    runUntilIdle();
    const std::size_t tokensBefore = routes->tokenRequests();

    auto page = openWall();
    auto list = page->activityTableVC();
    ASSERT_EQ(list->sendingPhotos().size(), 1u) << "only this wall's photo";
    EXPECT_EQ(list->displayArray().size(), 4u);
    EXPECT_EQ(list->displayArray().front()->sendingIdentifier, "400.5");
    expectTableInStep(list);
    ASSERT_TRUE(settle([&] { return routes->tokenRequests() > tokensBefore; })) << "sent again";
    ASSERT_TRUE(waitForAnnouncements(3));
    runUntilIdle();
    EXPECT_EQ(list->displayArray().front()->status, ZUNDisplayPhotoSendStateFailed);
    EXPECT_EQ(storedCount(), 2u);
}

TEST_F(DisplayWallPendingPhotosTest, APendingPhotoMadeWhileLoggedOutHasNoTimeAndNoUser) {
    auto page = openWall();
    ZUNLoginManager::manager()->setCurrentUser(nullptr);
    runUntilIdle();
    auto photo = record("500.5");
    const auto model = page->activityTableVC()->modelForSendingPhoto(photo, ZUNDisplayPhotoSendStateSending);
    EXPECT_EQ(model->time, 0);
    EXPECT_FALSE(model->user);
    EXPECT_EQ(model->belongActivity, "w1");
    EXPECT_EQ(model->wallIdentifier, "w1");
    ASSERT_TRUE(model->cellFrame);
}

}  // namespace
