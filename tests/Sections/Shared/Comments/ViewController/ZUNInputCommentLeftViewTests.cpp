#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Controls/ZUNWarningLengthFlowRichTextView.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "ScreenTesting.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewControllerLeftViewManager.h"

namespace {

using Tag = std::optional<std::string>;

// A composer at the bottom of a screen, as the comment area embeds it.
class InputCommentLeftView : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        runUntilIdle();
        root->addChildViewController(bar);
        root->view()->addSubview(bar->view());
        bar->view()->setFrame(CGRectMake(0, 667 - bar->properHeight(), 375, bar->properHeight()));
        bar->didMoveToParentViewController(root);
        settle();
    }
    void settle() { settleScreens(); }
    std::shared_ptr<ZUNInputCommentViewControllerPKArticleLeftViewManager> pk() const {
        return std::dynamic_pointer_cast<ZUNInputCommentViewControllerPKArticleLeftViewManager>(bar->leftViewManager());
    }
    std::string buttonImage() const {
        auto image = pk()->button()->imageForState(UIControlStateNormal);
        return image && image->name() ? *image->name() : "(none)";
    }
    bool flipRunning() const { return !pk()->button()->imageView()->layer()->animationKeys().empty(); }
    CGFloat textViewLeading() const { return bar->inputTextView()->frame().origin.x; }

    ZUNCommentListStyleSheet* sheet = ZUNCommentListStyleSheet::currentStyleSheet();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<ZUNInputCommentViewController> bar = ZUNInputCommentViewController::create();
};

TEST(InputCommentLeftViewManagers, OnlyTwoSidedArticlesHaveOne) {
    for (const char* type :
         {"article", "video", "wall-image", "comment", "lineup", "expert-help-question", "forum-thread", ""}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(ZUNInputCommentViewControllerLeftViewManager::leftViewManagerForType(type), nullptr);
    }
    EXPECT_NE(std::dynamic_pointer_cast<ZUNInputCommentViewControllerPKArticleLeftViewManager>(
                  ZUNInputCommentViewControllerLeftViewManager::leftViewManagerForType("article-pk")),
              nullptr);
}

// The side button: each tap flips to the other side (the flip and the tint
// animate), the path shows the other side's colour, and the choice is the
// user's from then on.
TEST_F(InputCommentLeftView, TheSideButtonFlipsBetweenTheSides) {
    EXPECT_EQ(bar->leftView(), nullptr);
    EXPECT_DOUBLE_EQ(textViewLeading(), sheet->inputCommentTextFieldEdgeInsets().left);

    bar->setObjId("pk1", "article-pk", Tag(ZUNCommentTagPKRed));
    settle();
    ASSERT_NE(pk(), nullptr);
    ASSERT_NE(bar->leftView(), nullptr);
    const CGFloat width = std::round(375.0 / 720 * 120);
    // As wide as made (120 of 720); as high as the field with its insets.
    EXPECT_DOUBLE_EQ(bar->leftView()->frame().size.width, width);
    EXPECT_DOUBLE_EQ(bar->leftView()->frame().size.height, bar->inputTextView()->frame().size.height +
                                                               sheet->inputCommentTextFieldEdgeInsets().top +
                                                               sheet->inputCommentTextFieldEdgeInsets().bottom);
    EXPECT_DOUBLE_EQ(textViewLeading(), width);
    EXPECT_EQ(pk()->currentTag(), Tag(ZUNCommentTagPKRed));
    EXPECT_EQ(buttonImage(), "ic_pk_red_flip");
    EXPECT_FALSE(bar->tagChangedByUser());

    struct Tap {
        Tag tag;
        const char* image;
        std::shared_ptr<UIColor> pathTint;
    };
    const Tap taps[] = {
        {Tag(ZUNCommentTagPKBlue), "ic_pk_blue_flip", sheet->colorOfSlightRedTint()},
        {Tag(ZUNCommentTagPKRed), "ic_pk_red_flip", sheet->colorOfSlightBlueTint()},
        {Tag(ZUNCommentTagPKBlue), "ic_pk_blue_flip", sheet->colorOfSlightRedTint()},
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(*tap.tag);
        ASSERT_TRUE(PlatformTouchSimulator::tap(pk()->button()));
        EXPECT_TRUE(flipRunning());
        settle();
        EXPECT_EQ(bar->tag(), tap.tag);
        EXPECT_EQ(pk()->currentTag(), tap.tag);
        EXPECT_EQ(buttonImage(), tap.image);
        EXPECT_TRUE(pk()->imageView()->tintColor()->isEqual(*tap.pathTint));
        EXPECT_TRUE(bar->tagChangedByUser());
    }
    // Showing the side already shown replays nothing.
    pk()->updateLeftView();
    EXPECT_FALSE(flipRunning());
}

// The page's side is followed until the user flips; a new target lets the
// page set it again; setObjId itself always sets its tag.
TEST_F(InputCommentLeftView, ThePagesSideUntilTheUserChooses) {
    bar->setObjId("pk1", "article-pk");
    settle();
    struct Step {
        const char* name;
        std::function<bool()> act;  // answers what setTagIfNotChangedByUser answered (true otherwise)
        bool answer;
        Tag tag;
    };
    const Step steps[] = {
        {"page reports blue", [&] { return bar->setTagIfNotChangedByUser(Tag(ZUNCommentTagPKBlue)); }, true,
         Tag(ZUNCommentTagPKBlue)},
        {"user flips to red",
         [&] {
             PlatformTouchSimulator::tap(pk()->button());
             return true;
         },
         true, Tag(ZUNCommentTagPKRed)},
        {"page reports blue again", [&] { return bar->setTagIfNotChangedByUser(Tag(ZUNCommentTagPKBlue)); }, false,
         Tag(ZUNCommentTagPKRed)},
        {"same target set again keeps the choice's flag",
         [&] {
             bar->setObjId("pk1", "article-pk", Tag(ZUNCommentTagPKBlue));
             return bar->setTagIfNotChangedByUser(Tag(ZUNCommentTagPKRed));
         },
         false, Tag(ZUNCommentTagPKBlue)},
        {"a new article lets the page choose",
         [&] {
             bar->setObjId("pk2", "article-pk");
             return bar->setTagIfNotChangedByUser(Tag(ZUNCommentTagPKBlue));
         },
         true, Tag(ZUNCommentTagPKBlue)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.act(), step.answer);
        settle();
        EXPECT_EQ(bar->tag(), step.tag);
        EXPECT_EQ(pk()->currentTag(), step.tag);
    }
}

// A composer whose target changes from a two-sided article to another type
// loses the side button; the text field starts at its inset again.
TEST_F(InputCommentLeftView, AnotherTypeRemovesTheSideButton) {
    bar->setObjId("pk1", "article-pk", Tag(ZUNCommentTagPKRed));
    settle();
    const auto leftView = bar->leftView();
    ASSERT_NE(leftView, nullptr);
    bar->setObjId("c1", "comment");
    settle();
    EXPECT_EQ(bar->leftViewManager(), nullptr);
    EXPECT_EQ(bar->leftView(), nullptr);
    EXPECT_EQ(leftView->superview(), nullptr);
    EXPECT_DOUBLE_EQ(textViewLeading(), sheet->inputCommentTextFieldEdgeInsets().left);
    EXPECT_EQ(bar->tag(), std::nullopt);
}

}  // namespace
