#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "General/Controls/ZUNPopTipView.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpEntryListViewController.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpRootViewController.h"
#include "Sections/ExpertHelp/Area/ZUNExpertHelpTableViewController.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpTableHeaderView.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpTableSectionView.h"

namespace {

const std::string kTabsHelp = "h-tabs";

Json someUsers(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) list.push_back({{"_id", "u" + std::to_string(i)}});
    return list;
}

class ExpertAreaTabs : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        server.answer("GET", "/expert-help/" + kTabsHelp + "/questions/", [this](const FakeApplicationRequest&) {
            ++questionPages;
            Json questions = Json::array();
            for (int i = 0; i < 3; ++i)
                questions.push_back(
                    {{"_id", "q" + std::to_string(i)}, {"expert_help_id", kTabsHelp}, {"content", "问"}});
            return Json{{"status", "ok"}, {"questions", questions}, {"count", 12}};
        });
        server.answer("GET", "/expert-help/" + kTabsHelp + "/users/abstract",
                      Json{{"status", "ok"}, {"users_count", 12345}, {"some_users", someUsers(4)}});
        answerArea(1, "");
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    void answerArea(std::int64_t areasOfGame, const std::string& tabTitle) {
        server.answer("GET", "/expert-help/" + kTabsHelp,
                      Json{{"status", "ok"},
                           {"_id", kTabsHelp},
                           {"title", "上分专区"},
                           {"topic", "本周：如何上分"},
                           {"tab_title", tabTitle},
                           {"game_id", "g1"},
                           {"expert_introduction_article_id", "a1"},
                           {"game_expert_help_count", areasOfGame},
                           {"expert_detail", "职业选手"},
                           {"expert_attributes", Json::array({Json::array({"段位", "王者"})})},
                           {"expert", {{"_id", "u-expert"}, {"nickname", "大神"}}}});
    }
    // The page, loaded, with its first page of questions; under screens
    // already on the stack.
    std::shared_ptr<ZUNExpertHelpRootViewController> open(std::vector<std::shared_ptr<UIViewController>> under = {}) {
        auto page = ZUNExpertHelpRootViewController::initWithHelpId(kTabsHelp);
        under.push_back(page);
        auto navigation = UINavigationController::initWithRootViewController(under.front());
        navigation->setViewControllers(under, false);
        window->setRootViewController(navigation);
        page->view();
        EXPECT_TRUE(
            runUntil([&] { return page->model() && page->tableViewController()->dataSource().size() == 3; }, 20));
        return page;
    }

    int questionPages = 0;
    std::shared_ptr<UIWindow> window;
};

TEST_F(ExpertAreaTabs, ALoadedAreaShowsItsHeaderAndOpensOnTheIntroductionUntilTheQuestionsWereOnceChosen) {
    auto page = open();
    const auto& list = page->tableViewController();
    const auto& strip = list->firstSectionView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->tabControl()->sectionTitles(), (std::vector<std::string>{"大神介绍", "问答专区(12)"}));
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(strip->tabControl()->selectedSegmentIndex(), 0);
    auto table = list->tableView();
    EXPECT_EQ(list->viewForHeaderInSection(*table, 0), strip);
    EXPECT_EQ(list->heightForHeaderInSection(*table, 0), ZUNStyleSheet::currentStyleSheet()->zunTabControlHeight());
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);

    // The header, filled from the area.
    const auto& header = list->headerView();
    ASSERT_TRUE(header);
    EXPECT_EQ(table->tableHeaderView(), header);
    EXPECT_EQ(header->topicValueLabel()->text(), std::optional<std::string>("本周：如何上分"));
    EXPECT_EQ(header->nickNameLabel()->text(), std::optional<std::string>("大神"));
    EXPECT_EQ(header->identifierLabel()->text(), std::optional<std::string>("职业选手"));
    EXPECT_EQ(header->keyLabels().size(), 1u);
    EXPECT_EQ(list->heightOfHeadView(), header->getHeight());
    EXPECT_EQ(header->frame().size.height, header->getHeight());
    EXPECT_EQ(list->titleName(), "上分专区");
    EXPECT_EQ(page->title(), std::optional<std::string>("上分专区"));
    ASSERT_TRUE(runUntil([&] { return header->joinLabel() != nullptr; }, 10));
    EXPECT_EQ(header->joinLabel()->text(), std::optional<std::string>("等1.2万人已参与"));

    // The introduction row hosts the local introduction page with the article.
    ASSERT_TRUE(runUntil([&] { return list->articleViewController() != nullptr; }, 10));
    EXPECT_EQ(list->articleViewController()->url(), "html://html/ps/html/expert_intro.html");
    EXPECT_EQ(list->articleViewController()->dataForSetup(), (Json{{"article_id", "a1"}}));
    EXPECT_FALSE(list->articleViewController()->standalone());

    // Choosing the questions: the hint, and from now on areas open there.
    strip->setSelectedSegmentIndex(1, false);
    strip->tabControl()->indexChangeBlock(1);
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    ASSERT_TRUE(strip->popTipView());
    EXPECT_TRUE(strip->popTipView()->isShown());
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey("PopTips"));

    // A second tap on the questions refreshes; a second tap on the
    // introduction only reloads.
    strip->tabControl()->indexChangeBlock(1);
    EXPECT_TRUE(list->isReloading());
    advance(1);
    runUntil([&] { return !list->isReloading(); }, 10);
    strip->setSelectedSegmentIndex(0, false);
    strip->tabControl()->indexChangeBlock(0);
    EXPECT_EQ(list->currentIndex(), 0);
    const int pages = questionPages;
    strip->tabControl()->indexChangeBlock(0);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(questionPages, pages);

    auto again = open();
    EXPECT_EQ(again->tableViewController()->currentIndex(), 1);
    EXPECT_EQ(again->tableViewController()->firstSectionView()->tabControl()->selectedSegmentIndex(), 1);
}

TEST_F(ExpertAreaTabs, AnEmptyTabTitleFallsBackAndAGivenOneIsKept) {
    answerArea(1, "专家档案");
    auto page = open();
    EXPECT_EQ(page->tableViewController()->firstSectionView()->tabControl()->sectionTitles().front(), "专家档案");
}

TEST_F(ExpertAreaTabs, TheJoinedStripAndTheAvatarOpenTheirTargets) {
    auto page = open();
    const auto& list = page->tableViewController();
    const auto& header = list->headerView();
    ASSERT_TRUE(runUntil([&] { return header->joinedButton() != nullptr; }, 10));
    advance(0.1);
    ASSERT_TRUE(header->joinedButton()->superview());
    header->touchJoinedBlock(header->joinedButton());
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(list->firstSectionView()->tabControl()->selectedSegmentIndex(), 1);
}

TEST_F(ExpertAreaTabs, TheMoreButtonShowsOnlyForGamesWithOtherAreasAndNotFromTheirList) {
    struct Case {
        const char* name;
        std::int64_t areas;
        bool fromList;
        bool hidden;
    };
    const std::vector<Case> cases = {
        {"one area", 1, false, true},
        {"no count", 0, false, true},
        {"two areas", 2, false, false},
        {"two areas, opened from the list", 2, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerArea(c.areas, "");
        std::vector<std::shared_ptr<UIViewController>> under;
        if (c.fromList) under.push_back(std::make_shared<ZUNExpertHelpEntryListViewController>());
        auto page = open(under);
        EXPECT_EQ(page->tableViewController()->headerView()->moreButton()->isHidden(), c.hidden);
    }
    // The more button opens the game's other areas, this one left out.
    auto page = open();
    const auto& header = page->tableViewController()->headerView();
    header->moreTopicBlock(header->moreButton());
    auto navigation = page->navigationController();
    auto areas = std::dynamic_pointer_cast<ZUNExpertHelpEntryListViewController>(navigation->topViewController());
    ASSERT_TRUE(areas);
    EXPECT_EQ(areas->gameId(), std::optional<std::string>("g1"));
    EXPECT_EQ(areas->excludedHelpIds(), std::vector<std::string>{kTabsHelp});
    EXPECT_EQ(areas->title(), std::optional<std::string>("更多话题"));
}

TEST_F(ExpertAreaTabs, PullingTheListDownStretchesTheBanner) {
    auto page = open();
    const auto& list = page->tableViewController();
    const auto& header = list->headerView();
    const auto css = ZUNStyleSheet::currentStyleSheet();
    const CGFloat N = css->lengthOfNavigationBarHeight();
    const CGFloat B = header->getBannerHeight();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    list->tableView()->setContentOffset(CGPointMake(0, -50));
    EXPECT_EQ(header->bannerImageView()->frame(), CGRectMake(0, -50 - N, W, B + 50));
    list->tableView()->setContentOffset(CGPointMake(0, 30));
    EXPECT_EQ(header->bannerImageView()->frame(), CGRectMake(0, -N, W, B));
    EXPECT_EQ(list->introduceYOffset(), 30);
}

}  // namespace

namespace {

TEST_F(ExpertAreaTabs, BackOnTheIntroductionItsOwnScrollPositionReturns) {
    auto page = open();
    const auto& list = page->tableViewController();
    auto table = list->tableView();
    ASSERT_TRUE(runUntil([&] { return list->articleViewController() != nullptr; }, 10));
    advance(1);
    runUntilIdle();
    ASSERT_GT(table->contentSize().height, table->bounds().size.height + 200);
    table->setContentOffset(CGPointMake(0, 200));
    EXPECT_EQ(list->introduceYOffset(), 200);

    list->switchToQuestionZone();
    advance(1);
    runUntilIdle();
    table->setContentOffset(CGPointMake(0, 0));
    EXPECT_EQ(list->qaYOffset(), 0);

    const auto& strip = list->firstSectionView();
    strip->setSelectedSegmentIndex(0, false);
    strip->tabControl()->indexChangeBlock(0);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(table->contentOffset().y, 200);
    EXPECT_EQ(list->introduceYOffset(), 200);
}

}  // namespace
