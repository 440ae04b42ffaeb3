#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIButton.h"

// A title followed by an arrow that turns to show whether a list is open.
// The arrow is the normal-state image, drawn as a template in dropdownColor,
// which follows the title's colour in every state; innerMargin points lie
// between title and arrow, and the button is that much wider. Directions:
// 0 up, 1 left, 2 down (the default; the image itself points down), 3 right.
//
// The title setters below shadow UIButton's: call them on the dropdown
// button itself. Main thread only.
class ZUNDropdownButton : public UIButton {
public:
    ZUNDropdownButton();
    explicit ZUNDropdownButton(CGRect frame);

    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double duration) { animationDuration_ = duration; }
    const std::shared_ptr<UIColor>& dropdownColor() const { return dropdownColor_; }
    void setDropdownColor(std::shared_ptr<UIColor> color);
    std::uint8_t direction() const { return direction_; }
    void setDirection(std::uint8_t direction);
    // Animated: the turn runs over animationDuration from the shown state.
    void setDirection(std::uint8_t direction, bool animate);
    const std::shared_ptr<UIImage>& dropdownImage() const { return dropdownImage_; }
    void setDropdownImage(std::shared_ptr<UIImage> image);
    double innerMargin() const { return innerMargin_; }
    void setInnerMargin(double margin) { innerMargin_ = margin; }
    UIEdgeInsets addictionalTitleEdgeInsets() const { return addictionalTitleEdgeInsets_; }
    void setAddictionalTitleEdgeInsets(UIEdgeInsets insets);
    UIEdgeInsets addictionalImageEdgeInsets() const { return addictionalImageEdgeInsets_; }
    void setAddictionalImageEdgeInsets(UIEdgeInsets insets);
    UIEdgeInsets addictionalContentEdgeInsets() const { return addictionalContentEdgeInsets_; }
    void setAddictionalContentEdgeInsets(UIEdgeInsets insets);

    void setTitle(std::optional<std::string> title, UIControlState state);
    void setAttributedTitle(std::shared_ptr<NSAttributedString> title, UIControlState state);
    void setTitleColor(std::shared_ptr<UIColor> color, UIControlState state);

    static UIEdgeInsets addEdgeInsets(UIEdgeInsets a, UIEdgeInsets b);
    void updateEdgeInsets();
    void updateUI();
    void updateDropdownColor();
    void layoutSubviews() override;

    // A new dropdown button with the frame, animation duration, colour,
    // direction, image, normal and highlighted titles and title colours,
    // title font and tag of this one.
    std::shared_ptr<ZUNDropdownButton> copy() const;

protected:
    void controlStateDidChange() override;

private:
    void createComponents();

    double animationDuration_ = 0.5;
    std::shared_ptr<UIColor> dropdownColor_;
    std::uint8_t direction_ = 2;
    std::shared_ptr<UIImage> dropdownImage_;
    double innerMargin_ = 4;
    UIEdgeInsets addictionalTitleEdgeInsets_ = UIEdgeInsetsZero;
    UIEdgeInsets addictionalImageEdgeInsets_ = UIEdgeInsetsZero;
    UIEdgeInsets addictionalContentEdgeInsets_ = UIEdgeInsetsZero;
};
