#pragma once
#include <memory>

#include "General/Controls/ZUNFloatingPlaceholderTextView.h"
#include "General/Controls/ZUNWarningLengthFlowRichTextView.h"
#include "Platform/Foundation/PassKey.h"

extern template class ZUNFloatingPlaceholderTextView<ZUNWarningLengthFlowRichTextView>;

// The rich-text twin of ZUNPlaceholderTextView: the same floating placeholder
// over a length-warning rich-text view, following the rich-text view's own
// editing notifications (the line-fragment padding stays). Make it with
// initWithFrame. Main thread only.
class ZUNPlaceholderRichTextView : public ZUNFloatingPlaceholderTextView<ZUNWarningLengthFlowRichTextView> {
public:
    static std::shared_ptr<ZUNPlaceholderRichTextView> initWithFrame(CGRect frame);
    ZUNPlaceholderRichTextView(PassKey<ZUNPlaceholderRichTextView>, CGRect frame);

protected:
    // For subclasses, whose factories finish the set-up.
    explicit ZUNPlaceholderRichTextView(CGRect frame);
};
