#pragma once
#include <memory>
#include <string>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/Foundation/NSRange.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UILabel.h"

class CADisplayLink;
class NSMutableAttributedString;
class UIColor;
class UIFont;

// A small frame-rate badge ("60 FPS" on a dark rounded background, the number
// green at full speed turning red as the rate falls), updated once a second
// from a display link. A diagnostic: nothing in the app shows it.
//
// The display link calls the label through a weak reference, so the link
// does not keep the label alive; the label invalidates the link when it goes.
// Main thread only.
class ZUNFPSLabel : public UILabel {
public:
    // A zero-sized frame becomes 55 × 20 points. The link runs in the main
    // run loop's common modes from here on.
    static std::shared_ptr<ZUNFPSLabel> initWithFrame(CGRect frame);
    ZUNFPSLabel(PassKey<ZUNFPSLabel>, CGRect frame);
    ~ZUNFPSLabel() override;

    // Always 55 × 20.
    CGSize sizeThatFits(CGSize size) const override;

    // The display link's call: the first sets lastTime; later ones count
    // frames and, once a second has passed, show the rate.
    void tick(CADisplayLink& link);

    // Sets the colour as both the text-layout and the text foreground colour
    // on the range.
    static void setText(NSMutableAttributedString& text, const std::shared_ptr<UIColor>& color, NSRange range);
    // Adds the attribute on the range; a null value removes it; an empty name
    // does nothing.
    static void setText(NSMutableAttributedString& text, const std::string& attribute, const NSAttributeValue& value,
                        NSRange range);

    std::shared_ptr<CADisplayLink> link;
    unsigned long count = 0;
    double lastTime = 0;
    std::shared_ptr<UIFont> font;
    std::shared_ptr<UIFont> subFont;
    long fps() const { return fps_; }

private:
    long fps_ = 0;
};
