// The verification completion degree page: its rows, its counting title, the
// verification bar's state and button, and the album row's heights, against
// the strict profile and application routes of the fake application server.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeCertificationRoutes.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNBottomView.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/MySpace/UserInfo/ZUNUserInfoAlbumServices.h"
#include "Sections/MySpace/Verification/ZUNAuthenticationCompletionDegreeViewController.h"
#include "Sections/MySpace/Verification/ZUNBottomButtonVerificationStates.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

namespace {

using DegreePage = ZUNAuthenticationCompletionDegreeViewController;

// Completeness `quarters` / 4: nickname, avatar, gender, then six images.
Json degreeProfile(const std::optional<std::string>& status, int quarters) {
    // Conditions are met cumulatively, and the album is the last. With 3 quarters the nickname and
    // avatar count as chosen and the gender is "female", but there are five images, which gives
    // 75%. Only a value of 4 adds the sixth image.
    Json images = Json::array();
    for (int i = 0; i < (quarters >= 4 ? 6 : 5); ++i) {
        images.push_back({{"_id", "img-" + std::to_string(i)}, {"url", "http://pictures.lantingmail.com/a.png"}});
    }
    // At 0 quarters the record still carries a nickname and an avatar URL; the default flags alone
    // keep them from counting.
    Json record{{"_id", "u-me"},
                {"nickname", "晴川"},
                {"is_default_nickname", quarters < 1},
                {"avatar", "http://pictures.lantingmail.com/avatar.png"},
                {"is_default_avatar", quarters < 2},
                {"gender", quarters >= 3 ? "female" : ""},
                {"images", images}};
    // Without a status the key is left out, which is a different input from an empty string.
    if (status) record["status_cert"] = *status;
    return record;
}

// Fixture that keeps three places in step: the profile the fake server answers with, the logged-in
// user and the device's current user info. A test calls logIn, then open, then refreshTo to bring
// in a new server record. The window and navigation controller are members, so the page's
// surroundings outlive the helper that builds them.
class CompletionDegreeTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        NetworkReachabilityManager::sharedManager()->startMonitoring();
        routes = std::make_unique<FakeCertificationRoutes>(server);
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The services are shared by the whole process, and the album test installs a lambda that
        // refers to one of its locals. Resetting them here keeps that lambda from being called
        // after the local is gone.
        ZUNUserInfoAlbumServices::shared() = {};
        EXPECT_TRUE(settle([] { return true; }));
        ApplicationServerTest::TearDown();
    }
    void logIn(const Json& record) {
        // The server gets the record before the user is set, so a profile request made from here
        // on is answered with the same data the device is given below.
        routes->setProfile(record);
        ZUNLoginManager::manager()->setCurrentUser(
            std::make_shared<ZUNLoginUser>("u-me", "d-u-me", "t-u-me", "u-me@lantingmail.com"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(ZUNUserInfoModel::modelFromJSON(record));
        runUntilIdle();
    }
    std::shared_ptr<DegreePage> open() {
        navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        auto page = std::make_shared<DegreePage>();
        navigation->pushViewController(page, false);
        // Work queued by the push runs first and layout follows, so titles, cells and button can
        // be read as soon as the page is returned.
        runUntilIdle();
        window->layoutIfNeeded();
        return page;
    }
    // The server's profile becomes current through a refresh.
    void refreshTo(const Json& record) {
        // Changing the server's record does not touch the page. The refresh fetches it, and
        // shouldRefresh turning false marks its end. ASSERT_TRUE needs a function that returns
        // void, so this helper cannot hand back a result.
        routes->setProfile(record);
        ZUNUserInfoManager::manager()->refresh();
        ASSERT_TRUE(settle([] { return !ZUNUserInfoManager::manager()->shouldRefresh(); }));
        runUntilIdle();
    }
    static std::string detailOf(const std::shared_ptr<DegreePage>& page, long row) {
        // A missing cell, a missing label and a label without text all read as an empty string, so
        // a row that is not there fails the comparison instead of crashing the test.
        const auto cell = page->tableView()->cellForRowAtIndexPath(NSIndexPath{0, row});
        return cell && cell->detailTextLabel() ? cell->detailTextLabel()->text().value_or("") : "";
    }
    static std::string title(const std::shared_ptr<DegreePage>& page) {
        return page->titleLabel()->text().value_or("");
    }

    std::unique_ptr<FakeCertificationRoutes> routes;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(CompletionDegreeTest, TheTitleCountsUpAndTheButtonOpensWithACompleteProfile) {
    logIn(degreeProfile("", 3));
    const auto page = open();
    EXPECT_EQ(title(page), "我的资料完善度：75%");
    EXPECT_FALSE(page->bottomView()->button()->isEnabled());
    EXPECT_EQ(page->bottomView()->button()->currentTitle(), ZUNBottomButtonEstablishState::kTitle);

    refreshTo(degreeProfile("", 4));
    // The title is sampled while it counts. Checking only that it has left 75% and not reached
    // 100% keeps the test independent of the exact value shown at this moment.
    advance(0.625);
    const std::string midway = title(page);
    EXPECT_NE(midway, "我的资料完善度：75%");
    EXPECT_NE(midway, "我的资料完善度：100%");
    // That makes 1.325 seconds in all, by which time the count has to be at its end.
    advance(0.7);
    runUntilIdle();
    EXPECT_EQ(title(page), "我的资料完善度：100%");
    EXPECT_TRUE(page->bottomView()->button()->isEnabled());

    // Applying from here: the bar turns to the submitted state.
    ASSERT_TRUE(PlatformTouchSimulator::tap(page->bottomView()->button()));
    // The wait goes in stages: the spinner's start, the request, the spinner's end, then the
    // profile refresh that follows a successful application. The bar is checked only after the
    // last of them.
    advance(0.8);
    ASSERT_TRUE(settle([] { return true; }));
    advance(1.0);
    ASSERT_TRUE(settle([] { return !ZUNUserInfoManager::manager()->shouldRefresh(); }));
    runUntilIdle();
    EXPECT_EQ(routes->applicationCount(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<ZUNBottomButtonVerifyState>(page->bottomView()->state()), nullptr);
    EXPECT_FALSE(page->bottomView()->button()->isEnabled());
}

TEST_F(CompletionDegreeTest, AnApplicationUnderReviewShowsTheSubmittedStateAfterTheNextChange) {
    logIn(degreeProfile("init", 4));
    const auto page = open();
    // The refresh brings the same record again, so the bar has to take its state from the
    // notification itself and not from a difference in the data. The profile is complete, yet the
    // status "init" decides and the button stays disabled.
    refreshTo(degreeProfile("init", 4));
    EXPECT_NE(std::dynamic_pointer_cast<ZUNBottomButtonVerifyState>(page->bottomView()->state()), nullptr);
    EXPECT_FALSE(page->bottomView()->button()->isEnabled());
    EXPECT_EQ(page->bottomView()->button()->currentTitle(), ZUNBottomButtonVerifyState::kTitle);
}

TEST_F(CompletionDegreeTest, RowsShowValuesOrPrompts) {
    // The default flags alone would leave a nickname and an avatar in the record, so both are
    // taken out to reach the prompts. The album row prompts too, although the record has five
    // images.
    Json record = degreeProfile("", 0);
    record.erase("avatar");
    record["nickname"] = "";
    logIn(record);
    const auto page = open();
    EXPECT_EQ(detailOf(page, 0), "请上传真人头像");
    EXPECT_EQ(detailOf(page, 1), "未设置");
    EXPECT_EQ(detailOf(page, 3), "请上传6张以上");
    EXPECT_EQ(title(page), "我的资料完善度：0%");
}

TEST_F(CompletionDegreeTest, TheAlbumRowIsTallOnlyForOneToSixPhotos) {
    logIn(degreeProfile("", 3));
    long photos = 0;
    // The count is captured by reference, so each case below can change it while the same page
    // stays open.
    ZUNUserInfoAlbumServices::shared().countOfItem = [&photos] { return photos; };
    const auto page = open();
    // 375 * 208 / 720 is 108.33, which rounds to 108; the ordinary row height, 448 / 9, is about
    // 49.78 and is not rounded.
    const CGFloat tall = std::round(375.0 * 208 / 720);
    struct Case {
        long photos;
        CGFloat height;
    };
    // 1 and 6 are the ends of the tall range, 0 and 7 the first counts outside it.
    for (const Case c : {Case{0, 448.0 / 9}, Case{1, tall}, Case{6, tall}, Case{7, 448.0 / 9}}) {
        SCOPED_TRACE(c.photos);
        photos = c.photos;
        EXPECT_NEAR(page->heightForRowAtIndexPath(*page->tableView(), NSIndexPath{0, 3}), c.height, 0.01);
        // The first row keeps the ordinary height whatever the photo count.
        EXPECT_NEAR(page->heightForRowAtIndexPath(*page->tableView(), NSIndexPath{0, 0}), 448.0 / 9, 0.01);
    }
}

}  // namespace
