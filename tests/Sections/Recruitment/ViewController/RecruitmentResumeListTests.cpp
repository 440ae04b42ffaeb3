/*
 * Runs the resume list screen against a fake account and checks loading, the creation limits, the
 * rows and deletion. The fixture's open() shows a fresh list and waits for its first answer,
 * chooseCampus() switches the kind, and names() and rowTitles() read the model and the table
 * separately so that the two can be compared. Links to other screens are replaced by lambdas that
 * record what they were asked for. Tests that loop over cases drop the window's root, the list and
 * the navigation after a case, because the account and server are shared between them.
 */
#include <gtest/gtest.h>

#include "PersonalCentreTestSupport.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/UIKit/UIRefreshControl.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Sections/Recruitment/Model/ResumeInfoObj.h"
#include "Sections/Recruitment/View/HRListView.h"
#include "Sections/Recruitment/View/noDataTipsView.h"
#include "Sections/Recruitment/ViewController/RecruitmentScreenLinks.h"
#include "Sections/Recruitment/ViewController/ResumesVC.h"

namespace {

using Limits = FakeRecruitmentAccount::Limits;

// What a guide-page link was asked for.
struct GuideAsked {
    // Both start at -1 because 0 is a real recruit type here (campus), so a default can't pass for
    // an asked value.
    std::int64_t recuriteType = -1;
    std::int64_t type = -1;
};

class RecruitmentResumeListTest : public PersonalCentreTest {
protected:
    void SetUp() override {
        PersonalCentreTest::SetUp();
        // The lambda captures the fixture and writes to guide, which is why TearDown takes the
        // link out again. It returns a plain controller so that the push can be observed.
        RecruitmentScreenLinks::setInstruction([this](std::int64_t recuriteType, std::int64_t type) {
            guide = GuideAsked{recuriteType, type};
            return std::make_shared<UIViewController>();
        });
    }
    void TearDown() override {
        // The links live outside the fixture and would outlast it. They are cleared before the
        // base class is torn down, so no later test can call a lambda that refers to this fixture
        // or to a finished test's locals.
        RecruitmentScreenLinks::setInstruction(nullptr);
        RecruitmentScreenLinks::setResumePreview(nullptr);
        PersonalCentreTest::TearDown();
    }
    // Waits for one answer more than there were before, not for a fixed count, since the looping
    // tests call this several times against the same server.
    void open() {
        const size_t before = callsOf("resume/list");
        list = std::make_shared<ResumesVC>();
        show(list);
        ASSERT_TRUE(answered("resume/list", before + 1));
    }
    // The index is set first and the value-changed event is then sent by hand, as a touch would
    // do. The count is taken before the event, so an answer to an earlier load can't satisfy the
    // wait.
    void chooseCampus() {
        const size_t before = callsOf("resume/list");
        list->seg()->setSelectedSegmentIndex(1);
        list->seg()->sendActionsForControlEvents(UIControlEventValueChanged);
        ASSERT_TRUE(answered("resume/list", before + 1));
    }
    std::vector<std::string> names() const {
        std::vector<std::string> shown;
        for (const auto& resume : list->resumes()) shown.push_back(resume->resumeName);
        return shown;
    }
    std::vector<std::string> rowTitles() const {
        std::vector<std::string> shown;
        const auto table = list->tableView();
        table->layoutIfNeeded();
        for (NSInteger row = 0; row < table->numberOfRowsInSection(1); ++row) {
            auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 1));
            shown.push_back(cell && cell->textLabel()->attributedText() ? cell->textLabel()->attributedText()->string()
                                                                        : "<none>");
        }
        return shown;
    }
    // Searches by operation because another call, such as a list reload, may have come in since.
    // When nothing matches, the result is a default-constructed Call.
    FakeRecruitmentServer::Call lastCall(const std::string& operation) const {
        FakeRecruitmentServer::Call last;
        for (const auto& call : server.calls()) {
            if (call.operation == operation) last = call;
        }
        return last;
    }
    void tapCreateRow() {
        ASSERT_TRUE(list->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        runUntilIdle();
    }

    std::shared_ptr<ResumesVC> list;
    std::optional<GuideAsked> guide;
};

// A social list is checked against its one maximum before a template is offered. A campus list
// offers the templates first, because art and non-art resumes have separate limits and the choice
// decides which one counts.
TEST_F(RecruitmentResumeListTest, CreateRowHonoursTheLimitsOfEachKind) {
    struct Case {
        const char* name;
        bool campus;
        std::vector<std::pair<std::int64_t, std::int64_t>> resumes;  // (recruit type, type)
        Limits limits;
        long choice;             // template chosen, -1 when no choice list is expected
        const char* tip;         // the failure tip, or none when the guide page opens
        std::int64_t guideType;  // the guide page's resume type
    };
    // Limits are given in the order social, campus art, campus non-art. With {5, 3, 3} and three
    // non-art resumes plus one art resume, template 0 is refused (3 of 3) while template 1 opens
    // the guide (1 of 3). A missing social limit counts as 0, so even an empty list is full. Three
    // art resumes under {5, 5, 3} still pass, which shows that the limit from the reply is applied
    // and not a fixed 3.
    const Case cases[] = {
        {"social at its maximum", false, {{1, 1}, {1, 2}}, {2, 3, 3}, -1, "社招简历不能超过2份", 0},
        {"social one under", false, {{1, 1}}, {2, 3, 3}, 1, nullptr, 2},
        {"social without a limit in the reply stores 0", false, {}, {std::nullopt, 3, 3}, -1, "社招简历不能超过0份", 0},
        {"campus non-art at 3", true, {{0, 1}, {0, 1}, {0, 1}, {0, 2}}, {5, 3, 3}, 0, "校招非美术简历不能超过3份", 0},
        {"campus art beside 3 non-art", true, {{0, 1}, {0, 1}, {0, 1}, {0, 2}}, {5, 3, 3}, 1, nullptr, 2},
        {"campus non-art one under", true, {{0, 1}, {0, 1}}, {5, 3, 3}, 0, nullptr, 1},
        {"campus art at the server's limit",
         true,
         {{0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}},
         {5, 5, 3},
         1,
         "校招美术简历不能超过5份",
         0},
        {"campus art under the server's limit", true, {{0, 2}, {0, 2}, {0, 2}}, {5, 5, 3}, 1, nullptr, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Json> resumes;
        std::int64_t id = 1;
        for (const auto& [recruitType, type] : c.resumes) {
            resumes.push_back(FakeRecruitmentAccount::resume(id, recruitType, type, "简历" + std::to_string(id)));
            ++id;
        }
        account.setResumes(resumes);
        account.setLimits(c.limits);
        // The guide of the previous case has to go, or a refused creation would still seem to have
        // opened the page.
        guide.reset();
        open();
        if (c.campus) chooseCampus();
        EXPECT_EQ(list->resumes().size(), c.resumes.size());
        tapCreateRow();
        // Choice 0 is the non-art template and leads to resume type 1; choice 1 is the art
        // template and leads to type 2.
        if (c.choice >= 0) {
            const auto choices = HRListView::current();
            ASSERT_TRUE(choices);
            const std::vector<std::string> expected =
                c.campus ? std::vector<std::string>{"校招非美术类模板", "校招美术类模板"}
                         : std::vector<std::string>{"社招非美术类模板", "社招美术类模板"};
            EXPECT_EQ(choices->items, expected);
            EXPECT_EQ(choices->titleLab()->text(), "请选择创建简历使用的模板");
            ASSERT_TRUE(choices->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(c.choice, 0)));
            advance(1);
        } else {
            EXPECT_FALSE(HRListView::current()) << "no choice offered";
        }
        // A refusal and an opened guide exclude each other, so both branches also check that the
        // other outcome did not happen. The tip is dismissed here so that it isn't still current
        // in the next case.
        if (c.tip) {
            EXPECT_EQ(tip(), std::optional<std::string>(c.tip));
            EXPECT_EQ(HRTipsView::current()->type(), 3);
            EXPECT_FALSE(guide);
            HRTipsView::current()->dismiss();
        } else {
            EXPECT_FALSE(tip());
            ASSERT_TRUE(guide);
            EXPECT_EQ(guide->recuriteType, c.campus ? 0 : 1);
            EXPECT_EQ(guide->type, c.guideType);
            advance(1);
            EXPECT_EQ(navigation->viewControllers().size(), 2u) << "the guide page is pushed";
        }
        // The window lets go of the screen first, then the fixture drops its own references, and
        // the idle run lets pending work finish before the next case opens a new list.
        app->mainWindow->setRootViewController(nullptr);
        list.reset();
        navigation.reset();
        runUntilIdle();
    }
}

TEST_F(RecruitmentResumeListTest, LoadsTheKindShownAndFallsBackOnFailure) {
    account.setResumes(
        {FakeRecruitmentAccount::resume(1, 1, 1, "社招甲"), FakeRecruitmentAccount::resume(2, 0, 2, "校招乙")});
    account.setLimits({7, 4, 2});
    open();
    EXPECT_EQ(names(), std::vector<std::string>{"社招甲"});
    EXPECT_EQ(list->socialMax(), 7);
    EXPECT_EQ(list->campusArtMax(), 4);
    EXPECT_EQ(list->campusOtherMax(), 2);
    // Social is the kind shown first and goes out as recruitType "1"; campus is "0". The type
    // stays "0" because the list asks for art and non-art resumes together.
    const auto first = server.calls().back();
    EXPECT_EQ(first.field("recruitType"), "1");
    EXPECT_EQ(first.field("type"), "0");
    EXPECT_FALSE(first.field("positionId")) << "no position";
    EXPECT_TRUE(AppInfo::share()->resumesVC() == list);

    chooseCampus();
    EXPECT_EQ(server.calls().back().field("recruitType"), "0");
    EXPECT_EQ(names(), std::vector<std::string>{"校招乙"});
    EXPECT_FALSE(list->tipsLabel()->isHidden());
    list->view()->layoutIfNeeded();
    // The campus notice takes the top 25 points and pushes the table down by the same amount. Back
    // on social, the table has to fill the view again, so both directions of the switch are
    // checked.
    EXPECT_EQ(list->tipsLabel()->frame(), CGRectMake(0, 0, 375, 25));
    EXPECT_EQ(list->tableView()->frame().origin.y, 25);
    list->seg()->setSelectedSegmentIndex(0);
    list->seg()->sendActionsForControlEvents(UIControlEventValueChanged);
    ASSERT_TRUE(answered("resume/list", 3));
    list->view()->layoutIfNeeded();
    EXPECT_TRUE(list->tipsLabel()->isHidden());
    EXPECT_EQ(list->tableView()->frame(), list->view()->bounds());

    // A pull that finds nothing keeps the rows (and takes the limits); a refresh empties them.
    account.setResumes({});
    // A successful reply without a social limit sets the maximum to 0. That differs from a failed
    // load, which falls back to 5 further down.
    account.setLimits({std::nullopt, 3, 3});
    list->refreshControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    ASSERT_TRUE(answered("resume/list", 4));
    EXPECT_EQ(names(), std::vector<std::string>{"社招甲"});
    EXPECT_EQ(list->socialMax(), 0);
    list->refresh();
    ASSERT_TRUE(answered("resume/list", 5));
    EXPECT_TRUE(list->resumes().empty());
    list->tableView()->reloadData();
    EXPECT_FALSE(list->noDataTips()->isHidden());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1) << "the create row stays";

    server.route("resume/list", FakeRecruitmentServer::failure("忙"));
    list->refresh();
    ASSERT_TRUE(answered("resume/list", 6));
    // After a failure the limits return to 5, 3 and 3. Only the social value proves it, as it was
    // 0 before; the two campus limits were already 3.
    EXPECT_EQ(list->socialMax(), 5);
    EXPECT_EQ(list->campusArtMax(), 3);
    EXPECT_EQ(list->campusOtherMax(), 3);
    EXPECT_FALSE(tip()) << "a failed list says nothing";
}

TEST_F(RecruitmentResumeListTest, RowsShowCompletenessAndOpenThePreview) {
    Json art = FakeRecruitmentAccount::resume(4, 1, 2, "美术简历");
    art["isCompleted"] = false;
    account.setResumes({FakeRecruitmentAccount::resume(3, 1, 1, "程序简历"), art});
    open();
    const auto table = list->tableView();
    table->layoutIfNeeded();
    auto first =
        std::dynamic_pointer_cast<ResumeCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
    auto second =
        std::dynamic_pointer_cast<ResumeCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 1)));
    ASSERT_TRUE(first && second);
    // The length counts UTF-8 bytes: four characters of 3 bytes, a colon and a space, then one
    // more character of 3 bytes make 12 + 2 + 3 = 17. A different length could cut a character in
    // half.
    EXPECT_EQ(first->detailTextLabel()->attributedText()->string().substr(0, 17), "是否完整: 是");
    EXPECT_EQ(second->detailTextLabel()->attributedText()->string().substr(0, 17), "是否完整: 否");
    EXPECT_TRUE(first->artLabel()->isHidden());
    EXPECT_FALSE(second->artLabel()->isHidden());
    EXPECT_EQ(first->recruitTypeLabel()->text(), "社招");
    // The label has its text but takes up no width in this list, so the text alone doesn't tell
    // whether the kind is visible.
    EXPECT_EQ(first->recruitTypeLabel()->frame().size.width, 0);

    // The preview is not in this build: a visible "not available" screen.
    ASSERT_TRUE(table->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
    advance(1);
    EXPECT_EQ(unavailableText(navigation->topViewController()), "暂不可用：ResumePreviewVC");
    navigation->popViewControllerAnimated(false);

    std::shared_ptr<ResumeInfoObj> opened;
    // The lambda holds a reference to the local variable above. TearDown removes the link once the
    // test body has ended, so the reference is not used after that.
    RecruitmentScreenLinks::setResumePreview([&opened](const std::shared_ptr<ResumeInfoObj>& info) {
        opened = info;
        return std::make_shared<UIViewController>();
    });
    ASSERT_TRUE(table->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(1, 1)));
    advance(1);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->Id, 4);
}

// The swipe names a row, but the answer arrives after the rows have moved. Once the new resume is
// on top, row 1 is 甲, so removing by the remembered row would take the wrong one; the resume with
// id 2 has to be looked up again. In the second case the reload has already dropped it, and the
// answer must then remove nothing.
TEST_F(RecruitmentResumeListTest, ADeleteRacingAReloadRemovesTheRightRow) {
    using Hold = FakeRecruitmentAccount::Hold;
    struct Case {
        const char* name;
        Hold hold;  // whether the reload still finds the resume being deleted
        std::vector<std::string> afterReload;
    };
    // The swipe is on row 1 ("乙"); a new resume comes to the top before the answer.
    const Case cases[] = {
        {"the reload still holds it, one row lower", Hold::BeforeApplying, {"新", "甲", "乙", "丙"}},
        {"the reload no longer holds it", Hold::AfterApplying, {"新", "甲", "丙"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        account.setResumes({FakeRecruitmentAccount::resume(1, 1, 1, "甲"),
                            FakeRecruitmentAccount::resume(2, 1, 1, "乙"),
                            FakeRecruitmentAccount::resume(3, 1, 1, "丙")});
        open();
        ASSERT_EQ(names(), (std::vector<std::string>{"甲", "乙", "丙"}));
        // The delete count carries over from the first case to the second, so the wait below is
        // relative to this number.
        const size_t deletes = callsOf("resume/delete");
        account.holdDeletes(c.hold);
        ASSERT_TRUE(list->tableView()->platformCommitEditingOfRow(NSIndexPath::indexPathForRow(1, 1)));
        // The delete must have reached the account before the stored resumes are read. With
        // Hold::AfterApplying, 乙 is already gone from them at this point; with
        // Hold::BeforeApplying it is still there.
        ASSERT_TRUE(runUntil([&] { return account.heldDeletes() == 1; }));
        auto stored = account.resumes();
        stored.insert(stored.begin(), FakeRecruitmentAccount::resume(9, 1, 1, "新"));
        account.setResumes(stored);
        list->refresh();
        // The delete is still on its way: wait for the reload's rows, not for quiet.
        ASSERT_TRUE(runUntil([&] { return names() == c.afterReload; }));
        account.releaseDeletes();
        ASSERT_TRUE(answered("resume/delete", deletes + 1));
        EXPECT_EQ(lastCall("resume/delete").field("id"), "2");
        EXPECT_FALSE(tip());
        // Both cases end with the same rows, in the model and in the table, whichever way the
        // reload saw the deleted resume.
        EXPECT_EQ(names(), (std::vector<std::string>{"新", "甲", "丙"})) << "乙 went, 甲 stayed";
        EXPECT_EQ(rowTitles(), (std::vector<std::string>{"新", "甲", "丙"}));
        app->mainWindow->setRootViewController(nullptr);
        list.reset();
        navigation.reset();
        runUntilIdle();
    }
}

TEST_F(RecruitmentResumeListTest, AFailedDeleteKeepsTheRowAndDeletingTheLastShowsThePlaceholder) {
    account.setResumes({FakeRecruitmentAccount::resume(5, 1, 2, "唯一")});
    open();
    account.failDeletesWith("不能删除已投递的简历");
    ASSERT_TRUE(list->tableView()->platformCommitEditingOfRow(NSIndexPath::indexPathForRow(0, 1)));
    ASSERT_TRUE(answered("resume/delete", 1));
    EXPECT_EQ(tip(), std::optional<std::string>("不能删除已投递的简历"));
    EXPECT_EQ(list->resumes().size(), 1u);
    // The delete is still the latest call, so a refused delete starts no reload. The kind and the
    // type are sent along with the id.
    const auto call = server.calls().back();
    EXPECT_EQ(call.field("id"), "5");
    EXPECT_EQ(call.field("recruitType"), "1");
    EXPECT_EQ(call.field("type"), "2");

    // The same row can be deleted again once the account accepts it, so the refusal has left the
    // list usable. The section then has no rows and the placeholder appears without a new load.
    account.failDeletesWith(std::nullopt);
    ASSERT_TRUE(list->tableView()->platformCommitEditingOfRow(NSIndexPath::indexPathForRow(0, 1)));
    ASSERT_TRUE(answered("resume/delete", 2));
    EXPECT_TRUE(list->resumes().empty());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(1), 0);
    EXPECT_FALSE(list->noDataTips()->isHidden());
}

}  // namespace
