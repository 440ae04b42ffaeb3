#pragma once
// A "−  n/total  +" control: a minus button, the value over the total in
// monospaced digits, a plus button. The buttons only report taps to their
// blocks; the control never changes its own value (the owner decides and
// sets it). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class UIButton;
class UILabel;

class ZUNAddAndMinusView : public UIView {
public:
    using Block = std::function<void(const std::shared_ptr<ZUNAddAndMinusView>& view)>;

    static std::shared_ptr<ZUNAddAndMinusView> initWithFrame(CGRect frame);
    ZUNAddAndMinusView(PassKey<ZUNAddAndMinusView>, CGRect frame);

    std::int64_t currentValue() const { return currentValue_; }
    // Stores the value and shows "current/total".
    void setCurrentValue(std::int64_t value);
    std::int64_t totalValue() const { return totalValue_; }
    void setTotalValue(std::int64_t value);

    // Run by a tap on the plus or the minus button (nothing without one).
    Block addBlock;
    Block minusBlock;

    const std::shared_ptr<UIButton>& minusButton() const { return minusButton_; }
    const std::shared_ptr<UILabel>& valueLabel() const { return valueLabel_; }
    const std::shared_ptr<UIButton>& addButton() const { return addButton_; }

private:
    void setupSubviews();
    void updateValueLabel();

    std::shared_ptr<UIButton> minusButton_;
    std::shared_ptr<UILabel> valueLabel_;
    std::shared_ptr<UIButton> addButton_;
    std::int64_t currentValue_ = 0;
    std::int64_t totalValue_ = 0;
};
