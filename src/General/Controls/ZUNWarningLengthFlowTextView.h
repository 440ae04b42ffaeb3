#pragma once
#include <memory>

#include "General/Controls/ZUNLengthWarningTextView.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITextView.h"

extern template class ZUNLengthWarningTextView<UITextView>;

// A text view that lets the user write past a length threshold and shows,
// in its visible bottom-right corner, a red "-N" badge while the text is N
// characters too long (composed character sequences; white space only counts
// 0). Nothing is refused. Make it with initWithFrame (the set-up needs the
// object's shared pointer). Main thread only.
class ZUNWarningLengthFlowTextView : public ZUNLengthWarningTextView<UITextView> {
public:
    static std::shared_ptr<ZUNWarningLengthFlowTextView> initWithFrame(CGRect frame);
    ZUNWarningLengthFlowTextView(PassKey<ZUNWarningLengthFlowTextView>, CGRect frame);

protected:
    // For subclasses, whose factories finish the set-up.
    explicit ZUNWarningLengthFlowTextView(CGRect frame);
};
