// The mine tab's header: its logged-in and logged-out states, the completion
// hint, the verification badge, the voice bubble, the flower counters and
// where taps land.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNNewsBadgeView.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/MySpace/MainTab/ZUNMySpaceMainHeaderView.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNVoiceBubbleView.h"
#include "Support/Model/JSONAdapter.h"

namespace {

using Header = ZUNMySpaceMainHeaderView;

// A profile complete in the parts named.
Json profile(bool nickname, bool avatar, bool gender, bool region, bool manifesto, bool games) {
    Json json{{"_id", "me"}, {"is_default_nickname", !nickname}, {"is_default_avatar", !avatar}};
    json["nickname"] = "小明";
    if (avatar) json["avatar"] = "http://127.0.0.1:9/avatar.png";
    if (gender) json["gender"] = "male";
    if (region) json["region"] = {{"country", "中国"}, {"province", "浙江"}, {"city", "杭州"}};
    if (manifesto) json["manifesto"] = "一起玩";
    if (games) json["liked_games"] = Json::array({"g1"});
    return json;
}

class MySpaceHeader : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        host = std::make_shared<UIViewController>();
        window->setRootViewController(host);
        runUntilIdle();
    }
    void logIn(const Json& json) {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("me", "d-me", "t-me"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            JSONAdapter::modelOfClass<ZUNUserInfoModel>(json));
        runUntilIdle();
    }
    static void logOut() {
        ZUNLoginManager::manager()->setCurrentUser(nullptr);
        runUntilIdle();
    }
    // The header as the tab places it, filled for the current user and laid out.
    std::shared_ptr<Header> showHeader() {
        auto header = Header::make(CGRectMake(0, 0, 375, 300));
        header->setForCurrentUser();
        header->setFrame(CGRectMake(0, 0, 375, header->intrinsicContentSize().height));
        host->view()->addSubview(header);
        header->layoutIfNeeded();
        header->headerTouchedBlock = [this] { taps.push_back("header"); };
        header->backgroundTouchedBlock = [this] { taps.push_back("background"); };
        header->authenticationBlock = [this] { taps.push_back("authentication"); };
        header->rewardedFlowerTouchedBlock = [this] { taps.push_back("rewarded"); };
        header->receivedFlowerTouchedBlock = [this] { taps.push_back("received"); };
        return header;
    }
    // The frame of a view in window coordinates.
    static CGRect inWindow(const std::shared_ptr<UIView>& view) { return view->convertRect(view->bounds(), nullptr); }
    std::string tapAt(CGPoint point) {
        taps.clear();
        PlatformTouchSimulator(window).tap(point);
        runUntilIdle();
        return taps.empty() ? "" : taps.back();
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> host;
    std::vector<std::string> taps;
};

TEST_F(MySpaceHeader, TheStateFollowsTheLoginAndTheProfile) {
    const auto& css = ZUNHomepageStyleSheet::currentStyleSheet();
    struct Case {
        const char* name;
        bool loggedIn;
        Json profile;
        const char* nickname;
        CGFloat height;
        bool hintShown;
        const char* hint;
    };
    Json noNickname = profile(false, false, false, false, false, false);
    noNickname.erase("nickname");
    const Case cases[] = {
        {"logged out", false, Json(), "点击登录", css->unloginHeightOfHeader(), false, nullptr},
        {"complete in all six parts", true, profile(true, true, true, true, true, true), "小明",
         css->heightOfHeaderWhenIncompleteInformationViewHidden(), false, nullptr},
        {"only the nickname set", true, profile(true, false, false, false, false, false), "小明",
         css->fullHeightOfHeader(), true, "85%信息待完善"},
        {"all but the games", true, profile(true, true, true, true, true, false), "小明", css->fullHeightOfHeader(),
         true, "20%信息待完善"},
        {"no nickname at all", true, noNickname, "未设置昵称", css->fullHeightOfHeader(), true, "100%信息待完善"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.loggedIn) {
            logIn(c.profile);
        } else {
            logOut();
        }
        auto header = showHeader();
        EXPECT_EQ(header->nicknameLabel()->text(), c.nickname);
        EXPECT_DOUBLE_EQ(header->intrinsicContentSize().height, c.height);
        EXPECT_EQ(!header->incompleteInformationView()->isHidden(), c.hintShown);
        if (c.hint) {
            EXPECT_EQ(header->incompleteInformationLabel()->text(), c.hint);
        }
        EXPECT_EQ(header->flowerView()->isHidden(), !c.loggedIn);
        EXPECT_EQ(header->albumView()->isHidden(), !c.loggedIn);
        EXPECT_EQ(header->voiceBubbleView()->isHidden(), !c.loggedIn);
        EXPECT_EQ(header->authenticationButton()->isHidden(), !c.loggedIn);
        EXPECT_EQ(header->decorateAvatarImageView()->isHidden(), !c.loggedIn);
        header->removeFromSuperview();
    }
    // Logged in before the profile arrived: the logged-in look with an empty record.
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(nullptr);
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("me", "d-me", "t-me"));
    {
        auto early = showHeader();
        EXPECT_EQ(early->nicknameLabel()->text(), "未设置昵称");
        EXPECT_EQ(early->incompleteInformationLabel()->text(), "100%信息待完善");
        EXPECT_FALSE(early->flowerView()->isHidden());
        early->removeFromSuperview();
    }
    // The same header follows a logout and a new login.
    logIn(profile(true, false, false, false, false, false));
    auto header = showHeader();
    const CGFloat loggedInMid = CGRectGetMidY(header->containerView()->frame());
    logOut();
    header->setForCurrentUser();
    header->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(header->intrinsicContentSize().height, css->unloginHeightOfHeader());
    EXPECT_TRUE(header->flowerView()->isHidden());
    EXPECT_GT(CGRectGetMidY(header->containerView()->frame()), loggedInMid);  // the lift is gone
}

TEST_F(MySpaceHeader, TheBadgeAndTheBubbleFollowTheProfile) {
    struct Case {
        const char* name;
        Json status;  // null: none
        Json audio;   // null: none
        const char* badge;
        long bubbleType;
        const char* tips;
    };
    const Case cases[] = {
        {"under review, a voice of 12.9 s",
         "init",
         {{"url", "http://127.0.0.1:9/v.aac"}, {"duration", 12.9}},
         "ic_badge_real_inprogress",
         ZUNVoiceBubbleView::kTypeOwnRecording,
         "12\""},
        {"verified, a voice of length 0",
         "pass",
         {{"url", "http://127.0.0.1:9/v.aac"}, {"duration", 0}},
         "icn_badge_real",
         ZUNVoiceBubbleView::kTypeRecord,
         "录制语音"},
        {"refused, no voice", "reject", Json(), "ic_badge_real_fail", ZUNVoiceBubbleView::kTypeRecord, "录制语音"},
        {"never applied", "", Json(), "ic_badge_real_fail", ZUNVoiceBubbleView::kTypeRecord, "录制语音"},
        {"no status at all", Json(), Json(), "ic_badge_real_fail", ZUNVoiceBubbleView::kTypeRecord, "录制语音"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = profile(true, false, false, false, false, false);
        if (!c.status.is_null()) json["status_cert"] = c.status;
        if (!c.audio.is_null()) json["audio"] = c.audio;
        logIn(json);
        auto header = showHeader();
        auto info = ZUNUserInfoManager::manager()->userInfo();
        EXPECT_EQ(Header::authenticationStateButtonImageName(info->personAuthenticationStatus), c.badge);
        const CGSize size = header->authenticationStateButtonSize();
        EXPECT_GE(size.width, 44);
        EXPECT_GE(size.height, 44);
        EXPECT_EQ(header->voiceBubbleView()->type(), c.bubbleType);
        EXPECT_EQ(header->voiceBubbleView()->tips(), c.tips);
        header->removeFromSuperview();
    }
}

TEST_F(MySpaceHeader, FlowerCountsAndTheBadgeFollowTheirNotifications) {
    logIn(profile(true, false, false, false, false, false));
    ZUNPresentManager::manager()->setFlowerCountForUser("me", 3);
    ZUNPresentManager::manager()->setReceivedFlowerCountForUser("me", 8);
    auto header = showHeader();
    EXPECT_EQ(header->rewardedFlowerCountLabel()->text(), "3");
    EXPECT_EQ(header->receivedFlowerCountLabel()->text(), "8");
    ZUNPresentManager::manager()->setFlowerCountForUser("me", 2);
    ZUNPresentManager::manager()->setReceivedFlowerCountForUser("me", 11);
    runUntilIdle();
    EXPECT_EQ(header->rewardedFlowerCountLabel()->text(), "2");
    EXPECT_EQ(header->receivedFlowerCountLabel()->text(), "11");
    ZUNMySpaceBadgeManager::manager()->setFlowerReceivedBadge(4);
    runUntilIdle();
    EXPECT_EQ(header->receivedFlowerBadgeView()->badgeNumber(), 4u);
}

TEST_F(MySpaceHeader, TapsLandOnTheEnlargedTargetsOfVisibleControlsOnly) {
    const auto& css = ZUNHomepageStyleSheet::currentStyleSheet();
    const CGFloat band = css->lengthOfVerticalSpacing3();
    logIn(profile(true, false, false, false, false, false));
    ZUNMySpaceBadgeManager::manager()->setFlowerReceivedBadge(5);
    auto header = showHeader();
    const CGRect nickname = inWindow(header->nicknameLabel());
    const CGRect avatar = inWindow(header->avatarButton());
    const CGRect rewarded = inWindow(header->rewardedFlowerControl());
    const CGRect received = inWindow(header->receivedFlowerControl());
    const CGRect badge = inWindow(header->receivedFlowerBadgeView());
    const CGRect verification = inWindow(header->authenticationButton());
    struct Case {
        const char* name;
        CGPoint point;
        const char* fired;
    };
    const Case cases[] = {
        {"the nickname", CGPointMake(CGRectGetMidX(nickname), CGRectGetMidY(nickname)), "header"},
        {"just under the avatar, above the nickname", CGPointMake(CGRectGetMidX(avatar), CGRectGetMaxY(avatar) + 2),
         "header"},
        {"the avatar", CGPointMake(CGRectGetMidX(avatar), CGRectGetMidY(avatar)), "header"},
        {"beside the avatar block", CGPointMake(8, CGRectGetMidY(avatar)), "background"},
        {"the verification badge", CGPointMake(CGRectGetMidX(verification), CGRectGetMidY(verification)),
         "authentication"},
        {"above the giveable counter", CGPointMake(CGRectGetMidX(rewarded), rewarded.origin.y - band + 1), "rewarded"},
        {"below the giveable counter", CGPointMake(CGRectGetMidX(rewarded), CGRectGetMaxY(rewarded) + band - 1),
         "rewarded"},
        {"below the received counter", CGPointMake(CGRectGetMidX(received), CGRectGetMaxY(received) + band - 1),
         "received"},
        {"the received badge", CGPointMake(CGRectGetMidX(badge), CGRectGetMidY(badge)), "received"},
        {"far below the counters", CGPointMake(CGRectGetMidX(rewarded), CGRectGetMaxY(rewarded) + band + 6),
         "background"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tapAt(c.point), c.fired);
    }

    // Logged out, the flower row is hidden: its place is background, and the
    // flower callbacks never fire.
    logOut();
    header->setForCurrentUser();
    header->setFrame(CGRectMake(0, 0, 375, header->intrinsicContentSize().height));
    header->layoutIfNeeded();
    const CGRect hiddenRewarded = inWindow(header->rewardedFlowerControl());
    const CGRect hiddenReceived = inWindow(header->receivedFlowerControl());
    for (const CGRect& place : {hiddenRewarded, hiddenReceived}) {
        const std::string fired = tapAt(CGPointMake(CGRectGetMidX(place), CGRectGetMidY(place)));
        EXPECT_NE(fired, "rewarded");
        EXPECT_NE(fired, "received");
    }
    const CGRect loggedOutNickname = inWindow(header->nicknameLabel());
    EXPECT_EQ(tapAt(CGPointMake(CGRectGetMidX(loggedOutNickname), CGRectGetMidY(loggedOutNickname))), "header");
}

TEST_F(MySpaceHeader, TheAvatarCornerAnimatesAndThenReports) {
    logIn(profile(true, false, false, false, false, false));
    auto header = showHeader();
    const CGFloat round = ZUNHomepageStyleSheet::currentStyleSheet()->sizeOfAvatarButton().width / 2;
    struct Case {
        bool rounded;
        CGFloat radius;
    };
    for (const Case& c : {Case{false, 0}, Case{true, round}}) {
        SCOPED_TRACE(c.rounded);
        bool done = false;
        header->showAvatarButtonRoundedCorner(c.rounded, [&] { done = true; });
        EXPECT_DOUBLE_EQ(header->avatarButton()->layer()->cornerRadius(), c.radius);
        EXPECT_TRUE(header->avatarButton()->layer()->animationForKey("corner radius animation"));
        runUntilIdle();
        advance(0.2);
        runUntilIdle();
        EXPECT_TRUE(done);
    }
}

TEST_F(MySpaceHeader, TheCompletionHintRoundsHalvesAwayFromZero) {
    struct Case {
        double completion;
        const char* text;
    };
    for (const Case& c : {Case{0.85, "15%信息待完善"}, Case{0.15, "85%信息待完善"}, Case{0.0, "100%信息待完善"},
                          Case{0.995, "1%信息待完善"}, Case{0.3, "70%信息待完善"}}) {
        SCOPED_TRACE(c.completion);
        EXPECT_EQ(Header::incompleteInformationText(c.completion), c.text);
    }
}

}  // namespace
