/*
 * Keeps its own attributed text, storage_, beside the one the platform text view shows, and keeps
 * the two in step. Setting a text or parser fills storage_ and ends in parseAndShow, which parses
 * it and pushes a copy to the platform view. User edits come the other way: the platform's change
 * notification makes the view compare its plain text with storage_ and patch the stretch that
 * differs. The copy and cut actions read storage_, because backing text lives there and not in the
 * plain string.
 */
#include "Support/RichText/TextView.h"

#include <algorithm>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Support/RichText/TextAttribute.h"
#include "Support/RichText/TextParser.h"

namespace {

// The attributes typed text takes at location: those of the character before
// it (else the first), without the ones that belong to one stretch only.
NSAttributeDictionary textViewTypingAttributes(const NSAttributedString& text, NSUInteger location,
                                               const NSAttributeDictionary& fallback) {
    if (text.length() == 0) return fallback;
    // At location 0 there is no character before, so the first one's attributes are used.
    NSAttributeDictionary attributes = text.attributesAtIndex(location > 0 ? location - 1 : 0);
    for (auto it = attributes.begin(); it != attributes.end();) {
        // erase returns the next iterator; stepping the erased one would be invalid.
        it = TextAttributeIsOfOneRunOnly(it->first) ? attributes.erase(it) : std::next(it);
    }
    return attributes.empty() ? fallback : attributes;
}

}  // namespace

std::shared_ptr<TextView> TextView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<TextView>(PassKey<TextView>(), frame);
    // Runs after make_shared because registering the observers needs self(), a shared pointer to
    // the finished view.
    view->createTextViewComponents();
    return view;
}

TextView::TextView(CGRect frame) : UITextView(frame), storage_(std::make_shared<NSMutableAttributedString>()) {}

TextView::TextView(PassKey<TextView>, CGRect frame) : TextView(frame) {}

TextView::~TextView() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void TextView::createTextViewComponents() {
    ZUN_ASSERT_MAIN_THREAD();
    auto center = NSNotificationCenter::defaultCenter();
    auto me = self<TextView>();
    // The last argument limits the observation to notifications posted by this view, so edits in
    // other text views do not arrive here.
    center->addObserver(me, &TextView::platformBeganEditing, UITextViewTextDidBeginEditingNotification, me);
    center->addObserver(me, &TextView::platformTextChanged, UITextViewTextDidChangeNotification, me);
    center->addObserver(me, &TextView::platformEndedEditing, UITextViewTextDidEndEditingNotification, me);
}

void TextView::setTextParser(std::shared_ptr<TextParser> parser) {
    ZUN_ASSERT_MAIN_THREAD();
    textParser_ = std::move(parser);
    parseAndShow();
}

std::shared_ptr<NSAttributedString> TextView::attributedText() const {
    ZUN_ASSERT_MAIN_THREAD();
    return storage_->copy();
}

void TextView::setText(std::optional<std::string> text) {
    ZUN_ASSERT_MAIN_THREAD();
    UITextView::setText(std::move(text));
    // Read back from the platform view rather than built from the string, so storage_ starts with
    // the attributes the platform gave the text.
    storage_ = UITextView::attributedText()->mutableCopy();
    parseAndShow();
}

void TextView::setAttributedText(std::shared_ptr<NSAttributedString> text) {
    ZUN_ASSERT_MAIN_THREAD();
    UITextView::setAttributedText(text);
    storage_ = text ? text->mutableCopy() : std::make_shared<NSMutableAttributedString>();
    parseAndShow();
}

void TextView::platformTextChanged(const NSNotification&) {
    // Holds the view until the end of the method, since the parser or an observer of the
    // notification may drop the last other reference to it.
    auto keepAlive = self<TextView>();
    // The platform view edited plain text: carry the edit over to the
    // attributed text.
    const std::u16string& before = storage_->utf16String();
    const std::u16string after = utf16FromUTF8(text());
    std::size_t prefix = 0;
    const std::size_t shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    // The suffix may not run into the prefix. With "aa" becoming "aaa" the prefix is 2, which
    // leaves no room for a suffix, so the edit is an insertion of "a" at 2. With "hello" becoming
    // "hallo" the prefix is 1 and the suffix 3, so one unit at 1 is replaced by "a".
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    const NSRange replaced{prefix, before.size() - prefix - suffix};
    const std::u16string inserted = after.substr(prefix, after.size() - prefix - suffix);
    NSAttributeDictionary fallback{{NSFontAttributeName, font()}, {NSForegroundColorAttributeName, textColor()}};
    // The attributes are looked up before the replacement, while prefix still refers to the old
    // text.
    NSAttributedString insertedText(inserted, textViewTypingAttributes(*storage_, prefix, fallback));
    storage_->replaceCharactersInRange(replaced, insertedText);
    // While text is marked, showing storage_ again would disturb the input method's composition,
    // so only storage_ is updated.
    if (!markedTextRange()) parseAndShow();
    NSNotificationCenter::defaultCenter()->postNotificationName(TextViewTextDidChangeNotification, keepAlive);
}

void TextView::platformBeganEditing(const NSNotification&) {
    NSNotificationCenter::defaultCenter()->postNotificationName(TextViewTextDidBeginEditingNotification,
                                                                self<TextView>());
}

void TextView::platformEndedEditing(const NSNotification&) {
    NSNotificationCenter::defaultCenter()->postNotificationName(TextViewTextDidEndEditingNotification,
                                                                self<TextView>());
}

void TextView::parseAndShow() {
    // Taken before the text is set, which can move the caret; the parser may correct it to fit the
    // text it changed.
    NSRange selection = selectedRange();
    if (textParser_) textParser_->parseText(storage_.get(), &selection);
    // A copy, so later edits to storage_ do not reach the text the platform view holds.
    UITextView::setAttributedText(storage_->copy());
    setSelectedRange(selection);
}

bool TextView::canPerformAction(const std::string& action, const std::shared_ptr<NSObject>&) const {
    if (!isEditing()) return false;
    if (action == "paste:") return UIPasteboard::generalPasteboard()->string().has_value();
    if (action == "copy:" || action == "cut:") return selectedRange().length > 0;
    if (action == "select:" || action == "selectAll:") return storage_->length() > 0;
    return false;
}

bool TextView::performAction(const std::string& action, const std::shared_ptr<NSObject>& sender) {
    if (!canPerformAction(action, sender)) return false;
    const NSRange selection = selectedRange();
    if (action == "copy:" || action == "cut:") {
        // Copied before the cut removes the characters, with the selection read once for both.
        UIPasteboard::generalPasteboard()->setString(TextPlainTextInRange(*storage_, selection));
        if (action == "cut:") replaceCharactersInRange(selection, "");
        return true;
    }
    if (action == "paste:") {
        auto string = UIPasteboard::generalPasteboard()->string();
        return string && insertText(*string);
    }
    if (action == "selectAll:") {
        setSelectedRange(NSRange{0, storage_->length()});
        return true;
    }
    if (action == "select:") {
        // The composed character sequence before the caret (or at it).
        const NSUInteger at = selection.location > 0 ? selection.location - 1 : 0;
        // With the caret at 5 the sequence containing unit 4 is selected, so an emoji made of
        // several units is taken whole.
        setSelectedRange(rangeOfComposedCharacterSequenceAtIndex(text(), at));
        return true;
    }
    return false;
}
