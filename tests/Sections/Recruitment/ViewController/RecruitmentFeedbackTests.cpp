/*
 * Drives the feedback screens from both hosts against a fake account and server: the form, the
 * list beside it and the detail of one record. The fixture seeds two categories and one stored
 * record, then open() shows the container and takes the form and list pages out of it. The typing
 * helpers work through the table's cells, so text reaches the form's fields the way a user's
 * would, while the corvaneGame tests mostly set their inputs directly. Requests are answered
 * asynchronously, so a test waits with answered() or runUntil() before it reads tips, records or
 * rows; the count given to answered() is cumulative within a test.
 */
#include <gtest/gtest.h>

#include "General/Controls/ZUNPlaceholderTextView.h"
#include "General/Controls/ZUNTextField.h"
#include "PersonalCentreTestSupport.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/View/InputTableView.h"
#include "Sections/Recruitment/View/noDataTipsView.h"
#include "Sections/Recruitment/ViewController/FeedbackForGameVC.h"
#include "Sections/Recruitment/ViewController/FeedbackMainVC.h"
#include "Sections/Recruitment/ViewController/FeedbackVC.h"
#include "Sections/Recruitment/ViewController/FeedbacksVC.h"
#include "TextTyping.h"

namespace {

class RecruitmentFeedbackTest : public PersonalCentreTest {
protected:
    // The base set-up comes first, since the seeding below goes into the account it provides.
    // Tests that need other categories or another app name override these values before they build
    // a screen.
    void SetUp() override {
        PersonalCentreTest::SetUp();
        AppInfo::share()->setAppName("lockpip");
        BaseData::share()->feedbackTypes = {ListItemObj::itemWithTitle("功能建议", 1, ""),
                                            ListItemObj::itemWithTitle("程序错误", 2, "")};
        // Type 2 is the value of the second category above, so this record has a category title.
        // List counts in the tests start from this single row.
        account.setFeedbacks(
            {{{"code", "FB0"}, {"type", 2}, {"email", "a@lantingmail.com"}, {"context", "旧的反馈"}, {"state", 2}}});
    }
    // The function returns void because gtest's ASSERT macros need that. A fatal failure ends
    // open() itself, not the test that called it. A second call replaces container, form and list
    // with new ones.
    void open() {
        container = std::make_shared<FeedbackMainVC>(UIPageViewControllerTransitionStyleScroll,
                                                     UIPageViewControllerNavigationOrientationHorizontal);
        show(container);
        form = std::dynamic_pointer_cast<FeedbackVC>(container->inputVC());
        list = std::dynamic_pointer_cast<FeedbacksVC>(container->listVC());
        ASSERT_TRUE(form && list);
        // Rows have to be laid out before the helpers below can ask the table for their cells.
        form->view()->layoutIfNeeded();
    }
    // The e-mail is row 1 of section 1. The helper takes the focus, replaces the prefilled text
    // and gives the focus up again, because ending the edit is part of what a user does before
    // submitting. The form must have been opened first.
    void typeEmail(const std::string& text) {
        auto cell = std::dynamic_pointer_cast<FeedbackTextFieldCell>(
            form->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 1)));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(cell->valueTf()->becomeFirstResponder());
        retypeText(*cell->valueTf(), text);
        cell->valueTf()->resignFirstResponder();
        runUntilIdle();
    }
    // Works like typeEmail, but on the multi-line cell at row 1 of section 2.
    void typeContent(const std::string& text) {
        auto cell = std::dynamic_pointer_cast<FeedbackTextViewCell>(
            form->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 2)));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(cell->textView()->becomeFirstResponder());
        retypeText(*cell->textView(), text);
        cell->textView()->resignFirstResponder();
        runUntilIdle();
    }
    std::shared_ptr<FeedbackMainVC> container;
    std::shared_ptr<FeedbackVC> form;
    std::shared_ptr<FeedbacksVC> list;
};

// The starting values come from shared BaseData: the category from the first list entry, the
// e-mail from the passport bound to the account.
TEST_F(RecruitmentFeedbackTest, TheFormStartsFromTheFirstCategoryAndTheBoundPassport) {
    struct Case {
        BaseData::Items categories;
        std::optional<std::string> email;
        std::int64_t value;
        double informationHeight;
    };
    // With a category of value 1 the form starts at 1, and with no categories it starts at 0. A
    // contact address adds its text to the information row, which grows from 17 to 33 points.
    const Case cases[] = {
        {{ListItemObj::itemWithTitle("功能建议", 1, "")}, std::string("hr@lantingmail.com"), 1, 33},
        {{}, std::nullopt, 0, 17},
    };
    for (const auto& c : cases) {
        // Both values are set before open(), so that the new form is built from them and not from
        // those of the previous pass.
        BaseData::share()->feedbackTypes = c.categories;
        BaseData::share()->feedBackEmail = c.email;
        open();
        EXPECT_EQ(form->typeField()->intergerValue, c.value);
        // The bound passport is filled in as it is, even though this one is not an e-mail address.
        EXPECT_EQ(form->emailField()->textValue, "玩家甲");
        EXPECT_EQ(form->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 3)).size.height,
                  c.informationHeight);
        EXPECT_EQ(FeedbackVC::informationText().find("联系邮箱") != std::string::npos, c.email.has_value());
    }
    ASSERT_TRUE(container->seg());
    EXPECT_EQ(container->seg()->selectedSegmentIndex(), 0);
}

TEST_F(RecruitmentFeedbackTest, ChecksComeInOrderAndASubmissionReloadsTheList) {
    // The form starts from the first category, so a placeholder of value -1 at the front makes it
    // start without a valid choice. It has to be inserted before open().
    BaseData::share()->feedbackTypes.insert(BaseData::share()->feedbackTypes.begin(),
                                            ListItemObj::itemWithTitle("请选择", -1, ""));
    open();
    // The list page loads when first shown.
    container->showPage(1);
    list->view()->layoutIfNeeded();
    // Waiting for the first answer here makes the later wait for a second one mean a reload.
    ASSERT_TRUE(answered("feedback/list", 1));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(list->noDataTips()->isHidden());
    // Submission then happens with the form in front and the list already loaded behind it.
    container->showPage(0);

    struct Step {
        std::function<void()> change;
        const char* tip;
    };
    // The steps build on one another: each change mends what the step before it complained about,
    // so the next check in the order becomes the one that fails. The last address contains a space
    // and still passes, which is why the missing text is reported there.
    const Step steps[] = {
        {[] {}, "请选择问题类别"},
        {[&] { form->typeField()->intergerValue = 2; }, nullptr},
        {[&] { typeEmail(""); }, "请输入您的邮箱"},
        {[&] { typeEmail("hr at lantingmail"); }, "邮箱格式不正确"},
        {[&] { typeEmail("hr @lantingmail.com"); }, "请输入要反馈的问题或建议"},
    };
    for (const auto& step : steps) {
        step.change();
        // The step without a tip just picks category 2. Submitting at that point would report the
        // e-mail that the next step is about.
        if (!step.tip) continue;
        SCOPED_TRACE(step.tip);
        form->onTouchSubmit();
        EXPECT_EQ(tip(), step.tip);
        // The tip is taken away so that the next pass reads its own message and not this one.
        HRTipsView::current()->dismiss();
    }
    // All four refused submissions stopped in the form, before any request.
    EXPECT_EQ(callsOf("feedback/insert"), 0u);

    typeContent("希望增加更多职位");
    form->onTouchSubmit();
    ASSERT_TRUE(answered("feedback/insert", 1));
    // The account keeps the newest record at the front, ahead of the seeded FB0.
    const auto sent = account.feedbacks().front();
    // The address was typed as "hr @lantingmail.com"; the space is gone by the time it is sent.
    EXPECT_EQ(sent["email"], "hr@lantingmail.com");
    EXPECT_EQ(sent["type"], 2);
    EXPECT_EQ(tip(), "反馈成功");
    EXPECT_EQ(form->contentField()->textValue, "") << "the text is cleared, the rest stays";
    EXPECT_EQ(form->typeField()->intergerValue, 2);
    // Nothing in the test touches the list after the submission, so this second request comes from
    // the submission itself. The seeded record and the new one make two rows.
    ASSERT_TRUE(answered("feedback/list", 2));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2) << "the list heard and reloaded";
}

TEST_F(RecruitmentFeedbackTest, AFailedSubmissionKeepsTheInput) {
    // The server's own message differs from the tip expected below: the form shows its fixed
    // failure text instead.
    server.route("feedback/insert", FakeRecruitmentServer::failure("服务器忙"));
    open();
    // No category is picked here because the fixture's first one has value 1, which is already a
    // valid choice.
    typeEmail("hr@lantingmail.com");
    typeContent("内容");
    form->onTouchSubmit();
    ASSERT_TRUE(answered("feedback/insert", 1));
    EXPECT_EQ(tip(), "反馈失败");
    EXPECT_EQ(HRTipsView::current()->type(), 2);
    // Keeping the text lets the user submit again without retyping it.
    EXPECT_EQ(form->contentField()->textValue, "内容");
}

TEST_F(RecruitmentFeedbackTest, TheDetailShowsTheRecordsTexts) {
    struct Case {
        Json record;
        const char* category;
        const char* state;
    };
    // Type 2 finds its title among the fixture's categories. Type 9 matches none and gives an
    // empty title instead of failing. States 0 and 2 map to fixed texts.
    const Case cases[] = {
        {{{"type", 2}, {"state", 0}}, "程序错误", "已提交"},
        {{{"type", 9}, {"state", 2}}, "", "已处理"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FeedbackDetailVC::categoryTitle(c.record), c.category);
        EXPECT_EQ(FeedbackDetailVC::stateText(c.record), c.state);
    }
    auto detail = std::make_shared<FeedbackDetailVC>();
    // The record has no type and no state, so the page also has to lay itself out from partial
    // data. The data is set before the page is shown.
    detail->data = {{"code", "FB1"}, {"context", "短"}};
    show(detail);
    EXPECT_EQ(detail->contextHeight(), 75) << "a short text still gets 75 points";
    EXPECT_EQ(detail->title(), "反馈详情");
    detail->tableView()->layoutIfNeeded();
    auto number = std::dynamic_pointer_cast<FeedbackDetailCell>(
        detail->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->textLabel()->text(), "问题编号");
    EXPECT_EQ(number->valueTf()->text(), "FB1");
    auto text = std::dynamic_pointer_cast<FBDTextViewCell>(
        detail->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(3, 0)));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->contentTv()->text(), "短");
    // The text view starts 35 points down, below the row's title, and takes 45 points less than
    // the row's height: 75 - 45 = 30.
    EXPECT_EQ(text->contentTv()->frame(), CGRectMake(12, 35, text->bounds().size.width - 22, 75 - 45));

    // From the list in a host other than the game community app.
    open();
    container->showPage(1);
    list->view()->layoutIfNeeded();
    ASSERT_TRUE(answered("feedback/list", 1));
    list->tableView()->layoutIfNeeded();
    // The tap goes through the table, so the row's selection handling pushes the detail page;
    // advancing the clock lets that push finish before the top controller is read.
    ASSERT_TRUE(list->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    advance(1);
    auto opened = std::dynamic_pointer_cast<FeedbackDetailVC>(navigation->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->data["code"], "FB0");
}

TEST_F(RecruitmentFeedbackTest, TheGameHostsFormChecksTheInputsAsTyped) {
    // Replaces the name set by the fixture, before any screen of this host is built.
    AppInfo::share()->setAppName("corvaneGame");
    struct Case {
        BaseData::Items categories;
        const char* email;
        const char* text;
        const char* tip;
    };
    // Each case has one thing wrong, in the order of the checks: category, e-mail, address format,
    // text. An empty category list and a placeholder of -1 give the same tip. The address with a
    // space is refused here, whereas the other form drops the space when its field is edited.
    const Case cases[] = {
        {{}, "hr@lantingmail.com", "内容", "请选择问题类型"},
        {{ListItemObj::itemWithTitle("请选择", -1, "")}, "hr@lantingmail.com", "内容", "请选择问题类型"},
        {{ListItemObj::itemWithTitle("功能建议", 1, "")}, "", "内容", "请输入您的邮箱"},
        {{ListItemObj::itemWithTitle("功能建议", 1, "")}, "hr @lantingmail.com", "内容", "邮箱格式不正确"},
        {{ListItemObj::itemWithTitle("功能建议", 1, "")}, "hr@lantingmail.com", "", "请输入要反馈的问题或建议"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        BaseData::share()->feedbackTypes = c.categories;
        // A new container is built on each pass so that the form starts from that pass's
        // categories.
        auto game = std::make_shared<FeedbackForGameMainVC>(UIPageViewControllerTransitionStylePageCurl,
                                                            UIPageViewControllerNavigationOrientationHorizontal);
        show(game);
        auto gameForm = std::dynamic_pointer_cast<FeedbackForGameVC>(game->inputVC());
        ASSERT_TRUE(gameForm);
        gameForm->view()->layoutIfNeeded();
        EXPECT_EQ(gameForm->emailInput()->text(), "玩家甲") << "the passport first";
        // Setting the text directly skips focus and the end of editing, so the submit handler sees
        // exactly these strings.
        gameForm->emailInput()->setText(std::string(c.email));
        gameForm->suggestionInput()->setText(std::string(c.text));
        gameForm->commitBtnHandle();
        EXPECT_EQ(tip(), c.tip);
        HRTipsView::current()->dismiss();
    }
    EXPECT_EQ(callsOf("feedback/insert"), 0u);
}

// The form's tap ends editing only outside its inputs and the suggestions: a
// finger into the text begins editing it, a finger on a suggestion fills the
// e-mail, a finger on the blank between them ends editing.
TEST_F(RecruitmentFeedbackTest, TheGameHostsFormLeavesTapsIntoItsInputsAndSuggestionsToThem) {
    AppInfo::share()->setAppName("corvaneGame");
    auto game = std::make_shared<FeedbackForGameMainVC>(UIPageViewControllerTransitionStylePageCurl,
                                                        UIPageViewControllerNavigationOrientationHorizontal);
    show(game);
    auto gameForm = std::dynamic_pointer_cast<FeedbackForGameVC>(game->inputVC());
    ASSERT_TRUE(gameForm);
    gameForm->view()->layoutIfNeeded();
    const auto text = gameForm->suggestionInput();
    const auto email = gameForm->emailInput();

    ASSERT_TRUE(PlatformTouchSimulator::tap(text));
    ASSERT_TRUE(text->isFirstResponder()) << "a tap into the text begins editing it";
    typeCharacters(*text, "很好");
    EXPECT_EQ(text->text(), "很好");

    ASSERT_TRUE(PlatformTouchSimulator::tap(email));
    ASSERT_TRUE(email->isFirstResponder());
    // Typing replaces the prefilled passport, and the text up to the @ is what brings up the
    // suggestions.
    retypeText(*email, "hr@");
    // Time and a layout pass are given to the suggestion list before it is read.
    advance(0.5);
    gameForm->view()->layoutIfNeeded();
    const auto suggestions = gameForm->autoCompleteSuffixView();
    ASSERT_TRUE(suggestions && !suggestions->suggestions.empty());
    // A copy is kept because the suggestion view is gone once the row has been tapped.
    const std::string chosen = suggestions->suggestions.front();
    // The qualified name calls UITableView's own lookup, whatever the suggestion view's class
    // declares under that name.
    const auto row = suggestions->UITableView::cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(row);
    ASSERT_TRUE(PlatformTouchSimulator::tap(row->contentView()));
    EXPECT_EQ(email->text(), chosen) << "the suggestion is chosen";
    EXPECT_FALSE(email->isFirstResponder());
    EXPECT_EQ(gameForm->autoCompleteSuffixView(), nullptr);

    // Choosing the suggestion ended the editing, so the text needs the focus again for the tap on
    // the blank to have something to end.
    ASSERT_TRUE(PlatformTouchSimulator::tap(text));
    ASSERT_TRUE(text->isFirstResponder());
    // Between the e-mail and the text.
    const CGPoint blank = CGPointMake(20, (CGRectGetMaxY(email->frame()) + text->frame().origin.y) / 2);
    ASSERT_TRUE(PlatformTouchSimulator::tap(gameForm->scrollviewContentView(), blank));
    EXPECT_FALSE(text->isFirstResponder()) << "a tap on the blank ends editing";
    EXPECT_EQ(text->text(), "很好");
}

TEST_F(RecruitmentFeedbackTest, TheGameHostsFormClearsItsTextAfterTheAnswer) {
    AppInfo::share()->setAppName("corvaneGame");
    auto game = std::make_shared<FeedbackForGameMainVC>(UIPageViewControllerTransitionStylePageCurl,
                                                        UIPageViewControllerNavigationOrientationHorizontal);
    show(game);
    auto gameForm = std::dynamic_pointer_cast<FeedbackForGameVC>(game->inputVC());
    ASSERT_TRUE(gameForm);
    gameForm->emailInput()->setText(std::string("hr@lantingmail.com"));
    gameForm->suggestionInput()->setText(std::string("希望增加更多职位"));
    gameForm->commitBtnHandle();
    ASSERT_TRUE(answered("feedback/insert", 1));
    // The server's answer can be counted before the form has handled it, so the tip is awaited
    // separately.
    ASSERT_TRUE(runUntil([&] { return tip().has_value(); }));
    EXPECT_EQ(tip(), "反馈成功");
    EXPECT_EQ(gameForm->suggestionInput()->text(), "");
    EXPECT_EQ(account.feedbacks().front()["context"], "希望增加更多职位");

    auto detail = std::make_shared<FeedbackDetailCorvaneGameVC>();
    // The stored record is shown as the account holds it, which ties the detail page to what was
    // really submitted.
    detail->data = account.feedbacks().front();
    show(detail);
    EXPECT_EQ(detail->title(), "详情");
    EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), 5);
    // The text row follows the height of its text, with 85 points added for the title and the
    // margins.
    EXPECT_EQ(detail->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(3, 0)).size.height,
              detail->textHeight() + 85);
    // Title above value.
    detail->tableView()->layoutIfNeeded();
    auto state = std::dynamic_pointer_cast<FeedbackDetailCorvaneGameCell>(
        detail->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(4, 0)));
    ASSERT_TRUE(state);
    // The frames checked below are set during the cell's own layout.
    state->layoutIfNeeded();
    EXPECT_EQ(state->textLabel()->text(), "状态");
    EXPECT_EQ(state->textLabel()->frame(), CGRectMake(15, 5, state->titleWidth, 20));
    EXPECT_EQ(state->valueTf()->text(), "已提交");
    // The title ends at 5 + 20 = 25, and the value starts 5 points below it at 30.
    EXPECT_EQ(state->valueTf()->frame().origin, CGPointMake(15, 30));
    auto text = std::dynamic_pointer_cast<FBDTextViewCorvaneGameCell>(
        detail->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(3, 0)));
    ASSERT_TRUE(text);
    text->layoutIfNeeded();
    EXPECT_EQ(text->contentTv()->text(), "希望增加更多职位");
    EXPECT_EQ(text->contentTv()->frame(),
              CGRectMake(11, 35, text->bounds().size.width - 25, text->bounds().size.height - 50));
}

}  // namespace
