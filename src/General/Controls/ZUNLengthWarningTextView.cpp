/*
 * Adds the over-length badge to either text view base from one template. Text changes, whether
 * typed or set in code, end in updateUI(), which recounts; font, bounds, inset, layout and scroll
 * changes end in updateWarningLabelFrame(), which just moves the badge. The badge exists from
 * createComponents() on, and until then both of these do nothing.
 */
#include "General/Controls/ZUNLengthWarningTextView.h"

#include <type_traits>

// The headers that declare this file's explicit instantiations extern: the
// declarations come before the definitions at the end, also where a unity
// batch includes those headers again after this file.
#include "General/Controls/ZUNWarningLengthFlowRichTextView.h"
#include "General/Controls/ZUNWarningLengthFlowTextView.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextView.h"
#include "Support/RichText/TextView.h"

namespace {

// Chosen at compile time: true for TextView and classes derived from it, false for UITextView. The
// constexpr branches below keep calls that one base lacks out of its instantiation.
template <class TextViewBase>
constexpr bool kLengthWarningIsRich = std::is_base_of_v<TextView, TextViewBase>;

}  // namespace

template <class TextViewBase>
ZUNLengthWarningTextView<TextViewBase>::ZUNLengthWarningTextView(CGRect frame) : TextViewBase(frame) {}

template <class TextViewBase>
ZUNLengthWarningTextView<TextViewBase>::~ZUNLengthWarningTextView() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

// Must run after construction, on an object held by a shared_ptr, since self() cannot give a
// shared reference inside a constructor.
template <class TextViewBase>
void ZUNLengthWarningTextView<TextViewBase>::createComponents() {
    ZUN_ASSERT_MAIN_THREAD();
    badge_ = std::make_unique<ZUNLengthWarningBadge>(*this);
    const char* changed = UITextViewTextDidChangeNotification;
    if constexpr (kLengthWarningIsRich<TextViewBase>) {
        this->setAllowsPasteImage(false);
        this->setAllowsPasteAttributedString(false);
        this->setAllowsCopyAttributedString(false);
        changed = TextViewTextDidChangeNotification;
    }
    auto me = this->template self<ZUNLengthWarningTextView>();
    // Passing this view as the notification's object as well limits the observation to its own
    // changes, so edits in other text views do not cause a recount here.
    NSNotificationCenter::defaultCenter()->addObserver(me, &ZUNLengthWarningTextView::textViewTextChanged, changed, me);
}

template <class TextViewBase>
void ZUNLengthWarningTextView<TextViewBase>::setLengthThreshold(std::int64_t threshold) {
    ZUN_ASSERT_MAIN_THREAD();
    // Needs createComponents() to have run, as badge_ is used directly. A refused threshold
    // changes nothing, so no recount follows.
    if (badge_->setLengthThreshold(threshold)) updateUI();
}

template <class TextViewBase>
void ZUNLengthWarningTextView<TextViewBase>::setText(std::optional<std::string> text) {
    ZUN_ASSERT_MAIN_THREAD();
    // UIKit posts its text-changed notification for user edits and not for text set in code, hence
    // the explicit recount.
    TextViewBase::setText(std::move(text));
    updateUI();
}

template <class TextViewBase>
void ZUNLengthWarningTextView<TextViewBase>::setAttributedText(std::shared_ptr<NSAttributedString> text) {
    ZUN_ASSERT_MAIN_THREAD();
    TextViewBase::setAttributedText(std::move(text));
    updateUI();
}

template <class TextViewBase>
void ZUNLengthWarningTextView<TextViewBase>::setFont(std::shared_ptr<UIFont> font) {
    ZUN_ASSERT_MAIN_THREAD();
    // The base gets a copy of the pointer because the badge takes it by move further down.
    TextViewBase::setFont(font);
    if (!badge_) return;
    badge_->setFont(std::move(font));
    // A new font changes the label's intrinsic size, so the frame has to be computed again.
    updateWarningLabelFrame();
}

template <class TextViewBase>
void ZUNLengthWarningTextView<TextViewBase>::setBounds(CGRect bounds) {
    ZUN_ASSERT_MAIN_THREAD();
    // The base goes first: the badge reads the host's bounds back to find its corner.
    TextViewBase::setBounds(bounds);
    updateWarningLabelFrame();
}

template <class TextViewBase>
void ZUNLengthWarningTextView<TextViewBase>::setTextContainerInset(UIEdgeInsets inset) {
    ZUN_ASSERT_MAIN_THREAD();
    TextViewBase::setTextContainerInset(inset);
    updateWarningLabelFrame();
}

template <class TextViewBase>
void ZUNLengthWarningTextView<TextViewBase>::textViewTextChanged(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    updateUI();
}

template <class TextViewBase>
void ZUNLengthWarningTextView<TextViewBase>::updateUI() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!badge_) return;
    // The rich view counts what it shows: each inline attachment is one
    // character of the attributed text's string.
    if constexpr (kLengthWarningIsRich<TextViewBase>) {
        badge_->update(*this, this->attributedText()->string());
    } else {
        badge_->update(*this, this->text());
    }
}

template <class TextViewBase>
void ZUNLengthWarningTextView<TextViewBase>::updateWarningLabelFrame() {
    ZUN_ASSERT_MAIN_THREAD();
    if (badge_) badge_->updateFrame(*this);
}

template <class TextViewBase>
void ZUNLengthWarningTextView<TextViewBase>::layoutSubviews() {
    TextViewBase::layoutSubviews();
    updateWarningLabelFrame();
}

template <class TextViewBase>
void ZUNLengthWarningTextView<TextViewBase>::contentOffsetDidChange() {
    TextViewBase::contentOffsetDidChange();
    updateWarningLabelFrame();
}

// The member definitions live in this .cpp, so other sources can link against just the bases
// instantiated here; a further base needs its own line.
template class ZUNLengthWarningTextView<UITextView>;
template class ZUNLengthWarningTextView<TextView>;
