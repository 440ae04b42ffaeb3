#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Support/SegmentedControl/LayerSegmentedControl.h"

class CALayer;
class ZUNStyleSheet;

// The horizontal tab bar of second-level navigation: text tabs on the light
// grey band of the base style sheet, the selected tab in bold red, no stripe,
// box or touch highlight, one-pixel separators between tabs (8 points short of
// the top and bottom) and hairlines along the top and bottom edges.
//
// The look is applied once, at creation; later changes to the style sheet do
// not restyle a made control, and screens may override single settings
// afterwards. Main thread only.
class ZUNTabControl : public LayerSegmentedControl {
public:
    ZUNTabControl();
    explicit ZUNTabControl(CGRect frame);
    explicit ZUNTabControl(std::vector<std::string> sectionTitles);
    ZUNTabControl(std::vector<std::shared_ptr<UIImage>> sectionImages,
                  std::vector<std::shared_ptr<UIImage>> sectionSelectedImages);
    ~ZUNTabControl() override;

    // The base style sheet, taken at creation.
    ZUNStyleSheet* css() const { return css_; }
    const std::shared_ptr<CALayer>& topSeperatorLineLayer() const { return topSeperatorLineLayer_; }
    const std::shared_ptr<CALayer>& bottomSeperatorLineLayer() const { return bottomSeperatorLineLayer_; }

    // The hairlines: one design pixel (screen width / 720) high, across the
    // whole width, at the top and at the bottom edge.
    void layoutSubviews() override;

protected:
    void customInit();
    void setupSeperatorLines();
    // A layer of black at alpha 0.1 added to the control's layer.
    std::shared_ptr<CALayer> createAndAddLayer();

private:
    ZUNStyleSheet* css_ = nullptr;
    std::shared_ptr<CALayer> topSeperatorLineLayer_;
    std::shared_ptr<CALayer> bottomSeperatorLineLayer_;
};
