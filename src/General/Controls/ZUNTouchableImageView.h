#pragma once
#include <memory>

#include "Platform/UIKit/UIImageView.h"

// An image view that darkens (colorOfHighlightedMaskOnDarkBackground) while
// touched; the touches are not passed on.
class ZUNTouchableImageView : public UIImageView {
public:
    using UIImageView::UIImageView;

    void touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;
    // The mask shown now, or null.
    const std::shared_ptr<CALayer>& maskLayer() const { return maskLayer_; }

private:
    void removeMask();
    std::shared_ptr<CALayer> maskLayer_;
};
