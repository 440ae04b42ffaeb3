#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Platform/CoreText/UIFont.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/PlatformLayoutEngine.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIView.h"
#include "PlatformTest.h"

// The layout engine against a fresh engine of the same tree. Random trees of
// plain views, scroll views (whose content size the constraints inside them
// set, compared too), labels and views with a size of their own, held at their frames
// or placed by constraints (positions pinned to the parent, a sibling or any
// view of the tree, sizes given, spanned between the parent's edges, a share
// of another view's or left to the intrinsic size and optional constraints),
// are driven through what screens do to them: constants, priorities and
// constraints changed or made anew, intrinsic sizes changed (also without an
// invalidation, which only layoutIfNeeded must see), fixed frames moved,
// subtrees moved within a tree or into another, taken out, changed and laid
// out while out and brought back (a list's reused cell), views added,
// destroyed, reordered and switched between fixed and constrained, and the
// update-constraints pass. After every layout (layoutIfNeeded on the root or
// on any view, or the layer pass) every frame of the tree must be the one a
// fresh engine gives a copy of it, bit for bit; so must a subtree laid out
// while it is out.
//
// The constraints are made so that the solution is unique (every position is
// pinned by a required equality; a size is either given by required
// constraints over sizes that are given too, or free, and then only its own
// intrinsic size and optional constraints on it alone at priorities no other
// of its axis shares decide it; no required constraint ties free sizes
// together; a scroll view's content length, which views inside it see at its
// far edges and centre, is tied to its frame's only at priority 1, which no
// other constraint has, and a scroll view's given length is a constant, so
// that no two of those ties trade against each other), so that the engine's
// and the fresh engine's frames must be the same whatever basis either solver
// ends in.

namespace {

enum class EngineDiffKind { Plain, Label, Sized, Scroll };

// Labels and sized views have an intrinsic size.
bool hasOwnSize(EngineDiffKind kind) {
    return kind == EngineDiffKind::Label || kind == EngineDiffKind::Sized;
}

// A view with a size of its own, changed with or without an invalidation,
// whose updateConstraints sets a constant it was asked to.
class EngineDiffSizedView : public UIView {
public:
    CGSize intrinsicContentSize() const override { return size_; }
    CGSize ownSize() const { return size_; }
    void setOwnSize(CGSize size, bool quietly) {
        size_ = size;
        if (!quietly) invalidateIntrinsicContentSize();
    }
    void updateConstraints() override {
        if (pending) pending->setConstant(pendingConstant);
        pending = nullptr;
        UIView::updateConstraints();
    }
    std::shared_ptr<NSLayoutConstraint> pending;
    CGFloat pendingConstant = 0;

private:
    CGSize size_{UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
};

const char* const kEngineDiffTexts[] = {"", "a", "Hello", "Two words", "A longer label for the row", "#12 ok"};

struct EngineDiffNode {
    std::shared_ptr<UIView> view;
    EngineDiffKind kind = EngineDiffKind::Plain;
    // Per axis: the size is given by required constraints (over given sizes)
    // or by the fixed frame; else it is free. Kept for the view's life, so
    // that constraints below that rely on it stay sound.
    bool given[2] = {true, true};
    std::vector<std::shared_ptr<NSLayoutConstraint>> placement[2];
    // Optional constraints on the view's own size (a free plain view always
    // has the first, its base).
    std::vector<std::shared_ptr<NSLayoutConstraint>> extras[2];
};

std::string describeRect(CGRect r) {
    char text[160];
    std::snprintf(text, sizeof text, "{{%.17g, %.17g}, {%.17g, %.17g}}", r.origin.x, r.origin.y, r.size.width,
                  r.size.height);
    return text;
}

NSLayoutAttribute engineDiffAttribute(int axis, int which) {
    static const NSLayoutAttribute attributes[2][4] = {
        {NSLayoutAttributeLeft, NSLayoutAttributeRight, NSLayoutAttributeCenterX, NSLayoutAttributeWidth},
        {NSLayoutAttributeTop, NSLayoutAttributeBottom, NSLayoutAttributeCenterY, NSLayoutAttributeHeight}};
    return attributes[axis][which];
}
constexpr int kLead = 0, kTrail = 1, kCenter = 2, kSize = 3;

class EngineDiffRun {
public:
    explicit EngineDiffRun(unsigned seed) : random_(seed) {
        for (const CGRect frame : {CGRect{{0, 0}, {320, 480}}, CGRect{{0, 0}, {200, 300}}}) {
            EngineDiffNode root;
            root.view = std::make_shared<UIView>(frame);
            roots_.push_back(root.view);
            nodes_.push_back(std::move(root));
        }
        for (int i = 0; i < 8; ++i) addView();
        layoutAndCompare(Layout::Forced);
    }

    // One step: a few changes, then a layout of one tree (or of a subtree
    // that is out) compared with a fresh engine's. Answers false once a
    // frame differed.
    bool step() {
        if (chance(15)) return reuseACell();
        const int changes = pick(1, 4);
        for (int i = 0; i < changes; ++i) change();
        if (!out_.empty() && chance(30)) {
            return layoutOutAndCompare(out_[pick(0, static_cast<int>(out_.size()) - 1)]);
        }
        return layoutAndCompare(static_cast<Layout>(pick(0, 2)));
    }

    // A list's cell reused: out of its list, configured and laid out there,
    // back at another place, the list laid out; nothing else in between.
    bool reuseACell() {
        auto cells =
            nodesWhere([&](EngineDiffNode& n) { return fixed(*n.view) && !isRoot(n.view.get()) && inATree(n); });
        if (cells.empty()) return true;
        EngineDiffNode& cell = *any(cells);
        UIView* const top = cell.view.get();
        UIView& list = *top->superview();
        note("reused " + name(top) + " of " + name(&list));
        top->removeFromSuperview();
        repair();
        if (chance(50)) {
            auto inside = nodesWhere([&](EngineDiffNode& n) {
                return n.view.get() != top && hasOwnSize(n.kind) && inSubtree(n.view.get(), *top);
            });
            if (!inside.empty()) changeIntrinsic(*any(inside));
        }
        if (chance(60) && !layoutOutAndCompare(top)) return false;
        CGRect frame = top->frame();
        frame.origin = {randomPlace(0, 100), randomPlace(0, 300)};
        top->setFrame(frame);
        list.addSubview(cell.view);
        repair();
        return layoutAndCompare(static_cast<Layout>(pick(0, 2)), &rootOf(list));
    }

    // The views (each with its superview, frame and the constraints it holds).
    std::string describeTrees() {
        std::string text;
        for (auto& node : nodes_) {
            UIView* v = node.view.get();
            static const char* const kinds[] = {"plain", "label", "sized", "scroll"};
            text += "  " + name(v) + " " + kinds[static_cast<int>(node.kind)] +
                    (fixed(*v) ? " fixed" : " constrained") + " in " +
                    (v->superview() ? name(v->superview().get()) : std::string("nothing")) + " at " +
                    describeRect(v->frame()) + "\n";
            for (const auto& c : v->constraints()) {
                text += "    " + name(c->firstItem()) + " " + c->description() + " " +
                        (c->secondItem() ? name(c->secondItem()) : std::string()) + "\n";
            }
        }
        return text;
    }

    std::string recentChanges() const {
        std::string text;
        const std::size_t from = log_.size() > 40 ? log_.size() - 40 : 0;
        for (std::size_t i = from; i < log_.size(); ++i) text += "  " + log_[i] + "\n";
        return text;
    }

private:
    enum class Layout { Forced, LayerPass, FromAnyView };

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
    template <typename T>
    T& any(std::vector<T>& from) {
        return from[pick(0, static_cast<int>(from.size()) - 1)];
    }
    void note(std::string what) { log_.push_back(std::move(what)); }

    EngineDiffNode* nodeOf(const UIView* view) {
        for (auto& node : nodes_) {
            if (node.view.get() == view) return &node;
        }
        return nullptr;
    }
    std::string name(const UIView* view) {
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (nodes_[i].view.get() == view) return "v" + std::to_string(i);
        }
        return "?";
    }
    static UIView& rootOf(UIView& view) {
        UIView* v = &view;
        while (v->superview()) v = v->superview().get();
        return *v;
    }
    static bool inSubtree(const UIView* view, const UIView& top) {
        for (const UIView* v = view; v; v = v->superview().get()) {
            if (v == &top) return true;
        }
        return false;
    }
    bool isRoot(const UIView* view) const {
        return std::any_of(roots_.begin(), roots_.end(), [&](const auto& root) { return root.get() == view; });
    }
    bool fixed(const UIView& view) const { return view.translatesAutoresizingMaskIntoConstraints(); }

    // The views of the trees (inTrees) or of the subtrees that are out.
    std::vector<EngineDiffNode*> nodesWhere(const std::function<bool(EngineDiffNode&)>& keep) {
        std::vector<EngineDiffNode*> found;
        for (auto& node : nodes_) {
            if (keep(node)) found.push_back(&node);
        }
        return found;
    }
    bool inATree(const EngineDiffNode& node) { return isRoot(&rootOf(*node.view)); }

    // Whether from's position or size follows to's through the constraints
    // (first item on second) and the fixed views' frames (in their parents).
    bool follows(UIView* from, UIView* to) {
        std::vector<std::pair<UIView*, UIView*>> edges;
        for (const auto& node : nodes_) {
            for (const auto* list : {&node.placement[0], &node.placement[1]}) {
                for (const auto& c : *list) {
                    if (c->isActive() && c->secondItem()) edges.emplace_back(c->firstItem(), c->secondItem());
                }
            }
        }
        std::set<UIView*> seen;
        std::vector<UIView*> todo{from};
        while (!todo.empty()) {
            UIView* v = todo.back();
            todo.pop_back();
            if (v == to) return true;
            if (!seen.insert(v).second) continue;
            if (fixed(*v) && v->superview()) todo.push_back(v->superview().get());
            for (const auto& [first, second] : edges) {
                if (first == v) todo.push_back(second);
            }
        }
        return false;
    }

    std::shared_ptr<NSLayoutConstraint> make(UIView* a, int axis, int whichA, NSLayoutRelation relation, UIView* b,
                                             int whichB, CGFloat multiplier, CGFloat constant,
                                             UILayoutPriority priority = UILayoutPriorityRequired) {
        auto c = NSLayoutConstraint::constraintWithItem(
            a, engineDiffAttribute(axis, whichA), relation, b,
            b ? engineDiffAttribute(axis, whichB) : NSLayoutAttributeNotAnAttribute, multiplier, constant);
        c->setPriority(priority);
        c->setActive(true);
        return c;
    }

    // A view of the same tree whose position does not follow the node's.
    UIView* reference(EngineDiffNode& node) {
        UIView* const parent = node.view->superview().get();
        if (chance(50) && !follows(parent, node.view.get())) return parent;
        std::vector<UIView*> candidates;
        for (auto& other : nodes_) {
            UIView* v = other.view.get();
            if (v == node.view.get() || &rootOf(*v) != &rootOf(*node.view) || follows(v, node.view.get())) continue;
            // Mostly a sibling; sometimes anything (across fixed views' edges).
            if (v->superview().get() == parent || chance(25)) candidates.push_back(v);
        }
        // (A root follows nothing: a subtree's top that is out is placed by
        // nothing.)
        if (candidates.empty()) return &rootOf(*node.view);
        return any(candidates);
    }

    // A view whose size is given and does not follow the node's.
    UIView* givenSizeReference(EngineDiffNode& node, int axis) {
        std::vector<UIView*> candidates;
        for (auto& other : nodes_) {
            UIView* v = other.view.get();
            if (v == node.view.get() || !other.given[axis] || &rootOf(*v) != &rootOf(*node.view) ||
                follows(v, node.view.get())) {
                continue;
            }
            candidates.push_back(v);
        }
        return candidates.empty() ? nullptr : any(candidates);
    }

    void place(EngineDiffNode& node, int axis) {
        for (const auto& c : node.placement[axis]) c->setActive(false);
        node.placement[axis].clear();
        UIView* const v = node.view.get();
        UIView* const parent = v->superview().get();
        auto& out = node.placement[axis];
        const bool parentUsable = !follows(parent, v);
        const bool parentGiven = parentUsable && nodeOf(parent) && nodeOf(parent)->given[axis];
        const int offset = pick(-10, 40);
        if (node.given[axis]) {
            // A scroll view's given length is a constant: spanned in its parent, a
            // share of it or of another view, it could follow the free content
            // length of a scroll view around it, and its own content length, tied
            // to it at priority 1 too, would then trade against that one's, point
            // for point: two layouts as good as each other.
            int shape = pick(0, 3);
            if (node.kind == EngineDiffKind::Scroll) shape = 0;
            if (shape == 1 && parentGiven) {
                // Spanned between the parent's edges.
                out.push_back(make(v, axis, kLead, NSLayoutRelationEqual, parent, kLead, 1, offset));
                out.push_back(make(v, axis, kTrail, NSLayoutRelationEqual, parent, kTrail, 1, -pick(0, 30)));
                note(name(v) + " axis " + std::to_string(axis) + ": spanned in its parent");
                return;
            }
            if (shape == 2 && parentGiven) {
                // Centred on anything, a share of the parent's size.
                static const CGFloat shares[] = {0.5, 1, 0.25};
                out.push_back(
                    make(v, axis, kCenter, NSLayoutRelationEqual, reference(node), kCenter, 1, pick(-20, 20)));
                out.push_back(
                    make(v, axis, kSize, NSLayoutRelationEqual, parent, kSize, shares[pick(0, 2)], pick(-10, 10)));
                note(name(v) + " axis " + std::to_string(axis) + ": centred, a share of the parent");
                return;
            }
            UIView* const r = reference(node);
            out.push_back(make(v, axis, kLead, NSLayoutRelationEqual, r, pick(0, 2), 1, offset));
            UIView* const sized = shape == 3 ? givenSizeReference(node, axis) : nullptr;
            if (sized) {
                out.push_back(
                    make(v, axis, kSize, NSLayoutRelationEqual, sized, kSize, chance(50) ? 1 : 0.5, pick(0, 20)));
            } else {
                out.push_back(make(v, axis, kSize, NSLayoutRelationEqual, nullptr, 0, 1, pick(0, 120)));
            }
            note(name(v) + " axis " + std::to_string(axis) + ": pinned to " + name(r) + ", sized");
            return;
        }
        // A free size: only the position is required (its lead or its trail
        // on anything), or an upper bound from the parent's edge.
        // (Never both a required upper bound and a required lower one: a
        // constant could make them conflict.)
        UIView* const r = reference(node);
        if (chance(25) && parentGiven) {
            out.push_back(make(v, axis, kLead, NSLayoutRelationEqual, parent, kLead, 1, offset));
            out.push_back(make(v, axis, kTrail, NSLayoutRelationLessThanOrEqual, parent, kTrail, 1, -pick(0, 60)));
        } else {
            out.push_back(make(v, axis, chance(80) ? kLead : kTrail, NSLayoutRelationEqual, r, pick(0, 2), 1, offset));
            if (chance(15)) {
                out.push_back(make(v, axis, kSize, NSLayoutRelationGreaterThanOrEqual, nullptr, 0, 1, pick(0, 30)));
            }
        }
        note(name(v) + " axis " + std::to_string(axis) + ": free, pinned to " + name(r));
    }

    // An optional priority that nothing else on the node's axis has.
    UILayoutPriority freePriority(EngineDiffNode& node, int axis) {
        std::vector<UILayoutPriority> free;
        for (UILayoutPriority p = 300; p <= 900; p += 100) {
            const bool taken = std::any_of(node.extras[axis].begin(), node.extras[axis].end(),
                                           [&](const auto& c) { return c->priority() == p; });
            if (!taken) free.push_back(p);
        }
        return free.empty() ? 0 : any(free);
    }

    void addExtra(EngineDiffNode& node, int axis) {
        const UILayoutPriority p = freePriority(node, axis);
        if (p == 0) return;
        static const NSLayoutRelation relations[] = {NSLayoutRelationEqual, NSLayoutRelationLessThanOrEqual,
                                                     NSLayoutRelationGreaterThanOrEqual};
        node.extras[axis].push_back(
            make(node.view.get(), axis, kSize, relations[pick(0, 2)], nullptr, 0, 1, pick(0, 150), p));
        note(name(node.view.get()) + " axis " + std::to_string(axis) + ": optional size at " + std::to_string(int(p)));
    }

    void placeAll(EngineDiffNode& node) {
        for (int axis = 0; axis < 2; ++axis) {
            place(node, axis);
            if (!node.given[axis] && node.kind != EngineDiffKind::Label && node.extras[axis].empty()) {
                // The base of a free size that may have no intrinsic length,
                // lowest of its axis.
                node.extras[axis].push_back(
                    make(node.view.get(), axis, kSize, NSLayoutRelationEqual, nullptr, 0, 1, pick(0, 80), 150));
            }
        }
    }

    // Views that lost a placing constraint (a view they were placed by left)
    // are placed anew, as a screen would.
    void repair() {
        for (auto& node : nodes_) {
            if (fixed(*node.view) || !node.view->superview()) continue;
            for (int axis = 0; axis < 2; ++axis) {
                const bool lost = std::any_of(node.placement[axis].begin(), node.placement[axis].end(),
                                              [](const auto& c) { return !c->isActive(); });
                if (lost || node.placement[axis].empty()) place(node, axis);
            }
        }
    }

    std::shared_ptr<UIView> newView(EngineDiffKind kind) {
        switch (kind) {
            case EngineDiffKind::Label: {
                auto label = std::make_shared<UILabel>();
                label->setText(std::string(kEngineDiffTexts[pick(0, 5)]));
                return label;
            }
            case EngineDiffKind::Sized: {
                auto sized = std::make_shared<EngineDiffSizedView>();
                sized->setOwnSize({static_cast<CGFloat>(pick(-1, 60)), static_cast<CGFloat>(pick(-1, 40))}, false);
                return sized;
            }
            case EngineDiffKind::Scroll:
                return std::make_shared<UIScrollView>();
            default:
                return std::make_shared<UIView>();
        }
    }

    // Mostly whole points; sometimes a place between pixels (a list's cells
    // stand where their heights add up to).
    CGFloat randomPlace(int low, int high) {
        static const CGFloat fractions[] = {0, 0, 0, 0.25, 0.5, 1.0 / 3, 0.7};
        return pick(low, high) + fractions[pick(0, 6)];
    }
    CGRect randomFrame() {
        return {{randomPlace(0, 100), randomPlace(0, 200)},
                {static_cast<CGFloat>(pick(10, 200)), static_cast<CGFloat>(pick(10, 150))}};
    }

    // A parent for a new or moved view: in a tree or in a subtree that is
    // out, not inside the view itself.
    UIView* parentFor(const UIView* moving) {
        std::vector<UIView*> candidates;
        for (auto& node : nodes_) {
            UIView* v = node.view.get();
            if (moving && inSubtree(v, *moving)) continue;
            if (!inATree(node) && !chance(20)) continue;
            candidates.push_back(v);
        }
        return any(candidates);
    }

    void insert(UIView& parent, const std::shared_ptr<UIView>& view) {
        if (chance(70) || parent.subviews().empty()) {
            parent.addSubview(view);
        } else {
            parent.insertSubview(view, static_cast<size_t>(pick(0, static_cast<int>(parent.subviews().size()))));
        }
    }

    void addView() {
        EngineDiffNode node;
        node.kind = static_cast<EngineDiffKind>(pick(0, 2));
        if (node.kind == EngineDiffKind::Plain && chance(30)) node.kind = EngineDiffKind::Scroll;
        node.view = newView(node.kind);
        UIView* const parent = parentFor(nullptr);
        const bool isFixed = chance(30);
        if (isFixed) {
            node.view->setFrame(randomFrame());
        } else {
            node.view->setTranslatesAutoresizingMaskIntoConstraints(false);
            for (int axis = 0; axis < 2; ++axis) node.given[axis] = chance(hasOwnSize(node.kind) ? 40 : 70);
        }
        insert(*parent, node.view);
        nodes_.push_back(node);
        note("added " + name(node.view.get()) + (isFixed ? " fixed" : " constrained") + " under " + name(parent));
        if (!isFixed) placeAll(nodes_.back());
    }

    void destroy(EngineDiffNode& node) {
        UIView* const top = node.view.get();
        note("destroyed " + name(top) + " and its subtree");
        out_.erase(std::remove(out_.begin(), out_.end(), top), out_.end());
        top->removeFromSuperview();
        std::vector<std::shared_ptr<UIView>> gone;
        for (auto& other : nodes_) {
            if (inSubtree(other.view.get(), *top)) gone.push_back(other.view);
        }
        std::erase_if(nodes_, [&](const EngineDiffNode& n) { return inSubtree(n.view.get(), *top); });
        std::erase_if(quiet_, [&](UIView* v) { return !nodeOf(v); });
        gone.clear();
        repair();
    }

    std::vector<std::shared_ptr<NSLayoutConstraint>> activeConstraints(bool optionalOnly) {
        std::vector<std::shared_ptr<NSLayoutConstraint>> found;
        for (auto& node : nodes_) {
            for (int axis = 0; axis < 2; ++axis) {
                if (!optionalOnly) {
                    for (const auto& c : node.placement[axis])
                        if (c->isActive()) found.push_back(c);
                }
                for (const auto& c : node.extras[axis])
                    if (c->isActive()) found.push_back(c);
            }
        }
        return found;
    }

    void changeIntrinsic(EngineDiffNode& node) {
        if (auto* label = dynamic_cast<UILabel*>(node.view.get())) {
            if (chance(75)) {
                label->setText(std::string(kEngineDiffTexts[pick(0, 5)]));
                note(name(label) + ": new text");
            } else {
                label->setFont(UIFont::systemFontOfSize(pick(10, 20)));
                note(name(label) + ": new font");
            }
        } else if (auto* sized = dynamic_cast<EngineDiffSizedView*>(node.view.get())) {
            const bool quietly = chance(20);
            sized->setOwnSize({static_cast<CGFloat>(pick(-1, 60)), static_cast<CGFloat>(pick(-1, 40))}, quietly);
            if (quietly) quiet_.insert(sized);
            note(name(sized) + (quietly ? ": new size, quietly" : ": new size"));
        }
    }

    void change() {
        const int what = pick(0, 99);
        auto inTrees = nodesWhere([&](EngineDiffNode& n) { return !isRoot(n.view.get()); });
        if (what < 12) {
            auto constraints = activeConstraints(false);
            if (constraints.empty()) return;
            auto& c = any(constraints);
            const bool isSize =
                c->firstAttribute() == NSLayoutAttributeWidth || c->firstAttribute() == NSLayoutAttributeHeight;
            c->setConstant(isSize && !c->secondItem() ? pick(0, 150) : pick(-20, 40));
            note("constant of " + c->description());
        } else if (what < 18) {
            auto constraints = activeConstraints(true);
            if (constraints.empty()) return;
            auto& c = any(constraints);
            EngineDiffNode* node = nodeOf(c->firstItem());
            const int axis = c->firstAttribute() == NSLayoutAttributeWidth ? 0 : 1;
            if (c->priority() == 150) return;  // a base stays lowest
            if (const UILayoutPriority p = freePriority(*node, axis); p != 0) {
                c->setPriority(p);
                note("priority " + std::to_string(int(p)) + " of " + c->description());
            }
        } else if (what < 24) {
            auto constrained = nodesWhere([&](EngineDiffNode& n) { return !fixed(*n.view) && n.view->superview(); });
            if (constrained.empty()) return;
            EngineDiffNode& node = *any(constrained);
            const int axis = pick(0, 1);
            if (chance(50) && !node.extras[axis].empty() && node.extras[axis].back()->priority() != 150) {
                node.extras[axis].back()->setActive(false);
                node.extras[axis].pop_back();
                note(name(node.view.get()) + ": an optional size dropped");
            } else {
                addExtra(node, axis);
            }
        } else if (what < 32) {
            // Made anew: the same constraints again or new ones.
            auto constrained = nodesWhere([&](EngineDiffNode& n) { return !fixed(*n.view) && n.view->superview(); });
            if (constrained.empty()) return;
            EngineDiffNode& node = *any(constrained);
            const int axis = pick(0, 1);
            if (chance(50)) {
                std::vector<std::shared_ptr<NSLayoutConstraint>> again;
                for (const auto& c : node.placement[axis]) {
                    c->setActive(false);
                    auto copy = NSLayoutConstraint::constraintWithItem(
                        c->firstItem(), c->firstAttribute(), c->relation(), c->secondItem(), c->secondAttribute(),
                        c->multiplier(), c->constant());
                    copy->setPriority(c->priority());
                    again.push_back(copy);
                }
                for (const auto& c : again) c->setActive(true);
                node.placement[axis] = again;
                note(name(node.view.get()) + " axis " + std::to_string(axis) + ": remade the same");
            } else {
                place(node, axis);
            }
        } else if (what < 46) {
            auto sized = nodesWhere([&](EngineDiffNode& n) { return hasOwnSize(n.kind); });
            if (sized.empty()) return;
            changeIntrinsic(*any(sized));
        } else if (what < 50) {
            auto constrained = nodesWhere([&](EngineDiffNode& n) { return !fixed(*n.view); });
            if (constrained.empty()) return;
            UIView& v = *any(constrained)->view;
            static const UILayoutPriority hugging[] = {200, 250, 251}, resistance[] = {740, 750, 760};
            const auto axis = static_cast<UILayoutConstraintAxis>(pick(0, 1));
            if (chance(50)) {
                v.setContentHuggingPriority(hugging[pick(0, 2)], axis);
            } else {
                v.setContentCompressionResistancePriority(resistance[pick(0, 2)], axis);
            }
            note(name(&v) + ": hugging or resistance");
        } else if (what < 58) {
            auto fixedViews = nodesWhere([&](EngineDiffNode& n) { return fixed(*n.view) && !isRoot(n.view.get()); });
            if (!fixedViews.empty() && chance(90)) {
                UIView& v = *any(fixedViews)->view;
                CGRect frame = v.frame();
                if (chance(60)) {
                    frame.origin = randomFrame().origin;
                } else {
                    frame = randomFrame();
                }
                v.setFrame(frame);
                note(name(&v) + ": fixed frame " + describeRect(frame));
            } else {
                UIView& root = *any(roots_);
                root.setFrame({{0, 0}, {static_cast<CGFloat>(pick(200, 400)), static_cast<CGFloat>(pick(300, 500))}});
                note(name(&root) + ": root resized");
            }
        } else if (what < 64) {
            if (inTrees.empty()) return;
            EngineDiffNode& node = *any(inTrees);
            UIView* const parent = parentFor(node.view.get());
            out_.erase(std::remove(out_.begin(), out_.end(), node.view.get()), out_.end());
            note("moved " + name(node.view.get()) + " to " + name(parent));
            insert(*parent, node.view);
            repair();
        } else if (what < 76) {
            // Out (a list's cell going back to the reuse queue) ...
            auto movable = nodesWhere([&](EngineDiffNode& n) { return !isRoot(n.view.get()) && inATree(n); });
            if (movable.empty() || out_.size() >= 3) return;
            EngineDiffNode& node = *any(movable);
            out_.push_back(node.view.get());
            outFrom_[node.view.get()] = node.view->superview().get();
            note("took out " + name(node.view.get()));
            node.view->removeFromSuperview();
            // Out of any tree, it is the root of its own and held at its
            // bounds: what placed it goes (its constraints on its own size
            // and to views inside it too), and it is placed anew when back.
            for (auto& list : node.placement) {
                for (const auto& c : list) c->setActive(false);
            }
            repair();
        } else if (what < 86) {
            // ... and back, mostly where it was, mostly at another frame.
            if (out_.empty()) return;
            UIView* const top = any(out_);
            out_.erase(std::remove(out_.begin(), out_.end(), top), out_.end());
            UIView* parent = outFrom_[top];
            if (!parent || !nodeOf(parent) || !inATree(*nodeOf(parent)) || chance(20)) parent = parentFor(top);
            if (fixed(*top) && chance(80)) top->setFrame(randomFrame());
            note("brought back " + name(top) + " under " + name(parent));
            insert(*parent, nodeOf(top)->view);
            repair();
        } else if (what < 89) {
            addView();
        } else if (what < 91) {
            if (inTrees.empty() || nodes_.size() < 6) return;
            destroy(*any(inTrees));
        } else if (what < 93) {
            if (inTrees.empty()) return;
            UIView& v = *any(inTrees)->view;
            if (!v.superview()) return;
            UIView& parent = *v.superview();
            if (chance(50)) {
                parent.bringSubviewToFront(nodeOf(&v)->view);
            } else if (parent.subviews().size() > 1) {
                parent.exchangeSubviewAtIndex(0, parent.subviews().size() - 1);
            }
            note("reordered the subviews of " + name(&parent));
        } else if (what < 96) {
            // Switched between fixed and constrained.
            if (inTrees.empty()) return;
            EngineDiffNode& node = *any(inTrees);
            UIView& v = *node.view;
            if (fixed(v)) {
                v.setTranslatesAutoresizingMaskIntoConstraints(false);
                note(name(&v) + ": constrained now");
                if (v.superview()) placeAll(node);
            } else {
                // (Not while its superview follows it: held in it, it would
                // follow itself.)
                if (v.superview() && follows(v.superview().get(), &v)) return;
                for (int axis = 0; axis < 2; ++axis) {
                    for (const auto& c : node.placement[axis]) c->setActive(false);
                    for (const auto& c : node.extras[axis]) c->setActive(false);
                    node.placement[axis].clear();
                    node.extras[axis].clear();
                    node.given[axis] = true;
                }
                v.setTranslatesAutoresizingMaskIntoConstraints(true);
                v.setFrame(randomFrame());
                note(name(&v) + ": fixed now");
            }
        } else if (what < 98) {
            // A label changed among many invalidations (a screen's worth of
            // views), about as many as an engine may keep track of between two
            // layouts.
            auto labels = nodesWhere([&](EngineDiffNode& n) { return n.kind == EngineDiffKind::Label; });
            if (labels.empty()) return;
            UILabel& label = static_cast<UILabel&>(*any(labels)->view);
            label.setText(std::string(kEngineDiffTexts[pick(0, 5)]));
            static const int counts[] = {1, 63, 64, 65, 66, 130};
            const int count = counts[pick(0, 5)];
            auto others = nodesWhere([&](EngineDiffNode& n) { return n.view.get() != &label; });
            for (int i = 1; i < count; ++i) any(others)->view->invalidateIntrinsicContentSize();
            note(name(&label) + ": new text, then " + std::to_string(count - 1) + " other invalidations");
        } else {
            // The update-constraints pass sets a constant.
            auto sized = nodesWhere([&](EngineDiffNode& n) {
                return n.kind == EngineDiffKind::Sized && !n.extras[0].empty() && n.extras[0].back()->isActive();
            });
            if (sized.empty()) return;
            auto& node = *any(sized);
            auto& view = static_cast<EngineDiffSizedView&>(*node.view);
            view.pending = node.extras[0].back();
            view.pendingConstant = pick(0, 150);
            view.setNeedsUpdateConstraints();
            note(name(&view) + ": a constant in its update-constraints pass");
        }
        if (chance(10) && !out_.empty()) changeInside(any(out_));
    }

    // A change inside a subtree that is out.
    void changeInside(UIView* top) {
        auto inside = nodesWhere([&](EngineDiffNode& n) { return inSubtree(n.view.get(), *top); });
        EngineDiffNode& node = *any(inside);
        if (hasOwnSize(node.kind) && chance(60)) {
            changeIntrinsic(node);
        } else if (!fixed(*node.view) && node.view.get() != top) {
            auto& list = node.placement[pick(0, 1)];
            if (!list.empty() && list.back()->isActive()) {
                const bool isSize = list.back()->firstAttribute() == NSLayoutAttributeWidth ||
                                    list.back()->firstAttribute() == NSLayoutAttributeHeight;
                list.back()->setConstant(isSize && !list.back()->secondItem() ? pick(0, 150) : pick(-20, 40));
                note("while out, constant of " + list.back()->description());
            }
        }
    }

    // MARK: The fresh engine

    std::shared_ptr<UIView> copyView(UIView& view, std::map<const UIView*, UIView*>& copies) {
        std::shared_ptr<UIView> copy;
        if (auto* label = dynamic_cast<UILabel*>(&view)) {
            auto l = std::make_shared<UILabel>();
            l->setText(label->text());
            l->setFont(label->font());
            copy = l;
        } else if (auto* sized = dynamic_cast<EngineDiffSizedView*>(&view)) {
            auto s = std::make_shared<EngineDiffSizedView>();
            s->setOwnSize(sized->ownSize(), false);
            copy = s;
        } else if (auto* scroll = dynamic_cast<UIScrollView*>(&view)) {
            auto s = std::make_shared<UIScrollView>();
            s->setContentSize(scroll->contentSize());
            copy = s;
        } else {
            copy = std::make_shared<UIView>();
        }
        copy->setTranslatesAutoresizingMaskIntoConstraints(view.translatesAutoresizingMaskIntoConstraints());
        copy->setFrame(view.frame());
        for (auto axis : {UILayoutConstraintAxisHorizontal, UILayoutConstraintAxisVertical}) {
            copy->setContentHuggingPriority(view.contentHuggingPriorityForAxis(axis), axis);
            copy->setContentCompressionResistancePriority(view.contentCompressionResistancePriorityForAxis(axis), axis);
        }
        copies[&view] = copy.get();
        for (const auto& sub : view.subviews()) copy->addSubview(copyView(*sub, copies));
        return copy;
    }

    void copyConstraints(UIView& view, std::map<const UIView*, UIView*>& copies,
                         std::map<const NSLayoutConstraint*, std::shared_ptr<NSLayoutConstraint>>& copied) {
        for (const auto& c : view.constraints()) {
            auto copy =
                NSLayoutConstraint::constraintWithItem(copies.at(c->firstItem()), c->firstAttribute(), c->relation(),
                                                       c->secondItem() ? copies.at(c->secondItem()) : nullptr,
                                                       c->secondAttribute(), c->multiplier(), c->constant());
            copy->setPriority(c->priority());
            copy->setActive(true);
            copied[c.get()] = copy;
        }
        for (const auto& sub : view.subviews()) copyConstraints(*sub, copies, copied);
    }

    // A copy of top's tree for a fresh engine, made before the tree is laid
    // out (what it makes, the labels' invalidations among it, comes before
    // the layout, as the changes of a step do): a constant that an
    // update-constraints pass is to set is set by the copy's pass too.
    std::shared_ptr<UIView> freshCopy(UIView& top) {
        std::map<const UIView*, UIView*> copies;
        std::map<const NSLayoutConstraint*, std::shared_ptr<NSLayoutConstraint>> copied;
        auto copy = copyView(top, copies);
        copyConstraints(top, copies, copied);
        for (const auto& [view, copyOfView] : copies) {
            const auto* sized = dynamic_cast<const EngineDiffSizedView*>(view);
            if (!sized || !sized->pending || !copied.count(sized->pending.get())) continue;
            auto& s = static_cast<EngineDiffSizedView&>(*copyOfView);
            s.pending = copied.at(sized->pending.get());
            s.pendingConstant = sized->pendingConstant;
            s.setNeedsUpdateConstraints();
        }
        return copy;
    }

    // The constraints are made never to conflict: a conflict would leave out
    // whichever constraint came last, which differs between the engines.
    bool noConflicts(UIView& view) {
        for (const auto& c : view.constraints()) {
            if (c->conflictReported()) {
                ADD_FAILURE() << "a conflict: " << name(c->firstItem()) << " " << c->description() << "\n"
                              << describeTrees();
                return false;
            }
        }
        for (const auto& sub : view.subviews()) {
            if (!noConflicts(*sub)) return false;
        }
        return true;
    }

    bool sameFrames(UIView& laidOut, UIView& fresh, const std::string& path) {
        if (!(laidOut.frame() == fresh.frame())) {
            ADD_FAILURE() << path << " (" << name(&laidOut) << "): " << describeRect(laidOut.frame())
                          << ", a fresh engine " << describeRect(fresh.frame());
            return false;
        }
        if (const auto* scroll = dynamic_cast<const UIScrollView*>(&laidOut)) {
            const CGSize size = scroll->contentSize();
            const CGSize freshSize = static_cast<const UIScrollView&>(fresh).contentSize();
            if (!(size == freshSize)) {
                ADD_FAILURE() << path << " (" << name(&laidOut) << "): content size " << size.width << " x "
                              << size.height << ", a fresh engine " << freshSize.width << " x " << freshSize.height;
                return false;
            }
        }
        if (laidOut.subviews().size() != fresh.subviews().size()) {
            ADD_FAILURE() << path << ": subviews differ";
            return false;
        }
        for (std::size_t i = 0; i < laidOut.subviews().size(); ++i) {
            if (!sameFrames(*laidOut.subviews()[i], *fresh.subviews()[i], path + "/" + std::to_string(i))) {
                return false;
            }
        }
        return true;
    }

    // The oracle's precondition: the constraints leave no frame open (on an
    // ambiguous layout the engine and a fresh one may each take another of
    // the solutions as good as each other). Asked of the engine under test,
    // which must keep its solution through the probe for the next steps.
    bool unambiguous(UIView& top) {
        PlatformLayoutEngine* const engine = PlatformLayoutEngine::existingEngineForTree(top);
        if (!engine) return true;
        const std::vector<UIView*> open = engine->ambiguousViews(top);
        if (open.empty()) return true;
        std::string names;
        for (UIView* v : open) names += " " + name(v);
        ADD_FAILURE() << "ambiguous:" << names << "\n" << describeTrees();
        return false;
    }

    // Every frame under top as a fresh engine lays out a copy of top's tree.
    bool compareWithFresh(UIView& top, UIView& copy) {
        copy.layoutIfNeeded();
        return noConflicts(top) && noConflicts(copy) && sameFrames(top, copy, name(&top)) && unambiguous(top);
    }

    bool layoutAndCompare(Layout layout, UIView* tree = nullptr) {
        UIView& root = tree ? *tree : *any(roots_);
        const auto quietHere = [&](UIView* v) { return nodeOf(v) && &rootOf(*v) == &root; };
        if (std::any_of(quiet_.begin(), quiet_.end(), quietHere)) layout = Layout::Forced;
        const auto copy = freshCopy(root);
        if (layout == Layout::LayerPass) {
            note("layer pass of " + name(&root));
            root.setNeedsLayout();
            root.layer()->layoutIfNeeded();
        } else if (layout == Layout::FromAnyView) {
            auto inside = nodesWhere([&](EngineDiffNode& n) { return &rootOf(*n.view) == &root; });
            UIView& v = *any(inside)->view;
            note("layoutIfNeeded of " + name(&v));
            v.layoutIfNeeded();
        } else {
            note("layoutIfNeeded of " + name(&root));
            root.layoutIfNeeded();
        }
        if (layout != Layout::LayerPass) std::erase_if(quiet_, quietHere);
        return compareWithFresh(root, *copy);
    }

    bool layoutOutAndCompare(UIView* top) {
        const auto copy = freshCopy(*top);
        note("layoutIfNeeded of " + name(top) + ", out");
        top->layoutIfNeeded();
        return compareWithFresh(*top, *copy);
    }

    std::mt19937 random_;
    std::vector<std::shared_ptr<UIView>> roots_;
    std::vector<EngineDiffNode> nodes_;
    std::vector<UIView*> out_;
    std::map<UIView*, UIView*> outFrom_;
    // Views whose size changed without an invalidation since their tree was
    // last laid out with layoutIfNeeded: only that must see it.
    std::set<UIView*> quiet_;
    std::vector<std::string> log_;
};

void runEngineDiff(unsigned seed, int steps) {
    EngineDiffRun run(seed);
    for (int step = 0; step < steps; ++step) {
        if (!run.step()) {
            ADD_FAILURE() << "seed " << seed << ", step " << step << "; the changes before it:\n"
                          << run.recentChanges() << "the views:\n"
                          << run.describeTrees();
            return;
        }
    }
}

struct EngineDiffBatch {
    unsigned firstSeed, lastSeed;
    int steps;
};

void runEngineDiffBatch(EngineDiffBatch batch) {
    // ZUN_LAYOUT_ENGINE_SEEDS=FIRST-LAST:STEPS runs those seeds instead (a
    // deeper run than CI's, by hand).
    if (const char* seeds = std::getenv("ZUN_LAYOUT_ENGINE_SEEDS")) {
        if (std::sscanf(seeds, "%u-%u:%d", &batch.firstSeed, &batch.lastSeed, &batch.steps) != 3) {
            FAIL() << "ZUN_LAYOUT_ENGINE_SEEDS is FIRST-LAST:STEPS, not " << seeds;
        }
    }
    for (unsigned seed = batch.firstSeed; seed <= batch.lastSeed; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        runEngineDiff(seed, batch.steps);
        if (::testing::Test::HasFailure()) return;
    }
}

class LayoutEnginePropertyTests : public PlatformTest, public ::testing::WithParamInterface<EngineDiffBatch> {};

TEST_P(LayoutEnginePropertyTests, EveryFrameIsTheOneAFreshEngineGivesTheSameTree) {
    runEngineDiffBatch(GetParam());
}

// Seeds 1 to 700 at 80 steps each held when this test was written, and seeds
// 1 to 8,000 at 80 steps once a scroll view's given length was a constant.
// CI runs 300 of them, in batches that run side by side.
INSTANTIATE_TEST_SUITE_P(Seeds, LayoutEnginePropertyTests,
                         ::testing::Values(EngineDiffBatch{1, 50, 80}, EngineDiffBatch{51, 100, 80},
                                           EngineDiffBatch{101, 150, 80}, EngineDiffBatch{151, 200, 80},
                                           EngineDiffBatch{201, 250, 80}, EngineDiffBatch{251, 300, 80}),
                         [](const auto& info) {
                             return std::to_string(info.param.firstSeed) + "To" + std::to_string(info.param.lastSeed);
                         });

// A seed that once failed is kept here by name with what it caught: 2076,
// 4908, 5076 and 5116 nested a scroll view in another whose free content
// length it followed, so that their two priority-1 ties traded against each
// other (two layouts as good as each other; the engine and a fresh one each
// took one).
INSTANTIATE_TEST_SUITE_P(OnceFailed, LayoutEnginePropertyTests,
                         ::testing::Values(EngineDiffBatch{2076, 2076, 80}, EngineDiffBatch{4908, 4908, 80},
                                           EngineDiffBatch{5076, 5076, 80}, EngineDiffBatch{5116, 5116, 80}),
                         [](const auto& info) { return "Seed" + std::to_string(info.param.firstSeed); });

}  // namespace
