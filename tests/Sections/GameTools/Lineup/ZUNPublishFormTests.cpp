/*
 * Checks the two forms that publish a formation: the upload form, which looks for its receiver in
 * the navigation stack unless actions are set on it, and the simulator base form, whose Send does
 * nothing until an action is set. The tests put a form on top of a chosen stack in a key window,
 * fill in its fields and call its touch methods directly. The outcome is read from the uploads a
 * list recorded, the texts an action received and the screen left on top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "General/Controls/ZUNCharacterLimitTextField.h"
#include "General/Controls/ZUNCharacterLimitTextView.h"
#include "General/Controls/ZUNPlaceholderTextView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScreenEdgePanGestureRecognizer.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/Lineup/ZUNGameSimulatorPublishBaseViewController.h"
#include "Sections/GameTools/Lineup/ZUNUploadHeroFormViewController.h"

namespace {

// A line-up list that takes finished formations.
class ReceivingList : public UIViewController, public ZUNHeroFormUploadReceiver {
public:
    // Keeps one upload as it arrived, so a test can compare the record by pointer and see the
    // texts after the form has trimmed them.
    struct Upload {
        std::shared_ptr<ZUNHeroFormModel> model;
        std::string title;
        std::string description;
    };
    std::vector<Upload> uploads;
    void uploadHeroFormModel(const std::shared_ptr<ZUNHeroFormModel>& model, const std::string& title,
                             const std::string& description) override {
        uploads.push_back({model, title, description});
    }
};

class PublishForm : public PlatformTest {
protected:
    // The stack, bottom first, with the form pushed on top of it.
    std::shared_ptr<ZUNUploadHeroFormViewController> push(std::vector<std::shared_ptr<UIViewController>> below) {
        // The stack must hold at least one screen, because front() on an empty vector is
        // undefined. That screen becomes the root and the loop adds the rest from index 1.
        navigation = UINavigationController::initWithRootViewController(below.front());
        for (std::size_t i = 1; i < below.size(); ++i) navigation->pushViewController(below[i], false);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        auto form = std::make_shared<ZUNUploadHeroFormViewController>();
        // The formation is set before the push, so it is there when the form's view loads.
        form->setHeroFormModel(formation);
        navigation->pushViewController(form, false);
        runUntilIdle();
        return form;
    }
    // Fills both fields and reports each change by hand, since in UIKit a text set in code sends
    // no editing event. Without these two notices the form would not check the new texts, and the
    // state of the send button would be stale.
    static void type(ZUNUploadHeroFormViewController& form, const std::string& title, const std::string& desc) {
        form.titleTextField()->setText(title);
        form.titleTextField()->sendActionsForControlEvents(UIControlEventEditingChanged);
        form.detailTextView()->textView()->setText(desc);
        form.textViewDidChange(form.detailTextView()->textView());
    }

    // One record serves the whole test, so the model that comes out of the form can be compared
    // with it by pointer.
    std::shared_ptr<ZUNHeroFormModel> formation = std::make_shared<ZUNHeroFormModel>();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UINavigationController> navigation;
};

// The receiving list is found by what it answers, wherever it stands below
// the form; the form is gone after Send, and without a receiver nothing is
// published.
TEST_F(PublishForm, SendHandsTheFormationToTheNearestList) {
    struct Case {
        const char* name;
        std::size_t screensBetween;  // between the list and the form
        bool withList;
    };
    // The stack is a root, then the list if there is one, then the plain screens. For "three
    // below" that gives root, list, two screens and the form, so Send has to pop three screens to
    // reach the list.
    for (const Case& c : {Case{"three below", 2, true}, Case{"just below", 0, true}, Case{"five below", 4, true},
                          Case{"no list", 2, false}}) {
        SCOPED_TRACE(c.name);
        auto list = std::make_shared<ReceivingList>();
        std::vector<std::shared_ptr<UIViewController>> below{std::make_shared<UIViewController>()};
        if (c.withList) below.push_back(list);
        for (std::size_t i = 0; i < c.screensBetween; ++i) below.push_back(std::make_shared<UIViewController>());
        auto form = push(below);
        // Both texts carry spaces and line breaks at their ends; the receiver must get them
        // without either.
        type(*form, "  骑兵流\n", "\n 前排坦克 ");
        ASSERT_TRUE(form->sendButton()->isEnabled());
        form->touchSend();
        runUntilIdle();
        if (c.withList) {
            ASSERT_EQ(list->uploads.size(), 1u);
            EXPECT_EQ(list->uploads[0].model, formation);
            EXPECT_EQ(list->uploads[0].title, "骑兵流");
            EXPECT_EQ(list->uploads[0].description, "前排坦克");
            EXPECT_EQ(navigation->topViewController(), list);
        } else {
            // With no receiver the form removes only itself, which uncovers the screen directly
            // below it.
            EXPECT_EQ(navigation->topViewController(), below.back());
        }
        // The form turns the back swipe off while it is shown, so it has to turn it on again when
        // it leaves.
        EXPECT_TRUE(navigation->interactivePopGestureRecognizer()->isEnabled());
    }
}

// Runs the texts through one open form, so each case also proves that the button follows a change
// from the state before. "a" is too short but " a " passes: next to a letter the spaces count
// towards the two characters.
TEST_F(PublishForm, SendIsEnabledOnlyForValidTexts) {
    auto form = push({std::make_shared<ReceivingList>()});
    EXPECT_FALSE(form->sendButton()->isEnabled());
    EXPECT_FALSE(navigation->interactivePopGestureRecognizer()->isEnabled());
    struct Case {
        const char* title;
        std::string desc;
        bool enabled;
    };
    // The title takes 2 to 20 characters (white space alone counts none), the
    // description up to 300; the title field cuts a longer title to 20.
    for (const Case& c :
         {Case{"   ", "", false}, Case{"a", "", false}, Case{" a ", "", true}, Case{"骑兵", "", true},
          Case{"骑兵", std::string(301, 'x'), false}, Case{"骑兵流骑兵流骑兵流骑兵流骑兵流骑兵流骑兵流", "", true}}) {
        SCOPED_TRACE(c.title);
        type(*form, c.title, c.desc);
        EXPECT_EQ(form->sendButton()->isEnabled(), c.enabled);
    }
    // Reads what the last case left in the field, so the overlong title has to stay last. Six
    // times "骑兵流" plus "骑兵" makes 20 characters; the limit counts characters and not UTF-8 bytes.
    EXPECT_EQ(form->titleTextField()->text(), "骑兵流骑兵流骑兵流骑兵流骑兵流骑兵流骑兵");
}

TEST_F(PublishForm, ActionsReplaceTheDefaults) {
    auto list = std::make_shared<ReceivingList>();
    auto form = push({list, std::make_shared<UIViewController>()});
    int exits = 0;
    std::vector<std::string> sent;
    // The list in the stack could take the upload, so its empty record further down shows that the
    // action is used instead of the search.
    form->setSendAction(
        [&](const std::shared_ptr<ZUNHeroFormModel>& model, const std::string& title, const std::string& desc) {
            EXPECT_EQ(model, formation);
            sent = {title, desc};
        });
    form->setExitAction([&] { ++exits; });
    type(*form, " 骑兵 ", "描述 ");
    form->touchSend();
    EXPECT_EQ(sent, (std::vector<std::string>{"骑兵", "描述"}));
    EXPECT_TRUE(list->uploads.empty());
    // Send runs the exit action after the send action. As that action only counts, nothing pops
    // the form and it stays on top.
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(navigation->topViewController(), form);
    // Cancel asks first; "确定" leaves.
    form->alertViewClickedButtonAtIndex(0);
    EXPECT_EQ(exits, 1);
    form->alertViewClickedButtonAtIndex(1);
    EXPECT_EQ(exits, 2);
}

// Calls touchSend() directly, so the disabled send button does not stand in the way and the
// missing action alone decides that nothing happens.
TEST_F(PublishForm, SimulatorFormLeavesItsSendToTheSubclass) {
    auto root = std::make_shared<UIViewController>();
    navigation = UINavigationController::initWithRootViewController(root);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto form = std::make_shared<ZUNGameSimulatorPublishBaseViewController>();
    form->setPlaceholderName("名称");
    navigation->pushViewController(form, false);
    runUntilIdle();
    EXPECT_EQ(form->nameTextField()->placeholder(), "名称");
    EXPECT_FALSE(form->sendButton()->isEnabled());
    form->touchSend();  // no sendAction: nothing
    std::vector<std::string> sent;
    form->setSendAction([&](const std::string& name, const std::string& desc) { sent = {name, desc}; });
    form->nameTextField()->setText(" 名字 ");
    form->touchSend();
    // This form passes the name on with its spaces, unlike the upload form, and it stays open
    // after sending.
    EXPECT_EQ(sent, (std::vector<std::string>{" 名字 ", ""}));
    EXPECT_EQ(navigation->topViewController(), form);

    // Without shouldAlertForExit, or when it answers false, Cancel leaves at once.
    form->setShouldAlertForExit([] { return false; });
    // The answer false skips the question, so one call is enough to get back to the root.
    form->touchCancel();
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), root);
}

}  // namespace
