#pragma once
#include <memory>
#include <vector>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/UIKit/UILayoutPriority.h"
#include "Platform/UIKit/UIView.h"

class NSLayoutConstraint;

// One entry of the line: a managed view and the room it keeps around itself.
struct ZUNFlowLayoutContainerViewSubviewLayoutAttribute {
    std::shared_ptr<UIView> view;
    UIEdgeInsets edgeInsets{};
};

// Lines its managed subviews up, leading to trailing (or top to bottom), each
// with its own insets; a hidden view drops out of the line without leaving a
// gap. The container takes its length along the line and its thickness
// across it from the visible views through Auto Layout. Every change only
// marks the constraints for update; the next layout pass makes the line's
// constraints anew after a change of the managed views, their insets or the
// direction. While those stay as they are (views only shown or hidden), the
// pass keeps every constraint that still states what the line needs and
// replaces only the others. A view removed from the container by other means
// leaves the line at the next pass. Main thread only.
class ZUNFlowLayoutContainerView : public UIView {
public:
    explicit ZUNFlowLayoutContainerView(CGRect frame = CGRectZero);

    bool layoutVertically() const { return layoutVertically_; }
    void setLayoutVertically(bool vertically);
    const std::vector<ZUNFlowLayoutContainerViewSubviewLayoutAttribute>& subviewsToLayout() const {
        return subviewsToLayout_;
    }
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& installedLayoutConstraints() const {
        return installedLayoutConstraints_;
    }

    void addSubview(const std::shared_ptr<UIView>& view, UIEdgeInsets edgeInsets);
    // Before the sibling's entry, or at the end when the sibling is not in
    // the line.
    void insertSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& beforeSubview,
                       UIEdgeInsets edgeInsets);
    // A view already in the line keeps its place and takes the new insets.
    void insertSubview(const std::shared_ptr<UIView>& view, size_t index, UIEdgeInsets edgeInsets);
    void setSubviewHidden(const std::shared_ptr<UIView>& view, bool hidden);

    void updateConstraints() override;

    using UIView::addSubview;
    using UIView::insertSubview;

private:
    // One constraint of the line: view.attribute relation second.secondAttribute
    // + constant, at the priority.
    struct LineConstraint {
        UIView* view;
        NSLayoutAttribute attribute;
        NSLayoutRelation relation;
        UIView* second;
        NSLayoutAttribute secondAttribute;
        CGFloat constant;
        UILayoutPriority priority;
        // Made with the builder's update (an active one of the builder's with
        // the same attributes, relation and second item takes the constant).
        bool updating;
    };
    // The line as it was last made: the managed views (in order), their insets
    // and the direction.
    struct LineShape {
        std::weak_ptr<UIView> view;
        UIEdgeInsets edgeInsets;
    };

    void createComponents();
    size_t indexOfView(const UIView* view) const;
    std::vector<LineConstraint> lineConstraints() const;
    bool hasShapeOfLastLine() const;
    static bool states(const NSLayoutConstraint& constraint, const LineConstraint& wanted);
    static std::shared_ptr<NSLayoutConstraint> install(const LineConstraint& wanted);

    bool layoutVertically_ = false;
    std::vector<ZUNFlowLayoutContainerViewSubviewLayoutAttribute> subviewsToLayout_;
    std::vector<std::shared_ptr<NSLayoutConstraint>> installedLayoutConstraints_;
    std::vector<LineShape> lastLineShape_;
    bool lastLineVertically_ = false;
};
