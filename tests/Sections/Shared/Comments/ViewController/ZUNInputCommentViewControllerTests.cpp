#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Controls/ZUNWarningLengthFlowRichTextView.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "ScreenTesting.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewController.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Sections/Shared/Emoji/View/ZUNInputEmojiViewController.h"
#include "Sections/Shared/PhotoPicking/View/ZUNPhotoPickerAlbumCollectionViewCell.h"
#include "Sections/Shared/PhotoPicking/View/ZUNPickedItemView.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNInputPickedImageViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerAlbumViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

// Counts the sending side's entry instead of reporting it missing.
class CountingComposer : public ZUNInputCommentViewController {
public:
    void trySendComment() override { ++sends; }
    int sends = 0;
};

std::vector<std::shared_ptr<ZUNImageUploader>> pictures(int count) {
    std::vector<std::shared_ptr<ZUNImageUploader>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(ZUNImageUploader::initWithImage(std::make_shared<UIImage>(CGSizeMake(40 + i, 40), 1)));
    return out;
}

// A screen with the bar at its bottom edge, a logged-in user and a target,
// as the comment area sets it up.
class InputCommentBar : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        runUntilIdle();
        bar = std::make_shared<CountingComposer>();
        bar->setObjId("a1", "article");
        root->addChildViewController(bar);
        root->view()->addSubview(bar->view());
        bar->view()->setFrame(CGRectMake(0, screenHeight - bar->properHeight(), 375, bar->properHeight()));
        bar->didMoveToParentViewController(root);
        bar->inputTextViewHeightChangedBlock = [this](bool, CGFloat height) { heights.push_back(height); };
        settle();
    }
    void TearDown() override {
        bar->inputTextView()->resignFirstResponder();
        PlatformTest::TearDown();
    }
    void settle() { settleScreens(); }
    CGFloat barHeight() const { return bar->view()->frame().size.height; }
    CGFloat barBottom() const { return CGRectGetMaxY(bar->view()->frame()); }
    CGFloat textHeightPart() const {
        return barHeight() - bar->inputPanelHeight() - sheet->inputCommentTextFieldEdgeInsets().bottom -
               (bar->state() == ZUNInputCommentStateIdle ? sheet->inputCommentTextFieldEdgeInsets().top
                                                         : sheet->inputCommentToolbarHeight());
    }
    // A tap in the window (screen points).
    void tapAt(CGPoint point) {
        PlatformTouchSimulator(window).tap(point);
        settle();
    }
    void tap(const std::shared_ptr<UIView>& view) {
        ::tap(view);
        settle();
    }
    // What the picker was presented on (the bar is a child: its parent may present).
    std::shared_ptr<UIViewController> presented() const {
        if (auto shown = root->presentedViewController()) return shown;
        return bar->presentedViewController();
    }
    bool hitsStrip(CGPoint windowPoint) const {
        auto hit = window->hitTest(windowPoint, nullptr);
        return hit && hit->isDescendantOfView(bar->pickedImageContainerView());
    }
    std::string emojiButtonImage() const {
        auto image = bar->addEmojiButton()->imageForState(UIControlStateNormal);
        return image && image->name() ? *image->name() : "(none)";
    }

    const CGFloat screenHeight = UIScreen::mainScreen()->bounds().size.height;
    ZUNCommentListStyleSheet* sheet = ZUNCommentListStyleSheet::currentStyleSheet();
    const CGFloat emojiPanelHeight = ZUNChatStyleSheet::currentStyleSheet()->emojiPanelHeight();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<CountingComposer> bar;
    std::vector<CGFloat> heights;
};

// Every way between the three states, driven as a user does: taps on the
// idle field, the emoji button and the screen above the bar, and the
// delayed start of comment(). Each row is the state after its step.
TEST_F(InputCommentBar, StatesFollowTheUsersTapsAndTheKeyboard) {
    EXPECT_EQ(bar->state(), ZUNInputCommentStateIdle);
    EXPECT_DOUBLE_EQ(barBottom(), screenHeight);
    // One line of text, at least the field's minimum height.
    const CGFloat oneLine = textHeightPart();
    EXPECT_GE(oneLine, sheet->inputCommentTextFieldMinimumHeight());
    const CGFloat keyboard = PlatformKeyboard::kDefaultHeight;
    struct Step {
        const char* name;
        std::function<void()> act;
        ZUNInputCommentState state;
        bool editing;
        CGFloat panel;
        const char* emojiImage;
        bool panelShown;
    };
    const Step steps[] = {
        {"tap the idle field", [&] { tap(bar->invisibleCommentButton()); }, ZUNInputCommentStateTyping, true, keyboard,
         "btn_comment_sticker", true},
        {"emoji button while typing", [&] { tap(bar->addEmojiButton()); }, ZUNInputCommentStateEmoji, false,
         emojiPanelHeight, "btn_comment_keyboard", true},
        {"emoji button in the panel", [&] { tap(bar->addEmojiButton()); }, ZUNInputCommentStateTyping, true, keyboard,
         "btn_comment_sticker", true},
        {"tap above the bar", [&] { tapAt(CGPointMake(180, 100)); }, ZUNInputCommentStateIdle, false, 0,
         "btn_comment_sticker", true},
        {"comment() after its delay",
         [&] {
             bar->comment();
             runUntilIdle();
             EXPECT_EQ(bar->state(), ZUNInputCommentStateIdle);
             settle();
         },
         ZUNInputCommentStateTyping, true, keyboard, "btn_comment_sticker", true},
        {"emoji, then a tap above",
         [&] {
             tap(bar->addEmojiButton());
             tapAt(CGPointMake(180, 100));
         },
         ZUNInputCommentStateIdle, false, 0, "btn_comment_sticker", true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(bar->state(), step.state);
        EXPECT_EQ(bar->inputTextView()->isFirstResponder(), step.editing);
        EXPECT_EQ(PlatformKeyboard::isVisible(), step.editing);
        EXPECT_DOUBLE_EQ(bar->inputPanelHeight(), step.panel);
        EXPECT_EQ(emojiButtonImage(), step.emojiImage);
        EXPECT_EQ(bar->invisibleCommentButton()->isHidden(), step.editing);
        // Whatever lies under it, the bar keeps its bottom edge and holds
        // the text field, the toolbar (not idle) and the panel.
        EXPECT_DOUBLE_EQ(barBottom(), screenHeight);
        EXPECT_DOUBLE_EQ(textHeightPart(), oneLine);
        if (step.state == ZUNInputCommentStateIdle) {
            EXPECT_DOUBLE_EQ(barHeight(), bar->properHeight());
        }
    }
}

// The keyboard moving by itself changes the panel height but not the state;
// in the emoji state and while suppressed the keyboard is not followed.
TEST_F(InputCommentBar, FollowsTheKeyboardExceptInTheEmojiStateAndWhileSuppressed) {
    tap(bar->invisibleCommentButton());
    ASSERT_EQ(bar->state(), ZUNInputCommentStateTyping);
    const CGFloat typingHeight = barHeight();

    PlatformKeyboard::setKeyboardHeight(300);
    bar->inputTextView()->resignFirstResponder();
    bar->inputTextView()->becomeFirstResponder();
    settle();
    EXPECT_EQ(bar->state(), ZUNInputCommentStateTyping);
    EXPECT_DOUBLE_EQ(bar->inputPanelHeight(), 300);
    EXPECT_DOUBLE_EQ(barHeight(), typingHeight - PlatformKeyboard::kDefaultHeight + 300);
    EXPECT_DOUBLE_EQ(barBottom(), screenHeight);
    // The last will-show frame, bar and keyboard together.
    EXPECT_EQ(bar->keyboardEndFrame(), CGRectMake(0, screenHeight - 300 - barHeight(), 375, 300 + barHeight()));

    bar->suppressTextViewMessage();
    bar->inputTextView()->resignFirstResponder();
    settle();
    EXPECT_FALSE(PlatformKeyboard::isVisible());
    EXPECT_DOUBLE_EQ(bar->inputPanelHeight(), 300);
    EXPECT_TRUE(bar->invisibleCommentButton()->isHidden());  // the comment did not end
    bar->inputTextView()->becomeFirstResponder();
    bar->unsuppressTextViewMessage();
    settle();

    tap(bar->addEmojiButton());
    ASSERT_EQ(bar->state(), ZUNInputCommentStateEmoji);
    // A keyboard of another input comes up under the panel: ignored.
    PlatformKeyboard::inputDidBecomeFirstResponder(-1, 0);
    settle();
    EXPECT_DOUBLE_EQ(bar->inputPanelHeight(), emojiPanelHeight);
    PlatformKeyboard::inputDidResignFirstResponder();
    settle();
    EXPECT_DOUBLE_EQ(bar->inputPanelHeight(), emojiPanelHeight);
    EXPECT_DOUBLE_EQ(barBottom(), screenHeight);
}

// The field grows line by line up to its maximum, then scrolls; the bar's
// bottom edge never moves and each change is reported with the new height.
TEST_F(InputCommentBar, GrowsWithItsTextUpToTheMaximumKeepingItsBottomEdge) {
    tap(bar->invisibleCommentButton());
    const auto textView = bar->inputTextView();
    const CGFloat oneLine = textHeightPart();
    CGFloat previous = oneLine;
    bool reachedMaximum = false;
    for (int line = 0; line < 12; ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        heights.clear();
        textView->replaceCharactersInRange(textView->selectedRange(), line == 0 ? "一行" : "\n一行");
        settle();
        const CGFloat now = textHeightPart();
        EXPECT_GE(now, previous);
        EXPECT_LE(now, sheet->inputCommentTextFieldMaximumHeight());
        EXPECT_DOUBLE_EQ(barBottom(), screenHeight);
        ASSERT_FALSE(heights.empty());
        EXPECT_DOUBLE_EQ(heights.back(), barHeight());
        if (now == sheet->inputCommentTextFieldMaximumHeight()) reachedMaximum = true;
        previous = now;
    }
    EXPECT_TRUE(reachedMaximum);
    // Past the maximum the caret's line is scrolled into view.
    EXPECT_GT(textView->contentSize().height, textView->bounds().size.height);
    EXPECT_GT(textView->contentOffset().y, 0);
    EXPECT_TRUE(bar->inputViewPlaceholderLabel()->isHidden());

    // Deleting shrinks it back to one line.
    textView->setSelectedRange(NSRange{0, static_cast<NSUInteger>(textView->text().size())});
    textView->deleteBackward();
    settle();
    EXPECT_DOUBLE_EQ(textHeightPart(), oneLine);
    EXPECT_DOUBLE_EQ(barBottom(), screenHeight);
    EXPECT_FALSE(bar->inputViewPlaceholderLabel()->isHidden());
}

// The line-break key and a paste of exactly "\n" send instead of typing;
// other text, even with line breaks in it, is typed.
TEST_F(InputCommentBar, TheLineBreakSendsInsteadOfTyping) {
    tap(bar->invisibleCommentButton());
    const auto textView = bar->inputTextView();
    struct Case {
        const char* name;
        std::function<void()> act;
        int sends;
        std::string text;
    };
    const Case cases[] = {
        {"typed line break", [&] { textView->insertText("\n"); }, 1, ""},
        {"pasted line break", [&] { textView->replaceCharactersInRange(textView->selectedRange(), "\n"); }, 2, ""},
        {"text with a line break", [&] { textView->replaceCharactersInRange(textView->selectedRange(), "a\nb"); }, 2,
         "a\nb"},
        {"the panel's send button", [&] { bar->inputEmojiViewController()->sendButtonTouchedBlock(); }, 3, "a\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(bar->sends, c.sends);
        EXPECT_EQ(textView->text(), c.text);
    }
}

// The picture limit: the add-image button is disabled at the limit until the
// next text change; the picker is then asked for what is left (0: a hint
// and nothing opens). The strip floats above the bar only with pictures.
TEST_F(InputCommentBar, PictureLimitAndTheStrip) {
    tap(bar->invisibleCommentButton());
    struct Case {
        const char* name;
        std::function<void()> act;
        std::size_t count;
        bool addEnabled;
        bool stripShown;
    };
    const Case cases[] = {
        {"none", [] {}, 0, true, false},
        {"two set", [&] { bar->setPickedImages(pictures(2)); }, 2, true, true},
        {"one appended", [&] { bar->appendImages(pictures(1)); }, 3, false, true},
        {"a text change", [&] { bar->inputTextView()->insertText("x"); }, 3, true, true},
        {"one removed with its delete button",
         [&] {
             window->layoutIfNeeded();
             auto cell = std::dynamic_pointer_cast<ZUNPickedItemCollectionViewCell>(
                 bar->pickedImageViewController()->pickedView()->collectionView()->cellForItemAtIndexPath(
                     NSIndexPath::indexPathForItem(0, 0)));
             ASSERT_NE(cell, nullptr);
             EXPECT_TRUE(PlatformTouchSimulator::tap(cell->deleteButton()));
         },
         2, true, true},
        {"all cleared", [&] { bar->setPickedImages({}); }, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        settle();
        EXPECT_EQ(bar->pickedImageCount(), c.count);
        EXPECT_EQ(bar->addImageButton()->isEnabled(), c.addEnabled);
        EXPECT_EQ(bar->pickedImageContainerView()->alpha(), c.stripShown ? 1 : 0);
        // Pictures alone may be sent: the Send key needs text only without them.
        EXPECT_EQ(bar->inputTextView()->traits().enablesReturnKeyAutomatically, c.count == 0);
        EXPECT_TRUE(bar->inputTextView()->isFirstResponder());
        if (c.stripShown) {
            const CGRect strip = bar->pickedImageContainerView()->frame();
            EXPECT_DOUBLE_EQ(CGRectGetMaxY(strip), -sheet->inputCommentPickedImageViewBottomMargin());
            EXPECT_LE(CGRectGetMaxX(strip), 375);
        }
    }

    // At the limit the picker is asked for none: the hint, nothing opens.
    bar->setPickedImages(pictures(3));
    bar->inputTextView()->insertText("y");
    settle();
    ASSERT_EQ(bar->pickedImageCount(), 3u);
    ASSERT_TRUE(bar->addImageButton()->isEnabled());
    tap(bar->addImageButton());
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("你只能选择0张相片了"));
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(bar->pickedImageCount(), 3u);
    EXPECT_EQ(bar->textViewUpdatePending(), 0);
    EXPECT_TRUE(bar->inputTextView()->isFirstResponder());
}

// Picking from the library while typing: the picker asks for what is left,
// the picked photos join the strip, and the keyboard comes back; from the
// emoji state the panel comes back instead.
TEST_F(InputCommentBar, PickingReturnsToTheKeyboardOrThePanel) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    for (int i = 0; i < 4; ++i) {
        PHPhotoLibrary::sharedPhotoLibrary()->simulateSaveImage(std::make_shared<UIImage>(CGSizeMake(60 + i, 40), 1),
                                                                PHAssetMediaType::Image,
                                                                NSDate::dateWithTimeIntervalSince1970(100 + i));
    }
    struct Case {
        const char* name;
        ZUNInputCommentState state;
        int before;
        int checks;
        std::size_t count;
    };
    const Case cases[] = {
        {"typing, two photos into an empty strip", ZUNInputCommentStateTyping, 0, 2, 2},
        {"emoji, two photos after one", ZUNInputCommentStateEmoji, 1, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bar->setPickedImages(pictures(c.before));
        bar->enterState(c.state);
        settle();
        const CGFloat heightBefore = barHeight();
        tap(bar->addImageButton());
        auto run = std::dynamic_pointer_cast<ZUNPhotoPickerViewController>(presented());
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(bar->textViewUpdatePending(), 1);
        EXPECT_TRUE(bar->inputEmojiViewController()->view()->isHidden());
        auto grid = std::dynamic_pointer_cast<ZUNPhotoPickerAlbumViewController>(run->topViewController());
        ASSERT_NE(grid, nullptr);
        window->layoutIfNeeded();
        for (long item = 1; item <= c.checks; ++item) {
            auto cell = std::dynamic_pointer_cast<ZUNPhotoPickerAlbumCollectionViewCell>(
                grid->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0)));
            ASSERT_NE(cell, nullptr);
            PlatformTouchSimulator::tap(cell->checkButton());
            runUntilIdle();
        }
        run->complete();
        settle();
        EXPECT_EQ(presented(), nullptr);
        EXPECT_EQ(bar->pickedImageCount(), c.count);
        EXPECT_EQ(bar->textViewUpdatePending(), 0);
        EXPECT_EQ(bar->state(), c.state);
        EXPECT_EQ(bar->inputTextView()->isFirstResponder(), c.state == ZUNInputCommentStateTyping);
        // The panel comes back in the emoji state; while typing it stays behind the keyboard, hidden.
        EXPECT_EQ(bar->inputEmojiViewController()->view()->isHidden(), c.state == ZUNInputCommentStateTyping);
        EXPECT_DOUBLE_EQ(barHeight(), heightBefore);
        EXPECT_DOUBLE_EQ(barBottom(), screenHeight);
    }
}

// Touches above the bar: in the idle state they reach the screen behind; in
// the other states the dismiss area takes them; the strip takes its own.
TEST_F(InputCommentBar, HitTestingAboveTheBar) {
    const auto barView = bar->view();
    const auto inBar = [&](CGPoint windowPoint) {
        return barView->pointInside(barView->convertPointFrom(windowPoint, window), nullptr);
    };
    const CGPoint above = CGPointMake(180, 100);
    const CGPoint inside = CGPointMake(180, screenHeight - 5);
    EXPECT_TRUE(inBar(inside));
    EXPECT_FALSE(inBar(above));
    EXPECT_EQ(window->hitTest(above, nullptr), root->view());

    tap(bar->invisibleCommentButton());
    EXPECT_TRUE(inBar(above));
    EXPECT_EQ(window->hitTest(above, nullptr), bar->dismissKeyboardButton());

    bar->setPickedImages(pictures(1));
    settle();
    // The screen above is dimmed while pictures wait.
    ASSERT_NE(bar->dismissKeyboardButton()->backgroundColor(), nullptr);
    EXPECT_TRUE(
        bar->dismissKeyboardButton()->backgroundColor()->isEqual(*sheet->colorOfHighlightedMaskOnDarkBackground()));
    // The strip's centre in the window (it moves with the bar's top edge).
    const auto onStrip = [&] {
        const CGRect strip = bar->pickedImageContainerView()->frame();
        return barView->convertPoint(CGPointMake(CGRectGetMidX(strip), CGRectGetMidY(strip)), window);
    };
    EXPECT_TRUE(hitsStrip(onStrip()));

    tapAt(above);
    EXPECT_EQ(bar->state(), ZUNInputCommentStateIdle);
    // With pictures the strip still takes touches; elsewhere above, the screen behind.
    EXPECT_TRUE(hitsStrip(onStrip()));
    EXPECT_TRUE(bar->dismissKeyboardButton()->backgroundColor()->isEqual(*UIColor::clearColor()));
    EXPECT_EQ(window->hitTest(CGPointMake(180, 40), nullptr), root->view());
}

// hideAutomatically: invisible while idle (touches pass through), shown
// while a comment is written.
TEST_F(InputCommentBar, HidesAutomaticallyWhileIdle) {
    bar->setHideAutomatically(true);
    settle();
    EXPECT_EQ(bar->view()->alpha(), 0);
    bar->comment();
    settle();
    EXPECT_EQ(bar->state(), ZUNInputCommentStateTyping);
    EXPECT_EQ(bar->view()->alpha(), 1);
    tapAt(CGPointMake(180, 100));
    EXPECT_EQ(bar->view()->alpha(), 0);
}

// Emoji from the panel go into the text at the caret; backspace deletes.
TEST_F(InputCommentBar, EmojiPanelTypesIntoTheField) {
    tap(bar->invisibleCommentButton());
    tap(bar->addEmojiButton());
    const auto panel = bar->inputEmojiViewController();
    panel->charEmojiPickedBlock("😀", nullptr);
    panel->charEmojiPickedBlock("😁", nullptr);
    EXPECT_EQ(bar->inputTextView()->text(), "😀😁");
    panel->backspacePickedBlock();
    EXPECT_EQ(bar->inputTextView()->text(), "😀");
    EXPECT_EQ(bar->state(), ZUNInputCommentStateEmoji);
}

// Placeholders, and a bar without a target that never opens.
TEST_F(InputCommentBar, PlaceholderAndUnconfiguredTarget) {
    EXPECT_EQ(bar->inputViewPlaceholderLabel()->text(), "发表评论");
    bar->setObjId("q1", "expert-help-question");
    EXPECT_EQ(bar->inputViewPlaceholderLabel()->text(), "我来回答");
    bar->setTargetCommentModelToReply(
        ZUNCommentModel::modelFromJSON({{"_id", "c1"}, {"content", "原文"}, {"user", {{"nickname", "小明"}}}}),
        nullptr);
    EXPECT_EQ(bar->inputViewPlaceholderLabel()->text(), "回复小明：");
    // Dismissed without content: the reply target goes.
    tap(bar->invisibleCommentButton());
    tapAt(CGPointMake(180, 100));
    EXPECT_EQ(bar->inputViewPlaceholderLabel()->text(), "我来回答");

    bar->setObjId("", "article");
    bar->comment();
    settle();
    EXPECT_EQ(bar->state(), ZUNInputCommentStateIdle);
}

// Nobody logged in: a tap on the field asks for a login and stays idle; a
// login that does not happen clears the text and the pictures.
TEST_F(InputCommentBar, LoggedOutTapStaysIdleAndACancelledLoginClears) {
    bar->inputTextView()->setText(std::string("draft"));
    bar->setPickedImages(pictures(1));
    ZUNLoginManager::manager()->setCurrentUser(nullptr);
    tap(bar->invisibleCommentButton());
    EXPECT_EQ(bar->state(), ZUNInputCommentStateIdle);
    EXPECT_FALSE(bar->inputTextView()->isFirstResponder());
    EXPECT_FALSE(PlatformKeyboard::isVisible());
    // The login screen is not available here, so the login ends cancelled.
    EXPECT_EQ(bar->inputTextView()->text(), "");
    EXPECT_EQ(bar->pickedImageCount(), 0u);
}

}  // namespace
