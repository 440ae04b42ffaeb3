#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Platform/AutoLayout/LayoutSolver.h"
#include "Platform/Foundation/PlatformChildWalk.h"
#include "Platform/Foundation/PlatformHashMap.h"
#include "Platform/UIKit/UILayoutPriority.h"

class NSLayoutConstraint;
class PlatformLayoutEngine;
class UIView;

// A view's Auto Layout state, made on first use.
struct UIViewLayoutState {
    explicit UIViewLayoutState(UIView* view);
    ~UIViewLayoutState();

    // Constraints refer to their items through this token; it turns null when
    // the view dies.
    std::shared_ptr<UIView*> token;
    bool translatesAutoresizingMask = true;
    UILayoutPriority hugging[2] = {UILayoutPriorityDefaultLow, UILayoutPriorityDefaultLow};
    UILayoutPriority compression[2] = {UILayoutPriorityDefaultHigh, UILayoutPriorityDefaultHigh};
    // Set by setNeedsUpdateConstraints, cleared by the update-constraints
    // pass.
    bool needsUpdate() const { return needsUpdate_; }
    void setNeedsUpdate(bool needs) { needsUpdate_ = needs; }
    // Installed here (this view is their items' closest common ancestor).
    std::vector<std::shared_ptr<NSLayoutConstraint>> constraints;
    // Used only on the root of a tree that uses Auto Layout.
    std::unique_ptr<PlatformLayoutEngine> engine;
    // Only on the top of a subtree that left a tree: the engine that keeps
    // the subtree's constraints solved for its return.
    PlatformLayoutEngine* parkedIn = nullptr;

private:
    bool needsUpdate_ = false;
};

// The constraint engine of one view tree, held by the tree's root view. Each
// view that a constraint mentions (and each of its ancestors) gets four
// variables: its frame in the root's coordinates. Views that translate their
// autoresizing masks, and the root, are fixed at their frames by required
// constraints; the others take their frames from the solution, with their
// intrinsic sizes as hugging (≤) and compression-resistance (≥) constraints.
//
// The engine is incremental: adding, removing and re-prioritising a
// constraint, and constant changes, go straight to the solver, and so does a
// view moving in or out: only its subtree's constraints and items leave or
// join the solver.
class PlatformLayoutEngine {
public:
    // fitting: for systemLayoutSizeFittingSize, the root's size is only
    // suggested (at the given priorities) instead of fixed.
    explicit PlatformLayoutEngine(UIView& root);
    PlatformLayoutEngine(UIView& root, CGSize fittingSize, UILayoutPriority horizontal, UILayoutPriority vertical);
    ~PlatformLayoutEngine();

    void reset();
    void constraintAdded(NSLayoutConstraint& constraint);
    void constraintRemoved(NSLayoutConstraint& constraint);
    void constantChanged(NSLayoutConstraint& constraint);

    // Brings the solver up to date: builds it if needed, follows the frames
    // of fixed views and the intrinsic sizes of the others. Without force,
    // nothing is read again while no layer moved, the solver did not change
    // and no change reached the engine since the last sync.
    void sync(bool force = false);
    // Sets the frames of the constrained views in top's subtree (top itself
    // excluded), superviews before their subviews.
    void applyFrames(UIView& top);
    // A constrained view's frame as solved (in its superview's coordinates).
    std::optional<CGRect> solvedFrame(UIView& view);
    // Whether the constraints leave the view's frame (and a scroll view's
    // content size) open: other solutions are as good as the one taken, so
    // the frame it gets is the solver's pick. False for a view the engine
    // does not place (no constraint mentions it, or it is held at its frame
    // and is no scroll view whose content size follows constraints).
    // Asks the constraints as they stand (the solver is built and synced
    // first; the update-constraints pass does not run). The solution taken
    // stays; where it is ambiguous it may settle on another one just as good,
    // and the tree is then marked for layout. docs/platform-autolayout.md
    // ("Ambiguity") says how the answer is found.
    bool hasAmbiguousLayout(UIView& view);
    // The views of top's subtree that hasAmbiguousLayout answers true for,
    // superviews first, found in one probe.
    std::vector<UIView*> ambiguousViews(UIView& top);
    // What the solver holds (constraints and the engine's own fixed and
    // intrinsic-size rows), for diagnostics.
    std::size_t solverConstraintCount() const { return solver_.constraintCount(); }

    // Takes a parked subtree out of the solver (it went elsewhere or is
    // going away).
    void dropParked(UIView& top);

    // Hooks of UIView.
    static void viewWillMove(UIView& view);
    static void viewDidMove(UIView& view);
    static void layoutWillRun(UIView& view);
    static void layoutIfNeededWillRun(UIView& view);
    static void intrinsicContentSizeInvalidated(UIView& view);
    // translatesAutoresizingMaskIntoConstraints flipped.
    static void itemKindChanged(UIView& view);
    // The root's engine, made when missing; marks the root for layout.
    static PlatformLayoutEngine& engineForTree(UIView& anyView, bool markForLayout = true);
    static PlatformLayoutEngine* existingEngineForTree(UIView& anyView);
    // Runs updateConstraints on the views that asked for it, subviews first.
    static void updateConstraintsInTree(UIView& top);
    // The superview, also while it is still being constructed.
    static UIView* superviewOf(const UIView& view);
    static UIView& rootOf(UIView& view);
    static bool isInSubtree(const UIView* view, const UIView& top);

    // Set by setNeedsUpdateConstraints: the next layout runs the
    // update-constraints pass first.
    bool updatePending = false;

private:
    struct Item;
    struct ContentArea;
    // An installed constraint in the solver.
    struct Entry {
        LayoutConstraintHandle handle;  // invalid: left out (a conflict) or not placeable
        Item* first = nullptr;
        Item* second = nullptr;
        // The scroll view whose content area the constraint mentions, and on
        // which axes (bit 0 horizontal, bit 1 vertical).
        Item* contentOf = nullptr;
        std::uint8_t contentAxes = 0;
    };
    Item& ensureItem(UIView& view);
    Item* findItem(const UIView& view) const;
    // Coordinate spaces: the root and every fixed view lay out their
    // subtrees in their own coordinates, so moving a fixed view (a list's
    // cell) changes only its own position in the solver.
    bool isSpace(const Item& item) const;
    // The innermost space holding the item's position: itself when it is a
    // space, else its space.
    const Item* ownSpace(const Item& item) const;
    // The innermost space that holds both items' positions.
    const Item* commonSpace(const Item& a, const Item* b) const;
    // The item's origin on one axis in the coordinates of space (which
    // holds it): its variable plus the positions of the spaces between.
    LayoutExpression originIn(const Item& item, const Item* space, bool vertical) const;
    // The space of a new item under parent.
    Item* spaceUnder(Item& parent) const;
    // Visits the items of view's subtree, superviews first. Every ancestor of
    // an item is one: below a view without an item nothing is looked up.
    template <typename Visit>
    void forEachItemInSubtree(UIView& view, const Visit& visit);
    // Sets space on the items of a parked subtree that lay in the space
    // above its top (null while parked).
    void setOuterSpace(UIView& top, Item* space);
    void addToSolver(NSLayoutConstraint& constraint);
    // The content area of scroll when the constraint's attribute of it, seen
    // from other, is one of the content's (noted in entry); else null.
    ContentArea* contentAreaFor(Item& scroll, const Item& other, NSLayoutAttribute attribute, Entry& entry);
    void build();
    // Takes the subtree's constraints and items out of the solver.
    void removeSubtree(UIView& top);
    void dropItem(Item& item);
    // The variables that place the item: x, y, width, height (unless it is
    // fixed) and a scroll view's content lengths (those its content's
    // constraints fix, which the layout sets as its content size, or every
    // one).
    void appendPlacing(const Item& item, std::vector<LayoutVariable>& out, bool everyLength) const;
    // Whether the solution places some of the item: not parked, and not
    // fixed or a scroll view whose content size follows constraints.
    bool isProbed(const Item& item) const;
    // For each candidate (isProbed), whether one of its
    // placing variables moves under a push that weighs less than any
    // constraint; the solution is put back afterwards.
    std::vector<bool> probeAmbiguity(const std::vector<const Item*>& candidates);
    // The item's solved x, y (in the root's coordinates), width and height.
    std::array<double, 4> solvedValues(const Item& item) const;
    // Its frame in its superview, rounded to pixels.
    CGRect solvedFrame(const Item& item, CGFloat scale) const;
    // applyFrames below a view that has an item (or the root), at the
    // screen's scale.
    void applyFrames(UIView& top, CGFloat scale);
    // A scroll view's content size from its content area, on the axes its
    // content's constraints fix.
    void applyContentSize(UIView& top, const ContentArea& content, CGFloat scale);
    // A subtree leaving the tree stays in the solver ("parked", tied to
    // nothing) so that its return costs only its tie to the new superview.
    // Changes made to it meanwhile reach the parked copy too. Answers false
    // when nothing of the subtree is in the solver.
    bool park(UIView& top);
    void unpark(UIView& top);
    void reattach(UIView& top);
    // Whether the view is in the tree or in a subtree parked here.
    bool holds(const UIView* view) const;
    // The engine the root of this (detached) tree is parked in, if any.
    PlatformLayoutEngine* parkingEngine() const;
    void forget(NSLayoutConstraint& constraint);
    // Drops the items that forget left without uses and nothing took up
    // again since.
    void dropUnused();
    void applyConstant(NSLayoutConstraint& constraint);
    // Takes the constraint out of the solver and its items' use counts.
    void release(Entry& entry);
    void collect(UIView& view);
    void syncItem(Item& item);
    // A fixed view's frame (the root's bounds) into its rows.
    void syncFixed(Item& item);
    // The intrinsic size's rows of a constrained view, after its size or
    // priorities changed.
    void syncIntrinsic(Item& item, CGSize intrinsic);
    LayoutAddResult addLogged(const LayoutConstraintDefinition& spec, NSLayoutConstraint* constraint);
    void markForLayout();
    // What the solution and the frames read depend on: the solver's
    // revision, the layers' geometry generation and the engine's changes.
    struct Stamp {
        std::uint64_t revision = ~std::uint64_t{0}, geometry = 0, changes = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    Stamp stamp() const;
    void applyFramesOnce(UIView& top);
    // Runs a layout: the update-constraints pass if one was asked for, the
    // sync, the frames of top's subtree.
    void runLayout(UIView& top, bool force);

    UIView& root_;
    bool fitting_ = false;
    CGSize fittingSize_{};
    UILayoutPriority fittingPriority_[2] = {UILayoutPriorityFittingSizeLevel, UILayoutPriorityFittingSizeLevel};
    LayoutSolver solver_;
    bool built_ = false;
    bool inPass_ = false;
    std::vector<std::unique_ptr<Item>> items_;
    PlatformHashMap<const UIView*, Item*, PlatformHashMapPointerKeys<const UIView>> itemOf_;
    std::unordered_map<const NSLayoutConstraint*, Entry> handles_;
    std::vector<UIView*> parked_;
    std::vector<UIView*> unused_;
    std::uint64_t changes_ = 0;
    Stamp synced_;
    // The last subtree whose frames were applied, and when: a layout of a
    // view inside it finds its frames already set while nothing changed.
    const UIView* appliedTop_ = nullptr;
    Stamp applied_;
};
