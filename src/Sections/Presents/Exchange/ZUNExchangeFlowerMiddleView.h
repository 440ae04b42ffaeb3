#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class NSAttributedString;
class UIImageView;
class UILabel;
class ZUNExchangeSlider;

// The middle of the flower exchange: the flower picture, the price line
// ("<n>朵鲜花，花费<d>钻石", empty unless both counts are at least 1), today's
// allowance, the segmented slider and the sold-out text. Main thread only.
class ZUNExchangeFlowerMiddleView : public UIView {
public:
    static constexpr const char* kNoExchangeText = "今日鲜花已兑完，请明日再来";

    ZUNExchangeFlowerMiddleView();
    ~ZUNExchangeFlowerMiddleView() override;

    const std::shared_ptr<UIImageView>& flowerImageView() const { return flowerImageView_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UILabel>& limitLabel() const { return limitLabel_; }
    const std::shared_ptr<ZUNExchangeSlider>& slider() const { return slider_; }
    const std::shared_ptr<UILabel>& noExchangeLabel() const { return noExchangeLabel_; }

    std::int64_t countOfFlower() const { return countOfFlower_; }
    void setCountOfFlower(std::int64_t count);
    std::int64_t countOfDiamond() const { return countOfDiamond_; }
    void setCountOfDiamond(std::int64_t count);
    const std::optional<std::string>& limitString() const { return limitString_; }
    void setLimitString(const std::optional<std::string>& text);
    const std::shared_ptr<NSAttributedString>& priceAttributeString() const { return priceAttributeString_; }
    // Forwarded to the slider (a negative count gives no segments).
    void setCountOfSegment(std::int64_t count);
    void setEnableSlider(bool enable);
    void setActionForValueChanged(std::function<void(std::int64_t)> action);
    // Loading look: only the flower picture.
    bool isOnlyShowFlower() const { return isOnlyShowFlower_; }
    void setIsOnlyShowFlower(bool only);
    // Sold-out look.
    bool isNoExchangeFlower() const { return isNoExchangeFlower_; }
    void setIsNoExchangeFlower(bool none);
    // The top of the price line inside the view.
    CGFloat priceLabelYOffset() const;
    // Moves the slider without reporting a change.
    void sliderToCount(std::int64_t count, bool animate);
    void setPrice();

private:
    void setup();
    void setDefault();

    std::shared_ptr<UIImageView> flowerImageView_;
    std::shared_ptr<UILabel> priceLabel_;
    std::shared_ptr<UILabel> limitLabel_;
    std::shared_ptr<ZUNExchangeSlider> slider_;
    std::shared_ptr<UILabel> noExchangeLabel_;
    std::int64_t countOfFlower_ = 0;
    std::int64_t countOfDiamond_ = 0;
    std::optional<std::string> limitString_;
    std::shared_ptr<NSAttributedString> priceAttributeString_;
    bool isOnlyShowFlower_ = false;
    bool isNoExchangeFlower_ = false;
};
