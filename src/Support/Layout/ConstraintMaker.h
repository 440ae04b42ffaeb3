#pragma once
#include <memory>
#include <variant>
#include <vector>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/UIKit/UILayoutPriority.h"

class NSLayoutConstraint;
class UIView;

// One attribute of one view, as a constraint's target:
// make.top().equalTo(ViewAttribute::bottom(header)).offset(8).
struct ViewAttribute {
    UIView* view = nullptr;
    NSLayoutAttribute attribute = NSLayoutAttributeNotAnAttribute;

    ViewAttribute(UIView* v, NSLayoutAttribute a) : view(v), attribute(a) {}
    template <class V>
    ViewAttribute(const std::shared_ptr<V>& v, NSLayoutAttribute a)
        : view(static_cast<UIView*>(v.get())), attribute(a) {}

#define ZUN_VIEW_ATTRIBUTE(name, value)                      \
    static ViewAttribute name(UIView* v) {                   \
        return {v, value};                                   \
    }                                                        \
    template <class V>                                       \
    static ViewAttribute name(const std::shared_ptr<V>& v) { \
        return {v, value};                                   \
    }
    ZUN_VIEW_ATTRIBUTE(left, NSLayoutAttributeLeft)
    ZUN_VIEW_ATTRIBUTE(right, NSLayoutAttributeRight)
    ZUN_VIEW_ATTRIBUTE(top, NSLayoutAttributeTop)
    ZUN_VIEW_ATTRIBUTE(bottom, NSLayoutAttributeBottom)
    ZUN_VIEW_ATTRIBUTE(leading, NSLayoutAttributeLeading)
    ZUN_VIEW_ATTRIBUTE(trailing, NSLayoutAttributeTrailing)
    ZUN_VIEW_ATTRIBUTE(width, NSLayoutAttributeWidth)
    ZUN_VIEW_ATTRIBUTE(height, NSLayoutAttributeHeight)
    ZUN_VIEW_ATTRIBUTE(centerX, NSLayoutAttributeCenterX)
    ZUN_VIEW_ATTRIBUTE(centerY, NSLayoutAttributeCenterY)
    ZUN_VIEW_ATTRIBUTE(baseline, NSLayoutAttributeBaseline)
    ZUN_VIEW_ATTRIBUTE(firstBaseline, NSLayoutAttributeFirstBaseline)
    ZUN_VIEW_ATTRIBUTE(lastBaseline, NSLayoutAttributeLastBaseline)
#undef ZUN_VIEW_ATTRIBUTE
};

// What equalTo & co. accept: a view (the same attribute of it), a view's
// attribute, a number (a size's constant, or an offset from the superview's
// same attribute for positions), a size (width, height) or a point
// (centerX, centerY).
struct ConstraintTarget {
    std::variant<std::monostate, UIView*, ViewAttribute, double, CGSize, CGPoint> value;

    ConstraintTarget(UIView* v) : value(v) {}
    template <class V>
    ConstraintTarget(const std::shared_ptr<V>& v) : value(static_cast<UIView*>(v.get())) {}
    ConstraintTarget(ViewAttribute a) : value(a) {}
    ConstraintTarget(double number) : value(number) {}
    ConstraintTarget(int number) : value(double(number)) {}
    ConstraintTarget(CGSize size) : value(size) {}
    ConstraintTarget(CGPoint point) : value(point) {}
};

// One statement of a make block: one or more attributes of the maker's view,
// a relation to a target, then constants, multiplier and priority.
class ConstraintChain {
public:
    ConstraintChain& left();
    ConstraintChain& right();
    ConstraintChain& top();
    ConstraintChain& bottom();
    ConstraintChain& leading();
    ConstraintChain& trailing();
    ConstraintChain& width();
    ConstraintChain& height();
    ConstraintChain& centerX();
    ConstraintChain& centerY();
    ConstraintChain& baseline();
    ConstraintChain& firstBaseline();
    ConstraintChain& lastBaseline();
    // top, left, bottom, right / width, height / centerX, centerY.
    ConstraintChain& edges();
    ConstraintChain& size();
    ConstraintChain& center();

    ConstraintChain& equalTo(const ConstraintTarget& target);
    ConstraintChain& greaterThanOrEqualTo(const ConstraintTarget& target);
    ConstraintChain& lessThanOrEqualTo(const ConstraintTarget& target);

    // Constants; the last call wins for each attribute. offset sets every
    // attribute's constant; insets move left/top in by +inset and
    // right/bottom by −inset; sizeOffset sets width/height, centerOffset
    // centerX/centerY.
    ConstraintChain& offset(CGFloat offset);
    ConstraintChain& inset(CGFloat inset);
    ConstraintChain& insets(UIEdgeInsets insets);
    ConstraintChain& sizeOffset(CGSize offset);
    ConstraintChain& centerOffset(CGPoint offset);
    ConstraintChain& multipliedBy(CGFloat multiplier);
    ConstraintChain& dividedBy(CGFloat divisor);

    // 1 … 1000; low 250, medium 500, high 750, required 1000 (the default).
    ConstraintChain& priority(UILayoutPriority priority);
    ConstraintChain& priorityLow();
    ConstraintChain& priorityMedium();
    ConstraintChain& priorityHigh();
    ConstraintChain& priorityRequired();

private:
    friend class ConstraintMaker;
    friend class ConstraintBuilder;
    ConstraintChain& add(std::initializer_list<NSLayoutAttribute> attributes);
    ConstraintChain& relate(NSLayoutRelation relation, const ConstraintTarget& target);
    // Back to a new chain's state, keeping the lists' room.
    void reset();

    std::vector<NSLayoutAttribute> attributes_;
    std::vector<CGFloat> constants_;
    ConstraintTarget target_{ViewAttribute{nullptr, NSLayoutAttributeNotAnAttribute}};
    bool hasRelation_ = false;
    NSLayoutRelation relation_ = NSLayoutRelationEqual;
    CGFloat multiplier_ = 1;
    UILayoutPriority priority_ = UILayoutPriorityRequired;
};

// What a make/update/remake block gets: each attribute call starts a new
// chain (make.left().right().equalTo(superview).offset(10)).
class ConstraintMaker {
public:
    // The chains (and the list of them) come from those earlier makers on
    // this thread left behind, so a block that restates a constraint or two
    // allocates nothing; they go back when the maker ends.
    explicit ConstraintMaker(UIView* view);
    ~ConstraintMaker();
    ConstraintMaker(const ConstraintMaker&) = delete;
    ConstraintMaker& operator=(const ConstraintMaker&) = delete;

    ConstraintChain& left() { return chain().left(); }
    ConstraintChain& right() { return chain().right(); }
    ConstraintChain& top() { return chain().top(); }
    ConstraintChain& bottom() { return chain().bottom(); }
    ConstraintChain& leading() { return chain().leading(); }
    ConstraintChain& trailing() { return chain().trailing(); }
    ConstraintChain& width() { return chain().width(); }
    ConstraintChain& height() { return chain().height(); }
    ConstraintChain& centerX() { return chain().centerX(); }
    ConstraintChain& centerY() { return chain().centerY(); }
    ConstraintChain& baseline() { return chain().baseline(); }
    ConstraintChain& firstBaseline() { return chain().firstBaseline(); }
    ConstraintChain& lastBaseline() { return chain().lastBaseline(); }
    ConstraintChain& edges() { return chain().edges(); }
    ConstraintChain& size() { return chain().size(); }
    ConstraintChain& center() { return chain().center(); }

    UIView* view() const { return view_; }

private:
    friend class ConstraintBuilder;
    ConstraintChain& chain();

    UIView* view_;
    std::vector<std::unique_ptr<ConstraintChain>> chains_;
};
