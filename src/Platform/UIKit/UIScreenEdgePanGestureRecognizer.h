#pragma once
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIRectEdge.h"

// A pan that starts within kEdgeWidth points of one of its edges of the
// window; other starts fail.
class UIScreenEdgePanGestureRecognizer : public UIPanGestureRecognizer {
public:
    static constexpr CGFloat kEdgeWidth = 20;

    using UIPanGestureRecognizer::UIPanGestureRecognizer;

    UIRectEdge edges() const { return edges_; }
    void setEdges(UIRectEdge edges) { edges_ = edges; }

protected:
    bool acceptsStart(CGPoint windowPoint) const override;

private:
    UIRectEdge edges_ = UIRectEdgeNone;
};
