#pragma once
#include "Platform/UIKit/UIButton.h"

// A small button whose touch area is at least minimumHitAreaSize (44 × 44
// points by default) around its centre; a larger button keeps its own area.
class ZUNEasyHitButton : public UIButton {
public:
    ZUNEasyHitButton();
    explicit ZUNEasyHitButton(CGRect frame);

    CGSize minimumHitAreaSize() const { return minimumHitAreaSize_; }
    void setMinimumHitAreaSize(CGSize size) { minimumHitAreaSize_ = size; }

    bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    CGSize minimumHitAreaSize_{44, 44};
};
