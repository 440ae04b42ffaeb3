#include "Platform/UIKit/PlatformLayoutEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/PlatformPixelRounding.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIView.h"

// MARK: View state

UIViewLayoutState::UIViewLayoutState(UIView* view) : token(std::make_shared<UIView*>(view)) {}

UIViewLayoutState::~UIViewLayoutState() {
    if (parkedIn) parkedIn->dropParked(**token);
    engine.reset();
    *token = nullptr;
    for (const auto& c : constraints) c->owner_ = nullptr;
}

// MARK: Items

// A view in the engine: where it stands among the others, its four
// variables and the engine's own rows for it.
struct PlatformLayoutEngine::Item {
    UIView* view = nullptr;
    Item* parent = nullptr;
    // x and y are in the coordinates of this item: the closest ancestor
    // that is a fixed view or the root (null for the root, and for the top
    // of a parked subtree, whose own space is then the outermost).
    Item* space = nullptr;
    // Set while the view's subtree is parked: the item of the subtree's top.
    Item* parkTop = nullptr;
    // Held at its frame (the root: at its bounds' size).
    bool fixed = false;
    // The constraints that mention the view and the items of its subviews:
    // when a subtree leaves, ancestors nothing uses any more leave with it.
    int uses = 0;

    LayoutVariable x, y, w, h;
    // A fixed view's x, y, width and height as its rows hold them.
    LayoutConstraintHandle fixedHandles[4];
    CGFloat fixedValues[4] = {0, 0, 0, 0};
    // Per axis: the intrinsic length (negative: none) and the priorities in
    // the solver, with the hugging (≤) and compression-resistance (≥)
    // handles.
    CGFloat intrinsic[2] = {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
    UILayoutPriority hugging[2] = {0, 0};
    UILayoutPriority compression[2] = {0, 0};
    LayoutConstraintHandle hugHandles[2];
    LayoutConstraintHandle resistHandles[2];

    // MARK: A scroll view's content area
    // Whether the view is a scroll view whose content size follows the
    // constraints of its content (decided when the item is made).
    bool scrollContent = false;
    // Made with the first constraint between the scroll view and a view
    // inside it that mentions the content's far edge or centre.
    std::unique_ptr<ContentArea> content;
};

// The content area of a scroll view: to the views inside it, its leading and
// top edges are the content's origin, its trailing and bottom edges and its
// centre the content's, while its width and height stay the frame's. The
// lengths tie weakly to the frame's, so an axis nothing inside fixes keeps
// the frame's length; uses counts the constraints per axis that mention it.
struct PlatformLayoutEngine::ContentArea {
    LayoutVariable length[2];
    LayoutConstraintHandle weak[2];
    int uses[2] = {0, 0};
};

namespace {

LayoutRelation relationFor(NSLayoutRelation relation) {
    switch (relation) {
        case NSLayoutRelationLessThanOrEqual:
            return LayoutRelation::LessThanOrEqual;
        case NSLayoutRelationGreaterThanOrEqual:
            return LayoutRelation::GreaterThanOrEqual;
        default:
            return LayoutRelation::Equal;
    }
}

bool subtreeUsesAutoLayout(const UIView& view) {
    if (view.hasLayoutState()) {
        const auto& state = view.layoutState();
        if (!state.constraints.empty() || state.needsUpdate() || state.engine) return true;
    }
    for (const auto& sub : view.subviews()) {
        if (subtreeUsesAutoLayout(*sub)) return true;
    }
    return false;
}

template <typename Visit>
void forEachInSubtree(UIView& view, const Visit& visit) {
    visit(view);
    for (const auto& sub : view.subviews()) forEachInSubtree(*sub, visit);
}

bool anyNeedsUpdate(const UIView& view) {
    if (view.hasLayoutState() && view.layoutState().needsUpdate()) return true;
    for (const auto& sub : view.subviews()) {
        if (anyNeedsUpdate(*sub)) return true;
    }
    return false;
}

}  // namespace

// MARK: Engine

PlatformLayoutEngine::PlatformLayoutEngine(UIView& root) : root_(root) {}

PlatformLayoutEngine::PlatformLayoutEngine(UIView& root, CGSize fittingSize, UILayoutPriority horizontal,
                                           UILayoutPriority vertical)
    : root_(root), fitting_(true), fittingSize_(fittingSize), fittingPriority_{horizontal, vertical} {}

PlatformLayoutEngine::~PlatformLayoutEngine() {
    for (UIView* top : parked_) top->layoutState().parkedIn = nullptr;
}

void PlatformLayoutEngine::reset() {
    ++changes_;
    appliedTop_ = nullptr;
    for (UIView* top : parked_) top->layoutState().parkedIn = nullptr;
    parked_.clear();
    unused_.clear();
    solver_ = LayoutSolver();
    handles_.clear();
    itemOf_.clear();
    items_.clear();
    built_ = false;
}

void PlatformLayoutEngine::markForLayout() {
    ++changes_;
    if (!inPass_ && !fitting_) root_.setNeedsLayout();
}

PlatformLayoutEngine::Stamp PlatformLayoutEngine::stamp() const {
    return {solver_.revision(), CALayer::geometryGeneration(), changes_};
}

bool PlatformLayoutEngine::isSpace(const Item& item) const {
    return item.fixed || item.view == &root_;
}

const PlatformLayoutEngine::Item* PlatformLayoutEngine::ownSpace(const Item& item) const {
    return isSpace(item) ? &item : item.space;
}

const PlatformLayoutEngine::Item* PlatformLayoutEngine::commonSpace(const Item& a, const Item* b) const {
    if (!b) return ownSpace(a);
    for (const Item* s = ownSpace(a); s; s = s->space) {
        for (const Item* t = ownSpace(*b); t; t = t->space) {
            if (s == t) return s;
        }
    }
    return nullptr;  // both in the outermost space (a parked subtree's)
}

LayoutExpression PlatformLayoutEngine::originIn(const Item& item, const Item* space, bool vertical) const {
    if (&item == space) return 0;
    LayoutExpression origin = vertical ? item.y : item.x;
    for (const Item* s = item.space; s && s != space; s = s->space) origin += vertical ? s->y : s->x;
    return origin;
}

PlatformLayoutEngine::Item* PlatformLayoutEngine::spaceUnder(Item& parent) const {
    return isSpace(parent) ? &parent : parent.space;
}

void PlatformLayoutEngine::setOuterSpace(UIView& top, Item* space) {
    Item* const topItem = findItem(top);
    // A top that is a space of its own (a fixed cell) is the only item whose
    // space is the outer one: the views under it stand in the top's space.
    if (topItem && isSpace(*topItem)) {
        topItem->space = space;
        return;
    }
    const Item* const outer = topItem ? topItem->space : nullptr;
    forEachItemInSubtree(top, [&](Item& item) {
        if (item.space == outer && (&item == topItem || !isSpace(*topItem))) item.space = space;
    });
}

template <typename Visit>
void PlatformLayoutEngine::forEachItemInSubtree(UIView& view, const Visit& visit) {
    Item* const item = findItem(view);
    if (!item) return;
    visit(*item);
    for (const auto& sub : view.subviews()) forEachItemInSubtree(*sub, visit);
}

PlatformLayoutEngine::Item* PlatformLayoutEngine::findItem(const UIView& view) const {
    Item* const* found = itemOf_.find(&view);
    return found ? *found : nullptr;
}

PlatformLayoutEngine::Item& PlatformLayoutEngine::ensureItem(UIView& view) {
    if (Item* found = findItem(view)) return *found;
    Item* parent = nullptr;
    UIView* superview = superviewOf(view);
    if (&view != &root_ && superview) parent = &ensureItem(*superview);

    auto owned = std::make_unique<Item>();
    Item& item = *owned;
    items_.push_back(std::move(owned));
    itemOf_.insertOrAssign(&view, &item);
    item.view = &view;
    item.parent = parent;
    const bool isRoot = &view == &root_;
    item.fixed = isRoot ? !fitting_ : view.translatesAutoresizingMaskIntoConstraints();
    if (const auto* scroll = dynamic_cast<const UIScrollView*>(&view))
        item.scrollContent = scroll->platformContentSizeFollowsConstraints();
    if (parent) {
        ++parent->uses;
        item.parkTop = parent->parkTop;
        item.space = spaceUnder(*parent);
    }

    if (isRoot) {
        solver_.addConstraint({item.x, LayoutRelation::Equal, 0});
        solver_.addConstraint({item.y, LayoutRelation::Equal, 0});
        if (fitting_) {
            solver_.addConstraint({item.w, LayoutRelation::Equal, fittingSize_.width, fittingPriority_[0]});
            solver_.addConstraint({item.h, LayoutRelation::Equal, fittingSize_.height, fittingPriority_[1]});
        }
    }
    if (item.fixed) {
        const CGRect f = isRoot ? CGRect{{0, 0}, view.bounds().size} : view.frame();
        const CGFloat values[4] = {f.origin.x, f.origin.y, f.size.width, f.size.height};
        for (int i = 0; i < 4; ++i) item.fixedValues[i] = values[i];
        if (isRoot) {
            item.fixedHandles[2] = solver_.addConstraint({item.w, LayoutRelation::Equal, values[2]}).handle;
            item.fixedHandles[3] = solver_.addConstraint({item.h, LayoutRelation::Equal, values[3]}).handle;
        } else if (parent) {
            item.fixedHandles[0] =
                solver_.addConstraint({item.x, LayoutRelation::Equal, originIn(*parent, item.space, false) + values[0]})
                    .handle;
            item.fixedHandles[1] =
                solver_.addConstraint({item.y, LayoutRelation::Equal, originIn(*parent, item.space, true) + values[1]})
                    .handle;
            item.fixedHandles[2] = solver_.addConstraint({item.w, LayoutRelation::Equal, values[2]}).handle;
            item.fixedHandles[3] = solver_.addConstraint({item.h, LayoutRelation::Equal, values[3]}).handle;
        }
    }
    syncItem(item);
    return item;
}

LayoutAddResult PlatformLayoutEngine::addLogged(const LayoutConstraintDefinition& spec,
                                                NSLayoutConstraint* constraint) {
    const LayoutAddResult result = solver_.addConstraint(spec);
    if (!result.ok() && constraint && !constraint->conflictReported()) {
        constraint->setConflictReported(true);
        std::fprintf(stderr,
                     "Unable to simultaneously satisfy constraints.\n"
                     "Will attempt to recover by leaving out %s (%s)\n",
                     constraint->description().c_str(), LayoutSolverErrorDescription(result.error));
    }
    return result;
}

void PlatformLayoutEngine::release(Entry& entry) {
    if (entry.handle.isValid()) solver_.removeConstraint(entry.handle);
    if (entry.contentOf && entry.contentOf->content) {
        for (int axis = 0; axis < 2; ++axis)
            if (entry.contentAxes & (1 << axis)) --entry.contentOf->content->uses[axis];
    }
    if (entry.first) --entry.first->uses;
    if (entry.second) --entry.second->uses;
    entry = {};
}

PlatformLayoutEngine::ContentArea* PlatformLayoutEngine::contentAreaFor(Item& scroll, const Item& other,
                                                                        NSLayoutAttribute attribute, Entry& entry) {
    if (!scroll.scrollContent) return nullptr;
    int axis;
    switch (attribute) {
        case NSLayoutAttributeRight:
        case NSLayoutAttributeTrailing:
        case NSLayoutAttributeCenterX:
            axis = 0;
            break;
        case NSLayoutAttributeBottom:
        case NSLayoutAttributeLastBaseline:
        case NSLayoutAttributeCenterY:
            axis = 1;
            break;
        default:
            return nullptr;
    }
    bool inside = false;
    for (const Item* p = other.parent; p && !inside; p = p->parent) inside = p == &scroll;
    if (!inside) return nullptr;
    if (!scroll.content) {
        scroll.content = std::make_unique<ContentArea>();
        for (int i = 0; i < 2; ++i)
            scroll.content->weak[i] =
                solver_
                    .addConstraint({LayoutExpression({{scroll.content->length[i], 1}}, 0), LayoutRelation::Equal,
                                    LayoutExpression({{i == 0 ? scroll.w : scroll.h, 1}}, 0), 1})
                    .handle;
    }
    ++scroll.content->uses[axis];
    entry.contentOf = &scroll;
    entry.contentAxes |= static_cast<std::uint8_t>(1 << axis);
    return scroll.content.get();
}

void PlatformLayoutEngine::addToSolver(NSLayoutConstraint& c) {
    UIView* first = c.firstItem();
    UIView* second = c.secondItem();
    Entry& entry = handles_[&c];
    release(entry);
    if (!first || (c.secondAttribute() != NSLayoutAttributeNotAnAttribute && !second)) return;
    if (!holds(first) || (second && !holds(second))) return;
    Item& a = ensureItem(*first);
    ++a.uses;
    entry.first = &a;
    Item* b = nullptr;
    if (second) {
        b = &ensureItem(*second);
        ++b->uses;
        entry.second = b;
    }
    // Both sides in the innermost space that holds them both, so that
    // constraints inside a fixed view do not depend on where it is.
    const Item* space = commonSpace(a, b);
    // A scroll view seen from a view inside it: its far edges and centre are
    // its content's.
    ContentArea* contentOfA = b ? contentAreaFor(a, *b, c.firstAttribute(), entry) : nullptr;
    ContentArea* contentOfB = b ? contentAreaFor(*b, a, c.secondAttribute(), entry) : nullptr;
    // factor × the attribute of item in space's coordinates (left/leading =
    // x, right/trailing = x + w, centerX = x + w/2, …, x being the item's x
    // plus the positions of the spaces in between; w and h the content's
    // lengths for a scroll view's content area), appended to out term by
    // term in that order.
    const auto addAttribute = [space](std::vector<LayoutTerm>& out, const Item& item, NSLayoutAttribute attribute,
                                      double factor, const ContentArea* content) {
        const LayoutVariable& farW = content ? content->length[0] : item.w;
        const LayoutVariable& farH = content ? content->length[1] : item.h;
        const auto addOrigin = [&](bool vertical) {
            if (&item == space) return;
            out.push_back({vertical ? item.y : item.x, factor});
            for (const Item* s = item.space; s && s != space; s = s->space)
                out.push_back({vertical ? s->y : s->x, factor});
        };
        switch (attribute) {
            case NSLayoutAttributeLeft:
            case NSLayoutAttributeLeading:
                addOrigin(false);
                break;
            case NSLayoutAttributeRight:
            case NSLayoutAttributeTrailing:
                addOrigin(false);
                out.push_back({farW, factor});
                break;
            case NSLayoutAttributeTop:
            case NSLayoutAttributeFirstBaseline:
                addOrigin(true);
                break;
            case NSLayoutAttributeBottom:
            case NSLayoutAttributeLastBaseline:
                addOrigin(true);
                out.push_back({farH, factor});
                break;
            case NSLayoutAttributeWidth:
                out.push_back({item.w, factor});
                break;
            case NSLayoutAttributeHeight:
                out.push_back({item.h, factor});
                break;
            case NSLayoutAttributeCenterX:
                addOrigin(false);
                out.push_back({farW, 0.5 * factor});
                break;
            case NSLayoutAttributeCenterY:
                addOrigin(true);
                out.push_back({farH, 0.5 * factor});
                break;
            default:
                break;
        }
    };
    std::vector<LayoutTerm> lhsTerms, rhsTerms;
    addAttribute(lhsTerms, a, c.firstAttribute(), 1, contentOfA);
    if (b) addAttribute(rhsTerms, *b, c.secondAttribute(), c.multiplier(), contentOfB);
    // The second side's constant as 0 × multiplier + constant gave it (the
    // sign of a zero included).
    const double rhsConstant = b ? 0.0 * c.multiplier() + c.constant() : c.constant();
    LayoutAddResult result = addLogged({LayoutExpression(std::move(lhsTerms), 0), relationFor(c.relation()),
                                        LayoutExpression(std::move(rhsTerms), rhsConstant), c.priority()},
                                       &c);
    if (result.ok()) entry.handle = result.handle;
}

void PlatformLayoutEngine::collect(UIView& view) {
    if (view.hasLayoutState()) {
        const auto constraints = view.layoutState().constraints;
        for (const auto& c : constraints) addToSolver(*c);
    }
    for (const auto& sub : view.subviews()) collect(*sub);
}

void PlatformLayoutEngine::dropItem(Item& item) {
    for (LayoutConstraintHandle& h : item.fixedHandles) {
        if (h.isValid()) solver_.removeConstraint(h);
    }
    for (int axis = 0; axis < 2; ++axis) {
        if (item.hugHandles[axis].isValid()) solver_.removeConstraint(item.hugHandles[axis]);
        if (item.resistHandles[axis].isValid()) solver_.removeConstraint(item.resistHandles[axis]);
        if (item.content && item.content->weak[axis].isValid()) solver_.removeConstraint(item.content->weak[axis]);
    }
    item.content.reset();
    itemOf_.erase(item.view);
    item.view = nullptr;  // erased from items_ by the caller
}

void PlatformLayoutEngine::removeSubtree(UIView& top) {
    // Its views go: a view made later at one of their addresses is another.
    appliedTop_ = nullptr;
    // Constraints installed in the subtree mention only its views (those
    // installed above it were deactivated before), so after them and the
    // subtree's own items nothing in the solver refers to its variables.
    Item* const topItem = findItem(top);
    Item* above = topItem ? topItem->parent : nullptr;
    forEachInSubtree(top, [&](UIView& view) {
        if (view.hasLayoutState()) {
            for (const auto& c : view.layoutState().constraints) {
                auto it = handles_.find(c.get());
                if (it == handles_.end()) continue;
                release(it->second);
                handles_.erase(it);
            }
        }
        if (Item* item = findItem(view)) dropItem(*item);
    });
    if (!topItem) return;
    // Ancestors that were items only for the subtree's sake go too, as they
    // would in a tree built without it.
    for (Item* item = above; item && --item->uses == 0 && item->view != &root_ && item->parkTop != item;) {
        Item* const parent = item->parent;
        dropItem(*item);
        item = parent;
    }
    std::erase_if(items_, [](const std::unique_ptr<Item>& item) { return item->view == nullptr; });
}

bool PlatformLayoutEngine::holds(const UIView* view) const {
    if (isInSubtree(view, root_)) return true;
    if (!view) return false;
    UIView& top = rootOf(const_cast<UIView&>(*view));
    return top.hasLayoutState() && top.layoutState().parkedIn == this;
}

bool PlatformLayoutEngine::park(UIView& top) {
    Item* const topItem = findItem(top);
    if (!topItem) return false;
    forEachItemInSubtree(top, [&](Item& item) { item.parkTop = topItem; });
    // Only the tie to the superview goes: the subtree's own constraints stay
    // solved among themselves. (A fixed top's position then leaves the
    // solver: it stands at 0, 0 of its own coordinates.)
    Item* above = topItem->parent;
    for (int i = 0; i < 2; ++i) {
        if (topItem->fixedHandles[i].isValid()) solver_.removeConstraint(topItem->fixedHandles[i]);
        topItem->fixedHandles[i] = {};
    }
    topItem->parent = nullptr;
    // The subtree's outer space may leave with the ancestors below.
    setOuterSpace(top, nullptr);
    bool dropped = false;
    for (Item* item = above; item && --item->uses == 0 && item->view != &root_ && item->parkTop != item;) {
        Item* const parent = item->parent;
        dropItem(*item);
        dropped = true;
        item = parent;
    }
    if (dropped) std::erase_if(items_, [](const std::unique_ptr<Item>& item) { return item->view == nullptr; });
    top.layoutState().parkedIn = this;
    parked_.push_back(&top);
    return true;
}

void PlatformLayoutEngine::unpark(UIView& top) {
    parked_.erase(std::remove(parked_.begin(), parked_.end(), &top), parked_.end());
    top.layoutState().parkedIn = nullptr;
}

void PlatformLayoutEngine::reattach(UIView& top) {
    ++changes_;  // the subtree's fixed frames are read again
    unpark(top);
    Item* const topItem = findItem(top);
    if (!topItem) return;
    forEachItemInSubtree(top, [](Item& item) { item.parkTop = nullptr; });
    Item& parent = ensureItem(*superviewOf(top));
    topItem->parent = &parent;
    ++parent.uses;
    // The subtree was solved tied to nothing: its outer space becomes the
    // new superview's.
    setOuterSpace(top, spaceUnder(parent));
    if (topItem->fixed) {
        const CGRect f = top.frame();
        topItem->fixedValues[0] = f.origin.x;
        topItem->fixedValues[1] = f.origin.y;
        topItem->fixedHandles[0] = solver_
                                       .addConstraint({topItem->x, LayoutRelation::Equal,
                                                       originIn(parent, topItem->space, false) + f.origin.x})
                                       .handle;
        topItem->fixedHandles[1] =
            solver_
                .addConstraint({topItem->y, LayoutRelation::Equal, originIn(parent, topItem->space, true) + f.origin.y})
                .handle;
    }
}

void PlatformLayoutEngine::dropParked(UIView& top) {
    appliedTop_ = nullptr;
    // The view may be on its way out: only its address is used.
    parked_.erase(std::remove(parked_.begin(), parked_.end(), &top), parked_.end());
    Item* const topItem = findItem(top);
    if (!topItem) return;
    auto inSubtree = [&](const Item* item) { return item && item->parkTop == topItem; };
    for (auto it = handles_.begin(); it != handles_.end();) {
        if (inSubtree(it->second.first) || inSubtree(it->second.second)) {
            release(it->second);
            it = handles_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& item : items_) {
        if (inSubtree(item.get()) && item.get() != topItem) dropItem(*item);
    }
    dropItem(*topItem);
    std::erase_if(items_, [](const std::unique_ptr<Item>& item) { return item->view == nullptr; });
}

void PlatformLayoutEngine::build() {
    reset();
    built_ = true;
    ensureItem(root_);
    collect(root_);
}

PlatformLayoutEngine* PlatformLayoutEngine::parkingEngine() const {
    return root_.hasLayoutState() ? root_.layoutState().parkedIn : nullptr;
}

void PlatformLayoutEngine::constraintAdded(NSLayoutConstraint& constraint) {
    if (built_) addToSolver(constraint);
    if (PlatformLayoutEngine* host = parkingEngine()) host->addToSolver(constraint);
    markForLayout();
}

void PlatformLayoutEngine::forget(NSLayoutConstraint& constraint) {
    auto it = handles_.find(&constraint);
    if (it == handles_.end()) return;
    Item* const items[2] = {it->second.first, it->second.second};
    release(it->second);
    handles_.erase(it);
    // Views that no constraint mentions any more leave the engine at the
    // next sync, unless a constraint takes them up again before (a remake).
    for (Item* item : items) {
        if (item && item->uses == 0) unused_.push_back(item->view);
    }
}

void PlatformLayoutEngine::dropUnused() {
    if (unused_.empty()) return;
    // They leave with the ancestors kept only for them, as they would in a
    // tree built afresh: their frames stay as they are instead of following
    // a solution that no longer places them.
    const std::vector<UIView*> views = std::move(unused_);
    unused_.clear();
    bool dropped = false;
    for (UIView* view : views) {
        Item* item = findItem(*view);
        while (item && item->view && item->uses == 0 && item->view != &root_ && item->parkTop != item) {
            Item* const parent = item->parent;
            dropItem(*item);
            dropped = true;
            if (parent) --parent->uses;
            item = parent;
        }
    }
    if (dropped) std::erase_if(items_, [](const std::unique_ptr<Item>& item) { return item->view == nullptr; });
}

void PlatformLayoutEngine::constraintRemoved(NSLayoutConstraint& constraint) {
    forget(constraint);
    if (PlatformLayoutEngine* host = parkingEngine()) host->forget(constraint);
    markForLayout();
}

void PlatformLayoutEngine::constantChanged(NSLayoutConstraint& constraint) {
    applyConstant(constraint);
    if (PlatformLayoutEngine* host = parkingEngine()) host->applyConstant(constraint);
    markForLayout();
}

void PlatformLayoutEngine::applyConstant(NSLayoutConstraint& constraint) {
    auto it = handles_.find(&constraint);
    if (it != handles_.end()) {
        LayoutConstraintHandle& handle = it->second.handle;
        if (!handle.isValid()) {
            addToSolver(constraint);  // left out before; the new constant may fit
        } else if (solver_.setConstant(handle, constraint.constant()) != LayoutSolverError::None) {
            // The new constant conflicts: leave the constraint out, as a
            // conflicting add would be.
            solver_.removeConstraint(handle);
            handle = {};
            if (!constraint.conflictReported()) {
                constraint.setConflictReported(true);
                std::fprintf(stderr,
                             "Unable to simultaneously satisfy constraints.\n"
                             "Will attempt to recover by leaving out %s (%s)\n",
                             constraint.description().c_str(),
                             LayoutSolverErrorDescription(LayoutSolverError::UnsatisfiableConstraint));
            }
        }
    }
}

void PlatformLayoutEngine::syncItem(Item& item) {
    if (item.fixed) {
        syncFixed(item);
        return;
    }
    UIView& view = *item.view;
    const UIViewLayoutState* const held = view.layoutState_.get();
    const CGSize intrinsic = view.intrinsicContentSize();
    // Mostly nothing changed.
    if (held && intrinsic.width == item.intrinsic[0] && intrinsic.height == item.intrinsic[1] &&
        held->hugging[0] == item.hugging[0] && held->hugging[1] == item.hugging[1] &&
        held->compression[0] == item.compression[0] && held->compression[1] == item.compression[1]) {
        return;
    }
    syncIntrinsic(item, intrinsic);
}

void PlatformLayoutEngine::syncFixed(Item& item) {
    UIView& view = *item.view;
    const bool isRoot = &view == &root_;
    const CGRect f = isRoot ? CGRect{{0, 0}, view.bounds().size} : view.frame();
    const CGFloat values[4] = {f.origin.x, f.origin.y, f.size.width, f.size.height};
    for (int i = 0; i < 4; ++i) {
        if (values[i] == item.fixedValues[i]) continue;
        item.fixedValues[i] = values[i];
        if (item.fixedHandles[i].isValid()) solver_.setConstant(item.fixedHandles[i], values[i]);
    }
}

void PlatformLayoutEngine::syncIntrinsic(Item& item, CGSize intrinsic) {
    const auto& state = item.view->layoutState();
    for (int axis = 0; axis < 2; ++axis) {
        const CGFloat length = axis == 0 ? intrinsic.width : intrinsic.height;
        const UILayoutPriority hug = state.hugging[axis];
        const UILayoutPriority resist = state.compression[axis];
        if (length == item.intrinsic[axis] && hug == item.hugging[axis] && resist == item.compression[axis]) continue;
        const bool samePriorities = hug == item.hugging[axis] && resist == item.compression[axis];
        const bool hadLength = item.intrinsic[axis] >= 0;
        item.intrinsic[axis] = length;
        item.hugging[axis] = hug;
        item.compression[axis] = resist;
        const LayoutVariable& v = axis == 0 ? item.w : item.h;
        if (samePriorities && hadLength && length >= 0 && item.hugHandles[axis].isValid() &&
            item.resistHandles[axis].isValid()) {
            solver_.setConstant(item.hugHandles[axis], length);
            solver_.setConstant(item.resistHandles[axis], length);
            continue;
        }
        for (LayoutConstraintHandle* h : {&item.hugHandles[axis], &item.resistHandles[axis]}) {
            if (h->isValid()) solver_.removeConstraint(*h);
            *h = {};
        }
        if (length < 0) continue;
        item.hugHandles[axis] = solver_.addConstraint({v, LayoutRelation::LessThanOrEqual, length, hug}).handle;
        item.resistHandles[axis] =
            solver_.addConstraint({v, LayoutRelation::GreaterThanOrEqual, length, resist}).handle;
    }
}

void PlatformLayoutEngine::sync(bool force) {
    if (!built_) build();
    dropUnused();
    if (!force && stamp() == synced_) return;
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& item = *items_[i];
        if (!item.parkTop) syncItem(item);
    }
    synced_ = stamp();
}

std::array<double, 4> PlatformLayoutEngine::solvedValues(const Item& item) const {
    // x and y are in its space's coordinates.
    const std::array<double, 4> outer = item.space ? solvedValues(*item.space) : std::array<double, 4>{};
    return {solver_.value(item.x) + outer[0], solver_.value(item.y) + outer[1], solver_.value(item.w),
            solver_.value(item.h)};
}

std::optional<CGRect> PlatformLayoutEngine::solvedFrame(UIView& view) {
    Item* item = findItem(view);
    if (!item) return std::nullopt;
    return solvedFrame(*item, UIScreen::mainScreen()->scale());
}

CGRect PlatformLayoutEngine::solvedFrame(const Item& item, CGFloat scale) const {
    // Edges are rounded in the root's coordinates, then made relative to the
    // parent's rounded origin.
    CGPoint parentOrigin{0, 0};
    if (item.parent) {
        const auto p = solvedValues(*item.parent);
        parentOrigin = {PlatformPixelRound(p[0], scale), PlatformPixelRound(p[1], scale)};
    }
    const auto v = solvedValues(item);
    return PlatformPixelAlignedFrame(v[0], v[1], v[2], v[3], scale, parentOrigin);
}

void PlatformLayoutEngine::applyFrames(UIView& top) {
    // Every ancestor of an item is an item, so a view without one has no
    // constrained view below it: its subtree (a list's cells, say) is not
    // walked.
    Item* const item = findItem(top);
    if (!item && &top != &root_) return;
    applyFrames(top, UIScreen::mainScreen()->scale());
}

void PlatformLayoutEngine::applyFrames(UIView& top, CGFloat scale) {
    // The subviews as they were (setting a frame may reach observers that
    // change them); a subview visited is held by the list or the walk's copy.
    const PlatformChildWalk<UIView> subviews(top.subviewWalks_, top.subviews_);
    for (std::size_t i = 0; i < subviews.size(); ++i) {
        UIView* const sub = &subviews[i];
        Item* item = findItem(*sub);
        if (!item) continue;
        if (!item->fixed) {
            const CGRect frame = solvedFrame(*item, scale);
            if (CGAffineTransformIsIdentity(sub->transform())) {
                if (!(sub->frame() == frame)) sub->setFrame(frame);
            } else {
                CGRect bounds = sub->bounds();
                bounds.size = frame.size;
                if (!(sub->bounds() == bounds)) sub->setBounds(bounds);
                const CGPoint center{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
                if (!(sub->center() == center)) sub->setCenter(center);
            }
        }
        // (Moved elsewhere by an observer of a frame set: not below top.)
        if (superviewOf(*sub) == &top) applyFrames(*sub, scale);
    }
    if (const Item* item = findItem(top); item && item->content) applyContentSize(top, *item->content, scale);
}

void PlatformLayoutEngine::applyContentSize(UIView& top, const ContentArea& content, CGFloat scale) {
    if (content.uses[0] <= 0 && content.uses[1] <= 0) return;
    auto& scroll = static_cast<UIScrollView&>(top);
    CGSize size = scroll.contentSize();
    if (content.uses[0] > 0)
        size.width = std::max<CGFloat>(0, PlatformPixelRound(solver_.value(content.length[0]), scale));
    if (content.uses[1] > 0)
        size.height = std::max<CGFloat>(0, PlatformPixelRound(solver_.value(content.length[1]), scale));
    if (!(size == scroll.contentSize())) scroll.setContentSize(size);
}

// MARK: Ambiguity

namespace {

// Below every constraint's priority (1 … 1000), so neither changes what the
// constraints decide: pins hold every placing variable where it stands, and a
// push, a level above the pins, moves the one probed as far as the constraints
// leave it free.
constexpr double kAmbiguityPinPriority = 0.25;
constexpr double kAmbiguityPushPriority = 0.5;
// How far the push asks (points), and the move that counts (the solver's
// rounding noise stays far below it; frames snap to a millionth of a point).
constexpr double kAmbiguityPush = 1;
constexpr double kAmbiguityMove = 1e-6;

}  // namespace

void PlatformLayoutEngine::appendPlacing(const Item& item, std::vector<LayoutVariable>& out, bool everyLength) const {
    // A fixed view's frame is held by required rows.
    if (!item.fixed) out.insert(out.end(), {item.x, item.y, item.w, item.h});
    if (!item.content) return;
    for (int axis = 0; axis < 2; ++axis) {
        if (everyLength || item.content->uses[axis] > 0) out.push_back(item.content->length[axis]);
    }
}

std::vector<bool> PlatformLayoutEngine::probeAmbiguity(const std::vector<const Item*>& candidates) {
    const Stamp before = stamp();
    LayoutSolverError failure = LayoutSolverError::None;
    const auto check = [&failure](LayoutSolverError error) {
        if (failure == LayoutSolverError::None) failure = error;
    };
    // Every variable the solution places (parked subtrees share nothing with
    // the tree) is pinned where it stands, so that pushing one moves nothing
    // else that is free and the solution can be put back exactly.
    std::vector<LayoutVariable> pinned;
    for (const auto& item : items_) {
        if (item->view && !item->parkTop) appendPlacing(*item, pinned, true);
    }
    std::vector<double> held;
    held.reserve(pinned.size());
    for (const LayoutVariable& v : pinned) {
        held.push_back(solver_.value(v));
        check(solver_.addEditVariable(v, kAmbiguityPinPriority));
    }
    // Pushed up and down, a variable the constraints fix stays; one they
    // leave free inside the best solutions moves.
    const auto moves = [&](const LayoutVariable& v) {
        const double at = solver_.value(v);
        check(solver_.removeEditVariable(v));
        check(solver_.addEditVariable(v, kAmbiguityPushPriority));
        bool moved = false;
        for (const double push : {at + kAmbiguityPush, at - kAmbiguityPush}) {
            check(solver_.suggestValue(v, push));
            moved = moved || std::abs(solver_.value(v) - at) > kAmbiguityMove;
        }
        check(solver_.removeEditVariable(v));
        check(solver_.addEditVariable(v, kAmbiguityPinPriority));
        check(solver_.suggestValue(v, at));
        return moved;
    };
    std::vector<bool> ambiguous(candidates.size(), false);
    std::vector<LayoutVariable> placing;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        placing.clear();
        appendPlacing(*candidates[i], placing, false);
        for (const LayoutVariable& v : placing) {
            if (moves(v)) {
                ambiguous[i] = true;
                break;
            }
        }
    }
    for (const LayoutVariable& v : pinned) check(solver_.removeEditVariable(v));
    // The solver rules errors out here (every edit is below required, on a
    // variable it knows); one is reported, never hidden.
    if (failure != LayoutSolverError::None)
        std::fprintf(stderr, "The layout engine's ambiguity probe met a solver error: %s\n",
                     LayoutSolverErrorDescription(failure));
    // Unless an ambiguous part settled elsewhere, the solution is the one
    // before: frames synced and applied from it stay current.
    bool movedBack = true;
    for (std::size_t i = 0; i < pinned.size() && movedBack; ++i)
        movedBack = std::abs(solver_.value(pinned[i]) - held[i]) <= kAmbiguityMove;
    if (movedBack) {
        const Stamp after = stamp();
        if (synced_ == before) synced_ = after;
        if (applied_ == before) applied_ = after;
    } else {
        markForLayout();
    }
    return ambiguous;
}

bool PlatformLayoutEngine::isProbed(const Item& item) const {
    return !item.parkTop && (!item.fixed || item.content);
}

bool PlatformLayoutEngine::hasAmbiguousLayout(UIView& view) {
    sync();
    const Item* const item = findItem(view);
    if (!item || !isProbed(*item)) return false;
    return probeAmbiguity({item}).front();
}

std::vector<UIView*> PlatformLayoutEngine::ambiguousViews(UIView& top) {
    sync();
    std::vector<const Item*> candidates;
    forEachItemInSubtree(top, [&](Item& item) {
        if (isProbed(item)) candidates.push_back(&item);
    });
    const std::vector<bool> ambiguous = probeAmbiguity(candidates);
    std::vector<UIView*> views;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (ambiguous[i]) views.push_back(candidates[i]->view);
    }
    return views;
}

// MARK: Hooks

UIView* PlatformLayoutEngine::superviewOf(const UIView& view) {
    return view.superview_;
}

UIView& PlatformLayoutEngine::rootOf(UIView& view) {
    UIView* v = &view;
    while (UIView* s = superviewOf(*v)) v = s;
    return *v;
}

bool PlatformLayoutEngine::isInSubtree(const UIView* view, const UIView& top) {
    for (const UIView* v = view; v; v = superviewOf(*v)) {
        if (v == &top) return true;
    }
    return false;
}

PlatformLayoutEngine* PlatformLayoutEngine::existingEngineForTree(UIView& anyView) {
    UIView& root = rootOf(anyView);
    return root.hasLayoutState() ? root.layoutState().engine.get() : nullptr;
}

PlatformLayoutEngine& PlatformLayoutEngine::engineForTree(UIView& anyView, bool markForLayout) {
    UIView& root = rootOf(anyView);
    auto& state = root.layoutState();
    if (!state.engine) state.engine = std::make_unique<PlatformLayoutEngine>(root);
    if (markForLayout) state.engine->markForLayout();
    return *state.engine;
}

void PlatformLayoutEngine::viewWillMove(UIView& view) {
    UIView* old = superviewOf(view);
    if (!old) return;
    // Constraints above the old superview that tie the leaving subtree to the
    // rest of the tree go, as on the device.
    for (UIView* a = old; a; a = superviewOf(*a)) {
        if (!a->hasLayoutState()) continue;
        const auto constraints = a->layoutState().constraints;
        for (const auto& c : constraints) {
            if (isInSubtree(c->firstItem(), view) || isInSubtree(c->secondItem(), view)) a->removeConstraint(c);
        }
    }
    UIView& root = rootOf(*old);
    if (!root.hasLayoutState()) return;
    // Leaving a parked subtree: its copy in the engine it is parked in loses
    // the view's part too.
    if (PlatformLayoutEngine* host = root.layoutState().parkedIn) host->removeSubtree(view);
    if (PlatformLayoutEngine* engine = root.layoutState().engine.get()) {
        // The rest of the tree keeps its solution. The leaving subtree stays
        // solved among itself, parked, until it comes back (a list's reused
        // cell does, many times); anywhere else it is taken out then.
        if (engine->built_ && !engine->park(view)) engine->removeSubtree(view);
        engine->markForLayout();
    }
}

void PlatformLayoutEngine::viewDidMove(UIView& view) {
    UIView* const superview = superviewOf(view);
    PlatformLayoutEngine* const parkedIn = view.hasLayoutState() ? view.layoutState().parkedIn : nullptr;
    const bool returning = parkedIn && superview && existingEngineForTree(*superview) == parkedIn;
    // In a tree only the root's engine counts.
    if (superview && view.hasLayoutState()) view.layoutState().engine.reset();
    if (parkedIn && superview) {
        if (returning) {
            // Back where it was parked: only the tie to the superview is new.
            parkedIn->reattach(view);
            if (anyNeedsUpdate(view)) parkedIn->updatePending = true;
            parkedIn->markForLayout();
            if (PlatformLayoutEngine* host = parkedIn->parkingEngine()) host->collect(view);
            return;
        }
        parkedIn->dropParked(view);
        view.layoutState().parkedIn = nullptr;
    }
    if (!subtreeUsesAutoLayout(view) && !parkedIn) return;
    PlatformLayoutEngine& engine = engineForTree(view, false);
    if (&engine.root_ == &view) {
        // A tree of its own now, built at its first layout (an unbuilt
        // engine holds nothing to reset).
        if (engine.built_) engine.reset();
    } else {
        // The arriving subtree's constraints join the solver (and the copy
        // of a parked subtree it arrives in).
        if (engine.built_) engine.collect(view);
        if (PlatformLayoutEngine* host = engine.parkingEngine()) host->collect(view);
    }
    if (anyNeedsUpdate(view)) engine.updatePending = true;
    engine.markForLayout();
}

void PlatformLayoutEngine::itemKindChanged(UIView& view) {
    // The view's item changes kind: rebuild on the next layout (a parked
    // copy of its tree is dropped).
    UIView& root = rootOf(view);
    if (root.hasLayoutState() && root.layoutState().parkedIn) {
        root.layoutState().parkedIn->dropParked(root);
        root.layoutState().parkedIn = nullptr;
    }
    if (PlatformLayoutEngine* engine = existingEngineForTree(view)) {
        engine->reset();
        engineForTree(view);
    }
}

void PlatformLayoutEngine::updateConstraintsInTree(UIView& top) {
    // The subviews as they were (an updateConstraints may change them), kept
    // until the view's own has run.
    const PlatformChildWalk<UIView> subviews(top.subviewWalks_, top.subviews_);
    for (std::size_t i = 0; i < subviews.size(); ++i) updateConstraintsInTree(subviews[i]);
    if (top.hasLayoutState() && top.layoutState().needsUpdate()) {
        top.layoutState().setNeedsUpdate(false);
        top.updateConstraints();
    }
}

void PlatformLayoutEngine::applyFramesOnce(UIView& top) {
    // Frames already applied to an enclosing subtree stay as they were set
    // (an observer of one may have moved it) while nothing moved or changed
    // since.
    if (appliedTop_ && stamp() == applied_ && isInSubtree(&top, *appliedTop_)) return;
    applyFrames(top);
    appliedTop_ = &top;
    applied_ = stamp();
}

void PlatformLayoutEngine::runLayout(UIView& top, bool force) {
    inPass_ = true;
    if (updatePending) {
        updatePending = false;
        updateConstraintsInTree(root_);
    }
    sync(force);
    inPass_ = false;
    applyFramesOnce(top);
}

void PlatformLayoutEngine::layoutWillRun(UIView& view) {
    if (PlatformLayoutEngine* engine = existingEngineForTree(view)) engine->runLayout(view, false);
}

void PlatformLayoutEngine::layoutIfNeededWillRun(UIView& view) {
    // Asked for explicitly: every intrinsic size is read again.
    if (PlatformLayoutEngine* engine = existingEngineForTree(view)) engine->runLayout(engine->root_, true);
}

void PlatformLayoutEngine::intrinsicContentSizeInvalidated(UIView& view) {
    if (PlatformLayoutEngine* engine = existingEngineForTree(view)) engine->markForLayout();
}
