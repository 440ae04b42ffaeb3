#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIColor;

// A dashed horizontal line drawn along the view's top edge: one stroke from
// (0, 0) to (width − 1, 0) as wide as the view is high, dashes of dotWidth
// with gaps of intevalWidth from phase 0 (so only the lower half of the
// stroke falls inside the view). Clear background. Changes of the three
// values show at the next redraw (setNeedsDisplay). Main thread only.
class DottedLine : public UIView {
public:
    DottedLine();
    explicit DottedLine(CGRect frame);

    double dotWidth = 2;
    double intevalWidth = 2;
    std::shared_ptr<UIColor> dotColor;

    void drawRect(CGRect rect) override;

protected:
    // The path's two ends and the stroke width.
    virtual void linePoints(CGPoint& from, CGPoint& to, double& width) const;
};

// The same line drawn down the left edge: (0, 0) to (0, height − 1), as wide
// as the view (only its right half inside the view).
class VerticalDottedLine : public DottedLine {
public:
    using DottedLine::DottedLine;

protected:
    void linePoints(CGPoint& from, CGPoint& to, double& width) const override;
};
