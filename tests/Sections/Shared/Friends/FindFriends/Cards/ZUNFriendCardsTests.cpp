#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DrawnPicture.h"
#include "General/Lists/Tabs/ZUNTabView.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/QuartzCore/CATextLayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendCorrelationView.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendCorrelationViewController.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendEmptyView.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendLoadingStateCardView.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendNoSameView.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendSameGameArticleView.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendSameGameTypeView.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendSamePlaceView.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendSamePlayedGameView.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNIntersectionGameView.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"
#include "Support/Indicators/ShimmeringView.h"
#include "Support/Model/JSONAdapter.h"

namespace {

std::shared_ptr<ZUNFriendCorrelationModel> friendCard(Json json) {
    if (!json.contains("user")) json["user"] = {{"_id", "u1"}, {"gender", "female"}};
    auto card = JSONAdapter::modelOfClass<ZUNFriendCorrelationModel>(json);
    EXPECT_TRUE(card) << json.dump();
    return card;
}

class FriendCards : public PlatformTest {};

}  // namespace

TEST_F(FriendCards, CardRecordsReadTheirTypedDataAndDropUnusableValues) {
    auto card = friendCard({{"type", "articles"},
                            {"liked_me", true},
                            {"articles", Json::array()},
                            {"no-common", nullptr},
                            {"user_images_count", 4},
                            {"game-genres", {"策略", "卡牌"}}});
    EXPECT_EQ(card->cardType, "articles");
    EXPECT_TRUE(card->likedMe);
    EXPECT_FALSE(card->article);
    EXPECT_TRUE(card->noCommon.is_null());
    EXPECT_EQ(card->userImagesCount, 4u);
    EXPECT_EQ(card->gameGenres, (std::vector<std::string>{"策略", "卡牌"}));
    EXPECT_EQ(card->thirdPersonGenderString(), "她");
    EXPECT_FALSE(card->liked());
    card->setLiked(true);
    EXPECT_EQ(card->operation, "like");
    EXPECT_TRUE(friendCard({{"type", "no-common"}, {"no-common", "games"}})->noCommon.is_null());
    EXPECT_TRUE(friendCard({{"operation", "like"}})->liked());
}

TEST_F(FriendCards, TheLoadingCardShowsEachStateAndIgnoresOthers) {
    auto card = std::make_shared<ZUNFriendLoadingStateCardView>(CGRectZero);
    // Before any state: everything shows, without the shine.
    EXPECT_FALSE(card->retryButton()->isHidden());
    EXPECT_FALSE(card->loadingShimmeringView()->isHidden());
    EXPECT_FALSE(card->loadingShimmeringView()->isShimmering());
    struct Case {
        NSInteger state;
        bool retry, picture, shining;
    };
    const Case cases[] = {{1, false, true, true},
                          {2, true, true, false},
                          {0, false, false, false},
                          {3, false, true, true},
                          {7, false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        card->setLoadingState(c.state);
        EXPECT_EQ(card->loadingState(), c.state);
        EXPECT_EQ(!card->retryLabel()->isHidden(), c.retry);
        EXPECT_EQ(!card->retryButton()->isHidden(), c.retry);
        EXPECT_EQ(!card->loadingShimmeringView()->isHidden(), c.picture);
        EXPECT_EQ(!card->backgroundPlaceholderImageView()->isHidden(), c.picture);
        EXPECT_EQ(card->loadingShimmeringView()->isShimmering(), c.shining);
    }
    card->retry();  // without a block: nothing
    int retried = 0;
    card->setRetryBlock([&] { ++retried; });
    card->retryButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(retried, 1);
}

TEST_F(FriendCards, TheCardViewKeepsABodyForCardsOfOneTypeAndReplacesItForAnother) {
    const auto& css = *ZUNFriendStyleSheet::currentStyleSheet();
    auto view = std::make_shared<ZUNFriendCorrelationView>(CGRectMake(0, 0, 300, 400));
    view->updateWithData(friendCard({{"type", "played"}}));
    auto first = view->bodyView();
    ASSERT_TRUE(std::dynamic_pointer_cast<ZUNFriendSamePlayedGameView>(first));
    view->updateWithData(friendCard({{"type", "played"}}));
    EXPECT_EQ(view->bodyView(), first);
    view->updateWithData(friendCard({{"type", "location"}}));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNFriendSamePlaceView>(view->bodyView()));
    EXPECT_EQ(first->superview(), nullptr);
    view->updateWithData(friendCard({{"type", "something new"}}));
    EXPECT_FALSE(view->bodyView());
    // An empty card sits lower; the next one moves back up.
    view->updateWithData(friendCard({{"type", "empty"}}));
    view->layoutIfNeeded();
    EXPECT_NEAR(view->avatarBackgroundView()->frame().origin.y, css.avatarBackgroundViewToTopBig(), 0.5);
    view->updateWithData(friendCard({{"type", "game-genres"}}));
    view->layoutIfNeeded();
    EXPECT_NEAR(view->avatarBackgroundView()->frame().origin.y, css.avatarBackgroundViewToTop(), 0.5);
}

TEST_F(FriendCards, ThePillListsPhotosAndAVoiceOnlyWithAVoiceThatLasts) {
    auto view = std::make_shared<ZUNFriendCorrelationView>(CGRectMake(0, 0, 300, 400));
    struct Case {
        Json user;
        std::size_t items;
    };
    const Case cases[] = {
        {{{"_id", "a"}, {"audio", {{"url", "http://127.0.0.1:9/a.m4a"}, {"duration", 0}}}}, 1},
        {{{"_id", "a"}, {"audio", {{"url", "http://127.0.0.1:9/a.m4a"}, {"duration", 4}}}}, 2},
        {{{"_id", "a"}}, 1},
    };
    for (const auto& c : cases) {
        view->updateWithData(friendCard({{"type", "empty"}, {"user", c.user}, {"user_images_count", 0}}));
        EXPECT_EQ(view->photoCountView()->tabItems().size(), c.items) << c.user.dump();
    }
}

TEST_F(FriendCards, TheControllerShowsTheHeartWhileLikedAndInterceptsTaps) {
    auto controller = std::make_shared<ZUNFriendCorrelationViewController>();
    controller->view();
    auto view = controller->selfView();
    EXPECT_TRUE(view->redHeartImageView()->isHidden());
    controller->setLiked(true);
    EXPECT_FALSE(view->redHeartImageView()->isHidden());
    controller->setModel(friendCard({{"type", "empty"}}));
    int asked = 0;
    controller->setInterceptingBlock([&] {
        ++asked;
        return true;
    });
    view->allInfoButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    view->avatarButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(asked, 2);
}

TEST_F(FriendCards, ThePlaceBodyWritesTheDistanceAndPutsThePinOnItsRing) {
    const auto& css = *ZUNFriendStyleSheet::currentStyleSheet();
    struct Case {
        long metres;
        const char* text;  // none: no text
        CGFloat ringWidth;
    };
    const Case cases[] = {
        {999, "相隔999m内", css.insideViewSize().width},      {1000, "相隔1km内", css.insideViewSize().width},
        {1001, "相隔2km内", css.insideViewSize().width},      {9999, "相隔10km内", css.insideViewSize().width},
        {10000, "相隔10km内", css.midlesideViewSize().width}, {49999, "相隔50km内", css.midlesideViewSize().width},
        {50000, "相隔50km内", css.outsideViewSize().width},   {0, nullptr, css.insideViewSize().width},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metres);
        auto card = friendCard({{"type", "location"}, {"location", {{"desc", "上海"}, {"distance", c.metres}}}});
        auto body = ZUNFriendSamePlaceView::initWithInfo(card);
        EXPECT_EQ(body->descLabel()->text(), "上海");
        const auto text = body->distanceLabel()->attributedText();
        if (c.text) {
            ASSERT_TRUE(text);
            EXPECT_EQ(text->string(), c.text);
        } else {
            EXPECT_TRUE(!text || text->string().empty());
        }
        EXPECT_EQ(body->pinRingRadius(), c.ringWidth / 2 - 2);
    }
    // Without a distance a new body keeps the pin on the middle ring.
    auto body = ZUNFriendSamePlaceView::initWithInfo(friendCard({{"type", "location"}}));
    EXPECT_EQ(body->pinRingRadius(), css.midlesideViewSize().width / 2 - 2);
}

TEST_F(FriendCards, TheNoCommonBodyCountsAndSizesItsGamesByScreen) {
    const auto& css = *ZUNFriendStyleSheet::currentStyleSheet();
    const CGFloat inner = css.findFriendCardSize().width - 2 * css.seperatorLineViewMarginToSuperView();
    struct Case {
        int games;
        NSInteger items;
        CGFloat width;
    };
    const Case cases[] = {
        {10, 8, css.gameIconItemSize().width}, {5, 5, css.gameIconItemSize().width}, {2, 2, inner / 2}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.games);
        Json games = Json::array();
        for (int i = 0; i < c.games; ++i)
            games.push_back({{"name", "游戏" + std::to_string(i)}, {"icon", "http://127.0.0.1:9/i.png"}});
        auto card = friendCard({{"type", "no-common"}, {"no-common", {{"games", games}}}});
        auto body = ZUNFriendNoSameView::initWithInfo(card);
        EXPECT_EQ(body->titleLabel()->text(), "她在玩");
        auto& grid = *body->collectionVeiw();
        EXPECT_EQ(body->numberOfItemsInSection(grid, 0), c.items);
        const auto size =
            body->sizeForItemAtIndexPath(grid, *grid.collectionViewLayout(), NSIndexPath::indexPathForItem(0, 0));
        ASSERT_TRUE(size);
        EXPECT_DOUBLE_EQ(size->width, c.width);
    }
}

TEST_F(FriendCards, ThePlayedBodyShowsTheRowOfItsGameCountAndItsReasons) {
    struct Case {
        const char* type;
        int games;
        int reasons;
        NSInteger shownRow;  // -1: none
        const char* comment;
    };
    const Case cases[] = {{"played", 3, 1, 2, "同玩5款游戏"},
                          {"played", 6, 3, 3, "同玩5款游戏"},
                          {"liked-games", 0, 0, -1, "同喜欢5款游戏"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.games);
        Json games = Json::array();
        for (int i = 0; i < c.games; ++i) games.push_back({{"icon", "http://127.0.0.1:9/g.png"}});
        Json reasons = Json::array();
        for (int i = 0; i < c.reasons; ++i) reasons.push_back("理由" + std::to_string(i));
        const std::string key = c.type;
        auto card = friendCard({{"type", key},
                                {key == "played" ? "played" : "liked-games",
                                 {{"common_game_count", 5}, {"games", games}, {"recommend_reasons", reasons}}}});
        auto body = ZUNFriendSamePlayedGameView::initWithInfo(card);
        for (NSInteger k = 0; k < 4; ++k)
            for (const auto& view : body->gameImageViews()[k]) EXPECT_EQ(!view->isHidden(), k == c.shownRow) << k;
        EXPECT_EQ(!body->gameLabels()[0]->isHidden(), c.reasons >= 1);
        EXPECT_EQ(!body->gameLabels()[1]->isHidden(), c.reasons >= 2);
        EXPECT_EQ(body->intersectionGameView()->comment(), c.comment);
    }
}

TEST_F(FriendCards, TheGenreBodyShowsAsManyLinesAsGenresUpToItsLimit) {
    auto card = friendCard({{"type", "game-genres"}, {"game-genres", {"a", "b", "c", "d"}}});
    auto body = ZUNFriendSameGameTypeView::initWithInfo(card);
    EXPECT_EQ(body->recordCount(), 3);
    EXPECT_FALSE(body->gameTypeLabels()[2]->isHidden());
    auto one = friendCard({{"type", "game-genres"}, {"game-genres", {"a"}}});
    body->updateInfo(one);
    EXPECT_EQ(body->recordCount(), 1);
    EXPECT_EQ(body->gameTypeLabels()[0]->text(), "a");
    EXPECT_TRUE(body->gameTypeLabels()[1]->isHidden());
    EXPECT_TRUE(body->iconImageViews()[1]->isHidden());
    EXPECT_EQ(body->intersectionGameView()->comment(), "同喜欢以下游戏类型");
}

TEST_F(FriendCards, TheCommonGamesTextIsWhicheverOfCountAndCommentCameLast) {
    auto view = std::make_shared<ZUNIntersectionGameView>(CGRectMake(0, 0, 300, 40));
    EXPECT_EQ(view->gameInfoLayer()->string(), "同玩10款游戏");
    view->setCommonGameCount(0);
    EXPECT_EQ(view->gameInfoLayer()->string(), "同玩0款游戏");
    view->setComment("同对以下文章感兴趣");
    EXPECT_EQ(view->gameInfoLayer()->string(), "同对以下文章感兴趣");
    view->setCommonGameCount(3);
    EXPECT_EQ(view->gameInfoLayer()->string(), "同玩3款游戏");
    const CGFloat size = view->gameInfoLayer()->fontSize();
    view->setTextFontSize(0);
    EXPECT_EQ(view->gameInfoLayer()->fontSize(), size);
    EXPECT_TRUE(view->leftBackgroundLayer()->isHidden());
    view->showWithoutAnimate();
    EXPECT_FALSE(view->leftBackgroundLayer()->isHidden());
    EXPECT_TRUE(view->leftBackgroundLayer()->animationKeys().empty());
}

TEST_F(FriendCards, TheArticleBodyRebuildsItsViewOnlyForAnotherKindOfArticle) {
    auto article = [](const std::string& kind, const std::string& id) {
        return Json{{"style", kind}, {"type", kind}, {"identifier", id}, {"title", "文章" + id}};
    };
    auto body = ZUNFriendSameGameArticleView::initWithInfo(
        friendCard({{"type", "articles"}, {"articles", {article("text", "a1")}}}));
    EXPECT_EQ(body->intersectionGameView()->comment(), "同对以下文章感兴趣");
    auto first = body->articleView();
    ASSERT_TRUE(first);
    body->updateInfo(friendCard({{"type", "articles"}, {"articles", {article("text", "a2")}}}));
    EXPECT_EQ(body->articleView(), first);
    body->updateInfo(friendCard({{"type", "articles"}, {"articles", {article("no such kind", "a3")}}}));
    EXPECT_FALSE(body->articleView());
    EXPECT_EQ(first->superview(), nullptr);
}

// The entrance ends with the diagram drawn: both bars at their laid-out
// frames and the text, as shown without it.
TEST_F(FriendCards, TheCommonGamesEntranceEndsWithTheBarsAndTheTextDrawn) {
    const CGSize size{360, 60};
    const CGFloat h = 47;
    auto ink = [&](bool animated) {
        auto view = std::make_shared<ZUNIntersectionGameView>(CGRectMake(0, 0, size.width, h));
        view->setCommonGameCount(2);
        view->layoutIfNeeded();
        advance(1);  // the fades of the layers it hides (implicit animations) are over
        auto before = drawnPictureOf(view, size);
        // Nothing of the diagram shows before it is shown.
        EXPECT_EQ(drawnPixelsOfInk(*before, CGRectMake(0, 0, size.width, h), kDrawnGrey, 2),
                  std::size_t(size.width * 2 * h * 2));
        animated ? view->showAnimate() : view->showWithoutAnimate();
        advance(1);
        auto picture = drawnPictureOf(view, size);
        struct Ink {
            std::size_t text, leftBar, rightBar;
        };
        const auto notGrey = [&](CGRect region) {
            const auto all = std::size_t(region.size.width * 2 * region.size.height * 2);
            return all - drawnPixelsOfInk(*picture, region, kDrawnGrey, 2);
        };
        // The text in the middle, where the bars overlap; each bar alone
        // between its avatar and the other bar.
        return Ink{drawnPixelsOfInk(*picture, CGRectMake(120, 4, 120, h - 8), kDrawnWhite, 30),
                   notGrey(CGRectMake(h + 4, 4, 90 - h - 8, h - 8)),
                   notGrey(CGRectMake(270 + 4, 4, 90 - h - 8, h - 8))};
    };
    const auto still = ink(false);
    EXPECT_GT(still.text, 200u);
    EXPECT_GT(still.leftBar, 100u);
    EXPECT_GT(still.rightBar, 100u);
    const auto entered = ink(true);
    EXPECT_EQ(entered.text, still.text);
    EXPECT_EQ(entered.leftBar, still.leftBar);
    EXPECT_EQ(entered.rightBar, still.rightBar);
}
