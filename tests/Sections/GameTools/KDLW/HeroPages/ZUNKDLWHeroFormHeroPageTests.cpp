/*
 * Checks the swipeable page that shows one hero per lineup entry, from creation by registered name
 * to swiping and swapping the formation. Hero data is loaded into memory first, and open() creates
 * the page from JSON arguments, pushes it and lets it settle. The tests then compare the page's
 * title, the swipe view's current item and the hero held by each child page. A child gets its hero
 * only when it is shown, so checks on a hero poll for it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroBaseViewController.h"
#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroFormHeroViewController.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Support/SwipeView/SwipeView.h"

namespace {

using KDLWFormHeroPage = ZUNKDLWHeroFormHeroViewController;

// Heroes "1" to "5" in memory (no request).
void kdlwFormHeroPageLoadHeroes() {
    Json heroes = Json::array();
    for (int i = 1; i <= 5; ++i) heroes.push_back(Json{{"id", std::to_string(i)}, {"name", "将" + std::to_string(i)}});
    ZUNKDLWHeroModel::loadDataFromJsonObject({{"classes", Json::array()}, {"heroes", heroes}});
}

// Positions follow the order of the ids, starting at 1: {"5", "1"} gives "5" pos 1 and "1" pos 2.
Json kdlwFormHeroPageLineup(const std::vector<std::string>& ids) {
    Json lineup = Json::array();
    long pos = 1;
    for (const auto& id : ids) lineup.push_back(Json{{"id", id}, {"pos", pos++}});
    return lineup;
}

// The window is built with the fixture object, before SetUp runs, so SetUp can use it at once.
// Every test starts with a plain root controller below the pages it pushes.
class KDLWHeroFormHeroPage : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        kdlwFormHeroPageLoadHeroes();
        // open() finds the page by name in the registry, so the registration has to come before
        // it.
        KDLWFormHeroPage::registerScreen();
        window->makeKeyAndVisible();
        navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        runUntilIdle();
    }
    // Made by its registered name and pushed, as the line-up pages do.
    std::shared_ptr<KDLWFormHeroPage> open(const Json& lineup, long index) {
        auto page = std::dynamic_pointer_cast<KDLWFormHeroPage>(ZUNScreenRegistry::make(
            "ZUNKDLWHeroFormHeroViewController", Json{{"lineup", lineup}, {"currentHeroModelIndex", index}}));
        // Arguments the screen refuses come back as null, which callers must check before they use
        // the page.
        if (!page) return nullptr;
        navigation->pushViewController(page, false);
        runUntilIdle();
        advance(1);
        runUntilIdle();
        // Layout is brought up to date here because the swipe test takes its touch points from the
        // swipe view's bounds.
        window->layoutIfNeeded();
        return page;
    }
    // Gives empty text while the child has no hero and "?" for a hero without an id. An index past
    // the last child throws, because of at().
    static std::string heroIdOfPage(const KDLWFormHeroPage& page, std::size_t index) {
        const auto hero = page.heroViewControllers().at(index)->heroModel();
        return hero ? hero->idString.value_or("?") : "";
    }
    // Polls until the child has a hero and answers false if none turns up in time.
    static bool heroShown(const KDLWFormHeroPage& page, std::size_t index) {
        return runUntil([&] { return !heroIdOfPage(page, index).empty(); });
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UINavigationController> navigation;
};

// Index 2 of five must open as "3/5": the index counts from 0, the title from 1.
TEST_F(KDLWHeroFormHeroPage, OpensAtTheTouchedHeroAndLoadsEachHeroWhenShown) {
    auto page = open(kdlwFormHeroPageLineup({"1", "2", "3", "4", "5"}), 2);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->heroViewControllers().size(), 5u);
    for (const auto& hero : page->heroViewControllers()) EXPECT_EQ(hero->parentViewController(), page);
    EXPECT_EQ(page->swipeView()->numberOfItems(), 5);
    EXPECT_EQ(page->swipeView()->currentItemIndex(), 2);
    EXPECT_EQ(page->title(), "3/5");
    ASSERT_TRUE(heroShown(*page, 2));
    EXPECT_EQ(heroIdOfPage(*page, 2), "3");
    // The direct neighbour is still without a hero, which shows that children aren't filled ahead
    // of time.
    EXPECT_EQ(heroIdOfPage(*page, 3), "");

    // A swipe to the left shows the next hero.
    const CGRect frame = page->swipeView()->convertRect(page->swipeView()->bounds(), nullptr);
    const CGFloat y = frame.origin.y + frame.size.height / 2;
    PlatformTouchSimulator touch(window);
    touch.down(CGPointMake(frame.origin.x + frame.size.width * 0.8, y));
    touch.move(CGPointMake(frame.origin.x + frame.size.width * 0.5, y));
    touch.move(CGPointMake(frame.origin.x + frame.size.width * 0.1, y));
    touch.up();
    runUntilIdle();
    advance(1);
    runUntilIdle();
    EXPECT_EQ(page->swipeView()->currentItemIndex(), 3);
    EXPECT_EQ(page->title(), "4/5");
    ASSERT_TRUE(heroShown(*page, 3));
    EXPECT_EQ(heroIdOfPage(*page, 3), "4");

    // A new formation rebuilds the pages.
    auto formation = std::make_shared<ZUNHeroFormModel>();
    // The ids are deliberately out of numeric order: the first page must show "5", so pages follow
    // the lineup and not the database. The swipe left the page at index 3, which two heroes don't
    // have, so index 0 is set along with the new formation.
    formation->setLineup(kdlwFormHeroPageLineup({"5", "1"}));
    page->setHeroFormModel(formation);
    page->setCurrentHeroModelIndex(0);
    runUntilIdle();
    advance(1.5);
    runUntilIdle();
    ASSERT_EQ(page->heroViewControllers().size(), 2u);
    EXPECT_EQ(page->title(), "1/2");
    ASSERT_TRUE(heroShown(*page, 0));
    EXPECT_EQ(heroIdOfPage(*page, 0), "5");
}

TEST_F(KDLWHeroFormHeroPage, IndexesAndIdsThatFitNoPage) {
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        long index;
        const char* title;
        long shown;
        const char* hero;
    };
    // Index 7 with three heroes is cut to the last one, giving item 2 and title "3/3". Id "99"
    // isn't among the loaded heroes "1" to "5", yet it keeps its page and is counted in "2/2".
    const Case cases[] = {
        {"one hero", {"4"}, 0, "1/1", 0, "4"},
        {"an index past the last hero shows the last", {"1", "2", "3"}, 7, "3/3", 2, "3"},
        {"an id the database lacks stays without a hero", {"1", "99"}, 1, "2/2", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = open(kdlwFormHeroPageLineup(c.ids), c.index);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), c.title);
        EXPECT_EQ(page->swipeView()->currentItemIndex(), c.shown);
        // Waits only where a hero is expected. For the unknown id the wait could only run out and
        // fail the case.
        if (*c.hero) {
            ASSERT_TRUE(heroShown(*page, static_cast<std::size_t>(c.shown)));
        }
        EXPECT_EQ(heroIdOfPage(*page, static_cast<std::size_t>(c.shown)), c.hero);
        // Takes the page off again so that the next case starts from the root controller alone.
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

// Both arguments are needed with the right type: lineup must be an array and currentHeroModelIndex
// a number that isn't negative. The refused ones are, in order, no lineup, an object as lineup, no
// index, -1, the text "1" and a null instead of an object.
TEST_F(KDLWHeroFormHeroPage, ArgumentsThatMakeNoPage) {
    for (const Json& arguments :
         {Json{{"currentHeroModelIndex", 0}}, Json{{"lineup", Json::object()}, {"currentHeroModelIndex", 0}},
          Json{{"lineup", Json::array()}}, Json{{"lineup", Json::array()}, {"currentHeroModelIndex", -1}},
          Json{{"lineup", Json::array()}, {"currentHeroModelIndex", "1"}}, Json(nullptr)}) {
        SCOPED_TRACE(arguments.dump());
        EXPECT_FALSE(ZUNScreenRegistry::make("ZUNKDLWHeroFormHeroViewController", arguments));
    }
    // An empty lineup is no error. With index 0 it makes a page with no children and no swipe
    // items, although there is no hero at that index.
    auto empty = open(Json::array(), 0);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->heroViewControllers().empty());
    EXPECT_EQ(empty->swipeView()->numberOfItems(), 0);
}

}  // namespace
