#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIButton;

// A rounded content panel with a round close button centred below it, the
// button's top gapBetweenContentViewAndCloseButton under the panel. The owner
// adds the button's action. Main thread only.
class ZUNCloseView : public UIView {
public:
    ZUNCloseView();
    explicit ZUNCloseView(CGRect frame);

    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    double gapBetweenContentViewAndCloseButton() const { return gap_; }
    // Asks for a constraint update.
    void setGapBetweenContentViewAndCloseButton(double gap);
    double cornerRadiusOfContentView() const { return cornerRadiusOfContentView_; }
    void setCornerRadiusOfContentView(double radius);

    void updateConstraints() override;

private:
    void setupSubviews();

    std::shared_ptr<UIButton> closeButton_;
    std::shared_ptr<UIView> contentView_;
    double gap_ = 0;
    double cornerRadiusOfContentView_ = 0;
};
