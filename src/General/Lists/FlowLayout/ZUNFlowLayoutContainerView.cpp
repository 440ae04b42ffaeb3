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

void ZUNFlowLayoutContainerView::updateConstraints() {
    NSLayoutConstraint::deactivateConstraints(installedLayoutConstraints_);
    installedLayoutConstraints_.clear();
    // Views taken out of the container by other means leave the line.
    std::erase_if(subviewsToLayout_, [this](const auto& entry) { return entry.view->superview().get() != this; });

    const ZUNFlowLayoutContainerViewSubviewLayoutAttribute* previous = nullptr;
    auto append = [this](const ConstraintBuilder::Constraints& made) {
        installedLayoutConstraints_.insert(installedLayoutConstraints_.end(), made.begin(), made.end());
    };
    for (const auto& entry : subviewsToLayout_) {
        entry.view->setTranslatesAutoresizingMaskIntoConstraints(false);
        if (entry.view->isHidden()) continue;
        const UIEdgeInsets in = entry.edgeInsets;
        append(ConstraintBuilder::make(entry.view, [&](ConstraintMaker& make) {
            if (!layoutVertically_) {
                make.top().equalTo(ViewAttribute::top(this)).offset(in.top).priority(249);
                make.top().greaterThanOrEqualTo(ViewAttribute::top(this)).offset(in.top);
                make.centerY().equalTo(ViewAttribute::centerY(this));
                if (previous)
                    make.leading()
                        .equalTo(ViewAttribute::trailing(previous->view))
                        .offset(previous->edgeInsets.right + in.left);
                else
                    make.leading().equalTo(ViewAttribute::leading(this)).offset(in.left);
            } else {
                make.left().equalTo(ViewAttribute::left(this)).offset(in.left).priority(249);
                make.left().greaterThanOrEqualTo(ViewAttribute::left(this)).offset(in.left);
                make.centerX().equalTo(ViewAttribute::centerX(this));
                if (previous)
                    make.top()
                        .equalTo(ViewAttribute::bottom(previous->view))
                        .offset(previous->edgeInsets.bottom + in.top);
                else
                    make.top().equalTo(ViewAttribute::top(this)).offset(in.top);
            }
        }));
        previous = &entry;
    }
    if (previous) {
        const UIEdgeInsets in = previous->edgeInsets;
        append(ConstraintBuilder::update(previous->view, [&](ConstraintMaker& make) {
            if (!layoutVertically_)
                make.trailing().equalTo(ViewAttribute::trailing(this)).offset(-in.right);
            else
                make.bottom().equalTo(ViewAttribute::bottom(this)).offset(-in.bottom);
        }));
    }
    UIView::updateConstraints();
}
