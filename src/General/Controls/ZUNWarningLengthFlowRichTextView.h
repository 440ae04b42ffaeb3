#pragma once
#include <memory>

#include "General/Controls/ZUNLengthWarningTextView.h"
#include "Platform/Foundation/PassKey.h"
#include "Support/RichText/TextView.h"

extern template class ZUNLengthWarningTextView<TextView>;

// The rich-text twin of ZUNWarningLengthFlowTextView: the same "-N" badge
// and state block, counting the plain string of the attributed text (each
// inline emoji counts one). Pasting and copying carry plain text only. Make
// it with initWithFrame. Main thread only.
class ZUNWarningLengthFlowRichTextView : public ZUNLengthWarningTextView<TextView> {
public:
    static std::shared_ptr<ZUNWarningLengthFlowRichTextView> initWithFrame(CGRect frame);
    ZUNWarningLengthFlowRichTextView(PassKey<ZUNWarningLengthFlowRichTextView>, CGRect frame);

protected:
    // For subclasses, whose factories finish the set-up.
    explicit ZUNWarningLengthFlowRichTextView(CGRect frame);
};
