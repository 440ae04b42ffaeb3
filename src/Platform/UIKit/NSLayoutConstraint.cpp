/*
 * Creates layout constraints, checks that they make sense, and attaches them to or detaches them
 * from the view tree. The constraintWithItem factories do the checking; the constructor trusts its
 * arguments. Views are held through weak tokens, so a constraint never keeps its items alive and
 * must resolve them at each use. Activation hands the constraint to the nearest common ancestor of
 * its items, and later changes go through owner_: a new constant is reported to an existing layout
 * engine, while a new priority takes the constraint out and adds it again.
 */
#include "Platform/UIKit/NSLayoutConstraint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "Platform/UIKit/PlatformLayoutEngine.h"
#include "Platform/UIKit/UIView.h"

namespace {

// Two attributes may be related only when their kinds match. Width and height share one kind, so a
// view's width can be tied to its height.
enum class AttributeKind { None, Horizontal, Vertical, Size };

AttributeKind attributeKindOf(NSLayoutAttribute attribute) {
    switch (attribute) {
        case NSLayoutAttributeLeft:
        case NSLayoutAttributeRight:
        case NSLayoutAttributeLeading:
        case NSLayoutAttributeTrailing:
        case NSLayoutAttributeCenterX:
            return AttributeKind::Horizontal;
        case NSLayoutAttributeTop:
        case NSLayoutAttributeBottom:
        case NSLayoutAttributeCenterY:
        case NSLayoutAttributeLastBaseline:
        case NSLayoutAttributeFirstBaseline:
            return AttributeKind::Vertical;
        case NSLayoutAttributeWidth:
        case NSLayoutAttributeHeight:
            return AttributeKind::Size;
        default:
            return AttributeKind::None;
    }
}

const char* attributeName(NSLayoutAttribute attribute) {
    switch (attribute) {
        case NSLayoutAttributeLeft:
            return "left";
        case NSLayoutAttributeRight:
            return "right";
        case NSLayoutAttributeTop:
            return "top";
        case NSLayoutAttributeBottom:
            return "bottom";
        case NSLayoutAttributeLeading:
            return "leading";
        case NSLayoutAttributeTrailing:
            return "trailing";
        case NSLayoutAttributeWidth:
            return "width";
        case NSLayoutAttributeHeight:
            return "height";
        case NSLayoutAttributeCenterX:
            return "centerX";
        case NSLayoutAttributeCenterY:
            return "centerY";
        case NSLayoutAttributeLastBaseline:
            return "lastBaseline";
        case NSLayoutAttributeFirstBaseline:
            return "firstBaseline";
        default:
            return "notAnAttribute";
    }
}

// The address tells views apart in messages; the view itself is not read.
std::string itemName(const UIView* view) {
    if (!view) return "nil";
    std::ostringstream out;
    out << "UIView:" << static_cast<const void*>(view);
    return out.str();
}

// The view's layout state owns the token and the constraint only watches it. No view gives an
// empty token, which resolves to null.
std::weak_ptr<UIView*> tokenOf(UIView* view) {
    if (!view) return {};
    return view->layoutState().token;
}

UIView* resolve(const std::weak_ptr<UIView*>& token) {
    auto t = token.lock();
    return t ? *t : nullptr;
}

// A view counts as its own descendant, which setActive relies on when one item contains the other.
bool isDescendant(const UIView* view, const UIView* ancestor) {
    for (const UIView* v = view; v; v = PlatformLayoutEngine::superviewOf(*v)) {
        if (v == ancestor) return true;
    }
    return false;
}

}  // namespace

// Without a second view, the attribute and multiplier passed in are overridden. A stored second
// attribute therefore means there once was a second view, which lets setActive tell a one-item
// constraint from one whose second view has gone.
NSLayoutConstraint::NSLayoutConstraint(UIView* view1, NSLayoutAttribute attr1, NSLayoutRelation relation, UIView* view2,
                                       NSLayoutAttribute attr2, CGFloat multiplier, CGFloat constant)
    : firstToken_(tokenOf(view1)),
      secondToken_(tokenOf(view2)),
      firstAttribute_(attr1),
      relation_(relation),
      secondAttribute_(view2 ? attr2 : NSLayoutAttributeNotAnAttribute),
      multiplier_(view2 ? multiplier : 0),
      constant_(constant) {}

std::shared_ptr<NSLayoutConstraint> NSLayoutConstraint::constraintWithItem(UIView* view1, NSLayoutAttribute attr1,
                                                                           NSLayoutRelation relation, UIView* view2,
                                                                           NSLayoutAttribute attr2, CGFloat multiplier,
                                                                           CGFloat constant) {
    const AttributeKind kind1 = attributeKindOf(attr1);
    // With no second view attr2 is ignored, whatever the caller passed.
    const AttributeKind kind2 = view2 ? attributeKindOf(attr2) : AttributeKind::None;
    const char* problem = nullptr;
    if (!view1 || kind1 == AttributeKind::None) {
        problem = "a constraint needs a first item and attribute";
    } else if (view2 && kind2 == AttributeKind::None) {
        problem = "a second item needs an attribute";
    } else if (kind1 != AttributeKind::Size && kind2 == AttributeKind::None) {
        // Only a size may stand against the constant alone: width == 100 passes with no second
        // item, left == 100 ends here.
        problem = "a position needs a second item";
    } else if (kind2 != AttributeKind::None && kind1 != kind2) {
        // Left to trailing passes, both being horizontal; left to top or left to width does not.
        problem = "the attributes are of different kinds (horizontal, vertical, size)";
    } else if (!std::isfinite(multiplier) || !std::isfinite(constant)) {
        problem = "the multiplier and the constant must be finite numbers";
    } else if (relation != NSLayoutRelationEqual && relation != NSLayoutRelationLessThanOrEqual &&
               relation != NSLayoutRelationGreaterThanOrEqual) {
        problem = "unknown relation";
    }
    if (problem) {
        // A bad combination is reported and answered with null instead of an exception, so callers
        // must be ready for a null result.
        std::fprintf(stderr, "Invalid layout constraint (%s.%s, %s.%s): %s\n", itemName(view1).c_str(),
                     attributeName(attr1), itemName(view2).c_str(), attributeName(attr2), problem);
        return nullptr;
    }
    return std::make_shared<NSLayoutConstraint>(view1, attr1, relation, view2, attr2, multiplier, constant);
}

std::shared_ptr<NSLayoutConstraint> NSLayoutConstraint::constraintWithItem(
    const std::shared_ptr<UIView>& view1, NSLayoutAttribute attr1, NSLayoutRelation relation,
    const std::shared_ptr<UIView>& view2, NSLayoutAttribute attr2, CGFloat multiplier, CGFloat constant) {
    return constraintWithItem(view1.get(), attr1, relation, view2.get(), attr2, multiplier, constant);
}

void NSLayoutConstraint::activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
    for (const auto& c : constraints) {
        // Null entries are skipped, so results of constraintWithItem can be listed unchecked. Each
        // constraint is activated on its own, and one that fails doesn't stop the rest.
        if (c) c->setActive(true);
    }
}

void NSLayoutConstraint::deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
    for (const auto& c : constraints) {
        if (c) c->setActive(false);
    }
}

UIView* NSLayoutConstraint::firstItem() const {
    return resolve(firstToken_);
}

UIView* NSLayoutConstraint::secondItem() const {
    return resolve(secondToken_);
}

void NSLayoutConstraint::setConstant(CGFloat constant) {
    // An unchanged value returns early and spares the engine the work; NaN and infinity leave the
    // old constant in place.
    if (!std::isfinite(constant) || constant == constant_) return;
    constant_ = constant;
    if (owner_) {
        // Only an engine that already exists is told; none is created for this.
        if (auto* engine = PlatformLayoutEngine::existingEngineForTree(*owner_)) engine->constantChanged(*this);
    }
}

void NSLayoutConstraint::setPriority(UILayoutPriority priority) {
    if (!std::isfinite(priority)) return;
    // Out-of-range values are pulled in, so 0 becomes 1. NaN has to be turned away before this, as
    // clamping can't order it.
    priority = std::clamp<UILayoutPriority>(priority, 1, UILayoutPriorityRequired);
    if (priority == priority_) return;
    UIView* owner = owner_;
    // Holds a reference across the removal, since the owner may have the last one.
    // shared_from_this needs the constraint to be managed by a shared_ptr, as those from the
    // factory are.
    auto keep = std::static_pointer_cast<NSLayoutConstraint>(shared_from_this());
    if (owner) owner->removeConstraint(keep);
    // Changed only while the constraint is detached, so the owner sees the old priority on removal
    // and the new one on adding.
    priority_ = priority;
    if (owner) owner->addConstraint(keep);
}

void NSLayoutConstraint::setActive(bool active) {
    if (active == isActive()) return;
    auto keep = std::static_pointer_cast<NSLayoutConstraint>(shared_from_this());
    if (!active) {
        // Relies on isActive() being true only while owner_ is set.
        owner_->removeConstraint(keep);
        return;
    }
    UIView* first = firstItem();
    UIView* second = secondItem();
    UIView* ancestor = nullptr;
    // Checking the attribute as well as the null pointer keeps a constraint whose second view has
    // gone from being activated as a one-item constraint.
    if (first && !second && secondAttribute_ == NSLayoutAttributeNotAnAttribute) {
        ancestor = first;
    } else if (first && second) {
        // Climbs from the first item and stops at the first view that also contains the second.
        // For siblings A and B in P, A fails and P is chosen; if B lies inside A, A itself is
        // chosen.
        for (UIView* v = first; v && !ancestor; v = PlatformLayoutEngine::superviewOf(*v)) {
            if (isDescendant(second, v)) ancestor = v;
        }
    }
    // Reached when an item no longer exists or the two are in separate trees. The constraint stays
    // inactive and can be tried again once the views are joined.
    if (!ancestor) {
        std::fprintf(stderr, "Unable to activate constraint %s: its items have no common ancestor\n",
                     description().c_str());
        return;
    }
    ancestor->addConstraint(keep);
}

std::string NSLayoutConstraint::description() const {
    std::ostringstream out;
    out << "<NSLayoutConstraint";
    if (identifier_) out << " " << *identifier_;
    out << ": " << itemName(firstItem()) << "." << attributeName(firstAttribute_) << " "
        << (relation_ == NSLayoutRelationEqual             ? "=="
            : relation_ == NSLayoutRelationLessThanOrEqual ? "<="
                                                           : ">=")
        << " ";
    if (secondAttribute_ != NSLayoutAttributeNotAnAttribute) {
        if (multiplier_ != 1) out << multiplier_ << "*";
        out << itemName(secondItem()) << "." << attributeName(secondAttribute_);
        // The sign is written as an operator, so the number itself is printed without it.
        if (constant_ != 0) out << (constant_ < 0 ? " - " : " + ") << std::abs(constant_);
    } else {
        out << constant_;
    }
    if (priority_ != UILayoutPriorityRequired) out << " @" << priority_;
    out << ">";
    return out.str();
}
