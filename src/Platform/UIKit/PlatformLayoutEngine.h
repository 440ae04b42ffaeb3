#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "Platform/AutoLayout/LayoutSolver.h"
#include "Platform/Foundation/PlatformChildWalk.h"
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
    void setNeedsUpdate(bool needs);
    // How many views have it set: while none does, no
    // subtree needs the pass and none is walked to find out.
    static std::size_t needsUpdateCount();
    // Moves with every invalidateIntrinsicContentSize of the view (and with
    // the changes of a label that may change its size without one): an
    // engine that read the size of a view whose size changes only so
    // knows it is the same while this stays.
    std::uint64_t intrinsicInvalidations = 0;
    // Installed here (this view is their items' closest common ancestor).
    std::vector<std::shared_ptr<NSLayoutConstraint>> constraints;
    // Used only on the root of a tree that uses Auto Layout. The top of a
    // subtree back from being parked may keep the unbuilt one it had while
    // out, for the next time out; in the tree it is not used.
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
    // What the solver holds (constraints and the engine's own fixed and
    // intrinsic-size rows), for diagnostics.
    std::size_t solverConstraintCount() const { return solver_.constraintCount(); }

    // Takes a parked subtree out of the solver (it went elsewhere or is
    // going away).
    void dropParked(UIView& top);
    // The engine that lays out a detached tree: the one its root is parked
    // in when that copy is in the root's own coordinates (a fixed root
    // without a transform), so that a reused cell configured while out of
    // its list is not solved again from scratch; else the tree's own.
    static PlatformLayoutEngine* layoutEngineForTree(UIView& anyView);
    static PlatformLayoutEngine* layoutEngineForRoot(UIView& root);

    // Hooks of UIView.
    static void viewWillMove(UIView& view);
    static void viewDidMove(UIView& view);
    static void layoutWillRun(UIView& view);
    static void layoutIfNeededWillRun(UIView& view);
    static void intrinsicContentSizeInvalidated(UIView& view);
    // The view's intrinsic size may answer otherwise though nothing needs a
    // layout for it (yet): the engines read it again at their next sync.
    static void intrinsicContentSizeMayHaveChanged(UIView& view);
    // translatesAutoresizingMaskIntoConstraints flipped.
    static void itemKindChanged(UIView& view);
    // Views of exactly this class (not of its subclasses, which may answer
    // from anything) change their intrinsic size only with an invalidation,
    // as plain views, labels and image views do: a sync reads it again only
    // after one. Told before its first view is laid out (main thread).
    static void noteSizeFollowsInvalidation(const std::type_info& kind);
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
    // An installed constraint in the solver.
    struct ContentArea;
    struct Entry {
        LayoutConstraintHandle handle;  // invalid: left out (a conflict) or not placeable
        Item* first = nullptr;
        Item* second = nullptr;
        // The scroll view whose content area the constraint mentions, and on
        // which axes (bit 0 horizontal, bit 1 vertical).
        Item* contentOf = nullptr;
        std::uint8_t contentAxes = 0;
    };
    // What a constraint says, over the engine's items: a deactivated
    // constraint's solver entry is kept under it until the next sync, and a
    // constraint activated meanwhile that says the same takes it over, so a
    // view whose constraints are all made anew (a remake, a container
    // rebuilding its line) costs the solver nothing.
    struct Definition {
        const Item* first = nullptr;
        const Item* second = nullptr;
        int firstAttribute = 0, secondAttribute = 0, relation = 0;
        double multiplier = 0, constant = 0, priority = 0;
        friend bool operator==(const Definition&, const Definition&) = default;
    };
    struct DefinitionHash {
        std::size_t operator()(const Definition& d) const;
    };
    std::optional<Definition> definitionOf(const NSLayoutConstraint& constraint);
    // Takes the entries kept for reuse out of the solver.
    void releaseKept();
    Item& ensureItem(UIView& view);
    Item* findItem(UIView& view) { return itemOf_.find(&view); }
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
    // The item's solved x, y, width, height (read once per solver revision).
    const double* solvedValues(Item& item);
    // The solver's values of the item (x and y in its space), read again only
    // after a solver change was recorded in its space.
    const double* localValues(Item& item);
    bool localCurrent(const Item& item) const;
    CGRect solvedFrame(Item& item, CGFloat scale);
    // The same, given the parent's rounded origin (roundedOrigin).
    CGRect solvedFrame(Item& item, CGFloat scale, CGPoint parentOrigin);
    CGPoint roundedOrigin(Item& item, CGFloat scale);
    // Notes a constrained view's frame and its layer's subtree generation,
    // so that the next application compares with it without reading it while
    // the layer did not move.
    void noteFrame(Item& item, UIView& view);
    // Sets the frame of a constrained view without a transform whose layer
    // did not move since it was noted, and notes it.
    void setFrameNoted(Item& item, UIView& view, CGRect frame);
    // applyFrames below a view that has an item (or the root), at the
    // screen's scale.
    void applyFrames(UIView& top, CGFloat scale);
    // A scroll view's content size from its content area, on the axes its
    // content's constraints fix.
    void applyContentSize(UIView& top, CGFloat scale);
    void applySubviewFrames(UIView& top, const PlatformChildWalk<UIView>& subviews, CGFloat scale);
    // applyFrames below a space (the root or a fixed view), skipped while
    // its frames are current.
    void applySpaceFrames(Item& space, CGFloat scale);
    bool framesCurrent(Item& space, CGFloat scale);
    // Records a solver change in space (and so in the spaces around it).
    void touch(Item* space);
    // The same for the space holding the item's position.
    void touchItem(Item* item);
    // A constraint in outer crosses inner's edge.
    void couple(Item& inner, const Item* outer);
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
    // Sets a constraint's constant; a conflict with a kept entry takes the
    // kept entries out and tries again.
    bool setConstantOrReleaseKept(LayoutConstraintHandle handle, double constant);
    // Takes the constraint out of the solver and its items' use counts.
    void release(Entry& entry);
    void collect(UIView& view);
    void syncItem(Item& item);
    // Whether a view's intrinsic size changes only with an invalidation
    // (told at its item's first read: a view may be an item while its
    // constructor runs, when it does not have its own class yet).
    enum class SizeKind : std::uint8_t { Unknown, FollowsInvalidation, Any };
    [[gnu::noinline]] static SizeKind sizeKindOf(const UIView& view);
    // The same, inlined in the sync's loop: mostly nothing changed.
    void syncItemInline(Item& item);
    // A fixed view's frame, read after its layer's geometry stamp moved.
    [[gnu::noinline]] void syncFixed(Item& item, std::uint64_t geometry);
    // The intrinsic size's rows of a constrained view, after its size or
    // priorities changed.
    [[gnu::noinline]] void syncIntrinsic(Item& item, CGSize intrinsic);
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
    // Whether the parked subtree under top can be laid out here as if it
    // were a tree of its own.
    bool laysOutParked(UIView& top);
    // Runs a layout in the tree under treeRoot: the update-constraints pass
    // if one was asked for, the sync, the frames of top's subtree.
    void runLayout(UIView& treeRoot, UIView& top, bool force);

    UIView& root_;
    bool fitting_ = false;
    CGSize fittingSize_{};
    UILayoutPriority fittingPriority_[2] = {UILayoutPriorityFittingSizeLevel, UILayoutPriorityFittingSizeLevel};
    LayoutSolver solver_;
    bool built_ = false;
    bool inPass_ = false;
    std::vector<std::unique_ptr<Item>> items_;
    // How many items have a content area.
    std::size_t contentAreas_ = 0;
    // The items by view: open addressing, at most half full, an erasure pulls
    // the later entries of its run back (a layout pass looks every subview
    // up, a scroll's cells move in and out many times).
    class ItemIndex {
    public:
        Item* find(const UIView* view) const {
            if (count_ == 0) return nullptr;
            const std::size_t mask = slots_.size() - 1;
            for (std::size_t i = home(view);; i = (i + 1) & mask) {
                const Slot& slot = slots_[i];
                if (slot.view == view) return slot.item;
                if (!slot.view) return nullptr;
            }
        }
        void insert(const UIView* view, Item* item);
        void erase(const UIView* view);
        void clear();

    private:
        struct Slot {
            const UIView* view = nullptr;
            Item* item = nullptr;
        };
        // Fibonacci hashing of the address (its low bits are the allocator's
        // alignment); the table's size is a power of two.
        std::size_t home(const UIView* view) const {
            const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(view));
            return static_cast<std::size_t>((bits * 0x9e3779b97f4a7c15ULL) >> 32) & (slots_.size() - 1);
        }
        void grow();
        std::vector<Slot> slots_;
        std::size_t count_ = 0;
    };
    ItemIndex itemOf_;
    std::unordered_map<const NSLayoutConstraint*, Entry> handles_;
    std::vector<UIView*> parked_;
    std::vector<UIView*> unused_;
    std::unordered_multimap<Definition, Entry, DefinitionHash> kept_;
    std::uint64_t changes_ = 0;
    // Orders the solver changes recorded against spaces.
    std::uint64_t clock_ = 0;
    // Moves when views change spaces or leave: every space's frames are
    // applied again.
    std::uint64_t epoch_ = 1;
    Stamp synced_;
    // CALayer::watchedGeometryGeneration() when the last sync read its items.
    std::uint64_t syncedWatched_ = ~std::uint64_t{0};
    // The count of all views' invalidations at the last walk of the items.
    std::uint64_t walkedInvalidations_ = ~std::uint64_t{0};
    // The last subtree whose frames were applied, and when: a layout of a
    // view inside it finds its frames already set while nothing changed.
    const UIView* appliedTop_ = nullptr;
    Stamp applied_;
};
