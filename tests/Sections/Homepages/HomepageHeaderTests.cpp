// The homepage header: what an update shows, the scroll transforms at the
// ratios that matter, the tab controls and their notification, the games
// strip's heading and item sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNAnimatedDigitLabelView.h"
#include "HomepageTestSupport.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATextLayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "PlatformTest.h"
#include "Sections/Homepages/View/ZUNItPlayGamesView.h"
#include "Sections/Homepages/View/ZUNOtherHomepageHeaderView.h"
#include "Sections/Homepages/View/ZUNTwoLineLabelWithStrokeControl.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNIntersectionGameView.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageGame.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageShowVennAndGamesLogic.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNVoiceBubbleView.h"

namespace {

using Header = ZUNOtherHomepageHeaderView;

class HomepageHeaderTest : public PlatformTest {
protected:
    static double unit() { return UIScreen::mainScreen()->bounds().size.width / 720.0; }
    static std::shared_ptr<ZUNOtherHomepageGame> record(int games, int common) {
        return ZUNOtherHomepageGame::modelFromJSON(homepageRecord("owner", games, 0, 0, common));
    }
    static std::shared_ptr<Header> header(long tab, const std::shared_ptr<ZUNOtherHomepageGame>& data) {
        auto logic = tab == 0 ? ZUNOtherHomepageShowVennAndGamesLogic::initWithData(data) : nullptr;
        return Header::initWithFrame(CGRectMake(0, 0, 375, 400), tab, logic);
    }
};

TEST_F(HomepageHeaderTest, TransformsAtTheRatiosThatMatter) {
    homepageLogIn("viewer");
    const double u = unit();
    struct Case {
        const char* name;
        long tab;
        double ratio;
        double backgroundUp;  // design units
        double nameUp;
        double nameAlpha;
        double blurAlpha;
        double stretch;
        double avatarScale;
    };
    const std::vector<Case> cases = {
        {"full height, games", 0, 1, 0, 0, 1, 0, 1, 1},
        {"full height, posts", 2, 1, 0, 0, 1, 0, 1, 1},
        {"half, games", 0, 0.5, 250, 230, 0, 0, 1, 32.0 / 43},
        {"collapsed, posts", 2, 0, 250, 230, 0, 1, 1, 32.0 / 43},
        {"collapsed, games", 0, 0, 250, 230, 0, 1, 1, 32.0 / 43},
        {"pulled down, posts", 2, 2, 0, 0, 1, 0, 1.85, 1},
        {"pulled down, games", 0, 2, 0, 0, 1, 0, 2, 1},
        {"a quarter, photos", 1, 0.25, 187.5, 172.5, 0.5, 0.5, 1, 32.0 / 43},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto h = header(c.tab, record(2, 1));
        h->transformWithRatio(c.ratio, false);
        EXPECT_DOUBLE_EQ(h->ratio(), c.ratio);
        EXPECT_NEAR(h->twolineControlMiddle()->transform().ty, -c.backgroundUp * u, 1e-9);
        EXPECT_NEAR(h->nicknameLabel()->transform().ty, -c.nameUp * u, 1e-9);
        EXPECT_NEAR(h->nicknameLabel()->alpha(), c.nameAlpha, 1e-9);
        EXPECT_NEAR(h->voiceBubbleView()->alpha(), c.nameAlpha, 1e-9);
        EXPECT_NEAR(h->blurBackgroundImageView()->alpha(), c.blurAlpha, 1e-9);
        const auto background = h->backgroundImageView()->transform();
        EXPECT_NEAR(background.a, c.stretch, 1e-9);
        EXPECT_NEAR(background.d, c.stretch, 1e-9);
        EXPECT_NEAR(h->maskBackgroundView()->transform().a, c.stretch, 1e-9);
        EXPECT_NEAR(h->avatarBaseView()->transform().a, c.avatarScale, 1e-9);
    }
}

TEST_F(HomepageHeaderTest, DiagramAndStripOnlyOnTheGamesTabAsTheRulesAllow) {
    homepageLogIn("viewer");
    struct Case {
        const char* name;
        long tab;
        int games;
        int common;
        bool diagram;
        bool strip;
    };
    const std::vector<Case> cases = {
        {"games tab, both", 0, 2, 1, true, true},
        {"games tab, nothing in common", 0, 2, 0, false, true},
        {"games tab, no games nothing common", 0, 0, 0, false, false},
        {"photos tab", 1, 2, 1, false, false},
        {"posts tab", 2, 2, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto h = header(c.tab, record(c.games, c.common));
        EXPECT_EQ(h->intersectionGameView() != nullptr, c.diagram);
        EXPECT_EQ(h->itPlayGameView() != nullptr, c.strip);
    }
    // With needCompensation the diagram keeps its translation; its alpha follows.
    auto h = header(0, record(2, 1));
    h->transformWithRatio(0.5, false);
    const double kept = h->intersectionGameView()->transform().ty;
    EXPECT_LT(kept, 0);
    h->transformWithRatio(0.25, true);
    EXPECT_DOUBLE_EQ(h->intersectionGameView()->transform().ty, kept);
    EXPECT_DOUBLE_EQ(h->intersectionGameView()->alpha(), 0.5);
}

TEST_F(HomepageHeaderTest, AnUpdateFillsTheHeader) {
    homepageLogOut();
    auto h = header(2, nullptr);
    auto info = ZUNUserInfoModel::modelFromJSON({{"_id", "o"},
                                                 {"gender", "male"},
                                                 {"status_cert", "pass"},
                                                 {"images", Json::array({{{"_id", "1"}}})},
                                                 {"audio", {{"url", "http://127.0.0.1:1/v.m4a"}, {"duration", 0.4}}}});
    h->updateWithInfo(info, 3, 12345, 9);
    EXPECT_EQ(h->nicknameLabel()->text(), "未设置昵称");
    EXPECT_FALSE(h->genderImageView()->isHidden());
    EXPECT_FALSE(h->authenticationView()->isHidden());
    EXPECT_EQ(h->twolineControlLeft()->countLayer()->string(), "3");
    EXPECT_EQ(h->twolineControlMiddle()->count(), 1u);
    EXPECT_EQ(h->twolineControlRight()->countLayer()->string(), "12345");
    EXPECT_EQ(h->flowerCountView()->currentValue(), 9);
    EXPECT_FALSE(h->voiceBubbleView()->isHidden());
    EXPECT_EQ(h->voiceBubbleView()->tips(), "0\"");
    EXPECT_EQ(h->voiceBubbleView()->type(), ZUNVoiceBubbleView::kTypePlay);

    auto silent = ZUNUserInfoModel::modelFromJSON({{"_id", "o"}, {"nickname", ""}, {"gender", "other"}});
    h->updateWithInfo(silent, 0, 0, 0);
    EXPECT_EQ(h->nicknameLabel()->text(), "");
    EXPECT_TRUE(h->genderImageView()->isHidden());
    EXPECT_TRUE(h->authenticationView()->isHidden());
    EXPECT_TRUE(h->voiceBubbleView()->isHidden());
}

TEST_F(HomepageHeaderTest, TabControlsPostOnlyForAnotherTabAndKeepTheirOwnUnderline) {
    auto h = header(1, nullptr);
    std::vector<Json> heard;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNTwoLineLabelWithStrokeControlNotification, nullptr, nullptr,
        [&](const NSNotification& note) { heard.push_back(note.userInfo()); });
    EXPECT_TRUE(h->twolineControlMiddle()->select());
    h->twolineControlMiddle()->touchAction()();
    EXPECT_TRUE(heard.empty()) << "the selected tab posts nothing";
    h->twolineControlRight()->touchAction()();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (Json{{"tab", 2}}));
    EXPECT_TRUE(h->twolineControlMiddle()->select());
    EXPECT_FALSE(h->twolineControlRight()->select());
    for (long tab : {3L, -1L}) {
        h->setCurrentTab(tab);
        EXPECT_FALSE(h->twolineControlLeft()->select() || h->twolineControlMiddle()->select() ||
                     h->twolineControlRight()->select());
    }
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(HomepageHeaderTest, TwoLineControlStartsUnselectedAndShowsItsCount) {
    auto control = ZUNTwoLineLabelWithStrokeControl::initWithFrame(CGRectMake(0, 0, 125, 62));
    EXPECT_FALSE(control->select());
    EXPECT_TRUE(control->strokeLayer()->isHidden());
    EXPECT_EQ(control->countLayer()->string(), "");
    control->setCount(0);
    EXPECT_EQ(control->countLayer()->string(), "0");
    control->setSelect(true);
    EXPECT_FALSE(control->strokeLayer()->isHidden());
    control->layoutSubviews();
    EXPECT_NEAR(control->strokeLayer()->frame().origin.y, 126 * unit(), 1e-9) << "below a shorter control";
    EXPECT_NEAR(control->strokeLayer()->frame().size.width, 98 * unit(), 1e-9);
    control->touchAction();
}

TEST_F(HomepageHeaderTest, StripHeadingAndItemSizes) {
    homepageLogIn("viewer");
    const double u = unit();
    const double W = UIScreen::mainScreen()->bounds().size.width;
    struct Case {
        const char* name;
        int games;
        int common;
        bool heading;
        double itemWidth;
        double itemHeight;
    };
    const std::vector<Case> cases = {
        {"three games, one common", 3, 1, true, W / 3, 154 * u},
        {"six games, all common", 6, 6, false, 160 * u, 154 * u},
        {"one game with visible roles", 1, 1, false, W, 120 * u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = record(c.games, c.common);
        auto strip = ZUNItPlayGamesView::initWithFrame(CGRectMake(0, 0, W, 200),
                                                       ZUNOtherHomepageShowVennAndGamesLogic::initWithData(data));
        EXPECT_EQ(strip->titleLabel() != nullptr, c.heading);
        if (c.heading) {
            EXPECT_EQ(strip->titleLabel()->text(), "她在玩");
        }
        strip->setGames(data->games);
        auto size = strip->sizeForItemAtIndexPath(*strip->gamesCollectionView(),
                                                  *strip->gamesCollectionView()->collectionViewLayout(),
                                                  NSIndexPath::indexPathForItem(0, 0));
        ASSERT_TRUE(size);
        EXPECT_NEAR(size->width, c.itemWidth, 1e-9);
        EXPECT_NEAR(size->height, c.itemHeight, 1e-9);
        strip->setGames({});
        EXPECT_EQ(strip->numberOfItemsInSection(*strip->gamesCollectionView(), 0), 0);
    }
}

}  // namespace

namespace {

// The shared blurred default is made on a global queue while the main thread
// reads it (the first header update without a background picture).
class HomepageHeaderBlurThreads : public PlatformTest {};

TEST_F(HomepageHeaderBlurThreads, TheSharedDefaultIsReadWhileItIsMade) {
    auto& model = ZUNOtherHomepageHeaderBackgroundImageModel::shareModel();
    EXPECT_EQ(&model, &ZUNOtherHomepageHeaderBackgroundImageModel::shareModel());
    for (int i = 0; i < 1000; ++i) (void)model.blurBackgroundImage();
    EXPECT_TRUE(settle([] { return true; }));
    const auto first = model.blurBackgroundImage();
    EXPECT_EQ(model.blurBackgroundImage(), first) << "made once";
}

}  // namespace
