/*
 * Covers the guide page shown before a new résumé is filled in: its skip button fetches default
 * data and then pushes the form that fits recuriteType and type, and another button lists the
 * recruitment sites. The form is created through a hook in RecruitmentScreenLinks; with no hook
 * set, a placeholder page naming the form appears, and the first test reads that name. The hook is
 * static state, so the fixture clears it after each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PersonalCentreTestSupport.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Sections/Recruitment/ViewController/InstructionVC.h"
#include "Sections/Recruitment/ViewController/RecruitmentScreenLinks.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

// Holds the arguments of one call to the form hook; an empty optional of it means that the hook
// was not called.
struct FormAsked {
    std::int64_t recruiteType, type;
    bool isCreation;
    Json bean;
};

class RecruitmentGuidePageTest : public PersonalCentreTest {
protected:
    // The hook set by a test captures a local variable by reference, so it must not outlive that
    // test.
    void TearDown() override {
        RecruitmentScreenLinks::setResumeForm(nullptr);
        PersonalCentreTest::TearDown();
    }
    // Both kinds are set before the page is shown.
    std::shared_ptr<InstructionVC> open(std::int64_t recuriteType, std::int64_t type) {
        auto guide = std::make_shared<InstructionVC>();
        guide->recuriteType = recuriteType;
        guide->type = type;
        show(guide);
        return guide;
    }
};

TEST_F(RecruitmentGuidePageTest, SkipLoadsTheDefaultDataAndOpensTheKindsForm) {
    struct Case {
        std::int64_t recruitType, type;
        const char* form;
    };
    // The first number picks the social (1) or campus (0) forms, the second the art form (2) or
    // the one for others (1).
    const Case cases[] = {{1, 2, "SocialArtEditVC"},
                          {1, 1, "SocialOthersEditVC"},
                          {0, 2, "CampusAritEditVC"},
                          {0, 1, "CampustOthersEditVC"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        // The server's call count carries on through the loop, so each pass waits for one more
        // than it found.
        const size_t before = callsOf("resume/getInesrtData");
        auto guide = open(c.recruitType, c.type);
        EXPECT_EQ(guide->title(), "指引");
        ASSERT_TRUE(PlatformTouchSimulator::tap(guide->skipBtn()));
        ASSERT_TRUE(answered("resume/getInesrtData", before + 1));
        advance(1);
        EXPECT_EQ(server.calls().back().field("recruitType"), std::to_string(c.recruitType));
        EXPECT_EQ(server.calls().back().field("type"), std::to_string(c.type));
        EXPECT_EQ(unavailableText(navigation->topViewController()), std::string("暂不可用：") + c.form);
        EXPECT_FALSE(ZUNProgressHUD::isVisible());
    }
}

TEST_F(RecruitmentGuidePageTest, TheFormIsGivenTheBeanOrNothingWhenTheServerFails) {
    std::optional<FormAsked> asked;
    // With the hook set, an empty controller stands for the form and the arguments are kept for
    // inspection.
    RecruitmentScreenLinks::setResumeForm(
        [&asked](std::int64_t recruiteType, std::int64_t type, bool isCreation, const Json& bean) {
            asked = FormAsked{recruiteType, type, isCreation, bean};
            return std::make_shared<UIViewController>();
        });
    auto guide = open(0, 2);
    guide->onTouchSkipBtn();
    ASSERT_TRUE(answered("resume/getInesrtData", 1));
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->recruiteType, 0);
    EXPECT_EQ(asked->type, 2);
    EXPECT_TRUE(asked->isCreation);
    EXPECT_EQ(asked->bean.value("resumeName", ""), "新简历");

    // Clearing the record makes sure that the next check sees a new call of the hook.
    asked.reset();
    AppInfo::share()->setHost("http://127.0.0.1:9/appPortals");  // nothing listens there
    guide->onTouchSkipBtn();
    // This request never reaches the fake server, so the wait is for the hook and not for an
    // answered call.
    ASSERT_TRUE(runUntil([&] { return asked.has_value(); }));
    EXPECT_TRUE(asked->bean.is_null()) << "the form opens without data";

    asked.reset();
    // Type 3 has no form, so the tap ends without progress display or hook call.
    guide->type = 3;
    guide->onTouchSkipBtn();
    runUntilIdle();
    EXPECT_FALSE(ZUNProgressHUD::isVisible()) << "a kind without a form ignores the tap";
    EXPECT_FALSE(asked);
}

TEST_F(RecruitmentGuidePageTest, TheSitesPageListsTheAddresses) {
    auto guide = open(1, 1);
    guide->view()->layoutIfNeeded();
    // On a screen 375 points wide the button starts at 285 and ends at 345, which leaves 30 points
    // at the right.
    EXPECT_EQ(guide->skipBtn()->frame(), CGRectMake(375 - 90, 44, 60, 30));
    ASSERT_TRUE(PlatformTouchSimulator::tap(guide->urlListBtn()));
    advance(1);
    auto sites = std::dynamic_pointer_cast<SystemUrlsVC>(navigation->topViewController());
    ASSERT_TRUE(sites);
    EXPECT_EQ(sites->title(), "澜庭各招聘系统网址");
    sites->view()->layoutIfNeeded();
    sites->tableView()->layoutIfNeeded();
    // The order matches siteURLs(): row 0 shows the first label followed by the first address, and
    // so on.
    const char* labels[] = {"社会招聘：", "游戏校招：", "美术校招："};
    for (NSInteger row = 0; row < 3; ++row) {
        auto cell = sites->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->attributedText()->string(),
                  labels[row] + SystemUrlsVC::siteURLs()[static_cast<size_t>(row)]);
    }
    EXPECT_EQ(sites->footerView()->tips2->text(), "请用同一通行证登录");
    EXPECT_EQ(sites->footerView()->frame().size.height, 40);
}

}  // namespace
