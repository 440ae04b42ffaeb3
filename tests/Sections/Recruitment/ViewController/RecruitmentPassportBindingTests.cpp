/*
 * Tests binding a recruitment passport to the host's user, changing it and removing it. The
 * fixture starts with three passports, one of them bound, and counts the notifications that tell
 * position lists to reload. A bind or unbind goes out as lockpipLogin/access; after a success the
 * screen is left, lockpipLogin/isAccess is asked and the shared AppInfo takes the new state. The
 * tests compare three places that have to agree: the request, the fake account and AppInfo.
 */
#include <gtest/gtest.h>

#include "PersonalCentreTestSupport.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIToolbar.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/View/InputTableView.h"
#include "Sections/Recruitment/ViewController/BindAccountVC.h"
#include "Sections/Recruitment/ViewController/BindedAccountVC.h"
#include "Sections/Recruitment/ViewController/ZPPostsListViewController.h"
#include "TextTyping.h"

namespace {

class RecruitmentPassportBindingTest : public PersonalCentreTest {
protected:
    // State 2 stands for a bound passport and 1 for none. AppInfo and the account are given the
    // same passports, because the screens read the first and the server answers from the second.
    void SetUp() override {
        PersonalCentreTest::SetUp();
        AppInfo::share()->setAppName("lockpip");
        AppInfo::share()->setLockpipBindingState(2);
        AppInfo::share()->setUserPassports({"玩家甲", "second@lantingmail.com", "third@lantingmail.com"});
        account.setPassports({"玩家甲", "second@lantingmail.com", "third@lantingmail.com"}, "玩家甲");
        // The block captures this and counts into the fixture; a test that expects one
        // notification also fails on a second one.
        observer = NSNotificationCenter::defaultCenter()->addObserverForName(
            ZPPostsListViewController::kUpdatePositionListNotification, nullptr, nullptr,
            [this](const NSNotification&) { ++positionUpdates; });
    }
    void TearDown() override {
        // The observer must go before the fixture is destroyed, since its block writes to a
        // member.
        NSNotificationCenter::defaultCenter()->removeObserver(observer);
        PersonalCentreTest::TearDown();
    }
    // BindedAccountVC at the root with BindAccountVC pushed from its row.
    std::shared_ptr<BindAccountVC> openFromBindedAccount() {
        binded = std::make_shared<BindedAccountVC>();
        show(binded);
        // EXPECT is used because the function returns a value. If the push fails the result is
        // null, so callers assert on it.
        EXPECT_TRUE(binded->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
        advance(1);
        auto bind = std::dynamic_pointer_cast<BindAccountVC>(navigation->topViewController());
        EXPECT_TRUE(bind);
        if (bind) bind->view()->layoutIfNeeded();
        return bind;
    }
    // Section 1 is the form for typed passports, with the passport in row 1 and the password in
    // row 2. It is section 1 only while there are passports to offer in section 0.
    void type(BindAccountVC& screen, NSInteger row, const std::string& text) {
        auto cell = std::dynamic_pointer_cast<BATextFieldCell>(
            screen.tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 1)));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(cell->valueTf()->becomeFirstResponder());
        retypeText(*cell->valueTf(), text);
        cell->valueTf()->resignFirstResponder();
        runUntilIdle();
    }
    // Presses a button of the tip on screen: 0 cancels and 1 confirms. The tip is laid out first
    // so that its buttons can be found.
    void answerTip(long button) {
        const auto shown = HRTipsView::current();
        ASSERT_TRUE(shown);
        shown->layoutIfNeeded();
        auto target = shown->customButton(button);
        ASSERT_TRUE(target);
        target->sendActionsForControlEvents(UIControlEventTouchUpInside);
        runUntilIdle();
    }

    // The last call of the operation.
    FakeRecruitmentServer::Call last(const std::string& operation) const {
        // The search runs over a local copy of the calls, from the newest back. If none matches, a
        // failure is recorded and an empty call returned.
        const auto calls = server.calls();
        for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
            if (call->operation == operation) return *call;
        }
        ADD_FAILURE() << "no call of " << operation;
        return {};
    }

    std::shared_ptr<BindedAccountVC> binded;
    std::shared_ptr<NSObject> observer;
    int positionUpdates = 0;
};

TEST_F(RecruitmentPassportBindingTest, TheOfferedPassportsLeaveOutTheBoundOne) {
    struct Case {
        std::vector<std::string> passports;
        NSInteger sections;
        NSInteger firstSectionRows;
    };
    // With three passports and one bound, two are offered below a leading row, which makes 3 rows,
    // and the form follows as a second section. With none left to offer, that section is dropped
    // and the form's 4 rows become section 0.
    const Case cases[] = {
        {{"玩家甲", "second@lantingmail.com", "third@lantingmail.com"}, 2, 3},
        {{"玩家甲"}, 1, 4},
        {{}, 1, 4},
    };
    for (const auto& c : cases) {
        AppInfo::share()->setUserPassports(c.passports);
        auto screen = std::make_shared<BindAccountVC>();
        show(screen);
        const auto table = screen->tableView();
        EXPECT_EQ(table->numberOfSections(), c.sections);
        EXPECT_EQ(table->numberOfRowsInSection(0), c.firstSectionRows);
        // The form is the last section in every case.
        EXPECT_EQ(table->numberOfRowsInSection(c.sections - 1), 4);
        for (const auto& offered : screen->unbindedPassports()) EXPECT_NE(offered, "玩家甲");
    }
}

TEST_F(RecruitmentPassportBindingTest, TypedPassportsAreCheckedInOrderBeforeAnythingIsSent) {
    account.setPassword("new@lantingmail.com", "secret");
    auto screen = openFromBindedAccount();
    ASSERT_TRUE(screen);
    struct Case {
        const char* passport;
        const char* password;
        const char* tip;
    };
    // The cases follow the order of the checks. In the third the spaces are dropped, so the
    // passport passes and the missing password is reported. The fourth passes every local check
    // and is refused by the server.
    const Case cases[] = {
        {"", "", "请输入通行证"},
        {"not-an-address", "secret", "请输入符合邮箱格式的通行证"},
        {"new @lantingmail. com", "", "请输入密码"},
        {"new@lantingmail.com", "wrong", "通行证或密码错误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        type(*screen, 1, c.passport);
        type(*screen, 2, c.password);
        screen->onTouchBindButton();
        // Three of the tips appear without a request and the last one after an answer, so waiting
        // for the tip covers both.
        ASSERT_TRUE(runUntil([&] { return tip().has_value(); }));
        EXPECT_EQ(tip(), c.tip);
        HRTipsView::current()->dismiss();
    }
    EXPECT_EQ(screen->passportField()->textValue, "new@lantingmail.com") << "spaces dropped when editing ended";
    EXPECT_EQ(callsOf("lockpipLogin/access"), 1u) << "only the well-formed one was sent";
    EXPECT_EQ(AppInfo::share()->lockpipBindingState(), 2);
    EXPECT_EQ(navigation->topViewController(), screen) << "a failure keeps the screen";

    // The passport from the last case is still in its field; replacing the password is enough for
    // the second attempt.
    type(*screen, 2, "secret");
    screen->onTouchBindButton();
    ASSERT_TRUE(answered("lockpipLogin/access", 2));
    // Type 2 marks a passport typed with its password. A passport chosen from the offered ones is
    // sent as 1 and an unbinding as 3.
    EXPECT_EQ(last("lockpipLogin/access").field("type"), "2");
    EXPECT_EQ(account.boundPassport(), "new@lantingmail.com");
    EXPECT_EQ(tip(), "关联通行证成功");
    // The success is followed by a fresh look at the binding state, and that has to be answered
    // before AppInfo is compared.
    ASSERT_TRUE(answered("lockpipLogin/isAccess", 1));
    EXPECT_EQ(navigation->topViewController(), binded);
    EXPECT_EQ(AppInfo::share()->bindedPassport(), "new@lantingmail.com");
    EXPECT_EQ(positionUpdates, 1);
    binded->tableView()->layoutIfNeeded();
    auto boundRow = binded->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
    ASSERT_TRUE(boundRow);
    EXPECT_EQ(boundRow->textLabel()->text(), "new@lantingmail.com") << "the bound-account screen reloaded";
}

TEST_F(RecruitmentPassportBindingTest, AChosenPassportIsBoundAfterAConfirmation) {
    auto screen = openFromBindedAccount();
    ASSERT_TRUE(screen);
    const auto row = NSIndexPath::indexPathForRow(2, 0);

    // The keyboard up: a tap only ends the typing.
    auto passwordCell = std::dynamic_pointer_cast<BATextFieldCell>(
        screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 1)));
    ASSERT_TRUE(passwordCell);
    // Putting the focus into the password row brings the keyboard up for the first tap.
    ASSERT_TRUE(passwordCell->valueTf()->becomeFirstResponder());
    ASSERT_TRUE(screen->tableView()->platformTapRowAtIndexPath(row));
    EXPECT_FALSE(passwordCell->valueTf()->isFirstResponder());
    EXPECT_FALSE(tip());

    // The same tap now asks for a confirmation, as no field is being edited any more.
    ASSERT_TRUE(screen->tableView()->platformTapRowAtIndexPath(row));
    ASSERT_TRUE(HRTipsView::current());
    EXPECT_EQ(HRTipsView::current()->subTips(), "是否使用third@lantingmail.com关联到澜庭招聘系统？");
    answerTip(0);
    EXPECT_EQ(callsOf("lockpipLogin/access"), 0u) << "cancelled";

    // The cancelled attempt left nothing behind, so the row can be tapped again and asks anew.
    ASSERT_TRUE(screen->tableView()->platformTapRowAtIndexPath(row));
    answerTip(1);
    ASSERT_TRUE(answered("lockpipLogin/access", 1));
    EXPECT_EQ(last("lockpipLogin/access").field("type"), "1");
    // A chosen passport needs no password, and the parameter is sent empty.
    EXPECT_EQ(last("lockpipLogin/access").field("password"), "");
    EXPECT_EQ(account.boundPassport(), "third@lantingmail.com");
    ASSERT_TRUE(answered("lockpipLogin/isAccess", 1));
    EXPECT_EQ(AppInfo::share()->bindedPassport(), "third@lantingmail.com");
}

TEST_F(RecruitmentPassportBindingTest, BindingFromTheDetailsPageStillTellsThePositionLists) {
    // The fixture's bound state is undone in all three places: the state, the account and the
    // bound passport.
    AppInfo::share()->setLockpipBindingState(1);
    account.setPassports({"玩家甲", "second@lantingmail.com"}, "");
    AppInfo::share()->setBindedPassport("");
    // A plain page lies below the binding screen, so the notification cannot depend on the
    // bound-account screen being there.
    auto root = std::make_shared<BaseVC>();
    show(root);
    auto screen = std::make_shared<BindAccountVC>();
    navigation->pushViewController(screen, false);
    advance(1);
    ASSERT_TRUE(screen->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    answerTip(1);
    ASSERT_TRUE(answered("lockpipLogin/isAccess", 1));
    EXPECT_EQ(AppInfo::share()->lockpipBindingState(), 2);
    EXPECT_EQ(positionUpdates, 1);
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(RecruitmentPassportBindingTest, UnbindingAsksThenUnbindsTheBoundPassport) {
    binded = std::make_shared<BindedAccountVC>();
    // The screen is pushed above another page because a successful unbinding goes back, which
    // needs a page to return to.
    auto root = std::make_shared<BaseVC>();
    show(root);
    navigation->pushViewController(binded, false);
    advance(1);
    binded->view()->layoutIfNeeded();
    EXPECT_EQ(binded->unbindBtn()->currentTitle(), "解除关联");
    EXPECT_EQ(binded->toolbar()->frame().origin.y, binded->view()->bounds().size.height - 50);

    binded->onTouchUnbindButton();
    // The question names the passport that is about to be released.
    EXPECT_EQ(HRTipsView::current()->subTips(),
              "是否要解除玩家甲与澜庭招聘系统的关联？解除关联后将无法进行投递简历等相关操作！");
    answerTip(1);
    ASSERT_TRUE(answered("lockpipLogin/access", 1));
    EXPECT_EQ(last("lockpipLogin/access").field("type"), "3");
    EXPECT_EQ(last("lockpipLogin/access").field("passport"), "玩家甲");
    EXPECT_EQ(tip(), "解除关联成功");
    EXPECT_EQ(navigation->topViewController(), root);
    // The state in AppInfo changes from 2 to 1 through this follow-up request, so it is awaited
    // before the last checks.
    ASSERT_TRUE(answered("lockpipLogin/isAccess", 1));
    EXPECT_EQ(AppInfo::share()->lockpipBindingState(), 1);
    EXPECT_EQ(account.boundPassport(), "");
    EXPECT_EQ(positionUpdates, 1);
}

}  // namespace
