// UIView's Auto Layout methods; the engine is PlatformLayoutEngine.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/PlatformLayoutEngine.h"
#include "Platform/UIKit/UIView.h"

namespace {

int axisIndex(UILayoutConstraintAxis axis) {
    return axis == UILayoutConstraintAxisVertical ? 1 : 0;
}

UILayoutPriority clampPriority(UILayoutPriority priority) {
    return std::clamp<UILayoutPriority>(priority, 1, UILayoutPriorityRequired);
}

}  // namespace

UIViewLayoutState& UIView::layoutState() const {
    if (!layoutState_) layoutState_ = std::make_unique<UIViewLayoutState>(const_cast<UIView*>(this));
    return *layoutState_;
}

bool UIView::translatesAutoresizingMaskIntoConstraints() const {
    return layoutState_ ? layoutState_->translatesAutoresizingMask : true;
}

void UIView::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
    if (translates == translatesAutoresizingMaskIntoConstraints()) return;
    layoutState().translatesAutoresizingMask = translates;
    PlatformLayoutEngine::itemKindChanged(*this);
}

void UIView::addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint) {
    if (!constraint || constraint->owner_ == this) return;
    if (constraint->owner_) constraint->owner_->removeConstraint(constraint);
    UIView* first = constraint->firstItem();
    UIView* second = constraint->secondItem();
    const bool needsSecond = constraint->secondAttribute() != NSLayoutAttributeNotAnAttribute;
    if (!PlatformLayoutEngine::isInSubtree(first, *this) ||
        (needsSecond && !PlatformLayoutEngine::isInSubtree(second, *this))) {
        std::fprintf(stderr,
                     "The view hierarchy is not prepared for the constraint %s: its items are not in the "
                     "subtree of the view it is added to\n",
                     constraint->description().c_str());
        return;
    }
    layoutState().constraints.push_back(constraint);
    constraint->owner_ = this;
    PlatformLayoutEngine::engineForTree(*this).constraintAdded(*constraint);
}

void UIView::addConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
    for (const auto& c : constraints) addConstraint(c);
}

void UIView::removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint) {
    if (!constraint || constraint->owner_ != this || !layoutState_) return;
    auto& list = layoutState_->constraints;
    list.erase(std::remove(list.begin(), list.end(), constraint), list.end());
    if (PlatformLayoutEngine* engine = PlatformLayoutEngine::existingEngineForTree(*this)) {
        engine->constraintRemoved(*constraint);
    }
    constraint->owner_ = nullptr;
}

void UIView::removeConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
    for (const auto& c : constraints) removeConstraint(c);
}

std::vector<std::shared_ptr<NSLayoutConstraint>> UIView::constraints() const {
    return layoutState_ ? layoutState_->constraints : std::vector<std::shared_ptr<NSLayoutConstraint>>{};
}

UILayoutPriority UIView::contentHuggingPriorityForAxis(UILayoutConstraintAxis axis) const {
    return layoutState_ ? layoutState_->hugging[axisIndex(axis)] : UILayoutPriorityDefaultLow;
}

void UIView::setContentHuggingPriority(UILayoutPriority priority, UILayoutConstraintAxis axis) {
    if (!std::isfinite(priority)) return;
    layoutState().hugging[axisIndex(axis)] = clampPriority(priority);
    invalidateIntrinsicContentSize();
}

UILayoutPriority UIView::contentCompressionResistancePriorityForAxis(UILayoutConstraintAxis axis) const {
    return layoutState_ ? layoutState_->compression[axisIndex(axis)] : UILayoutPriorityDefaultHigh;
}

void UIView::setContentCompressionResistancePriority(UILayoutPriority priority, UILayoutConstraintAxis axis) {
    if (!std::isfinite(priority)) return;
    layoutState().compression[axisIndex(axis)] = clampPriority(priority);
    invalidateIntrinsicContentSize();
}

void UIView::setNeedsUpdateConstraints() {
    layoutState().setNeedsUpdate(true);
    PlatformLayoutEngine::engineForTree(*this).updatePending = true;
}

bool UIView::needsUpdateConstraints() const {
    return layoutState_ && layoutState_->needsUpdate();
}

void UIView::updateConstraintsIfNeeded() {
    PlatformLayoutEngine::updateConstraintsInTree(*this);
}

void UIView::updateConstraints() {}

bool UIView::hasAmbiguousLayout() const {
    auto& self = const_cast<UIView&>(*this);
    PlatformLayoutEngine* const engine = PlatformLayoutEngine::existingEngineForTree(self);
    return engine && engine->hasAmbiguousLayout(self);
}

CGSize UIView::systemLayoutSizeFittingSize(CGSize targetSize) const {
    return systemLayoutSizeFittingSize(targetSize, UILayoutPriorityFittingSizeLevel, UILayoutPriorityFittingSizeLevel);
}

CGSize UIView::systemLayoutSizeFittingSize(CGSize targetSize, UILayoutPriority horizontalFittingPriority,
                                           UILayoutPriority verticalFittingPriority) const {
    auto& self = const_cast<UIView&>(*this);
    PlatformLayoutEngine::updateConstraintsInTree(self);
    // A required fitting priority would make the target a hard constraint;
    // the solver takes edits below required only.
    PlatformLayoutEngine engine(self, targetSize, std::min<UILayoutPriority>(horizontalFittingPriority, 999),
                                std::min<UILayoutPriority>(verticalFittingPriority, 999));
    engine.sync();
    return engine.solvedFrame(self).value_or(CGRect{}).size;
}
