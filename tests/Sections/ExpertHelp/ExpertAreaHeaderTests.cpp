#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Controls/ZUNAvatarImageView.h"
#include "General/Controls/ZUNPopTipView.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpJoinedModel.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpTableHeaderView.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpTableSectionView.h"

namespace {

using Header = ZUNExpertHelpTableHeaderView;

CGFloat W() {
    return UIScreen::mainScreen()->bounds().size.width;
}
CGFloat u(CGFloat n) {
    return W() * n / 720;
}

Json users(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"_id", "u" + std::to_string(i)}, {"avatar", "https://img.example/" + std::to_string(i)}});
    return list;
}

class ExpertAreaHeader : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, W(), 667));
        window->makeKeyAndVisible();
        header = Header::initWithFrame(CGRectMake(0, 0, W(), 450));
        window->addSubview(header);
        header->layoutIfNeeded();
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<Header> header;
};

TEST_F(ExpertAreaHeader, TheParticipationStripShowsTheAvatarsThatFitAndItsLine) {
    const long fitting = Header::maxAllowedCountWithText(Header::joinedTextWithUsersCount(10300));
    ASSERT_GT(fitting, 0);
    ASSERT_LT(fitting, 20);
    struct Case {
        const char* name;
        Json answer;  // null: the request failed
        std::size_t avatars;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"failed request", Json(), 0, "快来提问吧！"},
        {"no users", Json{{"users_count", 7}, {"some_users", Json::array()}}, 0, "快来提问吧！"},
        {"three users", Json{{"users_count", 5000}, {"some_users", users(3)}}, 3, "快来提问吧！"},
        {"four users", Json{{"users_count", 12345}, {"some_users", users(4)}}, 4, "等1.2万人已参与"},
        {"more than fit", Json{{"users_count", 10300}, {"some_users", users(20)}}, static_cast<std::size_t>(fitting),
         "等1万人已参与"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto strip = Header::initWithFrame(CGRectMake(0, 0, W(), 450));
        window->addSubview(strip);
        int joinedTaps = 0;
        strip->touchJoinedBlock = [&joinedTaps](const std::shared_ptr<UIButton>& button) {
            EXPECT_TRUE(button);
            ++joinedTaps;
        };
        strip->updateJoinedInfo(c.answer.is_null() ? nullptr : ZUNExpertHelpJoinedModel::modelFromJSON(c.answer));
        strip->layoutIfNeeded();
        EXPECT_EQ(strip->joinLabel()->text().value_or(""), c.line);
        ASSERT_EQ(strip->joinedAvatarViews().size(), c.avatars);
        const auto css = ZUNStyleSheet::currentStyleSheet();
        for (std::size_t i = 0; i < c.avatars; ++i) {
            const auto& avatar = strip->joinedAvatarViews()[i];
            EXPECT_NEAR(avatar->frame().origin.x, i * u(78) + u(32) + i * u(10), 0.5);
            EXPECT_NEAR(avatar->frame().size.width, u(78), 0.5);
            const auto ring = i == 0 ? css->colorOfOrangeTint() : UIColor::colorWithWhite(1, 0.2);
            EXPECT_EQ(avatar->borderColor()->CGColor(), ring->CGColor());
        }
        // The strip answers taps once its button is in place, 0.1 s later.
        EXPECT_FALSE(strip->joinedButton()->superview());
        advance(0.1);
        ASSERT_EQ(strip->joinedButton()->superview(), strip->bannerImageView());
        strip->layoutIfNeeded();
        EXPECT_EQ(strip->joinedButton()->frame(), strip->joinBackgroundImageView()->frame());
        PlatformTouchSimulator::tap(strip->joinedButton());
        EXPECT_EQ(joinedTaps, 1);
        strip->removeFromSuperview();
    }
}

TEST_F(ExpertAreaHeader, AttributeRowsSkipMalformedElementsAndStackBelowTheAvatar) {
    const CGFloat bannerBottom = u(450) - ZUNStyleSheet::currentStyleSheet()->topBarHeight();
    const CGFloat avatarBottom = bannerBottom + u(32) + u(150);
    struct Case {
        const char* name;
        Json attributes;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"two valid around a plain text",
         Json::array({Json::array({"擅长英雄类型", "刺客与法师，尤其是中路"}), "plain", Json::array({"段位", "王者"})}),
         {"擅长英雄", "段位"}},
        {"malformed first", Json::array({Json::array({"少一个"}), Json::array({"段位", "王者"})}), {"段位"}},
        {"not a list", Json("段位"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = Header::initWithFrame(CGRectMake(0, 0, W(), 450));
        window->addSubview(view);
        view->setAttributes(c.attributes);
        view->layoutIfNeeded();
        EXPECT_EQ(view->attributes(), c.attributes);
        ASSERT_EQ(view->keyLabels().size(), c.keys.size());
        ASSERT_EQ(view->valueLabels().size(), c.keys.size());
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            const auto& key = view->keyLabels()[i];
            EXPECT_EQ(key->text().value_or(""), c.keys[i]);
            const CGFloat top =
                i == 0 ? avatarBottom + u(32) : CGRectGetMaxY(view->valueLabels()[i - 1]->frame()) + u(18);
            EXPECT_NEAR(key->frame().origin.y, top, 0.5);
            EXPECT_NEAR(key->frame().size.width, u(150), 0.5);
            EXPECT_NEAR(view->valueLabels()[i]->frame().origin.y, key->frame().origin.y, 0.5);
            EXPECT_NEAR(view->valueLabels()[i]->frame().origin.x, CGRectGetMaxX(key->frame()) + u(32), 0.5);
        }
        view->removeFromSuperview();
    }
}

TEST_F(ExpertAreaHeader, TheHeightCountsEachValueAsOneOrTwoLines) {
    const CGFloat top = ZUNStyleSheet::currentStyleSheet()->topBarHeight();
    EXPECT_NEAR(header->getHeight(), u(450) + u(246) - u(18) - top, 1e-6);
    EXPECT_NEAR(header->getBannerHeight(), u(450), 1e-6);
    // A short value counts as 40u, a very long one as 64u; rows are 18u apart.
    header->setAttributes(Json::array({Json::array({"段位", "王者"}), Json::array({"简介", std::string(600, 'x')})}));
    EXPECT_NEAR(header->getHeight(), u(40) + u(18) + u(64) + u(450) + u(246) - top, 1e-6);
}

TEST_F(ExpertAreaHeader, TextsChangeTheirLabelsOnlyWhenTheyDiffer) {
    header->setTopic(std::string("本周上分"));
    EXPECT_EQ(header->topicValueLabel()->text(), std::optional<std::string>("本周上分"));
    header->topicValueLabel()->setText(std::string("marked"));
    header->setTopic(std::string("本周上分"));
    EXPECT_EQ(header->topicValueLabel()->text(), std::optional<std::string>("marked"));
    header->setTopic(std::nullopt);
    EXPECT_FALSE(header->topicValueLabel()->text());
    header->setNickName(std::string("大神"));
    header->setIdentifier(std::string("职业选手"));
    EXPECT_EQ(header->nickNameLabel()->text(), std::optional<std::string>("大神"));
    EXPECT_EQ(header->identifierLabel()->text(), std::optional<std::string>("职业选手"));
    EXPECT_EQ(header->topicKeyLabel()->text(), std::optional<std::string>("本期话题"));
    EXPECT_EQ(header->moreButton()->titleForState(UIControlStateNormal), std::optional<std::string>("更多话题"));
}

TEST_F(ExpertAreaHeader, TheBannerRunsUnderTheBarDarkenedAndItsBottomBandBlursIntoTheStrip) {
    const CGFloat top = ZUNStyleSheet::currentStyleSheet()->topBarHeight();
    const CGRect banner = header->bannerImageView()->frame();
    EXPECT_EQ(banner.origin.y, -top);
    EXPECT_EQ(banner.size.width, W());
    EXPECT_NEAR(banner.size.height, u(450), 0.5);
    EXPECT_EQ(header->bannerBlackLayer()->frame(), header->bannerImageView()->bounds());
    // Stretching the banner takes its darkening along.
    header->bannerImageView()->setFrame(CGRectMake(0, -top - 40, W(), banner.size.height + 40));
    EXPECT_EQ(header->bannerBlackLayer()->frame(), header->bannerImageView()->bounds());
    header->bannerImageView()->setFrame(banner);
    header->layoutIfNeeded();

    EXPECT_FALSE(header->joinBackgroundImageView()->image());
    header->bannerImageView()->setImage(imageWithColor(*UIColor::whiteColor(), CGSizeMake(100, 60)));
    header->setBlurForJoinBackgroundImageView();
    const auto blurred = header->joinBackgroundImageView()->image();
    ASSERT_TRUE(blurred);
    EXPECT_NEAR(blurred->size().width, W(), 1);
    EXPECT_NEAR(blurred->size().height, u(116), 1);
}

TEST_F(ExpertAreaHeader, TapsReachTheirCallbacks) {
    int more = 0;
    int avatar = 0;
    header->moreTopicBlock = [&more](const std::shared_ptr<UIButton>& button) {
        EXPECT_EQ(button->titleForState(UIControlStateNormal), std::optional<std::string>("更多话题"));
        ++more;
    };
    header->touchAvatarBlock = [&avatar] { ++avatar; };
    PlatformTouchSimulator::tap(header->moreButton());
    PlatformTouchSimulator::tap(header->avatarImageView());
    runUntilIdle();
    EXPECT_EQ(more, 1);
    EXPECT_EQ(avatar, 1);
}

class ExpertAreaTabStrip : public PlatformTest {};

TEST_F(ExpertAreaTabStrip, TheQuestionTabShowsTheTotalWhenThereIsOne) {
    struct Case {
        std::int64_t count;
        std::string second;
    };
    for (const auto& c : std::vector<Case>{{0, "问答专区"}, {-3, "问答专区"}, {12, "问答专区(12)"}}) {
        SCOPED_TRACE(c.count);
        auto strip = ZUNExpertHelpTableSectionView::initWithSectionTitle({"大神介绍", "问答专区"});
        strip->updateSegmentTabNameWithCount(c.count);
        EXPECT_EQ(strip->tabControl()->sectionTitles(), (std::vector<std::string>{"大神介绍", c.second}));
        EXPECT_TRUE(strip->tabControl()->shouldSendDuplicateEvents);
    }
    auto single = ZUNExpertHelpTableSectionView::initWithSectionTitle({"大神介绍"});
    single->updateSegmentTabNameWithCount(5);
    EXPECT_EQ(single->tabControl()->sectionTitles(), std::vector<std::string>{"大神介绍"});
}

TEST_F(ExpertAreaTabStrip, TheHintShowsOncePerInstallationForThreeSeconds) {
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    window->makeKeyAndVisible();
    auto strip = ZUNExpertHelpTableSectionView::initWithSectionTitle({"大神介绍", "问答专区"});
    strip->setFrame(CGRectMake(0, 200, 375, 40));
    window->addSubview(strip);
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->boolForKey("PopTips"));
    strip->setupPopTipView();
    ASSERT_TRUE(strip->popTipView());
    EXPECT_TRUE(strip->popTipView()->isShown());
    EXPECT_EQ(strip->popTipView()->message(), "点这里刷新列表");
    EXPECT_NEAR(strip->popTipView()->center().x, 375 * 0.75, 0.5);
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey("PopTips"));
    advance(2.9);
    EXPECT_TRUE(strip->popTipView()->isShown());
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(strip->popTipView()->isShown());

    // Once per installation: another strip shows none.
    auto later = ZUNExpertHelpTableSectionView::initWithSectionTitle({"大神介绍", "问答专区"});
    window->addSubview(later);
    later->setupPopTipView();
    EXPECT_FALSE(later->popTipView());
}

TEST_F(ExpertAreaTabStrip, ASecondSelectionTakesTheHintAway) {
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    window->makeKeyAndVisible();
    auto strip = ZUNExpertHelpTableSectionView::initWithSectionTitle({"大神介绍", "问答专区"});
    strip->setFrame(CGRectMake(0, 200, 375, 40));
    window->addSubview(strip);
    strip->setupPopTipView();
    ASSERT_TRUE(strip->popTipView()->isShown());
    strip->setupPopTipView();
    advance(0.3);
    runUntilIdle();
    EXPECT_FALSE(strip->popTipView()->isShown());
}

}  // namespace
