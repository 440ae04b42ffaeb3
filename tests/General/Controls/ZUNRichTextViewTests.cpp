/*
 * Exercises the rich text views: length warnings, copy and paste, notifications, the placeholder,
 * the character limit and the forwarding of edit actions. A small parser turns a typed smiley into
 * one attachment character that remembers its plain text, so lengths and caret positions count it
 * as one while copying gives the two characters back. Text goes in through insertText on a view
 * that is first responder in a visible window, as typing would do. The last test builds a chain of
 * two responders and checks that a text view hands its menu actions to that chain until the link
 * is cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "General/Controls/ZUNCharacterLimitRichTextView.h"
#include "General/Controls/ZUNForwardingActionTextView.h"
#include "General/Controls/ZUNInternalRichTextView.h"
#include "General/Controls/ZUNPlaceholderRichTextView.h"
#include "General/Controls/ZUNWarningLengthFlowRichTextView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Support/RichText/TextAttribute.h"
#include "Support/RichText/TextParser.h"

namespace {

// Turns every ":)" into one attachment character backed by ":)".
class SmileParser : public TextParser {
public:
    // Reports whether the text was changed. The search starts again after each replacement because
    // later positions have moved, and it ends because a replacement leaves one fewer ":)" to find.
    bool parseText(NSMutableAttributedString* text, NSRange* selection) override {
        bool changed = false;
        for (;;) {
            const auto pos = text->utf16String().find(u":)");
            if (pos == std::u16string::npos) return changed;
            // Two characters become one, so both attributes below cover a range of length 1 at the
            // same position.
            text->replaceCharactersInRange(NSRange{pos, 2}, std::u16string(u"\uFFFC"));
            text->addAttribute(NSAttachmentAttributeName, std::make_shared<TextAttachment>(), NSRange{pos, 1});
            // Keeps the plain form with the attachment; plain text for copying is read from it.
            text->addAttribute(TextBackedStringAttributeName, std::make_shared<TextBackedString>(":)"),
                               NSRange{pos, 1});
            // A caret behind the smiley moves back by the character that was lost: after "ab:)" it
            // stands at 4, the smiley is at 2, and it becomes 3. Otherwise it would point past the
            // end of the text.
            if (selection && selection->location > pos) selection->location -= 1;
            changed = true;
        }
    }
};

class ZUNRichTextViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        style = ZUNStyleSheet::currentStyleSheet();
    }
    std::shared_ptr<UIWindow> window;
    ZUNStyleSheet* style = nullptr;
};

TEST_F(ZUNRichTextViewTest, AttachmentsCountOneAndTheBadgeWorksAsInPlainViews) {
    auto view = ZUNWarningLengthFlowRichTextView::initWithFrame(CGRectMake(10, 100, 300, 120));
    window->addSubview(view);
    // Set before typing, so the parser runs on the inserted text.
    view->setTextParser(std::make_shared<SmileParser>());
    std::vector<bool> crossings;
    view->setWarningStateChangedBlock([&](bool over) { crossings.push_back(over); });
    view->setLengthThreshold(5);
    ASSERT_TRUE(view->becomeFirstResponder());
    view->insertText("ab:)");  // a, b and one emoji
    EXPECT_EQ(view->attributedText()->length(), 3u);
    // Five is the threshold itself; the badge appears once the length goes beyond it.
    EXPECT_EQ(view->warningLabel()->alpha(), 0);
    view->insertText(":):)");  // two more emojis: 5
    EXPECT_EQ(view->warningLabel()->alpha(), 0);
    view->insertText("c");
    // a, b, three emojis and c make 6, one more than the threshold of 5.
    EXPECT_EQ(view->warningLabel()->text(), "-1");
    // The block runs when the threshold is crossed, not for each insertion, so there is a single
    // entry so far.
    EXPECT_EQ(crossings, std::vector<bool>{true});
    // Typing keeps the earlier attachments.
    EXPECT_TRUE(view->attributedText()->attribute(NSAttachmentAttributeName, 2).object<TextAttachment>() != nullptr);
    // Nine characters were typed, but the three smileys count one each, which puts the caret at 6.
    EXPECT_EQ(view->selectedRange().location, 6u);
    // The first deletion takes the "c" and brings the length to 5, back within the threshold. The
    // second takes a whole emoji and adds no further crossing.
    view->deleteBackward();
    view->deleteBackward();  // one emoji goes
    EXPECT_EQ(view->warningLabel()->alpha(), 0);
    EXPECT_EQ(crossings, (std::vector<bool>{true, false}));
}

TEST_F(ZUNRichTextViewTest, CopyAndPasteCarryPlainTextOnly) {
    auto view = ZUNWarningLengthFlowRichTextView::initWithFrame(CGRectMake(10, 100, 300, 120));
    window->addSubview(view);
    EXPECT_FALSE(view->allowsPasteImage());
    EXPECT_FALSE(view->allowsPasteAttributedString());
    EXPECT_FALSE(view->allowsCopyAttributedString());
    view->setTextParser(std::make_shared<SmileParser>());
    ASSERT_TRUE(view->becomeFirstResponder());
    view->insertText("hi :) there");
    // Four characters are "h", "i", the space and the attachment. The pasteboard must get five,
    // since the attachment is written out as ":)".
    view->setSelectedRange(NSRange{0, 4});
    ASSERT_TRUE(view->performAction("copy:", nullptr));
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "hi :)");
    // An empty selection at the end makes the paste append and replace nothing.
    view->setSelectedRange(NSRange{view->attributedText()->length(), 0});
    ASSERT_TRUE(view->performAction("paste:", nullptr));
    EXPECT_EQ(TextPlainTextInRange(*view->attributedText(), NSRange{0, view->attributedText()->length()}),
              "hi :) therehi :)");
    // Typed text: 3 + 1 + 6 = 10 characters; pasted text: 3 + 1 = 4.
    EXPECT_EQ(view->attributedText()->length(), 14u);  // the pasted ":)" became an emoji as well
}

TEST_F(ZUNRichTextViewTest, RichTextViewPostsItsOwnNotifications) {
    auto view = ZUNPlaceholderRichTextView::initWithFrame(CGRectMake(10, 100, 300, 120));
    window->addSubview(view);
    std::vector<std::string> names;
    auto center = NSNotificationCenter::defaultCenter();
    std::vector<std::shared_ptr<NSObject>> tokens;
    for (const char* name : {TextViewTextDidBeginEditingNotification, TextViewTextDidChangeNotification,
                             TextViewTextDidEndEditingNotification}) {
        // Observing with the view as sender keeps notifications of other views out. The tokens are
        // kept because the blocks refer to the local names, so the observers must be removed
        // before the test returns.
        tokens.push_back(center->addObserverForName(name, view, nullptr,
                                                    [&](const NSNotification& note) { names.push_back(note.name()); }));
    }
    view->setPlaceholder("Title");
    window->layoutIfNeeded();
    ASSERT_TRUE(view->becomeFirstResponder());
    view->insertText("x");
    view->resignFirstResponder();
    // Comparing the whole list also catches a notification that is posted twice or out of order.
    EXPECT_EQ(names,
              (std::vector<std::string>{TextViewTextDidBeginEditingNotification, TextViewTextDidChangeNotification,
                                        TextViewTextDidEndEditingNotification}));
    advance(0.31);
    // The view has lost focus but still holds "x", so the placeholder stays in its small form at
    // 0.67. The wait lets the shrinking end.
    EXPECT_NEAR(view->placeholderLabel()->transform().a, 0.67, 1e-9);
    for (auto& token : tokens) center->removeObserver(token);
}

TEST_F(ZUNRichTextViewTest, RichControlHasNoSideInsetsAndForwardsItsDelegate) {
    // Stands in for a screen that wants to hear about editing.
    struct Screen : UITextViewDelegate {
        int began = 0;
        void textViewDidBeginEditing(const std::shared_ptr<UITextView>&) override { ++began; }
    };
    auto control = ZUNCharacterLimitRichTextView::initWithFrame(CGRectMake(10, 100, 300, 100));
    window->addSubview(control);
    EXPECT_EQ(control->textView()->textContainerInset().left, 0);
    EXPECT_EQ(control->textView()->textContainerInset().right, 0);
    EXPECT_EQ(control->textView()->textContainerInset().top, 8);
    auto screen = std::make_shared<Screen>();
    control->textView()->setDelegate(screen);
    // A delegate set on the outer text view must reach the internal one, or the screen would miss
    // the start of editing.
    EXPECT_EQ(control->internalTextView()->delegate(), screen);
    ASSERT_TRUE(control->textView()->becomeFirstResponder());
    EXPECT_EQ(screen->began, 1);
    EXPECT_EQ(control->currentBottomLineColor(), style->colorOfDarkerText());
    control->setCharacterLimit(2);
    control->textView()->insertText("abc");
    // Three characters against a limit of 2 give -1.
    EXPECT_EQ(control->textView()->warningLabel()->text(), "-1");
}

// A cell that handles "copy:" only; its next responder handles "delete:".
class ForwardTestResponder : public UIResponder {
public:
    // Actions in the order in which they arrived. performAction does not look at handles, so a
    // wrongly routed action would be recorded too.
    std::vector<std::string> performed;
    // The next link of the chain; null ends the search.
    std::shared_ptr<UIResponder> next;
    std::string handles;
    std::shared_ptr<UIResponder> nextResponder() const override { return next; }
    // Accepts exactly the one action named in handles, which lets a test place an action at a
    // chosen link.
    bool canPerformAction(const std::string& action, const std::shared_ptr<NSObject>&) const override {
        return action == handles;
    }
    bool performAction(const std::string& action, const std::shared_ptr<NSObject>&) override {
        performed.push_back(action);
        return true;
    }
};

TEST_F(ZUNRichTextViewTest, ForwardingResponderTakesTheEditActions) {
    auto input = ZUNForwardingActionTextView::initWithFrame(CGRectMake(10, 500, 300, 40));
    window->addSubview(input);
    ASSERT_TRUE(input->becomeFirstResponder());
    input->insertText("draft");
    // With text selected the view could copy by itself, so getting the cell as the target shows
    // that forwarding comes first.
    input->setSelectedRange(NSRange{0, 5});

    auto cell = std::make_shared<ForwardTestResponder>();
    auto table = std::make_shared<ForwardTestResponder>();
    cell->handles = "copy:";
    table->handles = "delete:";
    cell->next = table;
    input->setForwardingResponder(cell);

    EXPECT_EQ(input->targetForAction("copy:", nullptr), cell);
    // The cell refuses "delete:", so the search goes on to its next responder.
    EXPECT_EQ(input->targetForAction("delete:", nullptr), table);
    // Neither link handles "paste:".
    EXPECT_EQ(input->targetForAction("paste:", nullptr), nullptr);  // not the text view's own

    auto menu = UIMenuController::sharedMenuController();
    menu->setTargetRect(CGRectMake(0, 0, 10, 10), input);
    menu->setMenuVisible(true);
    ASSERT_TRUE(menu->simulateTapOnMenuItem("copy:"));
    EXPECT_EQ(cell->performed, std::vector<std::string>{"copy:"});
    EXPECT_TRUE(input->isFirstResponder());  // the keyboard stays up

    // A known old value proves that "draft" gets onto the pasteboard through the copy below.
    UIPasteboard::generalPasteboard()->setString("old");
    // Without a forwarding responder the text view is the target of its own actions again.
    input->setForwardingResponder(nullptr);
    EXPECT_EQ(input->targetForAction("copy:", nullptr), input);
    ASSERT_TRUE(input->performAction("copy:", nullptr));
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "draft");
}

}  // namespace
