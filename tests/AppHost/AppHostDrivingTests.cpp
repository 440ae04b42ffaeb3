#include "PlatformTest.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "AppHost/AppHost.h"
#include "FakeHTTPServer.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/ImageCache/UIImageView+WebCache.h"

namespace {

using Events = std::vector<std::string>;

// A screen with a label, a "Back home" bar button that pops it and a search
// item that changes the label.
class TourDetailScreen : public UIViewController {
public:
    void viewDidLoad() override {
        UIViewController::viewDidLoad();
        auto label = std::make_shared<UILabel>(CGRectMake(20, 100, 200, 30));
        label->setText("Detail");
        view()->addSubview(label);
        std::weak_ptr<UIViewController> weak = self<UIViewController>();
        navigationItem()->setRightBarButtonItem(
            UIBarButtonItem::initWithTitle("Back home", UIBarButtonItemStylePlain, {}, [weak](const auto&) {
                if (auto me = weak.lock()) me->navigationController()->popViewControllerAnimated(false);
            }));
        std::weak_ptr<UILabel> weakLabel = label;
        navigationItem()->setLeftBarButtonItem(
            UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemSearch, {}, [weakLabel](const auto&) {
                if (auto shown = weakLabel.lock()) shown->setText("Searching");
            }));
    }
};

// A screen with a label, a button that opens the detail screen, a text field
// whose text it remembers, and a scroll view.
class TourHomeScreen : public UIViewController {
public:
    void viewDidLoad() override {
        UIViewController::viewDidLoad();
        auto label = std::make_shared<UILabel>(CGRectMake(20, 80, 200, 30));
        label->setText("Welcome");
        view()->addSubview(label);
        auto open = UIButton::buttonWithType(UIButtonTypeSystem);
        open->setFrame(CGRectMake(20, 120, 100, 40));
        open->setTitle("Open", UIControlStateNormal);
        std::weak_ptr<UIViewController> weak = self<UIViewController>();
        open->addTarget(
            nullptr,
            [weak](const auto&) {
                if (auto me = weak.lock())
                    me->navigationController()->pushViewController(std::make_shared<TourDetailScreen>(), false);
            },
            UIControlEventTouchUpInside);
        view()->addSubview(open);
        field = std::make_shared<UITextField>(CGRectMake(20, 170, 200, 30));
        field->setPlaceholder("Name");
        view()->addSubview(field);
        list = std::make_shared<UIScrollView>(CGRectMake(0, 220, 375, 300));
        list->setContentSize(CGSizeMake(375, 1000));
        view()->addSubview(list);
        auto twice = std::make_shared<UILabel>(CGRectMake(0, 0, 100, 20));
        twice->setText("Same");
        list->addSubview(twice);
        auto again = std::make_shared<UILabel>(CGRectMake(0, 40, 100, 20));
        again->setText("Same");
        list->addSubview(again);
        // Puts a view in front of the others in the tree, so every path moves.
        insert = UIButton::buttonWithType(UIButtonTypeSystem);
        insert->setFrame(CGRectMake(200, 120, 100, 40));
        insert->setTitle("Insert", UIControlStateNormal);
        std::weak_ptr<UIView> root = view();
        insert->addTarget(
            nullptr,
            [root](const auto&) {
                if (auto view = root.lock()) view->insertSubview(std::make_shared<UIView>(), 0);
            },
            UIControlEventTouchUpInside);
        view()->addSubview(insert);
    }
    std::shared_ptr<UIButton> insert;
    std::shared_ptr<UITextField> field;
    std::shared_ptr<UIScrollView> list;
};

class TourDelegate : public UIApplicationDelegate {
public:
    explicit TourDelegate(std::shared_ptr<Events> events) : events_(std::move(events)) {}
    std::shared_ptr<UIWindow> window() const override { return window_; }

    bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>&, const Json& options) override {
        events_->push_back("launch " + options.dump());
        window_ = std::make_shared<UIWindow>();
        auto tabs = std::make_shared<UITabBarController>();
        auto home = std::make_shared<TourHomeScreen>();
        home->setTitle("Home");
        auto more = std::make_shared<UIViewController>();
        more->setTitle("More");
        auto navigation = UINavigationController::initWithRootViewController(home);
        navigation->setTitle("Home");
        tabs->setViewControllers({navigation, more});
        window_->setRootViewController(tabs);
        window_->makeKeyAndVisible();
        return true;
    }
    void applicationDidEnterBackground(const std::shared_ptr<UIApplication>&) override {
        events_->push_back("background");
    }
    void applicationWillEnterForeground(const std::shared_ptr<UIApplication>&) override {
        events_->push_back("foreground");
    }
    bool applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<UIApplication>&, const NSURL& url,
                                                       const std::optional<std::string>&, const Json&) override {
        events_->push_back("open " + url.absoluteString());
        return url.scheme() == "tour";
    }
    void applicationPerformActionForShortcutItem(const std::shared_ptr<UIApplication>&,
                                                 const std::shared_ptr<UIApplicationShortcutItem>& item,
                                                 std::function<void(bool)> completion) override {
        events_->push_back("quick action " + item->type + " " + item->localizedTitle + " " + item->userInfo.dump());
        completion(true);
    }
    bool respondsToDidReceiveRemoteNotificationFetchCompletionHandler() const override { return true; }
    void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
        const std::shared_ptr<UIApplication>&, const Json& userInfo,
        std::function<void(UIBackgroundFetchResult)> completion) override {
        events_->push_back("push " + userInfo.dump());
        completion(UIBackgroundFetchResultNewData);
    }

private:
    std::shared_ptr<Events> events_;
    std::shared_ptr<UIWindow> window_;
};

class AppHostDriving : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        AppHost::Options options;
        options.home = sandboxRoot() / "host";
        options.manualClock = true;
        host = std::make_unique<AppHost>(options);
        host->setApplication({[events = events] { return std::make_shared<TourDelegate>(events); },
                              [] { return std::string("step one\nstep two\n"); }, nullptr});
    }
    // Runs one command; its result's message, or "error: ..." when it failed.
    std::string run(const std::string& line) {
        const auto result = host->commands().execute(line);
        return (result.ok ? "" : "error: ") + result.message;
    }
    std::shared_ptr<TourHomeScreen> home() const {
        auto tabs = std::dynamic_pointer_cast<UITabBarController>(UIWindow::keyWindow()->rootViewController());
        auto navigation = std::dynamic_pointer_cast<UINavigationController>(tabs->viewControllers().at(0));
        return std::dynamic_pointer_cast<TourHomeScreen>(navigation->viewControllers().at(0));
    }
    std::shared_ptr<Events> events = std::make_shared<Events>();
    std::unique_ptr<AppHost> host;
};

TEST_F(AppHostDriving, LaunchRunsTheDelegateOnceWithItsOptions) {
    EXPECT_EQ(run("launch [1]"),
              "error: launch: the launch options must be a JSON object (usage: launch [OPTIONS-JSON])");
    EXPECT_EQ(run("launch {\"UIApplicationLaunchOptionsSourceApplicationKey\": \"a b\"}"),
              "launched; state: active\nscreen: (anonymous namespace)::TourHomeScreen");
    EXPECT_EQ(*events, (Events{"launch {\"UIApplicationLaunchOptionsSourceApplicationKey\":\"a b\"}"}));
    EXPECT_EQ(run("launch"), "error: the app is already launched");
    EXPECT_EQ(run("log"), "step one\nstep two");
}

TEST_F(AppHostDriving, OpenScreenPushesTheAppsScreenOfThatNameOnTheScreenInFront) {
    Json asked;
    host->setApplication(
        {[events = events] { return std::make_shared<TourDelegate>(events); }, nullptr,
         [&asked](const std::string& className, const Json& arguments) -> std::shared_ptr<UIViewController> {
             asked = arguments;
             if (className != "TourDetailScreen") return nullptr;
             return std::make_shared<TourDetailScreen>();
         }});
    EXPECT_EQ(run("open-screen TourDetailScreen"), "error: the app is not launched (use \"launch\" first)");
    run("launch");
    EXPECT_EQ(run("open-screen Unknown"), "error: the app makes no screen \"Unknown\" of these arguments");
    EXPECT_EQ(run("open-screen TourDetailScreen [1]"),
              "error: open-screen: the arguments must be a JSON object (usage: open-screen CLASS [ARGUMENTS-JSON])");
    EXPECT_EQ(run("open-screen TourDetailScreen {\"tab\": 1}"), "screen: (anonymous namespace)::TourDetailScreen");
    EXPECT_EQ(asked, (Json{{"tab", 1}}));
    auto navigation = home()->navigationController();
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(AppHostDriving, BackToRootClosesWhatIsPresentedAndPopsTheTabsStack) {
    host->setApplication({[events = events] { return std::make_shared<TourDelegate>(events); }, nullptr,
                          [](const std::string&, const Json&) -> std::shared_ptr<UIViewController> {
                              return std::make_shared<TourDetailScreen>();
                          }});
    run("launch");
    EXPECT_EQ(run("back-to-root"), "closed 0; screen: (anonymous namespace)::TourHomeScreen");
    run("open-screen TourDetailScreen");
    run("open-screen TourDetailScreen");
    auto root = UIWindow::keyWindow()->rootViewController();
    root->presentViewController(
        UINavigationController::initWithRootViewController(std::make_shared<TourDetailScreen>()), false, nullptr);
    host->advance(1);
    ASSERT_TRUE(root->presentedViewController());
    EXPECT_EQ(run("back-to-root"), "closed 3; screen: (anonymous namespace)::TourHomeScreen");
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(home()->navigationController()->viewControllers().size(), 1u);
}

TEST_F(AppHostDriving, TreeShowsTheScreenTextsAndPaths) {
    run("launch");
    const std::string tree = run("tree");
    EXPECT_EQ(tree.rfind("screen: (anonymous namespace)::TourHomeScreen\n<UIWindow; frame = (0 0; 375 667)>", 0), 0u)
        << tree;
    for (const char* part : {"text = \"Welcome\"", "title = \"Open\"", "title = \"Home\"", "title = \"More\"",
                             "selected = YES; title = \"Home\"", "[0.1.0] <PlatformTabBarButton"})
        EXPECT_NE(tree.find(part), std::string::npos) << part << "\n" << tree;
}

TEST_F(AppHostDriving, TapsTouchWhatShowsTheTextOrLiesAtThePath) {
    run("launch");
    EXPECT_EQ(run("tap Nowhere"), "error: no visible view shows \"Nowhere\"");
    const std::string ambiguous = run("tap Same");
    EXPECT_EQ(ambiguous.rfind("error: 2 views show \"Same\"; name one by its path: ", 0), 0u) << ambiguous;
    EXPECT_EQ(run("tap 9.9.9"), "error: no view at path 9.9.9");

    EXPECT_EQ(run("tap Open").rfind("tapped UIButton [", 0), 0u);
    EXPECT_EQ(run("tree").rfind("screen: (anonymous namespace)::TourDetailScreen", 0), 0u);
    EXPECT_EQ(run("back"), "screen: (anonymous namespace)::TourHomeScreen");
    host->advance(1);
    // A navigation bar's titled items are in the tree and take taps by title.
    run("tap Open");
    EXPECT_NE(run("tree").find("right = \"Back home\""), std::string::npos);
    // A system item's button is named by what VoiceOver reads.
    const std::string tree = run("tree");
    EXPECT_NE(tree.find("label = \"搜索\""), std::string::npos) << tree;
    EXPECT_EQ(run("tap 搜索").rfind("tapped UIButton [", 0), 0u);
    EXPECT_NE(run("tree").find("text = \"Searching\""), std::string::npos);
    EXPECT_EQ(run("tap \"Back home\""), "tapped bar button \"Back home\"");
    host->advance(1);
    EXPECT_EQ(run("tree").rfind("screen: (anonymous namespace)::TourHomeScreen", 0), 0u);
    EXPECT_EQ(run("back"), "error: nothing to go back to");

    // The path printed is the one the view had when the finger went down
    // (the tree looked at), with where the tap moved it.
    const auto window = UIWindow::keyWindow();
    const auto before = PlatformTreePathOfView(window, home()->insert);
    ASSERT_TRUE(before);
    const std::string tapped = run("tap Insert");
    const auto after = PlatformTreePathOfView(window, home()->insert);
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(tapped, "tapped UIButton [" + *before + "] (now [" + *after + "])");

    // The tab bar's buttons are touched like any other view.
    EXPECT_EQ(run("tap \"More\"").rfind("tapped PlatformTabBarButton [0.1.1]", 0), 0u);
    EXPECT_EQ(run("tree").rfind("screen: UIViewController", 0), 0u);
    EXPECT_EQ(run("back"), "error: the screen in front is in no navigation controller");
    EXPECT_EQ(run("tap 0.1.0"), "tapped PlatformTabBarButton [0.1.0]");
    EXPECT_EQ(run("tree").rfind("screen: (anonymous namespace)::TourHomeScreen", 0), 0u);
}

// What an image view shows: the bundle's name for its picture, else its
// size in pixels, and the path it was loaded from when the web image loading
// put it there.
TEST_F(AppHostDriving, ImageNamesThePictureAnImageViewShowsAndWhereItCameFrom) {
    std::ifstream in(ZUN_TEST_RESOURCES_DIR "/btn_back_normal@2x.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(png.empty());
    FakeHTTPServer pictures;
    FakeHTTPAnswer answer;
    answer.body = NSData(png.begin(), png.end());
    answer.header("Content-Type", "image/png");
    pictures.route("GET", "/pictures/back.png", answer);
    run("launch");
    auto root = home()->view();
    auto named = std::make_shared<UIImageView>(UIImage::imageNamed("btn_back_normal"));
    auto drawn = std::make_shared<UIImageView>(std::make_shared<UIImage>(CGSizeMake(30, 20), 1));
    auto empty = std::make_shared<UIImageView>(CGRectMake(0, 0, 10, 10));
    auto loaded = std::make_shared<UIImageView>(CGRectMake(0, 0, 10, 10));
    for (const auto& view : {named, drawn, empty, loaded}) root->addSubview(view);
    setImageWithURL(loaded, NSURL::URLWithString(pictures.URL("/pictures/back.png")));
    ASSERT_TRUE(runUntil([&] { return loaded->image() != nullptr; }, 10));
    const auto window = UIWindow::keyWindow();
    auto image = [&](const std::shared_ptr<UIView>& view) {
        const auto path = PlatformTreePathOfView(window, view);
        return path ? run("image " + *path) : std::string("no path");
    };
    const auto pathOf = [&](const std::shared_ptr<UIView>& view) { return *PlatformTreePathOfView(window, view); };
    EXPECT_EQ(image(named), "UIImageView [" + pathOf(named) + "]: \"btn_back_normal\"");
    EXPECT_EQ(image(drawn), "UIImageView [" + pathOf(drawn) + "]: 30 x 20 pixels");
    EXPECT_EQ(image(empty), "UIImageView [" + pathOf(empty) + "]: no picture");
    EXPECT_EQ(image(loaded), "UIImageView [" + pathOf(loaded) + "]: 26 x 42 pixels, loaded from /pictures/back.png");
    EXPECT_EQ(run("image " + pathOf(home()->insert)), "error: no image view at path " + pathOf(home()->insert));
    EXPECT_EQ(run("image 9.9.9"), "error: no view at path 9.9.9");
    EXPECT_EQ(run("image Welcome"), "error: image: expected the tree path of an image view (usage: image PATH)");
}

TEST_F(AppHostDriving, TapAtTouchesAPointOfTheViewAtThePath) {
    run("launch");
    const auto window = UIWindow::keyWindow();
    auto path = PlatformTreePathOfView(window, home()->insert);
    ASSERT_TRUE(path);
    const CGSize size = home()->insert->bounds().size;
    EXPECT_EQ(run("tap-at " + *path + " 1 1").rfind("tapped UIButton [" + *path + "]", 0), 0u);
    // The tap inserted a view before the button.
    path = PlatformTreePathOfView(window, home()->insert);
    ASSERT_TRUE(path);
    struct Case {
        std::string command;
        std::string answer;
    };
    const Case refused[] = {
        {"tap-at " + *path + " " + std::to_string(size.width + 5) + " 1",
         "error: (" + std::to_string(size.width + 5) + " 1) is outside the view at " + *path},
        {"tap-at 9.9.9 1 1", "error: no view at path 9.9.9"},
        {"tap-at Insert 1 1", "error: tap-at: not a tree path: Insert (usage: tap-at PATH X Y)"},
        {"tap-at " + *path + " 1",
         "error: tap-at: expected a tree path and a point in that view (usage: tap-at PATH X Y)"},
    };
    for (const auto& c : refused) EXPECT_EQ(run(c.command), c.answer) << c.command;
}

TEST_F(AppHostDriving, TypingGoesToTheFirstResponderOneCharacterAtATime) {
    run("launch");
    EXPECT_EQ(run("return"), "error: nothing is being edited (no text input is first responder)");
    EXPECT_EQ(run("type hi"), "error: nothing is being edited (no text input is first responder)");
    run("tap Name");
    ASSERT_TRUE(home()->field->isFirstResponder());
    EXPECT_EQ(run("type Ann 👍🏽"), "text: \"Ann 👍🏽\"");
    EXPECT_EQ(run("type \"!\""), "text: \"Ann 👍🏽!\"");
    // The return key: a field without a delegate keeps the keyboard and its
    // text, and sends its end-on-exit action.
    int endedOnExit = 0;
    home()->field->addTarget(
        nullptr, [&](const auto&...) { ++endedOnExit; }, UIControlEventEditingDidEndOnExit);
    EXPECT_EQ(run("return"), "return pressed; still editing");
    EXPECT_EQ(endedOnExit, 1);
    EXPECT_EQ(home()->field->text(), "Ann 👍🏽!");
    EXPECT_EQ(run("return now"), "error: return: expected nothing after return (usage: return)");
    // A password field echoes a mark a character, as the device shows it.
    home()->field->setText("");
    home()->field->setSecureTextEntry(true);
    EXPECT_EQ(run("type pä55"), "text: \"****\"");
    EXPECT_EQ(home()->field->text(), "pä55");
}

TEST_F(AppHostDriving, ScrollDragsTheScrollViewAroundThePath) {
    run("launch");
    const std::string tree = run("tree");
    const size_t at = tree.find("text = \"Same\"");
    ASSERT_NE(at, std::string::npos);
    const size_t open = tree.rfind('[', at);
    const std::string labelPath = tree.substr(open + 1, tree.find(']', open) - open - 1);
    EXPECT_EQ(run("scroll " + labelPath + " 200"), "content offset: (0 200)");
    EXPECT_NEAR(home()->list->contentOffset().y, 200, 1e-6);
    EXPECT_EQ(run("scroll " + labelPath + " -50"), "content offset: (0 150)");
    EXPECT_EQ(run("scroll 0 10"), "error: the view at 0 is not in a scroll view");
    EXPECT_EQ(run("scroll 0 far"), "error: scroll: not a number: far (usage: scroll PATH DY)");
}

TEST_F(AppHostDriving, EventsFromOutsideReachTheDelegate) {
    run("launch");
    events->clear();
    EXPECT_EQ(run("open-url tour://x?y=1"), "handled: YES");
    EXPECT_EQ(run("open-url other://x"), "handled: NO");
    EXPECT_EQ(run("quick-action com.example.find {\"a\": 1}"), "handled: YES");
    EXPECT_EQ(run("push {\"aps\": {\"alert\": \"hi\"}}"), "fetch result: new data");
    EXPECT_EQ(run("push [1]"), "error: push: the payload must be a JSON object (usage: push PAYLOAD-JSON)");
    EXPECT_EQ(run("background"), "state: background");
    EXPECT_EQ(run("foreground"), "state: active");
    EXPECT_EQ(*events,
              (Events{"open tour://x?y=1", "open other://x", "quick action com.example.find com.example.find {\"a\":1}",
                      "push {\"aps\":{\"alert\":\"hi\"}}", "background", "foreground"}));
    EXPECT_EQ(run("wait-idle"), "");
}

TEST_F(AppHostDriving, ShotWritesTheKeyWindowAsAPictureWithItsText) {
    EXPECT_EQ(run("shot a.png"), "error: no key window");
    run("launch");
    home()->view()->setBackgroundColor(UIColor::whiteColor());
    EXPECT_EQ(run("shot"), "error: shot: expected the picture's file name (usage: shot FILE.png [WIDTH])");
    EXPECT_EQ(run("shot home.png"), "wrote home.png: screen: (anonymous namespace)::TourHomeScreen, 750 x 1334 pixels");
    auto picture = UIImage::imageWithContentsOfFile((sandboxRoot() / "host" / "home.png").string());
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->pixelSize(), CGSizeMake(750, 1334));
    // Dark pixels in a band of points at scale 2.
    auto ink = [&](int x0, int y0, int x1, int y1) {
        size_t n = 0;
        for (int y = y0 * 2; y < y1 * 2; ++y)
            for (int x = x0 * 2; x < x1 * 2; ++x) n += picture->pixelData()[size_t(y * 750 + x) * 4] < 128;
        return n;
    };
    EXPECT_GT(ink(20, 80, 220, 110), 100U);  // "Welcome", black on the white screen
    EXPECT_EQ(ink(230, 80, 375, 110), 0U);   // nothing beside it
}

TEST_F(AppHostDriving, ShotsAtAWidthAreScaledAndFullSizeOnesMakeTheContactSheet) {
    EXPECT_EQ(run("contact-sheet sheet.png"), "error: no picture taken yet (shot FILE.png)");
    run("launch");
    home()->view()->setBackgroundColor(UIColor::whiteColor());
    EXPECT_EQ(run("shot pictures/home.png"),
              "wrote pictures/home.png: screen: (anonymous namespace)::TourHomeScreen, 750 x 1334 pixels");
    EXPECT_EQ(run("shot small/home.png 375"),
              "wrote small/home.png: screen: (anonymous namespace)::TourHomeScreen, 375 x 667 pixels");
    EXPECT_EQ(run("shot pictures/again.png"),
              "wrote pictures/again.png: screen: (anonymous namespace)::TourHomeScreen, 750 x 1334 pixels");
    EXPECT_EQ(run("shot x.png 0"), "error: shot: not a width in pixels: 0 (usage: shot FILE.png [WIDTH])");
    const auto small = UIImage::imageWithContentsOfFile((sandboxRoot() / "host" / "small" / "home.png").string());
    ASSERT_TRUE(small);
    EXPECT_EQ(small->pixelSize(), CGSizeMake(375, 667));
    // Two full-size pictures side by side, each kept 250 pixels wide, with
    // 12 between and around them: the sheet is as wide as they need.
    EXPECT_EQ(run("contact-sheet sheet.png 2000"), "wrote sheet.png: 2 pictures, 536 x 495 pixels");
    const auto sheet = UIImage::imageWithContentsOfFile((sandboxRoot() / "host" / "sheet.png").string());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->pixelSize(), CGSizeMake(536, 495));
    // Narrower than two pictures: one column.
    EXPECT_EQ(run("contact-sheet narrow.png 200"), "wrote narrow.png: 2 pictures, 200 x 714 pixels");
    // Columns asked for: as many a row (the width still bounds the sheet).
    EXPECT_EQ(run("contact-sheet column.png 2000 1"), "wrote column.png: 2 pictures, 274 x 978 pixels");
    EXPECT_EQ(run("contact-sheet x.png 2000 0"),
              "error: contact-sheet: not a number of columns: 0 (usage: "
              "contact-sheet FILE.png [WIDTH [COLUMNS]] [without NAME...])");
    // A name taken again shows its latest picture in its first place; the
    // names after "without" are left off the sheet.
    EXPECT_EQ(run("shot elsewhere/home.png"),
              "wrote elsewhere/home.png: screen: (anonymous namespace)::TourHomeScreen, 750 x 1334 pixels");
    EXPECT_EQ(run("contact-sheet again.png 2000"), "wrote again.png: 2 pictures, 536 x 495 pixels");
    EXPECT_EQ(run("contact-sheet less.png 2000 without again"), "wrote less.png: 1 pictures, 274 x 495 pixels");
    EXPECT_EQ(run("contact-sheet none.png 2000 without again home"), "error: every picture taken is left out");
    EXPECT_EQ(run("contact-sheet x.png without"),
              "error: contact-sheet: expected names after without (usage: contact-sheet FILE.png [WIDTH [COLUMNS]] "
              "[without NAME...])");
}

TEST_F(AppHostDriving, ASectionIsAnnouncedOnTheStandardErrorOnly) {
    std::ostringstream errors;
    auto* saved = std::cerr.rdbuf(errors.rdbuf());
    const std::string first = run("section 发现 the feed");
    const std::string second = run("section 专区");
    const std::string none = run("section");
    std::cerr.rdbuf(saved);
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "");
    EXPECT_EQ(none, "error: section: expected the section's title (usage: section TITLE...)");
    const std::string text = errors.str();
    EXPECT_EQ(text.rfind("zun-app: [1] 发现 the feed (", 0), 0u) << text;
    EXPECT_NE(text.find(" s)\nzun-app: [2] 专区 ("), std::string::npos) << text;
}

// Rows named by their texts, deleted at once when their delete is committed.
struct DeletableRows : UITableViewDataSource {
    std::vector<std::string> names{"Alder", "Birch", "Cedar"};
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return static_cast<NSInteger>(names.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, std::nullopt);
        cell->textLabel()->setText(names.at(static_cast<size_t>(indexPath.row)));
        return cell;
    }
    bool respondsToCommitEditingStyle() const override { return true; }
    void commitEditingStyle(UITableView& table, UITableViewCellEditingStyle, NSIndexPath indexPath) override {
        names.erase(names.begin() + indexPath.row);
        table.deleteRowsAtIndexPaths({indexPath}, UITableViewRowAnimationFade);
    }
};

// A segmented control lists its segments' titles in the tree and `tap TITLE`
// touches that segment; `swipe` uncovers a row's delete button, which `tap`
// then presses.
TEST_F(AppHostDriving, SegmentsTakeTapsByTitleAndASwipeUncoversARowsDeleteButton) {
    run("launch");
    run("tap More");
    auto tabs = std::dynamic_pointer_cast<UITabBarController>(UIWindow::keyWindow()->rootViewController());
    const auto screen = tabs->viewControllers().at(1)->view();
    auto segments = std::make_shared<UISegmentedControl>(std::vector<std::string>{"Day", "Week"});
    segments->setFrame(CGRectMake(20, 80, 200, 29));
    segments->setSelectedSegmentIndex(0);
    segments->addTarget(
        nullptr, [this](const std::shared_ptr<UIControl>&) { events->push_back("segment changed"); },
        UIControlEventValueChanged);
    screen->addSubview(segments);
    auto rows = std::make_shared<DeletableRows>();
    auto table = std::make_shared<UITableView>(CGRectMake(0, 120, 375, 300));
    table->setDataSource(rows);
    screen->addSubview(table);
    table->layoutIfNeeded();

    EXPECT_NE(run("tree").find("segments = \"Day\" | \"Week\"; selected segment = 0"), std::string::npos);
    EXPECT_EQ(run("tap Week").rfind("tapped UISegmentedControl [", 0), 0u);
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    EXPECT_EQ(events->back(), "segment changed");
    EXPECT_NE(run("tree").find("selected segment = 1"), std::string::npos);

    EXPECT_EQ(run("swipe Nowhere"), "error: no visible view shows \"Nowhere\"");
    const std::string swiped = run("swipe Birch");
    EXPECT_EQ(swiped.rfind("swiped ", 0), 0u) << swiped;
    EXPECT_NE(swiped.find("from (187.5 186) to (37.5 186)"), std::string::npos) << swiped;
    EXPECT_NE(run("tree").find("title = \"删除\""), std::string::npos);
    EXPECT_EQ(run("tap 删除").rfind("tapped UIButton [", 0), 0u);
    EXPECT_EQ(rows->names, (std::vector<std::string>{"Alder", "Cedar"}));
    const std::string tree = run("tree");
    EXPECT_EQ(tree.find("Birch"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("删除"), std::string::npos) << tree;
}

TEST_F(AppHostDriving, AQuickActionTheAppOffersCarriesTheUserInfoTheAppStoredWithIt) {
    run("launch");
    events->clear();
    UIApplication::sharedApplication()->setShortcutItems({std::make_shared<UIApplicationShortcutItem>(
        "com.example.forum", "Hill forum", std::string("recent"), std::nullopt, Json{{"gameId", "g1"}})});
    EXPECT_EQ(run("quick-action com.example.forum"), "handled: YES");
    // User info given with the command stands in for the item's own.
    EXPECT_EQ(run("quick-action com.example.forum {\"gameId\": \"g2\"}"), "handled: YES");
    EXPECT_EQ(*events, (Events{"quick action com.example.forum Hill forum {\"gameId\":\"g1\"}",
                               "quick action com.example.forum Hill forum {\"gameId\":\"g2\"}"}));
}

}  // namespace
