#include "Sections/Recruitment/View/CompoundMaskView.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"

CompoundMaskView::CompoundMaskView() : backgroundColor(UIColor::clearColor()) {
    ZUN_ASSERT_MAIN_THREAD();
    for (auto& piece : pieces_) piece = std::make_shared<UIView>();
}

void CompoundMaskView::AddToSuperView(const std::shared_ptr<UIView>& superview, CGRect hole) {
    superview_ = superview;
    offRect = hole;
    if (superview) {
        for (auto& piece : pieces_) {
            if (!piece) piece = std::make_shared<UIView>();
            superview->addSubview(piece);
        }
    }
    setNeedsLayout();
}

void CompoundMaskView::setNeedsLayout() {
    const auto superview = superview_.lock();
    if (!superview) return;
    const CGSize size = superview->frame().size;
    const double x = offRect.origin.x, y = offRect.origin.y, w = offRect.size.width, h = offRect.size.height;
    const std::array<CGRect, 4> frames = {
        CGRectMake(0, 0, x, size.height),
        CGRectMake(x + w, 0, size.width - x - w, size.height),
        CGRectMake(x, 0, w, y),
        CGRectMake(x, y + h, w, size.height - y - h),
    };
    for (size_t i = 0; i < pieces_.size(); ++i) {
        if (!pieces_[i]) continue;
        pieces_[i]->setFrame(frames[i]);
        pieces_[i]->setBackgroundColor(backgroundColor);
    }
}

void CompoundMaskView::setSelector(UIGestureRecognizer::Action selector) {
    selector_ = std::move(selector);
    for (size_t i = 0; i < pieces_.size(); ++i) {
        if (!pieces_[i] || recognizers_[i]) continue;
        auto recognizer = std::make_shared<UITapGestureRecognizer>();
        // A target that has gone stops the action (a null target would always run it).
        auto owner = target.lock();
        if (owner) recognizer->addTarget(owner, selector_);
        pieces_[i]->addGestureRecognizer(recognizer);
        recognizers_[i] = recognizer;
    }
}

void CompoundMaskView::removeGestureRecognizer() {
    for (size_t i = 0; i < pieces_.size(); ++i) {
        if (pieces_[i] && recognizers_[i]) pieces_[i]->removeGestureRecognizer(recognizers_[i]);
        recognizers_[i].reset();
    }
}

void CompoundMaskView::removeFromSuperview() {
    for (auto& piece : pieces_) {
        if (piece) piece->removeFromSuperview();
        piece.reset();
    }
}
