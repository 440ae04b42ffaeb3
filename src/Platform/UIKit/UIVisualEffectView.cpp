#include "Platform/UIKit/UIVisualEffectView.h"

UIVisualEffectView::UIVisualEffectView(std::shared_ptr<UIBlurEffect> effect)
    : effect_(std::move(effect)), contentView_(std::make_shared<UIView>()) {
    contentView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(contentView_);
}
