#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UILayoutPriority.h"

class UIView;

// One Auto Layout relation:
//   firstItem.firstAttribute  relation  multiplier × secondItem.secondAttribute + constant
// (or just `constant` without a second item, for widths and heights).
//
// Items are views, held weakly: an item that died answers null. An active
// constraint is installed on the closest common ancestor of its items (see
// UIView::addConstraint); removing an item from the tree above that ancestor
// deactivates it, as on the device.
//
// Leading/trailing are left/right (left-to-right text). A view's baselines are
// its bottom (last) and top (first) edges.
class NSLayoutConstraint : public NSObject {
public:
    // Null (and an error on stderr) for an impossible constraint: no first
    // item or attribute, a position without a second item, a horizontal
    // position against a vertical one or against a size, or a non-finite
    // multiplier or constant.
    static std::shared_ptr<NSLayoutConstraint> constraintWithItem(UIView* view1, NSLayoutAttribute attr1,
                                                                  NSLayoutRelation relation, UIView* view2,
                                                                  NSLayoutAttribute attr2, CGFloat multiplier,
                                                                  CGFloat constant);
    static std::shared_ptr<NSLayoutConstraint> constraintWithItem(const std::shared_ptr<UIView>& view1,
                                                                  NSLayoutAttribute attr1, NSLayoutRelation relation,
                                                                  const std::shared_ptr<UIView>& view2,
                                                                  NSLayoutAttribute attr2, CGFloat multiplier,
                                                                  CGFloat constant);

    // Activates each (installing it on its items' closest common ancestor).
    static void activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
    static void deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);

    UIView* firstItem() const;
    NSLayoutAttribute firstAttribute() const { return firstAttribute_; }
    NSLayoutRelation relation() const { return relation_; }
    UIView* secondItem() const;
    NSLayoutAttribute secondAttribute() const { return secondAttribute_; }
    CGFloat multiplier() const { return multiplier_; }

    CGFloat constant() const { return constant_; }
    // In place: an active constraint moves its solver constant incrementally.
    void setConstant(CGFloat constant);
    UILayoutPriority priority() const { return priority_; }
    // Clamped to 1 … 1000.
    void setPriority(UILayoutPriority priority);
    const std::optional<std::string>& identifier() const { return identifier_; }
    void setIdentifier(std::optional<std::string> identifier) { identifier_ = std::move(identifier); }

    bool isActive() const { return owner_ != nullptr; }
    // true: installs on the closest common ancestor of the items; without
    // one, the constraint stays inactive and an error goes to stderr.
    void setActive(bool active);

    // The view the constraint is installed on, or null.
    UIView* owner() const { return owner_; }

    // "<NSLayoutConstraint id: UIView:0x….width == 0.5*UIView:0x….width + 10 @750>"
    std::string description() const;

    // The log line for a refused required constraint is written once.
    bool conflictReported() const { return conflictReported_; }
    void setConflictReported(bool reported) { conflictReported_ = reported; }

    NSLayoutConstraint(UIView* view1, NSLayoutAttribute attr1, NSLayoutRelation relation, UIView* view2,
                       NSLayoutAttribute attr2, CGFloat multiplier, CGFloat constant);

private:
    friend class UIView;
    friend class PlatformLayoutEngine;
    friend struct UIViewLayoutState;

    std::weak_ptr<UIView*> firstToken_;
    std::weak_ptr<UIView*> secondToken_;
    NSLayoutAttribute firstAttribute_;
    NSLayoutRelation relation_;
    NSLayoutAttribute secondAttribute_;
    CGFloat multiplier_;
    CGFloat constant_;
    UILayoutPriority priority_ = UILayoutPriorityRequired;
    std::optional<std::string> identifier_;
    UIView* owner_ = nullptr;
    bool conflictReported_ = false;
};
