#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

class CAGradientLayer;

// A view that sweeps a band of light across its content view: while
// shimmering, the content is masked by a gradient (the content at
// highlightOpacity outside the band, contentOpacity inside it) that moves
// across the view at speed points per second, then waits pauseDuration
// seconds before the next sweep. The content view fills the view. Main
// thread.
class ShimmeringView : public UIView {
public:
    explicit ShimmeringView(CGRect frame);

    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    void setContentView(std::shared_ptr<UIView> view);
    bool isShimmering() const { return shimmering_; }
    void setShimmering(bool shimmering);
    double pauseDuration = 0.4;
    double highlightOpacity = 0.5;
    double contentOpacity = 1.0;
    double speed = 230;

    // The mask while shimmering, else null.
    const std::shared_ptr<CAGradientLayer>& maskLayer() const { return mask_; }
    void layoutSubviews() override;

private:
    void update();

    std::shared_ptr<UIView> contentView_;
    bool shimmering_ = false;
    std::shared_ptr<CAGradientLayer> mask_;
};
