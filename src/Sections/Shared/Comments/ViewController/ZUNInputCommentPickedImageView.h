#pragma once
#include <cstddef>
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class UIImageView;

// The frame of the comment bar's picked pictures, floating above the bar: a
// popup border around the pictures' strip, shown while there are pictures
// (as wide as the strip, within the screen's margins) and faded out without
// them.
//
// Main thread only.
class ZUNInputCommentPickedImageView : public UIView {
public:
    static constexpr double kAnimationDuration = 0.35;

    ZUNInputCommentPickedImageView(PassKey<ZUNInputCommentPickedImageView>, CGRect frame);
    // Holds the strip inside the style sheet's insets.
    static std::shared_ptr<ZUNInputCommentPickedImageView> initWithStrip(const std::shared_ptr<UIView>& strip);

    // Fades in or out when shown changes, else moves to the strip's size;
    // animated.
    void layoutForPictures(std::size_t count);

    const std::shared_ptr<UIImageView>& borderImageView() const { return borderImageView_; }

private:
    std::weak_ptr<UIView> strip_;
    std::shared_ptr<UIImageView> borderImageView_;
};
