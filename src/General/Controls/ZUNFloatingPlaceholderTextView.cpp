/*
 * Connects a text view to its floating placeholder, for two different text view bases. Editing
 * notifications set the editing flag and animate the label, while layout passes place it without
 * animation. createPlaceholderLabel must be called after construction, since the constructor
 * subscribes to nothing. The label sits in the host's superview, so superview changes and
 * destruction have to be passed on to it.
 */
#include "General/Controls/ZUNFloatingPlaceholderTextView.h"

#include <type_traits>

// The headers that declare this file's explicit instantiations extern: the
// declarations come before the definitions at the end, also where a unity
// batch includes those headers again after this file.
#include "General/Controls/ZUNPlaceholderRichTextView.h"
#include "General/Controls/ZUNPlaceholderTextView.h"
#include "General/Controls/ZUNWarningLengthFlowRichTextView.h"
#include "General/Controls/ZUNWarningLengthFlowTextView.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"

namespace {

// The notifications each kind of view posts about itself.
struct FloatingPlaceholderNotifications {
    const char* began;
    const char* ended;
    const char* changed;
};

// Picks the names at compile time from the base class: views derived from TextView post their own
// set, the others the UITextView set. Observing the wrong set would leave the label deaf to
// editing.
template <class WarningTextView>
constexpr FloatingPlaceholderNotifications floatingPlaceholderNotifications() {
    if constexpr (std::is_base_of_v<TextView, WarningTextView>) {
        return {TextViewTextDidBeginEditingNotification, TextViewTextDidEndEditingNotification,
                TextViewTextDidChangeNotification};
    } else {
        return {UITextViewTextDidBeginEditingNotification, UITextViewTextDidEndEditingNotification,
                UITextViewTextDidChangeNotification};
    }
}

}  // namespace

template <class WarningTextView>
ZUNFloatingPlaceholderTextView<WarningTextView>::ZUNFloatingPlaceholderTextView(CGRect frame)
    : WarningTextView(frame) {}

// The superview holds the label, so it would stay on screen after the host is gone if it were not
// removed here.
template <class WarningTextView>
ZUNFloatingPlaceholderTextView<WarningTextView>::~ZUNFloatingPlaceholderTextView() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    placeholder_.label()->removeFromSuperview();
}

template <class WarningTextView>
void ZUNFloatingPlaceholderTextView<WarningTextView>::setupPlaceholderLabelForTextView() {
    ZUN_ASSERT_MAIN_THREAD();
    constexpr auto names = floatingPlaceholderNotifications<WarningTextView>();
    auto center = NSNotificationCenter::defaultCenter();
    // self hands out shared ownership, so this must run once a shared_ptr owns the view, not from
    // the constructor.
    auto me = this->template self<ZUNFloatingPlaceholderTextView>();
    // The last argument limits delivery to notifications posted by this view; without it, editing
    // in another text view would move this label.
    center->addObserver(me, &ZUNFloatingPlaceholderTextView::zun_text_field_didBeginEditing, names.began, me);
    center->addObserver(me, &ZUNFloatingPlaceholderTextView::zun_text_field_didEndEditing, names.ended, me);
    center->addObserver(me, &ZUNFloatingPlaceholderTextView::zun_text_field_didChanged, names.changed, me);
}

template <class WarningTextView>
void ZUNFloatingPlaceholderTextView<WarningTextView>::createPlaceholderLabel() {
    ZUN_ASSERT_MAIN_THREAD();
    setupPlaceholderLabelForTextView();
    // The label is framed at the host's left edge, so the text must start there too for the two to
    // line up.
    if constexpr (!std::is_base_of_v<TextView, WarningTextView>) this->setLineFragmentPadding(0);
}

template <class WarningTextView>
std::optional<std::string> ZUNFloatingPlaceholderTextView<WarningTextView>::placeholder() const {
    ZUN_ASSERT_MAIN_THREAD();
    return placeholder_.label()->text();
}

template <class WarningTextView>
void ZUNFloatingPlaceholderTextView<WarningTextView>::setPlaceholder(std::optional<std::string> placeholder) {
    ZUN_ASSERT_MAIN_THREAD();
    // The new text reaches the screen through the requested layout pass, in which layoutSubviews
    // calls the placeholder's layout.
    placeholder_.label()->setText(std::move(placeholder));
    this->setNeedsLayout();
}

template <class WarningTextView>
void ZUNFloatingPlaceholderTextView<WarningTextView>::setFont(std::shared_ptr<UIFont> font) {
    ZUN_ASSERT_MAIN_THREAD();
    // The base receives the font first because the next line moves it away.
    WarningTextView::setFont(font);
    placeholder_.label()->setFont(std::move(font));
    this->setNeedsLayout();
}

template <class WarningTextView>
void ZUNFloatingPlaceholderTextView<WarningTextView>::zun_text_field_updatePlaceholderLabel(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    placeholder_.update(*this, animated);
}

template <class WarningTextView>
void ZUNFloatingPlaceholderTextView<WarningTextView>::zun_text_field_didBeginEditing(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    // The flag must change before the update, which reads it to choose between floating and
    // resting.
    placeholder_.setEditing(true);
    zun_text_field_updatePlaceholderLabel(true);
}

template <class WarningTextView>
void ZUNFloatingPlaceholderTextView<WarningTextView>::zun_text_field_didEndEditing(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    // The label returns to rest only if the text is empty; with text present, update keeps it
    // floating.
    placeholder_.setEditing(false);
    zun_text_field_updatePlaceholderLabel(true);
}

// Matters most outside editing, where text appearing or vanishing switches the label; during
// editing it floats whatever the text is.
template <class WarningTextView>
void ZUNFloatingPlaceholderTextView<WarningTextView>::zun_text_field_didChanged(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    zun_text_field_updatePlaceholderLabel(true);
}

// Only a null superview has an effect on the label here; a move to another superview is completed
// in didMoveToSuperview.
template <class WarningTextView>
void ZUNFloatingPlaceholderTextView<WarningTextView>::willMoveToSuperview(UIView* newSuperview) {
    WarningTextView::willMoveToSuperview(newSuperview);
    placeholder_.hostWillMoveToSuperview(newSuperview);
}

template <class WarningTextView>
void ZUNFloatingPlaceholderTextView<WarningTextView>::didMoveToSuperview() {
    WarningTextView::didMoveToSuperview();
    // Runs after the move because the placeholder asks the host for its current superview and adds
    // the label to it.
    placeholder_.hostDidMoveToSuperview(*this);
}

template <class WarningTextView>
void ZUNFloatingPlaceholderTextView<WarningTextView>::layoutSubviews() {
    // The base lays out first, so the placeholder's layout comes last and its top insets replace
    // any set during the base's pass.
    WarningTextView::layoutSubviews();
    placeholder_.layout(*this);
}

// The member definitions are visible only in this source, so a further base class needs its own
// instantiation here, or its users will not link.
template class ZUNFloatingPlaceholderTextView<ZUNWarningLengthFlowTextView>;
template class ZUNFloatingPlaceholderTextView<ZUNWarningLengthFlowRichTextView>;
