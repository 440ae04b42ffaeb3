#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/UIButton.h"

// A button whose image and title are stacked or side by side with a fixed
// gap, centred as a group: layoutDirection 0 the standard layout, 1 title
// above image, 2 image above title, 3 image left of title (the default),
// 4 title left of image; betweenSpace (default 5) points between them. The
// arrangement applies only with a normal-state image and a non-empty title.
// Main thread only.
class ZUNDirectionButton : public UIButton {
public:
    ZUNDirectionButton();
    explicit ZUNDirectionButton(CGRect frame);

    long layoutDirection() const { return layoutDirection_; }
    void setLayoutDirection(long direction);
    double betweenSpace() const { return betweenSpace_; }
    void setBetweenSpace(double space);

    // Content insets that make room for the stacked image or the gap (only
    // with an image and a title); asks for layout.
    void updateInsets();
    void layoutSubviews() override;

    // Insets that move content by (x, y): top y, left x, bottom −y, right −x.
    static UIEdgeInsets edgeInsetsWithXOffset(double x, double y);

    // A hollow-styled button with the standard layout, the title in the base
    // sheet's fontOfH4, calling action on every tap, flashing back to normal
    // after a tap, added to the container.
    static std::shared_ptr<ZUNDirectionButton> creatButtonWithTitle(const std::string& title, CGRect frame,
                                                                    const std::shared_ptr<UIView>& containerView,
                                                                    std::function<void()> action);

private:
    void setup();
    bool hasImageAndTitle() const;

    long layoutDirection_ = 3;
    double betweenSpace_ = 5;
};
