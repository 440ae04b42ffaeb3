#pragma once
#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIColor;
class UIFont;
class UILabel;

// A small tip bubble with one line of text and a pointer toward the view it
// explains. presentPointingAtView places it in the container, its pointer's
// tip on the middle of the target's bottom edge (or of its top edge when the
// bubble would not fit below), the bubble centred on the target and kept
// inside the container's width. The look is set before presenting:
// has3DStyle, hasShadow and hasGradientBackground are kept as data (the
// bubble is drawn flat), pointerSize is the pointer's height, topMargin the
// space kept free at the container's top.
//
// Dismissing fades it out over 0.2 s (or at once) and takes it out of its
// container; dismissAnimated on a tip that is not shown does nothing.
// Main thread only.
class ZUNPopTipView : public UIView {
public:
    static std::shared_ptr<ZUNPopTipView> initWithMessage(const std::string& message);
    explicit ZUNPopTipView(std::string message);

    const std::string& message() const { return message_; }
    const std::shared_ptr<UILabel>& label() const { return label_; }
    void setTextFont(std::shared_ptr<UIFont> font);
    void setTextColor(std::shared_ptr<UIColor> color);
    // The bubble's fill.
    void setBubbleColor(std::shared_ptr<UIColor> color);
    const std::shared_ptr<UIColor>& bubbleColor() const { return bubbleColor_; }
    std::shared_ptr<UIColor> borderColor;
    bool has3DStyle = true;
    bool hasShadow = true;
    bool hasGradientBackground = true;
    CGFloat pointerSize = 12;
    CGFloat topMargin = 2;
    CGFloat cornerRadius = 10;
    CGFloat sidePadding = 2;

    // True between presenting and dismissing.
    bool isShown() const { return superview() != nullptr; }
    // Whether the pointer points up (the bubble lies below the target).
    bool pointsUp() const { return pointsUp_; }

    void presentPointingAtView(const std::shared_ptr<UIView>& target, const std::shared_ptr<UIView>& container,
                               bool animated);
    void dismissAnimated(bool animated);
    // dismissAnimated(true) after the delay; nothing when it is gone by then.
    void autoDismissAnimated(bool animated, double delay);

private:
    std::string message_;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIView> bubble_;
    std::shared_ptr<UIColor> bubbleColor_;
    bool pointsUp_ = true;
};
