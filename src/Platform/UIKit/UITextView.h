#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/Foundation/NSRange.h"
#include "Platform/UIKit/PlatformEditableText.h"
#include "Platform/UIKit/PlatformTextInputSettings.h"
#include "Platform/UIKit/UIScrollView.h"

class NSAttributedString;
class UITextView;

inline constexpr const char* UITextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* UITextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";
inline constexpr const char* UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

// Optional methods answer their defaults.
class UITextViewDelegate {
public:
    virtual ~UITextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(const std::shared_ptr<UITextView>&) { return true; }
    virtual void textViewDidBeginEditing(const std::shared_ptr<UITextView>&) {}
    virtual bool textViewShouldEndEditing(const std::shared_ptr<UITextView>&) { return true; }
    virtual void textViewDidEndEditing(const std::shared_ptr<UITextView>&) {}
    // range in UTF-16 units of the current text.
    virtual bool textViewShouldChangeTextInRange(const std::shared_ptr<UITextView>&, NSRange, const std::string&) {
        return true;
    }
    virtual void textViewDidChange(const std::shared_ptr<UITextView>&) {}
};

// A multi-line text input; editing works as UITextField's (see there), with
// textViewDidChange and UITextViewTextDidChangeNotification after typing, and
// "\n" typed as a line break. Not editable: it cannot become first responder.
// A tap on an editable text view (a finger lifted inside it that its scroll
// view's pan did not take) makes it first responder, as the device's own tap
// recogniser does; its touches then go no further up the responder chain.
// That recogniser, on the deepest view, wins a single tap over those of the
// views around it: an ancestor's one-finger single-tap recogniser does not
// begin on a tap in an editable text view (UIView::gestureRecognizerShouldBegin), so
// a form's tap that ends editing elsewhere leaves a tap into the text view to
// the text view. A text view that is not editable passes its touches on.
// A scroll view: its contentSize is the text wrapped at the bounds' width
// (sizeThatFits), kept up to date as the text, font, insets or width change.
// Beginning to edit and every typed change scroll the selection into the part
// the content insets leave visible (scrollRangeToVisible), as on the device.
// Font (the system font of 12 points unless set), colour, alignment, traits
// and input views: PlatformTextInputSettings.
class UITextView : public UIScrollView, public PlatformEditableText, public PlatformTextInputSettings {
public:
    // Sizes its own content: seen by its frame by the constraints inside it.
    bool platformContentSizeFollowsConstraints() const override { return false; }
    UITextView();
    explicit UITextView(CGRect frame);

    void setText(std::optional<std::string> text);
    std::shared_ptr<NSAttributedString> attributedText() const;
    void setAttributedText(std::shared_ptr<NSAttributedString> text);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    UIEdgeInsets textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(UIEdgeInsets inset);
    // The text container's padding at each end of a line fragment: 5 points
    // unless set (never negative).
    CGFloat lineFragmentPadding() const { return lineFragmentPadding_; }
    void setLineFragmentPadding(CGFloat padding);

    std::shared_ptr<UITextViewDelegate> delegate() const { return delegate_.lock(); }
    // Virtual: controls that put a forwarder in front of a screen's delegate
    // wrap it here.
    virtual void setDelegate(const std::shared_ptr<UITextViewDelegate>& delegate) { delegate_ = delegate; }

    // Typing and marked text: PlatformEditableText. Resigning first responder
    // commits marked text.

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;

    // The text wrapped at size.width (less the container insets and the
    // line-fragment padding each side), plus the insets; rounded up.
    CGSize sizeThatFits(CGSize size) const override;
    // Draws the text inside the container inset and line padding, wrapped as
    // sizeThatFits measures it (PlatformViewDrawing.cpp).
    void drawRect(CGRect rect) override;
    std::string descriptionDetails() const override;
    void layoutSubviews() override;

private:
    void updateContentSize();
    std::shared_ptr<NSObject> editableTextOwner() override;
    bool shouldChangeTypedText(NSRange range, const std::string& text) override;
    void textChangedByTyping() override;
    void textFontChanged() override;

    bool editable_ = true;
    bool selectable_ = true;
    UIEdgeInsets textContainerInset_ = UIEdgeInsetsMake(8, 0, 8, 0);
    CGFloat lineFragmentPadding_ = 5;
    std::weak_ptr<UITextViewDelegate> delegate_;
};
