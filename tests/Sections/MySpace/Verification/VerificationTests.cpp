// The real-person verification page with its bar, views and states, driven by
// taps against the strict profile and application routes of the fake
// application server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeCertificationRoutes.h"
#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNBottomView.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNPersonAuthenticationStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/MySpace/Verification/ZUNAuthenticationConditionCell.h"
#include "Sections/MySpace/Verification/ZUNBottomButtonVerificationStates.h"
#include "Sections/MySpace/Verification/ZUNPersonAuthenticationHeadView.h"
#include "Sections/MySpace/Verification/ZUNPersonAuthenticationViewController.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using Page = ZUNPersonAuthenticationViewController;

// A profile with the given verification status whose completeness is
// `quarters` / 4 (nickname, avatar, gender, then six album images).
Json profile(const std::string& userId, const std::optional<std::string>& status, int quarters) {
    // Each quarter adds one condition to those before it. With 2, the nickname and avatar count,
    // the gender is empty and there are five images; with 4, the gender is set and the sixth image
    // is there.
    Json images = Json::array();
    for (int i = 0; i < (quarters >= 4 ? 6 : 5); ++i) {
        images.push_back({{"_id", "img-" + std::to_string(i)},
                          {"url", "http://pictures.lantingmail.com/" + std::to_string(i) + ".png"}});
    }
    Json record{{"_id", userId},
                {"nickname", "晴川"},
                {"is_default_nickname", quarters < 1},
                {"avatar", "http://pictures.lantingmail.com/avatar.png"},
                {"is_default_avatar", quarters < 2},
                {"gender", quarters >= 3 ? "female" : ""},
                {"images", images}};
    // A missing key and an empty string are separate cases: with "" the viewer can apply, while
    // without the key the bar has no title and a tap does nothing.
    if (status) record["status_cert"] = *status;
    return record;
}

// Fixture for driving the page through its button. The fake routes hold the server's profile and
// count the requests, the user info manager holds the device's copy, and the page follows the
// latter. A test logs in, opens the page and taps; the spinner helpers then carry an application
// through to the refreshed profile. Since the routes belong to the fixture, their counts add up
// over the cases of a table-driven test.
class VerificationTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        NetworkReachabilityManager::sharedManager()->startMonitoring();
        routes = std::make_unique<FakeCertificationRoutes>(server);
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The condition is true from the start, so this waits for no particular result, only for
        // the settling itself before the base fixture is taken down.
        EXPECT_TRUE(settle([] { return true; }));
        ApplicationServerTest::TearDown();
    }
    // The viewer, logged in with this profile on the device and the server.
    void logIn(const Json& record) {
        // The other login values are derived from the id: "u-me" gives "d-u-me", "t-u-me" and an
        // address that starts with "u-me".
        const std::string userId = record["_id"].get<std::string>();
        // The server must know the record before the user is set, or a profile request made in
        // between could bring back an older one.
        routes->setProfile(record);
        ZUNLoginManager::manager()->setCurrentUser(
            std::make_shared<ZUNLoginUser>(userId, "d-" + userId, "t-" + userId, userId + "@lantingmail.com"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(ZUNUserInfoModel::modelFromJSON(record));
        runUntilIdle();
    }
    // The page pushed over a root screen, once its first profile refresh is in.
    std::shared_ptr<Page> open(const std::shared_ptr<ZUNUserInfoModel>& forUser) {
        // Each call builds a new navigation stack, so a table-driven test can open page after page
        // without the screens pushed by earlier cases.
        navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        auto page = Page::initWithUserInfo(forUser);
        navigation->pushViewController(page, false);
        runUntilIdle();
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; after a
        // failure here the page is still returned.
        EXPECT_TRUE(settle([] { return !ZUNUserInfoManager::manager()->shouldRefresh(); }));
        window->layoutIfNeeded();
        return page;
    }
    // The id differs from the viewer's "u-me", which is what makes the page another user's. Each
    // call builds a new model.
    static std::shared_ptr<ZUNUserInfoModel> otherUser() {
        return ZUNUserInfoModel::modelFromJSON(
            Json{{"_id", "u-other"}, {"nickname", "落雪"}, {"avatar", "http://pictures.lantingmail.com/lake.png"}});
    }
    // This reads the manager's current profile, so it has to be called after logIn.
    static std::shared_ptr<ZUNUserInfoModel> me() { return ZUNUserInfoManager::manager()->userInfo(); }
    static std::string title(const std::shared_ptr<ZUNBottomView>& bar) {
        const auto button = bar->button();
        return button->currentTitle().value_or("");
    }
    // Lets a spinner run through its start, the request and its end.
    bool finishSpinner(const std::shared_ptr<ZUNBottomView>& bar) {
        // The order matters: the request is settled only after the spinner's start has run, and
        // the profile refresh is awaited after the spinner's end. False means that a wait failed
        // or that the spinner is still in the bar.
        advance(0.8);
        if (!settle([] { return true; })) return false;
        advance(1.0);
        runUntilIdle();
        // The profile the success asked for.
        if (!settle([] { return !ZUNUserInfoManager::manager()->shouldRefresh(); })) return false;
        return spinnerOf(bar) == nullptr;
    }
    // Only direct subviews are searched, and null means that no spinner is showing. A test that
    // wants to look at a spinner after its end must keep the pointer from before, since by then it
    // has left the bar.
    static std::shared_ptr<ZUNSpinningAnimationView> spinnerOf(const std::shared_ptr<ZUNBottomView>& bar) {
        for (const auto& view : bar->subviews()) {
            if (auto spinner = std::dynamic_pointer_cast<ZUNSpinningAnimationView>(view)) return spinner;
        }
        return nullptr;
    }
    // No message reads as an empty string.
    static std::string hud() { return ZUNProgressHUD::currentStatus().value_or(""); }

    std::unique_ptr<FakeCertificationRoutes> routes;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
};

// Own page or another user's page × the viewer's status × completeness, from
// the bar's first look through one tap.
TEST_F(VerificationTest, TheBarFollowsTheViewersStatusAndCompleteness) {
    // What one tap on the bar's button has to lead to: nothing, an application sent from this
    // page, or the completion page.
    enum class Tap { None, Apply, OpenCompletion };
    // The status and completeness are the viewer's, also on another user's page. When barShown is
    // false, the title, enabled and tap fields are not read.
    struct Case {
        const char* name;
        bool own;
        std::optional<std::string> status;
        int quarters;
        bool barShown;
        const char* title;
        bool enabled;
        Tap tap;
    };
    // The table shows which input wins. "pass" hides the bar and "init" disables the button, both
    // regardless of completeness. "reject" behaves like a viewer who never applied. For those two,
    // completeness decides what the tap does; it changes the title on the own page only, while
    // another user's page keeps a single title.
    const Case cases[] = {
        {"own, never applied, incomplete", true, "", 3, true, "完善资料，开通认证", true, Tap::OpenCompletion},
        {"own, never applied, complete", true, "", 4, true, "开通真人认证", true, Tap::Apply},
        {"own, under review, incomplete", true, "init", 3, true, "已提交，待审核", false, Tap::None},
        {"own, under review, complete", true, "init", 4, true, "已提交，待审核", false, Tap::None},
        {"own, refused, incomplete", true, "reject", 3, true, "完善资料，开通认证", true, Tap::OpenCompletion},
        {"own, refused, complete", true, "reject", 4, true, "开通真人认证", true, Tap::Apply},
        {"own, verified, incomplete", true, "pass", 3, false, "", true, Tap::None},
        {"own, verified, complete", true, "pass", 4, false, "", true, Tap::None},
        {"other's, never applied, incomplete", false, "", 3, true, "我也要认证", true, Tap::OpenCompletion},
        {"other's, never applied, complete", false, "", 4, true, "我也要认证", true, Tap::Apply},
        {"other's, under review, incomplete", false, "init", 3, true, "已提交，待审核", false, Tap::None},
        {"other's, under review, complete", false, "init", 4, true, "已提交，待审核", false, Tap::None},
        {"other's, refused, incomplete", false, "reject", 3, true, "我也要认证", true, Tap::OpenCompletion},
        {"other's, refused, complete", false, "reject", 4, true, "我也要认证", true, Tap::Apply},
        {"other's, verified, incomplete", false, "pass", 3, false, "", true, Tap::None},
        {"other's, verified, complete", false, "pass", 4, false, "", true, Tap::None},
        {"no status, complete", true, std::nullopt, 4, true, "", true, Tap::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(profile("u-me", c.status, c.quarters));
        // The count carries over from earlier cases, so each case compares with the value at its
        // own start.
        const auto applied = routes->applicationCount();
        const auto page = open(c.own ? me() : otherUser());
        const auto bar = page->bottomView();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(!bar->isHidden(), c.barShown);
        // A visible bar takes its height from the bottom of the table; with a hidden bar the table
        // reaches the bottom of the view.
        const CGFloat barHeight = page->css()->heightOfBottomView();
        // Layout lands on device pixels (half points).
        EXPECT_NEAR(CGRectGetMaxY(page->tableView()->frame()),
                    page->view()->bounds().size.height - (c.barShown ? barHeight : 0), 0.5);
        if (!c.barShown) continue;
        EXPECT_EQ(title(bar), c.title);
        EXPECT_EQ(bar->button()->isEnabled(), c.enabled);

        // Disabled buttons are tapped as well, and the None cases then check that no spinner
        // started and no screen was pushed.
        ASSERT_TRUE(PlatformTouchSimulator::tap(bar->button()));
        runUntilIdle();
        switch (c.tap) {
            case Tap::None:
                EXPECT_EQ(spinnerOf(bar), nullptr);
                EXPECT_EQ(navigation->topViewController(), page);
                break;
            case Tap::OpenCompletion: {
                // The completion page shows up here as a placeholder screen, so the class name it
                // carries is what tells which screen was asked for.
                const auto top =
                    std::dynamic_pointer_cast<ZUNUnavailableScreenViewController>(navigation->topViewController());
                ASSERT_NE(top, nullptr);
                EXPECT_EQ(top->screenClassName(), kZUNAuthenticationCompletionDegreeScreen);
                break;
            }
            case Tap::Apply: {
                // Holding the pointer keeps the spinner alive after it leaves the bar, so its tick
                // can be read at the end.
                const auto spinner = spinnerOf(bar);
                ASSERT_NE(spinner, nullptr);
                // A second tap while the request runs reaches the spinner.
                ASSERT_TRUE(PlatformTouchSimulator::tap(bar->button()));
                // Taken before the application has finished, so that the one profile request
                // following its success is counted below.
                const auto profiles = routes->profileCount();
                ASSERT_TRUE(finishSpinner(bar));
                // The spinner ended with its tick.
                EXPECT_FLOAT_EQ(spinner->tickLayer()->opacity(), 1);
                // Exactly one more application, although the button was tapped twice.
                EXPECT_EQ(routes->applicationCount(), applied + 1);
                EXPECT_EQ(routes->profileCount(), profiles + 1);
                EXPECT_EQ(title(bar), "已提交，待审核");
                EXPECT_FALSE(bar->button()->isEnabled());
                EXPECT_NE(std::dynamic_pointer_cast<ZUNBottomButtonVerifyState>(bar->state()), nullptr);
                break;
            }
        }
        // Opening the completion page or tapping a disabled button must not send an application.
        if (c.tap != Tap::Apply) {
            EXPECT_EQ(routes->applicationCount(), applied);
        }
    }
}

// A refused or failed application leaves the apply button with the server's
// message; a second tap then applies.
TEST_F(VerificationTest, AFailedApplicationKeepsTheApplyButtonAndSaysWhy) {
    logIn(profile("u-me", "reject", 4));
    // Only the first application fails, so the second tap below can succeed without changing the
    // routes.
    routes->failNextApplications(1);
    const auto page = open(me());
    const auto bar = page->bottomView();
    ASSERT_EQ(title(bar), ZUNBottomButtonEstablishState::kTitle);

    ASSERT_TRUE(PlatformTouchSimulator::tap(bar->button()));
    const auto spinner = spinnerOf(bar);
    ASSERT_NE(spinner, nullptr);
    // These are the steps of finishSpinner written out, which leaves room to check the message
    // between the reply and the spinner's end.
    advance(0.8);
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(hud(), FakeCertificationRoutes::kBusyMessage);
    advance(0.6);
    runUntilIdle();
    EXPECT_EQ(spinnerOf(bar), nullptr);
    EXPECT_FLOAT_EQ(spinner->tickLayer()->opacity(), 0);  // no tick
    EXPECT_EQ(title(bar), ZUNBottomButtonEstablishState::kTitle);
    EXPECT_TRUE(bar->button()->isEnabled());
    // The bar is back in the state it had before the tap, not merely showing the same title, so it
    // can be tapped again.
    EXPECT_NE(std::dynamic_pointer_cast<ZUNBottomButtonEstablishState>(bar->state()), nullptr);

    ASSERT_TRUE(PlatformTouchSimulator::tap(bar->button()));
    ASSERT_TRUE(finishSpinner(bar));
    // The failed application is counted too: one failure and one success make 2.
    EXPECT_EQ(routes->applicationCount(), 2u);
    EXPECT_EQ(title(bar), ZUNBottomButtonVerifyState::kTitle);
    EXPECT_FALSE(bar->button()->isEnabled());
}

// The sixth album image reaches the page through the profile listener.
TEST_F(VerificationTest, AProfileChangeRedrawsConditionsAndBarWithoutReopening) {
    // Three quarters means five images, so the album condition, the last at index 3, is the one
    // not met.
    logIn(profile("u-me", "", 3));
    const auto page = open(me());
    const auto cell = page->cell();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(title(page->bottomView()), ZUNBottomButtonInproveInfoState::kTitle);
    EXPECT_FALSE(cell->conditionLables().at(3)->satisfied());
    EXPECT_TRUE(cell->conditionLables().at(3)->suffixImageView()->isHidden());

    // The new record is only on the server at first; the page learns of it when the refresh below
    // updates the user info.
    routes->setProfile(profile("u-me", "", 4));
    ZUNUserInfoManager::manager()->refresh();
    ASSERT_TRUE(settle([] { return !ZUNUserInfoManager::manager()->shouldRefresh(); }));
    runUntilIdle();
    // The same cell object must still be in place: the change is drawn into it, and a replacement
    // would fail here.
    EXPECT_EQ(page->cell(), cell);
    EXPECT_TRUE(cell->conditionLables().at(3)->satisfied());
    EXPECT_FALSE(cell->conditionLables().at(3)->suffixImageView()->isHidden());
    EXPECT_EQ(title(page->bottomView()), ZUNBottomButtonEstablishState::kTitle);
}

TEST_F(VerificationTest, TheConditionsAreTheProfilesDisplayRules) {
    struct Case {
        const char* name;
        Json change;           // merged into a complete profile
        // The order is nickname, gender, avatar, album, which is not the order in which `quarters`
        // adds them. An empty gender therefore clears the second entry and a default avatar the
        // third.
        std::vector<int> met;  // the four conditions
    };
    // Each case breaks at most one condition of a complete profile, so a wrong entry points to a
    // single rule. For gender, "male" counts just as "female" does, while "unknown" is treated
    // like an empty value.
    const Case cases[] = {
        {"complete", Json::object(), {1, 1, 1, 1}},
        {"five images",
         {{"images", Json::array({{{"url", "a"}}, {{"url", "b"}}, {{"url", "c"}}, {{"url", "d"}}, {{"url", "e"}}})}},
         {1, 1, 1, 0}},
        {"gender male", {{"gender", "male"}}, {1, 1, 1, 1}},
        {"gender empty", {{"gender", ""}}, {1, 0, 1, 1}},
        {"gender other", {{"gender", "unknown"}}, {1, 0, 1, 1}},
        {"default nickname", {{"is_default_nickname", true}}, {0, 1, 1, 1}},
        {"default avatar", {{"is_default_avatar", true}}, {1, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json record = profile("u-me", "", 4);
        // update replaces whole top-level keys, so the five images take the place of the six and
        // are not added to them.
        record.update(c.change);
        // No login, server record or page is needed: the conditions are worked out from the
        // current user info, which is set directly here.
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(ZUNUserInfoModel::modelFromJSON(record));
        const Json conditions = ZUNAuthenticationConditionCell::conditions();
        std::vector<int> met;
        // Reading the value as an int lets a JSON true or false compare with the 1 and 0 of the
        // table.
        for (const auto& condition : conditions) met.push_back(condition["satisfied"].get<int>());
        EXPECT_EQ(met, c.met);
    }
}

TEST_F(VerificationTest, OwnAndOtherHeadersAndHeadings) {
    // The viewer is verified, which the title on the own page and the hidden bar on the other page
    // both depend on.
    logIn(profile("u-me", "pass", 4));
    const auto own = open(me());
    EXPECT_EQ(own->type(), Page::kTypeOwn);
    EXPECT_TRUE(own->headView()->medalImageView()->isHidden());
    EXPECT_FALSE(own->headView()->titleLabel()->isHidden());
    EXPECT_EQ(own->headView()->titleLabel()->text(), "你已经通过真人认证");
    EXPECT_EQ(own->headView()->avatarImageView()->layer()->borderColor(), colorWithHexString("#A36600")->CGColor());
    EXPECT_EQ(own->appleTitle()->string(), "满足以下条件可以申请");

    const auto other = open(otherUser());
    EXPECT_EQ(other->type(), Page::kTypeOther);
    EXPECT_FALSE(other->headView()->medalImageView()->isHidden());
    // The title is built from the nickname of the user shown, whereas the own page addresses the
    // viewer.
    EXPECT_EQ(other->headView()->titleLabel()->text(), "落雪已经通过真人认证");
    EXPECT_EQ(other->headView()->avatarURL(), otherUser()->avatarURL());
    EXPECT_EQ(other->headView()->avatarImageView()->layer()->borderColor(), UIColor::whiteColor()->CGColor());
    EXPECT_EQ(other->appleTitle()->string(), "我也要认证 (需要满足以下条件)");
    // The bar is hidden because of the viewer's own "pass"; the other user's record has no status
    // at all.
    EXPECT_TRUE(other->bottomView()->isHidden());

    // A viewer not yet verified sees no title on the own page.
    logIn(profile("u-me", "", 4));
    const auto unverified = open(me());
    EXPECT_TRUE(unverified->headView()->titleLabel()->isHidden());
}

TEST_F(VerificationTest, PullingDownStretchesTheHeaderAroundItsCentre) {
    logIn(profile("u-me", "", 4));
    const auto page = open(me());
    const CGFloat h = page->css()->heightOfHead();
    struct Case {
        CGFloat offset;
        CGRect frame;
    };
    // The header rests above the content, so the offset at rest is -h. Scrolling up to 100 leaves
    // its frame alone. At -2h the table is pulled down by a further h: the height doubles to 2h,
    // the width follows to 750, and x becomes -(750 - 375) / 2 = -187.5, which keeps the centre in
    // place.
    const Case cases[] = {
        {-h, CGRectMake(0, -h, 375, h)},
        {100, CGRectMake(0, -h, 375, h)},
        {-2 * h, CGRectMake(-375.0 / 2, -2 * h, 750, 2 * h)},
    };
    for (const auto& c : cases) {
        page->tableView()->setContentOffset(CGPointMake(0, c.offset));
        // The scroll callback is called directly, so the result does not depend on whether setting
        // the offset reports a scroll.
        page->scrollViewDidScroll(*page->tableView());
        const CGRect frame = page->headView()->frame();
        EXPECT_NEAR(frame.origin.x, c.frame.origin.x, 0.01);
        EXPECT_NEAR(frame.origin.y, c.frame.origin.y, 0.01);
        EXPECT_NEAR(frame.size.width, c.frame.size.width, 0.01);
        EXPECT_NEAR(frame.size.height, c.frame.size.height, 0.01);
    }
}

TEST_F(VerificationTest, BarsWithAndWithoutBorder) {
    struct Case {
        const char* name;
        bool border;
        CGFloat inset;  // button to the bar's top and bottom
    };
    const auto css = ZUNPersonAuthenticationStyleSheet::currentStyleSheet();
    // The two kinds of bar take their insets from different spacings of the style sheet: the
    // bordered one uses the second, the plain one the first.
    const Case cases[] = {
        {"with border", true, css->lengthOfHorizontalSpacing2()},
        {"without border", false, css->lengthOfHorizontalSpacing1()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = c.border ? ZUNBottomView::initWithBlueBackgroundButtonAndBorder()
                            : ZUNBottomView::initWithBlueBackgroundButtonAndNoBorder();
        // With a fixed height of 100, the button has to run from the inset to 100 minus the inset.
        // Its frame is read only after layoutIfNeeded has placed it.
        bar->setFrame(CGRectMake(0, 0, 375, 100));
        bar->layoutIfNeeded();
        EXPECT_EQ(bar->layer()->borderWidth() > 0, c.border);
        EXPECT_NEAR(bar->button()->frame().origin.y, c.inset, 0.01);
        EXPECT_NEAR(CGRectGetMaxY(bar->button()->frame()), 100 - c.inset, 0.01);
        // The separator line starts hidden on both kinds of bar, also on the one with a border,
        // and appears only when asked for.
        EXPECT_TRUE(bar->seperatorLineView()->isHidden());
        bar->setIsShowSeperatorLine(true);
        EXPECT_FALSE(bar->seperatorLineView()->isHidden());
        // No state: no title, and a tap does nothing.
        EXPECT_FALSE(bar->button()->currentTitle().has_value());
    }
}

TEST_F(VerificationTest, TheScreenOpensByNameForARecordOrForTheViewer) {
    logIn(profile("u-me", "", 4));
    // The registry makes screens by name, so the page has to be registered before the first make
    // call.
    Page::registerScreen();
    struct Case {
        const char* name;
        Json arguments;
        bool made;
        long type;
    };
    // The type follows from comparing ids: a record with the viewer's "u-me" gives the own page
    // and "u-other" the other one. A null record stands for the viewer.
    const Case cases[] = {
        {"own record", {{"userInfo", profile("u-me", "", 4)}}, true, Page::kTypeOwn},
        {"another user's record", {{"userInfo", {{"_id", "u-other"}, {"nickname", "落雪"}}}}, true, Page::kTypeOther},
        {"no record", {{"userInfo", nullptr}}, true, Page::kTypeOwn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto page = std::dynamic_pointer_cast<Page>(ZUNScreenRegistry::make(Page::kScreenName, c.arguments));
        ASSERT_EQ(page != nullptr, c.made);
        // There is a type to check only when a page was made.
        if (page) {
            EXPECT_EQ(page->type(), c.type);
        }
    }
}

TEST_F(VerificationTest, LoggedOutThePageSaysSoAndIsBuiltAllTheSame) {
    // Nobody is logged in, since logIn is not called, and the page gets no user info. The wait
    // inside open must still end, so a missing user may not leave a refresh pending.
    const auto page = open(nullptr);
    EXPECT_EQ(hud(), Page::kNotLoggedInMessage);
    EXPECT_NE(page->tableView(), nullptr);
    // Without user info the page falls back to the own type, as it does for a null record from the
    // registry.
    EXPECT_EQ(page->type(), Page::kTypeOwn);
}

}  // namespace
