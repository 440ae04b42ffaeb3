#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UITextViewScrolling.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// Ten one-word lines ("line0\n" … "line9", 6 UTF-16 units each but the last)
// in a view three lines high: every case starts at one end and must end with
// the lines of the range inside the bounds, having scrolled no further than
// needed.
class UITextViewFromCodeTest : public PlatformTest {};

TEST_F(UITextViewFromCodeTest, ShowsTheLinesOfTheRangeScrollingTheLeast) {
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    auto textView = std::make_shared<UITextView>(CGRectMake(0, 0, 200, 0));
    textView->setFont(UIFont::systemFontOfSize(15));
    textView->setTextContainerInset(UIEdgeInsetsMake(8, 4, 8, 4));
    std::string text;
    for (int i = 0; i < 10; ++i) text += (i ? "\n" : "") + std::string("line") + std::to_string(i);
    textView->setText(text);
    const CGFloat lineHeight = textView->font()->lineHeight();
    const CGFloat height = 8 + 3 * lineHeight + 8;
    textView->setFrame(CGRectMake(0, 0, 200, height));
    window->addSubview(textView);
    textView->layoutIfNeeded();
    ASSERT_GT(textView->contentSize().height, height);
    // The last line with the bottom inset below it at the bottom edge.
    const CGFloat bottom = 7 * lineHeight;

    struct Case {
        const char* name;
        CGFloat startOffset;
        NSRange range;
        int firstLine, lastLine;  // the lines that must show
        CGFloat expectedOffset;
    };
    const Case cases[] = {
        {"caret at the end, from the top", 0, {59, 0}, 9, 9, bottom},
        {"caret at the start, from the bottom", bottom, {0, 0}, 0, 0, 0},
        {"caret in line 5, from the top", 0, {32, 0}, 5, 5, 6 * lineHeight - 3 * lineHeight},
        {"range over lines 4 to 6, from the bottom", bottom, {25, 14}, 4, 6, 4 * lineHeight},
        {"caret in a shown line does not move", 0, {7, 0}, 1, 1, 0},
        {"a range past the text is clamped to the end", 0, {500, 3}, 9, 9, bottom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        textView->setContentOffset(CGPointMake(0, c.startOffset));
        scrollRangeToVisible(*textView, c.range);
        const CGFloat offset = textView->contentOffset().y;
        EXPECT_NEAR(offset, c.expectedOffset, 0.01);
        EXPECT_LE(offset, 8 + c.firstLine * lineHeight + 0.01);
        EXPECT_GE(offset + height, 8 + (c.lastLine + 1) * lineHeight - 0.01);
    }
}

}  // namespace

namespace {

class RecordingTextViewDelegate : public UITextViewDelegate {
public:
    bool textViewShouldChangeTextInRange(const std::shared_ptr<UITextView>&, NSRange,
                                         const std::string& text) override {
        asked.push_back(text);
        return text != "no";
    }
    void textViewDidChange(const std::shared_ptr<UITextView>&) override { ++changes; }
    std::vector<std::string> asked;
    int changes = 0;
};

// An input panel types into a text view that is not first responder (the
// keyboard is down): the delegate is asked and told as for typing; a field
// still types only while editing.
TEST_F(UITextViewFromCodeTest, ATextViewTakesTypingFromCodeWithoutTheKeyboard) {
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    auto textView = std::make_shared<UITextView>(CGRectMake(0, 0, 200, 40));
    auto delegate = std::make_shared<RecordingTextViewDelegate>();
    textView->setDelegate(delegate);
    window->addSubview(textView);
    ASSERT_FALSE(textView->isFirstResponder());
    struct Step {
        std::function<bool()> act;
        bool changed;
        std::string text;
    };
    const Step steps[] = {
        {[&] { return textView->insertText("ab"); }, true, "ab"},
        {[&] { return textView->insertText("no"); }, false, "ab"},
        {[&] { return textView->deleteBackward(); }, true, "a"},
        {[&] {
             return textView->replaceCharactersInRange(NSRange{0, 1}, "xy");
         },
         true, "xy"},
    };
    int changes = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        EXPECT_EQ(step.act(), step.changed);
        if (step.changed) ++changes;
        EXPECT_EQ(textView->text(), step.text);
        EXPECT_EQ(delegate->changes, changes);
    }
    EXPECT_FALSE(textView->isFirstResponder());
    EXPECT_FALSE(PlatformKeyboard::isVisible());

    auto field = std::make_shared<UITextField>(CGRectMake(0, 50, 200, 30));
    window->addSubview(field);
    EXPECT_FALSE(field->insertText("a"));
    EXPECT_EQ(field->text(), "");
}

}  // namespace
