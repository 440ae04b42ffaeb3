/*
 * Drives the position details page against a fake server, from fetching the record to favouriting,
 * applying and creating a resume. The fixture routes a canned reply per operation, pushes the page
 * and waits for its favourite button; tests then tap and wait with runUntil, because replies
 * arrive later. The resume sheet and the result pop-up are replaced by recorders, so a test makes
 * the user's choice by calling the recorded block. A route has to be set before the step that
 * sends its request, and old tips and sheets have to be cleared before waiting for new ones.
 */
#include <gtest/gtest.h>

#include "../View/RecruitmentTestWindow.h"
#include "FakeRecruitmentServer.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIToolbar.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/Model/ResumeInfoObj.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/PositionDetailCell.h"
#include "Sections/Recruitment/View/PositionListCell.h"
#include "Sections/Recruitment/ViewController/RecruitmentScreenLinks.h"
#include "Sections/Recruitment/ViewController/ZPPostDetailsViewController.h"
#include "Sections/Recruitment/ViewController/ZPPostsListViewController.h"

namespace {

// Builds a record that is open, undelivered and no favourite, of the social art kind. Changes
// replace whole top-level values: positionBean({{"state", 0}}) differs from the default in state
// only.
Json positionBean(Json changes = Json::object()) {
    Json bean = {{"id", 42},
                 {"code", "P42"},
                 {"name", "原画师"},
                 {"typeName", "美术"},
                 {"deptNames", "工作室"},
                 {"citys", Json::array({{{"id", 1}, {"name", "上海"}}, {{"id", 2}, {"name", "杭州"}}})},
                 {"onlineDate", 1450137600000LL},
                 {"description", "画画"},
                 {"requirement", "会画画"},
                 {"positionType", "1"},
                 {"dbType", "art"},
                 {"state", 1},
                 {"delivered", false},
                 {"passport", ""}};
    // A key the defaults lack, such as smallAble, is added rather than ignored.
    for (const auto& [key, value] : changes.items()) bean[key] = value;
    return bean;
}

// The number of entries and the reported count are separate: resumeList(1, 5, 5) lists one resume
// but reports five, which reaches the social limit. The two campus limits stay at 3.
Json resumeList(int resumes, int count, int socialMax = 5) {
    Json list = Json::array();
    // Ids start at 100, so an id differs from its index and a test can tell which of the two was
    // sent: index 1 has id 101.
    for (int i = 0; i < resumes; ++i) list.push_back({{"id", 100 + i}, {"name", "简历" + std::to_string(i)}});
    return FakeRecruitmentServer::ok(
        {{"list", list}, {"sociologyAll", socialMax}, {"schoolArt", 3}, {"schoolInartistic", 3}, {"count", count}});
}

// One request for the resume sheet, as the page made it. Only the number of resumes is kept; block
// is the page's callback and takes the index of the chosen resume.
struct SheetCall {
    size_t resumes = 0;
    std::string title;
    bool creatable = false;
    std::function<void(long)> block;
};

class RecruitmentPositionDetailsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        app = showRecruitmentWindow();
        // The host has to point at the fake server before a page is opened, since the page fetches
        // its record on its own.
        AppInfo::share()->setHost(server.host());
        AppInfo::share()->setPassport("玩家甲");
        // The destinations are reached through a static call and not through a page, so they can
        // be set before one exists. Both recorders capture this fixture, hence the new
        // installation in each SetUp.
        ZPPostDetailsViewController::applyDestinations().showResumesSheet =
            [this](const auto& resumes, const std::string& title, bool creatable, std::function<void(long)> block) {
                // The block is kept and not called, which leaves the page waiting as if the sheet
                // were open until the test picks a resume.
                sheets.push_back({resumes.size(), title, creatable, std::move(block)});
            };
        ZPPostDetailsViewController::applyDestinations().showResultTips =
            [this](const std::string& tips, const std::string& sub) { results.emplace_back(tips, sub); };
    }
    void TearDown() override {
        // Adds a check to each test here: a rejection recorded by the server fails it even if its
        // own expectations held.
        EXPECT_TRUE(server.rejections().empty());
        PlatformTest::TearDown();
    }
    // Pushes the page for a handed-in record over a root screen and waits for the fetch.
    void open(const Json& handedIn, Json reply) {
        // The route comes first because pushing the page leads to the fetch.
        server.route("position/introduction", std::move(reply));
        page = std::make_shared<ZPPostDetailsViewController>();
        page->pObj = PositionObj::positionFromDictionary(handedIn);
        // This is what the opener asks for; the page turns it off again when the current record
        // does not allow applying.
        page->showApplyToolbarItem = true;
        navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        app->mainWindow->setRootViewController(navigation);
        navigation->pushViewController(page, false);
        // The favourite button appears once the fetch has ended, with success or failure, so it
        // marks the page as ready. ASSERT_TRUE can be used here because the function returns void.
        ASSERT_TRUE(runUntil([&] { return page->collectButton() != nullptr; }));
        // Frames must be settled before a test measures them or taps a button.
        app->mainWindow->layoutIfNeeded();
    }
    std::vector<std::string> operations() const {
        std::vector<std::string> names;
        for (const auto& call : server.calls()) names.push_back(call.operation);
        return names;
    }
    // A toolbar that was never made counts as not shown, the same as a hidden one.
    bool barShown() const { return page->toolbar() && !page->toolbar()->isHidden(); }

    FakeRecruitmentServer server;
    std::shared_ptr<RecruitmentTestAppDelegate> app;
    std::shared_ptr<ZPPostDetailsViewController> page;
    std::shared_ptr<UINavigationController> navigation;
    std::vector<SheetCall> sheets;
    std::vector<std::pair<std::string, std::string>> results;
};

TEST_F(RecruitmentPositionDetailsTest, TheCurrentRecordDecidesTheApplyBarAndTheFavouriteTitle) {
    struct Case {
        const char* name;
        Json handedIn;
        Json reply;
        bool bar;
        const char* favourite;
    };
    // The bar needs state 1 and an undelivered record. In the middle cases the handed-in record
    // would allow it or show no favourite, so the result can only come from the reply. In the last
    // case the fetch fails, and passport "x", which is not the signed-in one, still gives the
    // title for removing a favourite.
    const Case cases[] = {
        {"open, not delivered", positionBean(), FakeRecruitmentServer::ok({{"bean", positionBean()}}), true, "收藏"},
        {"state 0", positionBean(), FakeRecruitmentServer::ok({{"bean", positionBean({{"state", 0}})}}), false, "收藏"},
        {"delivered by now", positionBean(), FakeRecruitmentServer::ok({{"bean", positionBean({{"delivered", true}})}}),
         false, "收藏"},
        {"a favourite", positionBean(), FakeRecruitmentServer::ok({{"bean", positionBean({{"passport", "玩家甲"}})}}),
         true, "取消收藏"},
        {"fetch failed: the handed-in record decides", positionBean({{"state", 2}, {"passport", "x"}}),
         FakeRecruitmentServer::failure("无此职位"), false, "取消收藏"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new page and navigation stack but shares the server, so the last
        // recorded call is this case's own fetch.
        open(c.handedIn, c.reply);
        EXPECT_EQ(page->title(), "职位详情");
        EXPECT_EQ(server.calls().back().field("code"), "P42");
        EXPECT_EQ(page->showApplyToolbarItem, c.bar);
        EXPECT_EQ(barShown(), c.bar);
        EXPECT_EQ(page->collectButton()->currentTitle(), c.favourite);
        EXPECT_EQ(page->navigationItem()->rightBarButtonItem()->customView(), page->collectButton());
        const double h = page->view()->bounds().size.height;
        // The table gives up exactly the 50 points of the bar and takes the full height when there
        // is none.
        EXPECT_EQ(page->tableView()->frame().size.height, c.bar ? h - 50 : h);
        if (c.bar) {
            EXPECT_EQ(page->toolbar()->frame(), CGRectMake(0, h - 50, 375, 50));
            EXPECT_EQ(page->applyBtn()->frame().size, CGSizeMake(345, 34));
            EXPECT_EQ(page->applyBtn()->currentTitle(), "投递简历");
        }
    }
}

TEST_F(RecruitmentPositionDetailsTest, RowsShowTheSummaryDescriptionAndRequirements) {
    // The failing fetch leaves the handed-in record in place, so the rows below show its values,
    // including delivered.
    open(positionBean({{"delivered", true}}), FakeRecruitmentServer::failure("x"));
    auto table = page->tableView();
    table->layoutIfNeeded();
    auto summary =
        std::dynamic_pointer_cast<PositionListCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->forDetail);
    // The names of both cities are joined with a comma and a space; their ids do not appear.
    EXPECT_EQ(summary->citiesLab->text(), "工作地点：上海, 杭州");
    EXPECT_EQ(summary->typeLab->text(), "职位类别：美术");
    EXPECT_EQ(summary->deptLab->text(), "所属部门：工作室");
    EXPECT_FALSE(summary->appliedLab->isHidden());
    EXPECT_FALSE(summary->artLab->isHidden());
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).size.height, 145);
    auto description =
        std::dynamic_pointer_cast<PositionDetailCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    auto requirement =
        std::dynamic_pointer_cast<PositionDetailCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));
    ASSERT_TRUE(description && requirement);
    EXPECT_EQ(description->reuseIdentifier(), "PositionDetailCell_1");
    EXPECT_EQ(description->titleLab->text(), "职位描述");
    EXPECT_EQ(description->contentLab->text(), "画画");
    EXPECT_EQ(requirement->titleLab->text(), "职位要求");
    // The row height has to match the cell's own calculation for the same text and width, or the
    // content would not fit its row.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)).size.height,
              PositionDetailCell::heightForContent("会画画", 375));
    // Guards against a fixed height: 400 characters at the same width must need more room than
    // one.
    EXPECT_GT(PositionDetailCell::heightForContent(std::string(400, 'x'), 375),
              PositionDetailCell::heightForContent("x", 375));
}

TEST_F(RecruitmentPositionDetailsTest, FavouriteAddsThenRemovesAndAFailureKeepsTheTitle) {
    open(positionBean(), FakeRecruitmentServer::ok({{"bean", positionBean()}}));
    server.route("passportCollection/insert", FakeRecruitmentServer::ok());
    server.route("passportCollection/delete", FakeRecruitmentServer::ok());
    // The same button object is used throughout, since its title changes in place.
    const auto button = page->collectButton();
    ASSERT_TRUE(PlatformTouchSimulator::tap(button));
    // The title follows the server's answer, so it is waited for rather than read straight after
    // the tap.
    ASSERT_TRUE(runUntil([&] { return button->currentTitle() == std::string("取消收藏"); }));
    ASSERT_TRUE(HRTipsView::current());
    EXPECT_EQ(HRTipsView::current()->tips(), "收藏成功");
    EXPECT_EQ(HRTipsView::current()->type(), 1);
    // Dismissed so that the next tip read is the one from the removal.
    HRTipsView::current()->dismiss();
    ASSERT_TRUE(PlatformTouchSimulator::tap(button));
    ASSERT_TRUE(runUntil([&] { return button->currentTitle() == std::string("收藏"); }));
    EXPECT_EQ(HRTipsView::current()->tips(), "取消收藏成功");
    const auto calls = server.calls();
    // The three calls are the fetch, the insert and the delete. Both favourite requests identify
    // the position by its code "P42" and not by its id 42, but in fields with different names.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].operation, "passportCollection/insert");
    EXPECT_EQ(calls[1].field("positionCode"), "P42");
    EXPECT_EQ(calls[2].operation, "passportCollection/delete");
    EXPECT_EQ(calls[2].field("ids"), "P42");

    // The wait below ends as soon as any tip exists, so the old one has to go first.
    HRTipsView::current()->dismiss();
    // Routing the same operation again replaces its earlier successful answer.
    server.route("passportCollection/insert", FakeRecruitmentServer::failure("已满"));
    ASSERT_TRUE(PlatformTouchSimulator::tap(button));
    ASSERT_TRUE(runUntil([&] { return HRTipsView::current() != nullptr; }));
    EXPECT_EQ(HRTipsView::current()->tips(), "收藏失败");
    EXPECT_EQ(HRTipsView::current()->subTips(), "已满");
    EXPECT_EQ(HRTipsView::current()->type(), 2);
    // A refused insert must not flip the title, or the next tap would ask to remove a favourite
    // that does not exist.
    EXPECT_EQ(button->currentTitle(), "收藏");
}

TEST_F(RecruitmentPositionDetailsTest, ApplyingOffersResumesByCountsAndLimits) {
    struct Case {
        const char* name;
        Json bean;
        Json reply;
        size_t sheetResumes;  // SIZE_MAX: no sheet
        bool creatable;
        const char* tip;  // the create-first tip, or null
    };
    // No real list can have this size, so zero stays free for the case of an empty sheet.
    const size_t none = SIZE_MAX;
    // Creating is offered while the count is below the limit of the kind: 2 of 5 allows it, 5 of 5
    // does not, and for campus 2 of 3 allows it but 3 of 3 does not. Without resumes, smallAble
    // still gives an empty sheet; otherwise a tip names the kind to create, from positionType and
    // dbType.
    const Case cases[] = {
        {"two resumes below the social limit", positionBean(), resumeList(2, 2), 2, true, nullptr},
        {"social limit reached", positionBean(), resumeList(1, 5, 5), 1, false, nullptr},
        {"campus art limit 3", positionBean({{"positionType", "0"}}), resumeList(1, 3), 1, false, nullptr},
        {"campus non-art below 3", positionBean({{"positionType", "0"}, {"dbType", ""}}), resumeList(1, 2), 1, true,
         nullptr},
        {"none, small application allowed", positionBean({{"smallAble", true}}), resumeList(0, 0), 0, true, nullptr},
        {"none, social art", positionBean(), resumeList(0, 0), none, false, "请先创建社招美术简历!"},
        {"none, social other", positionBean({{"dbType", ""}}), resumeList(0, 0), none, false,
         "请先创建社招非美术简历!"},
        {"none, campus art", positionBean({{"positionType", "0"}}), resumeList(0, 0), none, false,
         "请先创建校招美术简历!"},
        {"none, campus other", positionBean({{"positionType", "0"}, {"dbType", ""}}), resumeList(0, 0), none, false,
         "请先创建校招非美术简历!"},
        {"a message: nothing shown", positionBean(), FakeRecruitmentServer::failure("请先登录"), none, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sheets and tips outlive a case, and a leftover would break the checks that nothing was
        // shown.
        sheets.clear();
        if (HRTipsView::current()) HRTipsView::current()->dismiss();
        open(c.bean, FakeRecruitmentServer::ok({{"bean", c.bean}}));
        server.route("resume/list", c.reply);
        // Counted after the page has opened, so its fetch cannot be taken for the resume request.
        const size_t before = server.calls().size();
        ASSERT_TRUE(PlatformTouchSimulator::tap(page->applyBtn()));
        ASSERT_TRUE(runUntil([&] { return server.calls().size() > before; }));
        // The request has reached the server, but its reply may still be on the way. Some cases
        // expect nothing to appear, which leaves no event to wait for, so everything has to settle
        // first.
        EXPECT_TRUE(settle([] { return true; }));
        const auto request = server.calls().back();
        EXPECT_EQ(request.operation, "resume/list");
        // Compared with the page's own values, this proves that request and page agree; the actual
        // numbers for social art are checked in the creation test.
        EXPECT_EQ(request.field("recruitType"), std::to_string(page->recruitType()));
        EXPECT_EQ(request.field("type"), std::to_string(page->resumeType()));
        EXPECT_EQ(request.field("positionId"), "42");
        if (c.sheetResumes == none) {
            EXPECT_TRUE(sheets.empty());
        } else {
            // Has to stop the test on failure, because the lines below index the first sheet.
            ASSERT_EQ(sheets.size(), 1u);
            EXPECT_EQ(sheets[0].resumes, c.sheetResumes);
            EXPECT_EQ(sheets[0].title, "请选择简历");
            EXPECT_EQ(sheets[0].creatable, c.creatable);
        }
        if (c.tip) {
            ASSERT_TRUE(HRTipsView::current());
            EXPECT_EQ(HRTipsView::current()->tips(), c.tip);
            EXPECT_EQ(HRTipsView::current()->type(), 3);
            EXPECT_EQ(HRTipsView::current()->buttonTitles(), (std::vector<std::string>{"取消", "创建"}));
        } else {
            EXPECT_FALSE(HRTipsView::current());
        }
    }
}

TEST_F(RecruitmentPositionDetailsTest, ChosenResumeIsSentThenTheBarGoesAndTheListHears) {
    open(positionBean(), FakeRecruitmentServer::ok({{"bean", positionBean()}}));
    server.route("resume/list", resumeList(2, 2));
    server.route("resumePosition/applicant", FakeRecruitmentServer::ok());
    int updates = 0;
    // As in Foundation, a null object means any sender and a null queue runs the block during the
    // post, so the counter is current once the post returns.
    const auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZPPostsListViewController::kUpdatePositionListNotification, nullptr, nullptr,
        [&updates](const NSNotification&) { ++updates; });
    ASSERT_TRUE(PlatformTouchSimulator::tap(page->applyBtn()));
    ASSERT_TRUE(runUntil([&] { return !sheets.empty(); }));
    // Index 1 is the second of two resumes, whose id is 101.
    sheets[0].block(1);
    ASSERT_TRUE(runUntil([&] { return HRTipsView::current() != nullptr; }));
    // Read once the tip is up; the application being the last call also shows that no new fetch
    // has been sent by then.
    const auto apply = server.calls().back();
    EXPECT_EQ(apply.operation, "resumePosition/applicant");
    EXPECT_EQ(apply.field("id"), "101");
    EXPECT_EQ(apply.field("resumePosition.positionId"), "42");
    EXPECT_EQ(HRTipsView::current()->tips(), "投递成功");
    EXPECT_EQ(HRTipsView::current()->type(), 1);
    EXPECT_EQ(updates, 1);
    // The page marks its own record as delivered, and that is what takes the bar away.
    EXPECT_TRUE(page->pObj->delivered);
    EXPECT_FALSE(barShown());
    // The table reaches full height in a layout pass, so one is forced before measuring.
    page->view()->setNeedsLayout();
    page->view()->layoutIfNeeded();
    EXPECT_EQ(page->tableView()->frame().size.height, page->view()->bounds().size.height);

    // With a message from the server the result pop-up shows it; a failure keeps the bar.
    HRTipsView::current()->dismiss();
    open(positionBean(), FakeRecruitmentServer::ok({{"bean", positionBean()}}));
    // Still a successful reply, only with a text added. The success title and that text go to the
    // result pop-up, here the recorder, and not into an HRTipsView.
    server.route("resumePosition/applicant", [](const FakeRecruitmentServer::Call&) {
        Json reply = FakeRecruitmentServer::ok();
        reply["desc"] = "简历尚不完整";
        return reply;
    });
    // With the first round's sheet left in place the wait would end at once, and the block called
    // would belong to the previous page.
    sheets.clear();
    ASSERT_TRUE(PlatformTouchSimulator::tap(page->applyBtn()));
    ASSERT_TRUE(runUntil([&] { return !sheets.empty(); }));
    sheets[0].block(0);
    ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results[0], (std::pair<std::string, std::string>{"投递成功", "简历尚不完整"}));

    // A new page starts with an undelivered record and a visible bar, so the checks at the end
    // show that the failure changed neither.
    open(positionBean(), FakeRecruitmentServer::ok({{"bean", positionBean()}}));
    server.route("resumePosition/applicant", FakeRecruitmentServer::failure("已截止"));
    sheets.clear();
    ASSERT_TRUE(PlatformTouchSimulator::tap(page->applyBtn()));
    ASSERT_TRUE(runUntil([&] { return !sheets.empty(); }));
    sheets[0].block(0);
    ASSERT_TRUE(runUntil([&] { return HRTipsView::current() != nullptr; }));
    EXPECT_EQ(HRTipsView::current()->tips(), "投递失败");
    EXPECT_EQ(HRTipsView::current()->subTips(), "已截止");
    EXPECT_TRUE(barShown());
    EXPECT_FALSE(page->pObj->delivered);
}

TEST_F(RecruitmentPositionDetailsTest, CreatingOpensTheKindsFormWithTheDefaultData) {
    Json arguments;
    // Stands in for the resume form: it records what the page passes and returns a plain
    // controller, so the push can still take place.
    RecruitmentScreenLinks::setResumeForm(
        [&arguments](std::int64_t recruiteType, std::int64_t type, bool isCreation, const Json& bean) {
            arguments = {{"recruiteType", recruiteType}, {"type", type}, {"isCreation", isCreation}, {"bean", bean}};
            return std::make_shared<UIViewController>();
        });
    open(positionBean(), FakeRecruitmentServer::ok({{"bean", positionBean()}}));
    // No resumes and no smallAble lead to the create-first tip instead of the sheet.
    server.route("resume/list", resumeList(0, 0));
    server.route("resume/getInesrtData", FakeRecruitmentServer::ok({{"bean", {{"name", "新简历"}}}}));
    ASSERT_TRUE(PlatformTouchSimulator::tap(page->applyBtn()));
    ASSERT_TRUE(runUntil([&] { return HRTipsView::current() != nullptr; }));
    advance(2);  // the HUD has gone
    auto tip = HRTipsView::current();
    // The tip's buttons need their frames before a touch can hit them.
    tip->layoutIfNeeded();
    // Button 1 is "创建", the second title of the tip.
    ASSERT_TRUE(PlatformTouchSimulator::tap(tip->customButton(1)));
    // Root, details page and form make three.
    ASSERT_TRUE(runUntil([&] { return navigation->viewControllers().size() == 3; }));
    // positionType "1" gives recruit type 1, and the social art kind gives type 2.
    EXPECT_EQ(arguments["recruiteType"], 1);
    EXPECT_EQ(arguments["type"], 2);
    EXPECT_EQ(arguments["isCreation"], true);
    EXPECT_EQ(arguments["bean"]["name"], "新简历");
    EXPECT_EQ(server.calls().back().field("recruitType"), "1");
}

TEST_F(RecruitmentPositionDetailsTest, UnsetDestinationsSayNotAvailable) {
    // Clears both recorders that SetUp installed, so the page has nowhere to send the sheet and
    // names it in a tip instead.
    ZPPostDetailsViewController::applyDestinations() = {};
    open(positionBean(), FakeRecruitmentServer::ok({{"bean", positionBean()}}));
    server.route("resume/list", resumeList(1, 1));
    ASSERT_TRUE(PlatformTouchSimulator::tap(page->applyBtn()));
    ASSERT_TRUE(runUntil([&] { return HRTipsView::current() != nullptr; }));
    EXPECT_EQ(HRTipsView::current()->tips(), "暂不可用：ResumesActionSheet");

    // The token app without a bound passport opens the binding page for both actions.
    HRTipsView::current()->dismiss();
    advance(2);  // the HUD has gone
    // The page is already open when the app name and serial number change, so the gate has to look
    // at them when the tap comes.
    AppInfo::share()->setAppName("lockpip");
    AppInfo::share()->setLockpipSN("SN1");
    const size_t before = server.calls().size();
    ASSERT_TRUE(PlatformTouchSimulator::tap(page->collectButton()));
    runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    // The binding page opens in place of the favourite request, so the server must not have heard
    // anything new.
    EXPECT_EQ(server.calls().size(), before);
}

}  // namespace
