/*
 * Checks the web-based hero pages: the JSON made from a hero, the setup script that carries it
 * into the HTML template, the page comparing two heroes and the picker that changes them. A page
 * turns its heroes into text through the view model, and its web controller holds that text as the
 * script to run. The tests load four heroes into memory, host a page in a navigation controller,
 * and compare script, template URL and title. Picker tests must wait for the presentation, pick,
 * and then wait for the dismissal, since both are animated on the clock.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "General/StaticFiles/ZUNStaticFilesManager.h"

#include "General/Web/WebPage/ZUNUIWebView.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/GameTools/KDLW/Collections/Picker/ZUNKDLWPickHeroViewController.h"
#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWCompareHeroViewController.h"
#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWCompareHeroWebViewController.h"
#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroBaseViewController.h"
#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroDBHeroViewController.h"
#include "Sections/GameTools/KDLW/HeroPages/ZUNKDLWHeroViewModel.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

using Heroes = std::vector<std::shared_ptr<ZUNKDLWHeroModel>>;

// A complete record in the server's form. Only id and name vary, so tests can put awkward
// characters into the name and leave the rest alone.
Json heroJson(const std::string& id, const std::string& name) {
    return {{"id", id},
            {"name", name},
            {"icon", "http://127.0.0.1:9/heroes/" + id + ".png"},
            {"basic_info", Json::array({{"统率", "90"}})},
            {"detail_info", Json::object()},
            {"extra", Json::array()},
            {"pinyin", "p" + id},
            {"color", "orange"},
            {"type", "骑"}};
}

// Loads the hero database into memory (no request) and answers its heroes.
Heroes loadHeroes() {
    // The tests rely on this order: heroes[0] is 关羽 with id "1" and heroes[3] is 马超 with id "4".
    Json heroes = Json::array();
    for (const auto& [id, name] : {std::pair{"1", "关羽"}, {"2", "张飞"}, {"3", "赵云"}, {"4", "马超"}}) {
        heroes.push_back(heroJson(id, name));
    }
    ZUNKDLWHeroModel::loadDataFromJsonObject(
        {{"classes", Json::array()}, {"color_map", {{"orange", "FF8000"}}}, {"heroes", heroes}});
    return *ZUNKDLWHeroModel::cachedHeros();
}

// Keeps the order of the list, so comparing names also checks how the picker sorts its heroes. A
// hero without a name gives empty text.
std::vector<std::string> namesOf(const Heroes& heroes) {
    std::vector<std::string> names;
    for (const auto& hero : heroes) names.push_back(hero->name.value_or(""));
    return names;
}

class KDLWHeroPages : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
    }
    // Makes the page the root of a new navigation controller. Asking for view() forces the view to
    // load, so whatever the page does on load has been started before the queue is drained.
    void host(const std::shared_ptr<UIViewController>& page) {
        navigation = UINavigationController::initWithRootViewController(page);
        window->setRootViewController(navigation);
        (void)page->view();
        runUntilIdle();
    }
    // Gives empty text when the web view has no request or its request has no URL, so a test can
    // check that nothing was loaded without handling null.
    static std::string loadedURL(const std::shared_ptr<ZUNUIWebView>& webView) {
        const auto& request = webView->request();
        return request && request->URL() ? request->URL()->absoluteString() : std::string();
    }
    // The pick page presented by the page, once its heroes arrived.
    // The page's presented screen went away, its dismissal animated on the
    // clock.
    static bool dismissed(const std::shared_ptr<UIViewController>& page) {
        // Moves the clock in half-second steps, at most 20 of them or ten seconds, and drains
        // pending work after each so that the dismissal can finish. The loop ends as soon as
        // nothing is presented.
        for (int step = 0; step < 20 && page->presentedViewController(); ++step) {
            advance(0.5);
            runUntilIdle();
        }
        return !page->presentedViewController();
    }
    // The picker is the first controller inside a presented navigation controller, so both layers
    // must exist before it can be found. The result is null if that never happens.
    std::shared_ptr<ZUNKDLWPickHeroViewController> presentedPicker(const std::shared_ptr<UIViewController>& page) {
        std::shared_ptr<ZUNKDLWPickHeroViewController> picker;
        runUntil(
            [&] {
                auto presented = std::dynamic_pointer_cast<UINavigationController>(page->presentedViewController());
                if (!presented || presented->viewControllers().empty()) return false;
                picker = std::dynamic_pointer_cast<ZUNKDLWPickHeroViewController>(presented->viewControllers()[0]);
                // An empty picker isn't accepted yet, because its heroes come later than its view.
                // picker is already assigned at this point, so after a timeout a picker with an
                // empty list can be returned; the tests' name checks would show that.
                return picker && !picker->heroModels().empty();
            },
            10);
        // The presentation ends before a person can pick anything.
        if (picker) {
            advance(1);
            runUntilIdle();
        }
        return picker;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(KDLWHeroPages, TheHeroJSONIsTheRecordWithoutItsCachesAndSafeForTheScript) {
    // The name holds U+2028, which older JavaScript doesn't allow inside a string literal, and a
    // closing script tag, which would end an inline script in HTML.
    auto hero = JSONAdapter::modelOfClass<ZUNKDLWHeroModel>(heroJson("7", "名\u2028</script>"));
    ASSERT_TRUE(hero);
    // Replaces the empty array from the record with null, to show that a null field is written as
    // null and its key isn't dropped.
    hero->extra = nullptr;
    auto viewModel = ZUNKDLWHeroViewModel::initWithHeroModel(hero);
    EXPECT_FALSE(ZUNKDLWHeroViewModel::initWithHeroModel(nullptr));
    const auto text = viewModel->jsonString();
    ASSERT_TRUE(text);
    // These are the UTF-8 bytes of U+2028. Neither they nor the tag may stand in the raw text, yet
    // the parsed name below equals the original, so the characters have to be escaped and not
    // removed.
    EXPECT_EQ(text->find("\xE2\x80\xA8"), std::string::npos);
    EXPECT_EQ(text->find("</script>"), std::string::npos);
    const Json object = Json::parse(*text);
    EXPECT_EQ(object["id"], "7");
    EXPECT_EQ(object["name"], "名\u2028</script>");
    EXPECT_TRUE(object.contains("extra"));
    EXPECT_TRUE(object["extra"].is_null());
    // Fields the model keeps for its own use must not reach the script.
    EXPECT_FALSE(object.contains("colorData"));
    EXPECT_FALSE(object.contains("blurryCachedHeaderImage"));
}

// Covers both orders: a hero set before the view exists waits for the load, and one set afterwards
// replaces title and script at once.
TEST_F(KDLWHeroPages, AHeroPageLoadsItsTemplateOnLoadAndAgainForANewHero) {
    const auto heroes = loadHeroes();
    auto page = std::make_shared<ZUNKDLWHeroBaseViewController>();
    page->setHeroModel(heroes[0]);
    // Setting the hero must not load the view by itself; host() does that.
    EXPECT_FALSE(page->isViewLoaded());
    host(page);
    EXPECT_EQ(page->title(), "关羽");
    auto container = page->webViewController();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->parentViewController(), page);
    EXPECT_EQ(loadedURL(container->webView()), "html://html/ps/html/hero_data.html");
    EXPECT_EQ(container->scriptToRun(), "setup(" + *ZUNKDLWHeroViewModel(heroes[0]).jsonString() + ")");

    // The same container is kept, and its script now carries the second hero. No queue is drained
    // in between, so the change has to take effect within the call.
    page->setHeroModel(heroes[1]);
    EXPECT_EQ(page->title(), "张飞");
    EXPECT_EQ(container->scriptToRun(), "setup(" + *ZUNKDLWHeroViewModel(heroes[1]).jsonString() + ")");
}

// The shipped template takes the page's script as it is, whatever the
// server's texts hold.
TEST_F(KDLWHeroPages, TheTemplateReadsTheHeroFromThePagesScript) {
    // Besides both Unicode line separators, the name has a quote and a bracket that would close
    // the string and the setup call early if they were copied unescaped.
    auto hero = JSONAdapter::modelOfClass<ZUNKDLWHeroModel>(heroJson("9", "行一\u2028行二\u2029\")</script>"));
    ASSERT_TRUE(hero);
    auto page = std::make_shared<ZUNKDLWHeroBaseViewController>();
    page->setHeroModel(hero);
    host(page);
    const std::string script = page->webViewController()->scriptToRun();

    std::ifstream file(ZUNStaticFilesManager::manager()->pathInBundle() + "/html/ps/html/hero_data.html");
    // Stops here if the bundle has no such template, as an unreadable file would otherwise just
    // give an empty page.
    ASSERT_TRUE(file);
    // The extra parentheses around the first iterator are needed: without them C++ reads the line
    // as a function declaration.
    const std::string html((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto webView = std::make_shared<UIWebView>(CGRectMake(0, 0, 320, 480));
    webView->loadHTMLString(html, NSURL::URLWithString("html://html/ps/html/hero_data.html"));
    // The script calls a function of the template, so it can run only after the template has
    // finished loading.
    ASSERT_TRUE(runUntil([&] { return !webView->isLoading(); }, 10));
    webView->stringByEvaluatingJavaScriptFromString(script);
    // Reading the name back from the page's own variable proves the whole round trip, from the
    // model through JSON and script to JavaScript.
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("heroData.name"), *hero->name);
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("heroData.id"), "9");
}

// The page is fully hosted with one side null and still has neither script nor URL. Supplying the
// second hero later is enough to start the load, without hosting the page again.
TEST_F(KDLWHeroPages, AComparePageWithOneHeroLoadsNothing) {
    const auto heroes = loadHeroes();
    auto page = std::make_shared<ZUNKDLWCompareHeroViewController>();
    page->setLeftHero(heroes[0], nullptr);
    host(page);
    EXPECT_TRUE(page->webViewController()->scriptToRun().empty());
    EXPECT_EQ(loadedURL(page->webViewController()->webView()), "");
    page->setLeftHero(heroes[0], heroes[1]);
    EXPECT_EQ(page->title(), "关羽 PK 张飞");
    EXPECT_EQ(loadedURL(page->webViewController()->webView()), "html://html/ps/html/hero_compare.html");
    // The script passes the left hero first and the right one second, the same order as in the
    // title.
    EXPECT_EQ(page->webViewController()->scriptToRun(), "setup(" + *ZUNKDLWHeroViewModel(heroes[0]).jsonString() +
                                                            ", " + *ZUNKDLWHeroViewModel(heroes[1]).jsonString() + ")");
}

// The picker offers only heroes on neither side. With 关羽 and 张飞 shown it lists 赵云 and 马超; after 马超
// has replaced 关羽 on the left, 关羽 is on offer again for the right.
TEST_F(KDLWHeroPages, HeroChangeReplacesOneSideWithAHeroNotOnScreen) {
    const auto heroes = loadHeroes();
    auto page = std::make_shared<ZUNKDLWCompareHeroViewController>();
    page->setLeftHero(heroes[0], heroes[1]);
    host(page);

    // Without a known position nothing happens.
    for (const Json& parameters : {Json::object(), Json{{"position", "middle"}}, Json{{"position", 1}}}) {
        page->webViewController()->changeHero(parameters);
        runUntilIdle();
        EXPECT_FALSE(page->presentedViewController());
    }

    // The template's bridge call reaches the page.
    auto operation = page->webViewController()->bridgeOperation("changeHero");
    ASSERT_TRUE(operation);
    operation(Json{{"position", "left"}});
    auto picker = presentedPicker(page);
    ASSERT_TRUE(picker);
    EXPECT_EQ(namesOf(picker->heroModels()), (std::vector<std::string>{"赵云", "马超"}));
    picker->heroViewModelPicked(heroes[3]);
    // The old picker has to be gone before the next change, or presentedPicker() could find it
    // again and take it for the new one.
    ASSERT_TRUE(dismissed(page));
    // Only the left side changes; the right one must still hold the very same model object.
    EXPECT_EQ(page->leftHeroViewModel()->heroModel(), heroes[3]);
    EXPECT_EQ(page->rightHeroViewModel()->heroModel(), heroes[1]);
    EXPECT_EQ(page->title(), "马超 PK 张飞");

    page->webViewController()->changeHero(Json{{"position", "right"}});
    picker = presentedPicker(page);
    ASSERT_TRUE(picker);
    EXPECT_EQ(namesOf(picker->heroModels()), (std::vector<std::string>{"关羽", "赵云"}));
    picker->heroViewModelPicked(heroes[2]);
    ASSERT_TRUE(dismissed(page));
    EXPECT_EQ(page->title(), "马超 PK 赵云");
}

// The page's own hero 赵云 is left out of the picker, so three of the four are offered. Picking one
// closes the picker and pushes a compare page with the page's hero on the left and the picked one
// on the right.
TEST_F(KDLWHeroPages, TheDatabasePageComparesItsHeroWithAPickedOne) {
    const auto heroes = loadHeroes();
    auto page = std::make_shared<ZUNKDLWHeroDBHeroViewController>();
    page->setHeroModel(heroes[2]);
    host(page);
    auto button = page->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->title(), "武将对比");

    // Calls the button's handler directly; the button itself is checked only for its presence and
    // title.
    page->touchCompareButton();
    auto picker = presentedPicker(page);
    ASSERT_TRUE(picker);
    EXPECT_EQ(namesOf(picker->heroModels()), (std::vector<std::string>{"关羽", "张飞", "马超"}));
    // A null report is ignored.
    picker->heroViewModelPicked(nullptr);
    runUntilIdle();
    // Still only the database page on the stack, and the picker stays usable for the real pick
    // that follows.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    picker->heroViewModelPicked(heroes[0]);
    ASSERT_TRUE(dismissed(page));
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto compare = std::dynamic_pointer_cast<ZUNKDLWCompareHeroViewController>(navigation->topViewController());
    ASSERT_TRUE(compare);
    EXPECT_EQ(compare->leftHeroViewModel()->heroModel(), heroes[2]);
    EXPECT_EQ(compare->rightHeroViewModel()->heroModel(), heroes[0]);
}

}  // namespace
