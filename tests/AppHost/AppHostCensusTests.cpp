#include <memory>
#include <string>

#include "AppHost/AppHost.h"
#include "AppHost/AppHostLint.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class CensusDetailScreen : public UIViewController {
public:
    void viewDidLoad() override {
        UIViewController::viewDidLoad();
        view()->setBackgroundColor(UIColor::whiteColor());
        setTitle("Detail");
    }
};

// A button that opens the detail screen, one that does nothing, and a label
// whose text needs more than its frame.
class CensusHomeScreen : public UIViewController {
public:
    void viewDidLoad() override {
        UIViewController::viewDidLoad();
        view()->setBackgroundColor(UIColor::whiteColor());
        auto open = UIButton::buttonWithType(UIButtonTypeSystem);
        open->setFrame(CGRectMake(20, 100, 120, 40));
        open->setTitle("Open", UIControlStateNormal);
        std::weak_ptr<UIViewController> weak = self<UIViewController>();
        open->addTarget(
            nullptr,
            [weak](const auto&) {
                if (auto me = weak.lock())
                    me->navigationController()->pushViewController(std::make_shared<CensusDetailScreen>(), true);
            },
            UIControlEventTouchUpInside);
        view()->addSubview(open);
        auto dead = UIButton::buttonWithType(UIButtonTypeSystem);
        dead->setFrame(CGRectMake(20, 160, 120, 40));
        dead->setTitle("Dead", UIControlStateNormal);
        view()->addSubview(dead);
        auto cut = std::make_shared<UILabel>(CGRectMake(20, 220, 60, 21));
        cut->setText("A title far too long");
        view()->addSubview(cut);
        extras(*view());
    }
    // Views a test adds.
    std::function<void(UIView&)> extras = [](UIView&) {};
};

class CensusDelegate : public UIApplicationDelegate {
public:
    explicit CensusDelegate(std::function<void(UIView&)> extras) : extras_(std::move(extras)) {}
    std::shared_ptr<UIWindow> window() const override { return window_; }
    bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>&, const Json&) override {
        window_ = std::make_shared<UIWindow>();
        auto home = std::make_shared<CensusHomeScreen>();
        home->extras = extras_;
        auto navigation = UINavigationController::initWithRootViewController(home);
        navigation->setTitle("Home");
        auto tabs = std::make_shared<UITabBarController>();
        tabs->setViewControllers({navigation});
        window_->setRootViewController(tabs);
        window_->makeKeyAndVisible();
        return true;
    }

private:
    std::function<void(UIView&)> extras_;
    std::shared_ptr<UIWindow> window_;
};

class AppHostCensusTest : public PlatformTest {
protected:
    void launch(std::function<void(UIView&)> extras = [](UIView&) {}) {
        AppHost::Options options;
        options.home = sandboxRoot() / "host";
        options.manualClock = true;
        host = std::make_unique<AppHost>(options);
        host->setApplication(
            {[extras] { return std::make_shared<CensusDelegate>(extras); }, nullptr, nullptr, [] { return false; }});
        ASSERT_EQ(run("launch").rfind("launched", 0), 0u);
        host->advance(1);
    }
    std::string run(const std::string& line) {
        const auto result = host->commands().execute(line);
        return (result.ok ? "" : "error: ") + result.message;
    }
    std::unique_ptr<AppHost> host;
};

std::size_t censusCount(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(AppHostCensusTest, TheCensusTellsTheLiveTapFromTheDeadOneAndComesBackBetweenThem) {
    launch();
    const std::string census = run("census 1");
    EXPECT_EQ(census.rfind("census: logged out\n", 0), 0u) << census;
    EXPECT_NE(census.find("\n  tap \"Open\" UIButton [0.0.0.0]: pushed (anonymous namespace)::CensusDetailScreen\n"),
              std::string::npos)
        << census;
    EXPECT_NE(census.find("\n  tap \"Dead\" UIButton [0.0.0.1]: nothing\n"), std::string::npos) << census;
    // The detail screen was read once, and the home screen's second control
    // was tapped on the home screen again.
    EXPECT_EQ(censusCount(census, "screen (anonymous namespace)::CensusDetailScreen"), 1u) << census;
    EXPECT_NE(census.find("census: 2 screens reached (2 explored), 2 controls tapped, 1 did nothing\n"
                          "  did nothing: Home > Dead\n"),
              std::string::npos)
        << census;
    // Each screen's lint comes with its first visit: the home screen's cut
    // label, nothing on the detail screen.
    EXPECT_EQ(censusCount(census, "  lint "), 1u) << census;
    EXPECT_NE(census.find("lint: 1 findings: text cut 1, under a bar 0"), std::string::npos) << census;
    // The census leaves the app on its first screen.
    EXPECT_EQ(run("back-to-root"), "closed 0; screen: (anonymous namespace)::CensusHomeScreen");
}

TEST_F(AppHostCensusTest, TheLintFindsTheCutLabelAndNothingElse) {
    launch();
    const std::string lint = run("lint");
    EXPECT_EQ(lint,
              "screen: (anonymous namespace)::CensusHomeScreen\n"
              "[0.0.0.2] UILabel \"A title far too long\": text cut (truncated: needs 155 wide, has 60)\n"
              "lint: 1 findings: text cut 1, under a bar 0, flat view 0, image not loaded 0, texts overlap 0, "
              "low contrast 0, two failure placeholders 0")
        << lint;
}

TEST_F(AppHostCensusTest, TheLintFindsFlatPaleOverlappingAndHiddenTexts) {
    launch([](UIView& view) {
        // Light grey on white: 1.6:1.
        auto pale = std::make_shared<UILabel>(CGRectMake(20, 300, 120, 21));
        pale->setText("Pale");
        pale->setTextColor(UIColor::colorWithWhite(0.8, 1));
        view.addSubview(pale);
        // A text squeezed to one point high.
        auto flat = std::make_shared<UILabel>(CGRectMake(20, 340, 120, 1));
        flat->setText("Flat");
        view.addSubview(flat);
        // Two texts drawn over each other.
        for (const char* text : {"Over", "Under"}) {
            auto label = std::make_shared<UILabel>(CGRectMake(20, 380, 120, 21));
            label->setText(text);
            view.addSubview(label);
        }
        // Under the tab bar, where nothing moves it out.
        auto low = std::make_shared<UILabel>(CGRectMake(20, 630, 120, 21));
        low->setText("Low");
        view.addSubview(low);
    });
    const std::string lint = run("lint");
    for (const char* line : {
             "[0.0.0.3] UILabel \"Pale\": low contrast (1.6",
             "[0.0.0.4] UILabel \"Flat\": flat view (frame 120 x 1)",
             "[0.0.0.5] UILabel \"Over\": texts overlap (with [0.0.0.6] UILabel \"Under\"",
             "[0.0.0.7] UILabel \"Low\": under a bar (bottom UITabBar, 21 of 21 points under it)",
         })
        EXPECT_NE(lint.find(line), std::string::npos) << line << "\n" << lint;
    EXPECT_NE(lint.find("\nlint: 6 findings: text cut 2, under a bar 1, flat view 1, image not loaded 0, "
                        "texts overlap 1, low contrast 1, two failure placeholders 0"),
              std::string::npos)
        << lint;
}

TEST(AppHostLint, ContrastIsTheRatioOfRelativeLuminances) {
    const double black[3] = {0, 0, 0}, white[3] = {1, 1, 1}, grey[3] = {0x77 / 255.0, 0x77 / 255.0, 0x77 / 255.0};
    const double red[3] = {1, 0, 0};
    EXPECT_NEAR(AppHostLint::contrastRatio(black, white), 21, 1e-9);
    EXPECT_NEAR(AppHostLint::contrastRatio(white, black), 21, 1e-9);
    EXPECT_NEAR(AppHostLint::contrastRatio(grey, white), 4.48, 0.01);
    EXPECT_NEAR(AppHostLint::contrastRatio(red, white), 4.0, 0.01);
    EXPECT_NEAR(AppHostLint::contrastRatio(grey, grey), 1, 1e-9);
}

}  // namespace
