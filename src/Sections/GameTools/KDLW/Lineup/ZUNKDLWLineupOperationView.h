#pragma once
// The KDLW line-up bar: comment, like and share. The comment button (and a
// list's row selection) pushes the KDLW line-up detail page with the bar's
// record and owner; the comment area's count changes there update the bar's
// comment button. Main thread only.

#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Sections/GameTools/Lineup/ZUNLineupOperationView.h"

class ZUNKDLWLineupOperationView : public ZUNLineupOperationView {
public:
    static std::shared_ptr<ZUNKDLWLineupOperationView> initWithFrame(CGRect frame);
    ZUNKDLWLineupOperationView(PassKey<ZUNKDLWLineupOperationView>, CGRect frame);
    ~ZUNKDLWLineupOperationView() override;

    // The flag is not used: both ways open the same page.
    void commentButtonClickAction(const std::shared_ptr<UIButton>& sender, bool shouldScroll) override;

protected:
    // Comment, like, share, in that order.
    void setupView(const std::shared_ptr<ZUNLineupModel>& model) override;
};
