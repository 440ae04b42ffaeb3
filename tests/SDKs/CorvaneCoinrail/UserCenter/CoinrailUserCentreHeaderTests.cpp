#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Payment/CoinrailPaymentFixture.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPaymentViews.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailMavenWebViewController.h"

namespace {

using nlohmann::json;

// The user centre's header for a mail account whose VIP answer the
// fake server gives (points 120 and the user's fields named per test).
class CoinrailUserCentreHeader : public CoinrailPaymentTest {
protected:
    // The server's configuration: points and the avatar module usable, the
    // avatar setting page `setting` (json null: the key present but null).
    void configure(const json& points = json{{"enabled", true}}, const json& setting = "", bool avatarModule = true) {
        json config = serverConfig();
        config["modules"]["points"] = points;
        if (avatarModule) config["modules"]["nickname_and_avatar"] = json{{"enabled", true}, {"setting_url", setting}};
        sdk->setConfig(config);
        CorvaneCoinrailConfig::sharedInstance()->applyConfigFromServer(config);
        manager->setDidUpdateConfig(true);
    }
    // Logs a mail account in; each test's later accounts get uids of their own.
    void login(const std::string& nickname, const std::string& name = "ann@mail.example") {
        uid = "U" + std::to_string(++accounts);
        sdk->addMailAccount(name, "secret88ab", uid, nickname);
        sdk->setEcard(uid, 0, true);
        Outcome o;
        model()->login(name, "secret88ab", userSuccess(o), messageFailure(o));
        wait(o);
        ASSERT_TRUE(o.succeeded) << o.message;
    }
    // Opens the user centre and waits for the VIP answer.
    std::shared_ptr<CorvaneCoinrailMavenViewController> openWithVip(const json& userFields) {
        sdk->setVipRecord(uid, json{{"level", 2}, {"icon", ""}}, userFields);
        const auto centre = openUserCentre();
        if (!centre) return nullptr;
        EXPECT_TRUE(runUntil([&] { return centre->points == 120; }, 15)) << "no VIP answer";
        settle();
        return centre;
    }
    std::string uid;
    int accounts = 0;

    static CGFloat right(const std::shared_ptr<UIView>& view) { return CGRectGetMaxX(view->frame()); }
    static CGFloat midY(const std::shared_ptr<UIView>& view) { return CGRectGetMidY(view->frame()); }
};

TEST_F(CoinrailUserCentreHeader, TheVipAnswerFillsTheHeaderAndTheGradeOpensThePointsPage) {
    wallet.route("GET", "/points",
                 FakeHTTPAnswer::text(200, "<html><head><title>points</title></head></html>", "text/html"));
    sdk->setOutgoing("points", wallet.URL("/points"));
    configure();
    login("Ann");
    const auto centre = openWithVip(json{{"credit", 120}, {"nickname", "Annie"}});
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->nickname, std::optional<std::string>("Annie"));
    EXPECT_EQ(centre->nickNameLabel->text(), std::optional<std::string>("Ann")) << "drawn from the login info";
    EXPECT_FALSE(centre->nickNameLabel->isHidden());
    EXPECT_FALSE(centre->gradeImageView->isHidden());
    EXPECT_FALSE(centre->gradeImageAreaView->isHidden());
    // The grade sits right of the nickname, the account line 25 points below it.
    EXPECT_EQ(centre->gradeImageView->frame().origin.x, right(centre->nickNameLabel));
    EXPECT_EQ(midY(centre->gradeImageView), midY(centre->nickNameLabel));
    EXPECT_EQ(midY(centre->accountLabel), midY(centre->nickNameLabel) + 25);
    EXPECT_EQ(centre->gradeImageAreaView->center().x, centre->gradeImageView->center().x);

    ASSERT_TRUE(PlatformTouchSimulator::tap(centre->gradeImageView));
    const auto page = waitForTop<CorvaneCoinrailMavenWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url, std::optional<std::string>(wallet.URL("/points")));
    EXPECT_EQ(page->urlType, std::optional<std::string>("points"));
}

TEST_F(CoinrailUserCentreHeader, TheGradeFollowsThePointsModule) {
    struct Case {
        const char* name;
        json points;
        bool avatarModule;
        bool gradeShown;
        const char* alert;  // what a tap on the grade shows; nullptr: a tap opens the points page or nothing
    };
    const std::vector<Case> cases{
        {"usable", json{{"enabled", true}}, true, true, nullptr},
        {"under maintenance, after the VIP answer", json{{"enabled", false}, {"status", 2}}, true, true,
         "弈星系统维护中"},
        {"under maintenance, no VIP request", json{{"enabled", false}, {"status", 2}}, false, true, "弈星系统维护中"},
        {"switched off", json{{"enabled", false}, {"status", 3}}, true, false, nullptr},
    };
    login("Ann");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.points, "", c.avatarModule);
        const size_t asked = sdk->calls("vip").size();
        sdk->setVipRecord(uid, json{{"level", 2}, {"icon", ""}}, json{{"credit", 120}});
        const auto centre = openUserCentre();
        ASSERT_TRUE(centre);
        if (c.avatarModule) {
            ASSERT_TRUE(runUntil([&] { return centre->points == 120; }, 15));
        }
        settle();
        EXPECT_EQ(sdk->calls("vip").size() > asked, c.avatarModule) << "the VIP record is asked for";
        EXPECT_EQ(!centre->gradeImageView->isHidden(), c.gradeShown);
        if (c.alert) {
            EXPECT_EQ(centre->gradeImageView->image(),
                      CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/maven-maintain.png"));
            ASSERT_TRUE(PlatformTouchSimulator::tap(centre->gradeImageView));
            settle();
            EXPECT_EQ(frontAlert().message, std::optional<std::string>(c.alert));
            ASSERT_TRUE(tapAlertButton("确定"));
            EXPECT_EQ(stackTop(), "user centre");
        }
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

TEST_F(CoinrailUserCentreHeader, ATruncatedNicknameShowsWholeForTwoSecondsFromTheFirstTap) {
    // The header less 100 points is what a nickname may take; its floating
    // label is 60 points wider than that.
    const CGFloat available = host->view()->bounds().size.width - 100;
    const auto width = [](size_t n, CGFloat size) {
        return CorvaneCoinrailTextWidth(std::string(n, 'W'), UIFont::systemFontOfSize(size));
    };
    size_t justOver = 1;
    while (width(justOver, 16) + 5 <= available) ++justOver;
    ASSERT_LE(width(justOver, 14), available + 60) << "fits the floating label on one line";
    struct Case {
        size_t length;
        long lines;  // of the floating label
        CGFloat fontSize;
    };
    const std::vector<Case> cases{{justOver, 1, 14}, {justOver * 3, 2, 12}};
    configure();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string nickname(c.length, 'W');
        login(nickname, "n" + std::to_string(c.length) + "@mail.example");
        const auto centre = openWithVip(json{{"credit", 120}, {"nickname", nickname}});
        ASSERT_TRUE(centre);
        EXPECT_EQ(centre->mavenWrapperView->frame().size.width - 100, available);
        EXPECT_EQ(centre->nickNameLabel->frame().size.width, available);
        const auto floating = centre->nicknameHudLabel;
        ASSERT_TRUE(floating);
        EXPECT_TRUE(floating->isHidden());
        EXPECT_EQ(floating->frame().size.width, available + 60);
        EXPECT_EQ(floating->text(), std::optional<std::string>(nickname));
        EXPECT_EQ(floating->numberOfLines(), c.lines);
        EXPECT_EQ(floating->font()->pointSize(), c.fontSize);

        ASSERT_TRUE(PlatformTouchSimulator::tap(centre->nickNameLabel));
        EXPECT_FALSE(floating->isHidden());
        advance(1);
        ASSERT_TRUE(PlatformTouchSimulator::tap(centre->nickNameLabel)) << "a second tap starts no new timer";
        advance(0.9);
        EXPECT_FALSE(floating->isHidden());
        advance(0.2);
        EXPECT_TRUE(floating->isHidden()) << "2 s after the first tap";
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

TEST_F(CoinrailUserCentreHeader, WithoutANicknameTheGradeGoesBesideTheAccountName) {
    configure();
    const std::string longName = std::string(60, 'a') + "@mail.example";
    struct Case {
        std::string name;
        bool truncated;
    };
    for (const auto& c : {Case{"ann@mail.example", false}, Case{longName, true}}) {
        SCOPED_TRACE(c.name);
        login("", c.name);
        const auto centre = openWithVip(json{{"credit", 120}});
        ASSERT_TRUE(centre);
        EXPECT_EQ(centre->nickname, std::nullopt);
        EXPECT_EQ(centre->gradeImageView->frame().origin.x, right(centre->accountLabel));
        EXPECT_EQ(midY(centre->gradeImageView), midY(centre->accountLabel));
        EXPECT_EQ(static_cast<bool>(centre->accountHudLabel), c.truncated);
        if (c.truncated) {
            ASSERT_TRUE(PlatformTouchSimulator::tap(centre->accountLabel));
            EXPECT_FALSE(centre->accountHudLabel->isHidden());
            EXPECT_EQ(centre->accountHudLabel->text(), centre->accountLabel->text());
            advance(2.1);
            EXPECT_TRUE(centre->accountHudLabel->isHidden());
        }
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

TEST_F(CoinrailUserCentreHeader, TheAvatarOpensTheSettingPageOnlyWhenTheServerNamesOne) {
    wallet.route("GET", "/avatar",
                 FakeHTTPAnswer::text(200, "<html><head><title>avatar</title></head></html>", "text/html"));
    const std::string page = wallet.URL("/avatar");
    login("Ann");
    for (const json& setting : {json(nullptr), json(""), json(page)}) {
        SCOPED_TRACE(setting.dump());
        configure(json{{"enabled", true}}, setting);
        const auto centre = openWithVip(json{{"credit", 120}});
        ASSERT_TRUE(centre);
        const bool offered = setting == json(page);
        EXPECT_EQ(centre->avatarSettingUrl.has_value(), offered);
        EXPECT_EQ(centre->avatarImageView->isUserInteractionEnabled(), offered);
        if (offered) {
            ASSERT_TRUE(PlatformTouchSimulator::tap(centre->avatarImageView));
            const auto web = waitForTop<CorvaneCoinrailMavenWebViewController>();
            ASSERT_TRUE(web);
            EXPECT_EQ(web->url, std::optional<std::string>(page));
            EXPECT_EQ(web->urlType, std::nullopt);
        }
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

}  // namespace
