#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformObservable.h"
#include "Platform/UIKit/UIView.h"

class UIButton;
class UIColor;
class UIImageView;
class UILabel;

// One entrance tile: rounded corners, a button filling the tile that takes the
// taps (its background image is the tile's colour), the title at the leading
// side, centred vertically, white while the button is not highlighted and the
// less-light text colour while it is, and the picture in the bottom-right
// corner (aspect-fit). Main thread only.
class ZUNSpecialAreaEntranceItemView : public UIView {
public:
    explicit ZUNSpecialAreaEntranceItemView(CGRect frame = CGRectZero);
    ~ZUNSpecialAreaEntranceItemView() override;

    const std::shared_ptr<UIButton>& button() const { return button_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIImageView>& rightIconImageView() const { return rightIconImageView_; }

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(const std::optional<std::string>& title);
    // A 1 × 1 image of the colour as the button's normal background image,
    // which the button stretches over the tile; none removes it.
    const std::shared_ptr<UIColor>& bgColor() const { return bgColor_; }
    void setBgColor(const std::shared_ptr<UIColor>& color);
    // Loads the picture with no placeholder.
    const std::optional<NSURL>& rightIconURL() const { return rightIconURL_; }
    void setRightIconURL(const std::optional<NSURL>& url);

private:
    void setupSubviews();
    void updateTitleColor();

    std::shared_ptr<UIButton> button_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> rightIconImageView_;
    std::optional<std::string> title_;
    std::shared_ptr<UIColor> bgColor_;
    std::optional<NSURL> rightIconURL_;
    PlatformObservation highlightObservation_;
};
