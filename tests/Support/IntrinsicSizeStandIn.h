#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

// A plain view that stands in for another in a reference layout: it has the
// other's intrinsic content size and nothing else, so that constraints laid
// out by the engine show where a hand layout of the real view should put it.
class IntrinsicSizeStandIn : public UIView {
public:
    explicit IntrinsicSizeStandIn(CGSize size) : UIView(CGRectZero), size_(size) {}
    static std::shared_ptr<IntrinsicSizeStandIn> standInFor(const UIView& view) {
        return std::make_shared<IntrinsicSizeStandIn>(view.intrinsicContentSize());
    }
    CGSize intrinsicContentSize() const override { return size_; }

private:
    CGSize size_;
};
