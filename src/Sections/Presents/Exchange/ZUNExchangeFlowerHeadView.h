#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;
class ZUNAnimatedDigitLabelView;
class ZUNTwoLineView;

// The strip at the top of the flower exchange: the user's diamonds on the
// left ("我的钻石"), the giveable flowers on the right as rolling digits with
// the small flower kept just left of the number. The screen sets the
// diamonds' value and drives the digits. Main thread only.
class ZUNExchangeFlowerHeadView : public UIView {
public:
    static constexpr const char* kDiamondTitle = "我的钻石";
    static constexpr const char* kFlowerTitle = "可送鲜花数";

    ZUNExchangeFlowerHeadView();
    ~ZUNExchangeFlowerHeadView() override;

    const std::shared_ptr<ZUNTwoLineView>& myDiamondView() const { return myDiamondView_; }
    const std::shared_ptr<UILabel>& flowerTitleLabel() const { return flowerTitleLabel_; }
    const std::shared_ptr<ZUNAnimatedDigitLabelView>& digitLabelView() const { return digitLabelView_; }
    const std::shared_ptr<UIImageView>& flowerIconImageView() const { return flowerIconImageView_; }
    const std::shared_ptr<UIView>& seperatorLineView() const { return seperatorLineView_; }

    // Places the flower icon left of the digits' rectangle (the digit view's
    // coordinates), centred on them.
    void updateFlowerImageViewWithDigitViewRect(CGRect rect);
    // Also keeps the icon beside the digits when the layout moves them.
    void layoutSubviews() override;

private:
    void setup();
    void setDefault();

    std::shared_ptr<ZUNTwoLineView> myDiamondView_;
    std::shared_ptr<UILabel> flowerTitleLabel_;
    std::shared_ptr<ZUNAnimatedDigitLabelView> digitLabelView_;
    std::shared_ptr<UIImageView> flowerIconImageView_;
    std::shared_ptr<UIView> seperatorLineView_;
};
