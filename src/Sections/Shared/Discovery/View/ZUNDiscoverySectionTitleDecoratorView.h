#pragma once

#include <memory>

#include "Platform/UIKit/UIControl.h"

class UIColor;

// The ribbon behind a discovery section's title: a front band in the section's
// colour that narrows downwards, over a back band whose two side flaps (the
// top bgH points, darkened by the sheet's mask colour) look like the folded
// ends of a ribbon. (bgW, bgH) and (fgW, fgH) are the discovery sheet's
// background and foreground edge sizes. Main thread only.
class ZUNDiscoverySectionTitleDecoratorView : public UIControl {
public:
    explicit ZUNDiscoverySectionTitleDecoratorView(CGRect frame = CGRectZero);
    ~ZUNDiscoverySectionTitleDecoratorView() override;

    // Grey until set; setting it redraws the ribbon.
    const std::shared_ptr<UIColor>& foregroundColor() const { return foregroundColor_; }
    void setForegroundColor(std::shared_ptr<UIColor> color);

    void drawRect(CGRect rect) override;

private:
    void createComponents();

    std::shared_ptr<UIColor> foregroundColor_;
};
