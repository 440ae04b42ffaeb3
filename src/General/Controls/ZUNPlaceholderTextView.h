#pragma once
#include <memory>

#include "General/Controls/ZUNFloatingPlaceholderTextView.h"
#include "General/Controls/ZUNWarningLengthFlowTextView.h"
#include "Platform/Foundation/PassKey.h"

extern template class ZUNFloatingPlaceholderTextView<ZUNWarningLengthFlowTextView>;

// A length-warning text view with a floating placeholder: it rests over the
// first line while the view is empty and idle and floats at 67 % above the
// text while the user edits or text is present. The placeholder label lives
// in the view's superview, so it does not scroll with the text; the view's
// top content inset leaves it room; the text has no line-fragment padding.
// Make it with initWithFrame. Main thread only.
class ZUNPlaceholderTextView : public ZUNFloatingPlaceholderTextView<ZUNWarningLengthFlowTextView> {
public:
    static std::shared_ptr<ZUNPlaceholderTextView> initWithFrame(CGRect frame);
    ZUNPlaceholderTextView(PassKey<ZUNPlaceholderTextView>, CGRect frame);

protected:
    // For subclasses, whose factories finish the set-up.
    explicit ZUNPlaceholderTextView(CGRect frame);
};
