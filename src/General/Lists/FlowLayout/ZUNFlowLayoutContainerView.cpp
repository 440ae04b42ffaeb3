#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"

#include <algorithm>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNFlowLayoutContainerView::ZUNFlowLayoutContainerView(CGRect frame) : UIView(frame) {
    createComponents();
}

void ZUNFlowLayoutContainerView::createComponents() {
    subviewsToLayout_.clear();
    installedLayoutConstraints_.clear();
}

size_t ZUNFlowLayoutContainerView::indexOfView(const UIView* view) const {
    for (size_t index = 0; index < subviewsToLayout_.size(); ++index)
        if (subviewsToLayout_[index].view.get() == view) return index;
    return subviewsToLayout_.size();
}

void ZUNFlowLayoutContainerView::setLayoutVertically(bool vertically) {
    ZUN_ASSERT_MAIN_THREAD();
    if (layoutVertically_ == vertically) return;
    layoutVertically_ = vertically;
    setNeedsUpdateConstraints();
}

void ZUNFlowLayoutContainerView::addSubview(const std::shared_ptr<UIView>& view, UIEdgeInsets edgeInsets) {
    ZUN_ASSERT_MAIN_THREAD();
    insertSubview(view, subviewsToLayout_.size(), edgeInsets);
}

void ZUNFlowLayoutContainerView::insertSubview(const std::shared_ptr<UIView>& view,
                                               const std::shared_ptr<UIView>& beforeSubview, UIEdgeInsets edgeInsets) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    insertSubview(view, indexOfView(beforeSubview.get()), edgeInsets);
}

void ZUNFlowLayoutContainerView::insertSubview(const std::shared_ptr<UIView>& view, size_t index,
                                               UIEdgeInsets edgeInsets) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    const size_t existing = indexOfView(view.get());
    if (existing < subviewsToLayout_.size()) {
        auto& entry = subviewsToLayout_[existing];
        if (!UIEdgeInsetsEqualToEdgeInsets(entry.edgeInsets, edgeInsets)) {
            entry.edgeInsets = edgeInsets;
            setNeedsUpdateConstraints();
        }
        return;
    }
    index = std::min(index, subviewsToLayout_.size());
    subviewsToLayout_.insert(subviewsToLayout_.begin() + static_cast<std::ptrdiff_t>(index), {view, edgeInsets});
    UIView::addSubview(view);
    setNeedsUpdateConstraints();
}

void ZUNFlowLayoutContainerView::setSubviewHidden(const std::shared_ptr<UIView>& view, bool hidden) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view || view->isHidden() == hidden) return;
    view->setHidden(hidden);
    setNeedsUpdateConstraints();
}

std::vector<ZUNFlowLayoutContainerView::LineConstraint> ZUNFlowLayoutContainerView::lineConstraints() const {
    std::vector<LineConstraint> line;
    line.reserve(4 * subviewsToLayout_.size() + 1);  // four a view and the end
    UIView* const container = const_cast<ZUNFlowLayoutContainerView*>(this);
    const ZUNFlowLayoutContainerViewSubviewLayoutAttribute* previous = nullptr;
    for (const auto& entry : subviewsToLayout_) {
        if (entry.view->isHidden()) continue;
        UIView* const view = entry.view.get();
        const UIEdgeInsets in = entry.edgeInsets;
        // Across the line: at least the inset from the container's start,
        // weakly exactly that, and centred; along it: after the previous view.
        const NSLayoutAttribute start = layoutVertically_ ? NSLayoutAttributeLeft : NSLayoutAttributeTop;
        const NSLayoutAttribute centre = layoutVertically_ ? NSLayoutAttributeCenterX : NSLayoutAttributeCenterY;
        const CGFloat across = layoutVertically_ ? in.left : in.top;
        line.push_back({view, start, NSLayoutRelationEqual, container, start, across, 249, false});
        line.push_back({view, start, NSLayoutRelationGreaterThanOrEqual, container, start, across,
                        UILayoutPriorityRequired, false});
        line.push_back({view, centre, NSLayoutRelationEqual, container, centre, 0, UILayoutPriorityRequired, false});
        if (!layoutVertically_) {
            if (previous)
                line.push_back({view, NSLayoutAttributeLeading, NSLayoutRelationEqual, previous->view.get(),
                                NSLayoutAttributeTrailing, previous->edgeInsets.right + in.left,
                                UILayoutPriorityRequired, false});
            else
                line.push_back({view, NSLayoutAttributeLeading, NSLayoutRelationEqual, container,
                                NSLayoutAttributeLeading, in.left, UILayoutPriorityRequired, false});
        } else {
            if (previous)
                line.push_back({view, NSLayoutAttributeTop, NSLayoutRelationEqual, previous->view.get(),
                                NSLayoutAttributeBottom, previous->edgeInsets.bottom + in.top, UILayoutPriorityRequired,
                                false});
            else
                line.push_back({view, NSLayoutAttributeTop, NSLayoutRelationEqual, container, NSLayoutAttributeTop,
                                in.top, UILayoutPriorityRequired, false});
        }
        previous = &entry;
    }
    if (previous) {
        const UIEdgeInsets in = previous->edgeInsets;
        if (!layoutVertically_)
            line.push_back({previous->view.get(), NSLayoutAttributeTrailing, NSLayoutRelationEqual, container,
                            NSLayoutAttributeTrailing, -in.right, UILayoutPriorityRequired, true});
        else
            line.push_back({previous->view.get(), NSLayoutAttributeBottom, NSLayoutRelationEqual, container,
                            NSLayoutAttributeBottom, -in.bottom, UILayoutPriorityRequired, true});
    }
    return line;
}

bool ZUNFlowLayoutContainerView::hasShapeOfLastLine() const {
    if (lastLineVertically_ != layoutVertically_ || lastLineShape_.size() != subviewsToLayout_.size()) return false;
    for (size_t index = 0; index < subviewsToLayout_.size(); ++index) {
        const auto& last = lastLineShape_[index];
        const auto& entry = subviewsToLayout_[index];
        // The same view (not only the same address) with the same insets.
        const bool sameView = !last.view.owner_before(entry.view) && !entry.view.owner_before(last.view);
        if (!sameView || !UIEdgeInsetsEqualToEdgeInsets(last.edgeInsets, entry.edgeInsets)) return false;
    }
    return true;
}

bool ZUNFlowLayoutContainerView::states(const NSLayoutConstraint& constraint, const LineConstraint& wanted) {
    return constraint.isActive() && constraint.firstAttribute() == wanted.attribute &&
           constraint.relation() == wanted.relation && constraint.secondAttribute() == wanted.secondAttribute &&
           constraint.constant() == wanted.constant && constraint.priority() == wanted.priority &&
           constraint.multiplier() == 1 && constraint.firstItem() == wanted.view &&
           constraint.secondItem() == wanted.second;
}

std::shared_ptr<NSLayoutConstraint> ZUNFlowLayoutContainerView::install(const LineConstraint& wanted) {
    const auto block = [&wanted](ConstraintMaker& make) {
        ConstraintChain* chain = nullptr;
        switch (wanted.attribute) {
            case NSLayoutAttributeLeft:
                chain = &make.left();
                break;
            case NSLayoutAttributeTop:
                chain = &make.top();
                break;
            case NSLayoutAttributeBottom:
                chain = &make.bottom();
                break;
            case NSLayoutAttributeLeading:
                chain = &make.leading();
                break;
            case NSLayoutAttributeTrailing:
                chain = &make.trailing();
                break;
            case NSLayoutAttributeCenterX:
                chain = &make.centerX();
                break;
            default:
                chain = &make.centerY();
                break;
        }
        const ViewAttribute target(wanted.second, wanted.secondAttribute);
        auto& related = wanted.relation == NSLayoutRelationGreaterThanOrEqual ? chain->greaterThanOrEqualTo(target)
                                                                              : chain->equalTo(target);
        related.offset(wanted.constant).priority(wanted.priority);
    };
    const auto made =
        wanted.updating ? ConstraintBuilder::update(wanted.view, block) : ConstraintBuilder::make(wanted.view, block);
    return made.empty() ? nullptr : made.front();
}

void ZUNFlowLayoutContainerView::updateConstraints() {
    // Views taken out of the container by other means leave the line.
    std::erase_if(subviewsToLayout_, [this](const auto& entry) { return entry.view->superview().get() != this; });
    for (const auto& entry : subviewsToLayout_) entry.view->setTranslatesAutoresizingMaskIntoConstraints(false);

    const std::vector<LineConstraint> wanted = lineConstraints();
    std::vector<std::shared_ptr<NSLayoutConstraint>> line(wanted.size());
    if (hasShapeOfLastLine()) {
        // Only shown or hidden views: what still holds stays installed.
        std::vector<bool> kept(installedLayoutConstraints_.size(), false);
        size_t from = 0;
        for (size_t i = 0; i < wanted.size(); ++i) {
            for (size_t step = 0; step < installedLayoutConstraints_.size(); ++step) {
                const size_t j = (from + step) % installedLayoutConstraints_.size();
                const auto& installed = installedLayoutConstraints_[j];
                if (kept[j] || !installed || !states(*installed, wanted[i])) continue;
                line[i] = installed;
                kept[j] = true;
                from = j + 1;
                break;
            }
        }
        for (size_t j = 0; j < installedLayoutConstraints_.size(); ++j) {
            if (!kept[j] && installedLayoutConstraints_[j]) installedLayoutConstraints_[j]->setActive(false);
        }
    } else {
        NSLayoutConstraint::deactivateConstraints(installedLayoutConstraints_);
    }
    installedLayoutConstraints_.clear();
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (!line[i]) line[i] = install(wanted[i]);
        if (line[i]) installedLayoutConstraints_.push_back(line[i]);
    }

    lastLineVertically_ = layoutVertically_;
    lastLineShape_.clear();
    for (const auto& entry : subviewsToLayout_) lastLineShape_.push_back({entry.view, entry.edgeInsets});
    UIView::updateConstraints();
}
