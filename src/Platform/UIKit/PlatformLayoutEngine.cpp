#include "Platform/UIKit/PlatformLayoutEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/PlatformPixelRounding.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIView.h"

// MARK: View state

UIViewLayoutState::UIViewLayoutState(UIView* view) : token(std::make_shared<UIView*>(view)) {}

namespace {
std::size_t viewsNeedingUpdate = 0;
// Moves with every view's intrinsicInvalidations: while it stays, no view's
// count moved.
std::uint64_t allInvalidations = 0;
// The states of the latest invalidations: the one that took the count to n
// at n % kInvalidationLog (a state may be there more than once, or one of a
// view since gone at the same address).
constexpr std::uint64_t kInvalidationLog = 64;
const UIViewLayoutState* invalidationLog[kInvalidationLog] = {};

// A state's bit in a mask of states (Fibonacci hashing of the address).
std::uint64_t invalidationBit(const UIViewLayoutState* state) {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(state));
    return std::uint64_t{1} << ((bits * 0x9e3779b97f4a7c15ULL) >> 58);
}
}  // namespace

void UIViewLayoutState::setNeedsUpdate(bool needs) {
    if (needs == needsUpdate_) return;
    needsUpdate_ = needs;
    if (needs) {
        ++viewsNeedingUpdate;
    } else {
        --viewsNeedingUpdate;
    }
}

std::size_t UIViewLayoutState::needsUpdateCount() {
    return viewsNeedingUpdate;
}

UIViewLayoutState::~UIViewLayoutState() {
    setNeedsUpdate(false);
    if (parkedIn) parkedIn->dropParked(**token);
    engine.reset();
    *token = nullptr;
    for (const auto& c : constraints) c->owner_ = nullptr;
}

// MARK: Items

// Laid out by who reads it, a cache line at a time: the sync reads the first
// line of every item it visits (and the second when it reads an intrinsic
// size again); the frame pass the first three of a view whose frame stands,
// the fourth too when the solution changed, and a space's fifth; the park
// the first, second and fourth, the return the first two; what only building
// and changing the solver's rows reads (the variables, the handles of the
// engine's own rows) comes last.
struct alignas(64) PlatformLayoutEngine::Item {
    // MARK: First line: what the sync reads
    UIView* view = nullptr;
    // The view's layer and layout state, read without the view (the state
    // as the item last found it: null until the view has one).
    CALayer* layer = nullptr;
    const UIViewLayoutState* state = nullptr;
    // Set while the view's subtree is parked: the item of the subtree's top.
    Item* parkTop = nullptr;
    union {
        // Of a fixed view: its layer's geometry stamp when its frame was last
        // read into fixedValues.
        std::uint64_t fixedGeometry = ~std::uint64_t{0};
        // Of a constrained view: the count of all views' invalidations when
        // its state's count was last seen to be invalidationsRead. While that
        // stays, no view's count moved: the state is not read again.
        std::uint64_t sizesConfirmed;
    };
    // Of a constrained view: its layer's subtree generation when its
    // intrinsic size was last read.
    std::uint64_t syncedGeometry = ~std::uint64_t{0};
    // Of a constrained view whose intrinsic size changes only with an
    // invalidation (a plain view, label or image view, not a subclass, which
    // may answer from anything): its layout state's count of invalidations
    // when its size was last read. While that stays, the size and the
    // priorities are what the item holds, and a sync does not ask again.
    std::uint64_t invalidationsRead = ~std::uint64_t{0};
    bool fixed = false;
    SizeKind sizeKind = SizeKind::Unknown;
    // Set while a fixed top of a parked subtree keeps its two position rows:
    // written in its superview's own space they say only x = c and y = c, so
    // they tie it to nothing and a return moves their constants.
    bool positionKept = false;
    // Of a space: whether a constraint crosses its edge (then its values may
    // follow the outside's, and it is never skipped).
    bool crossed = false;
    // Whether frames were applied to the space's whole subtree (from what,
    // on the fifth line).
    bool applied = false;

    // MARK: Second line: the intrinsic size, the tree, what the frame pass checks first
    // Per axis: the intrinsic length (negative: none) and the priorities in
    // the solver, with the hugging (≤) and compression-resistance (≥)
    // handles.
    CGFloat intrinsic[2] = {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
    UILayoutPriority hugging[2] = {0, 0};
    UILayoutPriority compression[2] = {0, 0};
    Item* parent = nullptr;
    // x and y are in the coordinates of this item: the closest ancestor
    // that is a fixed view or the root (null for the root, and for the top
    // of a parked subtree, whose own space is then the outermost).
    Item* space = nullptr;
    // The solved values (below) are as of this solver revision.
    std::uint64_t solvedRevision = ~std::uint64_t{0};
    // Of a constrained view without a transform: its layer's subtree
    // generation when the frame on the next line was noted.
    std::uint64_t frameGeometry = ~std::uint64_t{0};

    // MARK: Third line: what the frame pass reads of a view whose frame stands
    // The solved x, y (in the root's coordinates), width and height.
    double solved[4] = {0, 0, 0, 0};
    // Of a constrained view without a transform: its frame as read after the
    // engine last checked or set it.
    CGRect frameNoted{};

    // MARK: Fourth line: what a new solution's values are read with
    // The solver's x, y, width and height (x and y in its space), as read
    // at the engine's clock localAt in the epoch localEpoch with localSpace
    // as its space: they stay the solver's while no change was recorded in
    // that space since (see localCurrent), whatever moved elsewhere.
    double local[4] = {0, 0, 0, 0};
    std::uint64_t localAt = 0, localEpoch = 0;
    const Item* localSpace = nullptr;
    // A space coupled to one around it by constraints across its edge: its
    // values may move with that space's (outermost such; crossed when it is
    // the outermost space, which has no item, so always).
    Item* coupled = nullptr;

    // MARK: Fifth line: a space's changes, what the last application of frames to its whole subtree started from
    // Of a space: the engine's clock at its last solver change in this space
    // or in one nested in it.
    std::uint64_t touched = 0;
    // The clock, the engine's epoch, the space's solved origin and the
    // screen's scale; and the layers' subtree generation it left behind.
    std::uint64_t appliedAt = 0, appliedEpoch = 0, appliedGeometry = 0;
    double appliedOrigin[2] = {0, 0};
    CGFloat appliedScale = 0;
    // The constraints that mention the view and the items of its subviews:
    // when a subtree leaves, ancestors nothing uses any more leave with it.
    int uses = 0;

    // MARK: What the solver's rows are made of
    LayoutVariable x, y, w, h;
    LayoutConstraintHandle fixedHandles[4];
    CGFloat fixedValues[4] = {0, 0, 0, 0};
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

bool subtreeNeedsUpdate(const UIView& view) {
    // A list's cell moves in and out many times a scroll; mostly no view at
    // all waits for the pass.
    return UIViewLayoutState::needsUpdateCount() > 0 && anyNeedsUpdate(view);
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
    ++epoch_;
    appliedTop_ = nullptr;
    for (UIView* top : parked_) top->layoutState().parkedIn = nullptr;
    parked_.clear();
    unused_.clear();
    kept_.clear();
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

void PlatformLayoutEngine::touch(Item* space) {
    if (!space) return;
    ++clock_;
    for (Item* s = space; s; s = s->space) s->touched = clock_;
}

void PlatformLayoutEngine::couple(Item& inner, const Item* outer) {
    if (!outer) {
        inner.crossed = true;
        return;
    }
    // The outermost of the spaces it is coupled to (all on its chain): that
    // one's changes include the inner ones'.
    Item* const target = const_cast<Item*>(outer);
    if (!inner.coupled) {
        inner.coupled = target;
        return;
    }
    for (const Item* s = inner.coupled; s; s = s->space) {
        if (s == outer) {
            inner.coupled = target;
            return;
        }
    }
}

void PlatformLayoutEngine::touchItem(Item* item) {
    if (item) touch(spaceUnder(*item));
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

void PlatformLayoutEngine::ItemIndex::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    count_ = 0;
    for (const Slot& slot : old) {
        if (slot.view) insert(slot.view, slot.item);
    }
}

void PlatformLayoutEngine::ItemIndex::insert(const UIView* view, Item* item) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home(view);; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.view == view) {
            slot.item = item;
            return;
        }
        if (!slot.view) {
            slot = {view, item};
            ++count_;
            return;
        }
    }
}

void PlatformLayoutEngine::ItemIndex::erase(const UIView* view) {
    if (count_ == 0) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(view);
    while (slots_[i].view != view) {
        if (!slots_[i].view) return;
        i = (i + 1) & mask;
    }
    // Later entries of the run whose home is not between the hole and them
    // move into the hole, so that no look-up meets an empty slot before its
    // entry.
    for (std::size_t j = (i + 1) & mask; slots_[j].view; j = (j + 1) & mask) {
        const std::size_t h = home(slots_[j].view);
        const bool stays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
        if (stays) continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i] = Slot{};
    --count_;
}

void PlatformLayoutEngine::ItemIndex::clear() {
    slots_.clear();
    count_ = 0;
}

PlatformLayoutEngine::Item& PlatformLayoutEngine::ensureItem(UIView& view) {
    if (Item* found = findItem(view)) return *found;
    Item* parent = nullptr;
    UIView* superview = superviewOf(view);
    if (&view != &root_ && superview) parent = &ensureItem(*superview);

// The cache lines as the item's declaration lays them out (its fields are
// not all of standard layout, but the compiler tells their offsets).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(Item, applied) < 64);
    static_assert(offsetof(Item, intrinsic) == 64);
    static_assert(offsetof(Item, frameGeometry) + sizeof(std::uint64_t) == 128);
    static_assert(offsetof(Item, solved) == 128);
    static_assert(offsetof(Item, frameNoted) + sizeof(CGRect) == 192);
    static_assert(offsetof(Item, coupled) + sizeof(Item*) == 256);
    static_assert(offsetof(Item, touched) == 256);
    static_assert(offsetof(Item, uses) + sizeof(int) <= 320);
#pragma GCC diagnostic pop
    auto owned = std::make_unique<Item>();
    Item& item = *owned;
    items_.push_back(std::move(owned));
    itemOf_.insert(&view, &item);
    item.view = &view;
    item.layer = view.layer().get();
    item.state = view.layoutState_.get();
    item.parent = parent;
    const bool isRoot = &view == &root_;
    item.fixed = isRoot ? !fitting_ : view.translatesAutoresizingMaskIntoConstraints();
    if (const auto* scroll = dynamic_cast<const UIScrollView*>(&view))
        item.scrollContent = scroll->platformContentSizeFollowsConstraints();
    if (!item.fixed) item.sizesConfirmed = ~std::uint64_t{0};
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
    // The engine sets the frames of the views it does not fix: a space whose
    // frames were applied looks for their layers' moves.
    if (!item.fixed) view.layer()->setTracksSubtreeGeometry(true);
    // Syncs that only layers' moves call for look for the moves of these.
    if (item.fixed) view.layer()->setGeometryWatched(true);
    // New variables (and the rows that fix them) in its space, and for a
    // space its position in the one around it.
    touch(spaceUnder(item));
    if (isSpace(item)) touch(item.space);
    syncItem(item);
    return item;
}

LayoutAddResult PlatformLayoutEngine::addLogged(const LayoutConstraintDefinition& spec,
                                                NSLayoutConstraint* constraint) {
    LayoutAddResult result = solver_.addConstraint(spec);
    if (result.error == LayoutSolverError::UnsatisfiableConstraint && !kept_.empty()) {
        // What conflicts may be a deactivated constraint still kept for reuse.
        releaseKept();
        result = solver_.addConstraint(spec);
    }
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
    if (entry.handle.isValid()) {
        solver_.removeConstraint(entry.handle);
        touchItem(entry.first);
        touchItem(entry.second);
    }
    if (entry.contentOf && entry.contentOf->content) {
        for (int axis = 0; axis < 2; ++axis)
            if (entry.contentAxes & (1 << axis)) --entry.contentOf->content->uses[axis];
    }
    if (entry.first) --entry.first->uses;
    if (entry.second) --entry.second->uses;
    entry = {};
}

std::size_t PlatformLayoutEngine::DefinitionHash::operator()(const Definition& d) const {
    std::size_t h = std::hash<const void*>()(d.first);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<const void*>()(d.second));
    mix(static_cast<std::size_t>(d.firstAttribute * 64 + d.secondAttribute * 4 + d.relation));
    mix(std::hash<double>()(d.constant));
    return h;
}

std::optional<PlatformLayoutEngine::Definition> PlatformLayoutEngine::definitionOf(const NSLayoutConstraint& c) {
    Item* const first = c.firstItem() ? findItem(*c.firstItem()) : nullptr;
    Item* const second = c.secondItem() ? findItem(*c.secondItem()) : nullptr;
    if (!first || (c.secondItem() && !second)) return std::nullopt;
    return Definition{first,
                      second,
                      static_cast<int>(c.firstAttribute()),
                      static_cast<int>(c.secondAttribute()),
                      static_cast<int>(c.relation()),
                      c.multiplier(),
                      c.constant(),
                      c.priority()};
}

void PlatformLayoutEngine::releaseKept() {
    if (kept_.empty()) return;
    auto kept = std::move(kept_);
    kept_.clear();
    for (auto& [definition, entry] : kept) {
        Item* const items[2] = {entry.first, entry.second};
        release(entry);
        for (Item* item : items) {
            if (item && item->uses == 0) unused_.push_back(item->view);
        }
    }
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
        ++contentAreas_;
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
    if (!kept_.empty()) {
        if (const auto definition = definitionOf(c)) {
            if (const auto found = kept_.find(*definition); found != kept_.end()) {
                entry = found->second;  // its items' uses come with it
                kept_.erase(found);
                return;
            }
        }
    }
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
    // A constraint across a space's edge ties its values to the outside's.
    for (Item* item : {&a, b}) {
        if (!item) continue;
        for (Item* s = spaceUnder(*item); s && s != space; s = s->space) couple(*s, space);
        touchItem(item);
    }
    // A scroll view seen from a view inside it: its far edges and centre are
    // its content's.
    ContentArea* contentOfA = b ? contentAreaFor(a, *b, c.firstAttribute(), entry) : nullptr;
    ContentArea* contentOfB = b ? contentAreaFor(*b, a, c.secondAttribute(), entry) : nullptr;
    // factor × the attribute of item in space's coordinates (left/leading =
    // x, right/trailing = x + w, centerX = x + w/2, …, x being the item's x
    // plus the positions of the spaces in between; w and h the content's
    // lengths for a scroll view's content area), appended to out term by
    // term in that order, without building expressions in between.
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
    // Each side's terms in a list made once at the size a side mostly needs
    // (an origin, a length and a space or two between), not grown term by
    // term.
    std::vector<LayoutTerm> lhsTerms, rhsTerms;
    lhsTerms.reserve(4);
    addAttribute(lhsTerms, a, c.firstAttribute(), 1, contentOfA);
    if (b) {
        rhsTerms.reserve(4);
        addAttribute(rhsTerms, *b, c.secondAttribute(), c.multiplier(), contentOfB);
    }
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
    if (item.content) --contentAreas_;
    item.content.reset();
    itemOf_.erase(item.view);
    item.view = nullptr;  // erased from items_ by the caller
}

void PlatformLayoutEngine::removeSubtree(UIView& top) {
    releaseKept();
    // Its views go: a view made later at one of their addresses is another.
    appliedTop_ = nullptr;
    // Constraints installed in the subtree mention only its views (those
    // installed above it were deactivated before), so after them and the
    // subtree's own items nothing in the solver refers to its variables.
    Item* const topItem = findItem(top);
    Item* above = topItem ? topItem->parent : nullptr;
    // The space around it loses the subtree's rows; spaces inside it go.
    if (topItem) touch(topItem->space);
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
        ++epoch_;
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
    releaseKept();
    Item* const topItem = findItem(top);
    if (!topItem) return false;
    forEachItemInSubtree(top, [&](Item& item) {
        item.parkTop = topItem;
        // Its solved values are read again in the parked copy's coordinates.
        item.solvedRevision = ~std::uint64_t{0};
        // Coupled to a space outside (it may leave before the subtree comes
        // back): never skipped from now on.
        if (item.coupled && item.coupled->parkTop != topItem) {
            item.coupled = nullptr;
            item.crossed = true;
        }
    });
    // Only the tie to the superview goes: the subtree's own constraints stay
    // solved among themselves. Rows that mention nothing but the top's own
    // position (its superview is the space it stands in) stay as they are;
    // while parked the top stands at 0, 0 (below), as if they were gone.
    Item* above = topItem->parent;
    topItem->positionKept = topItem->fixed && above && above == topItem->space && topItem->fixedHandles[0].isValid() &&
                            topItem->fixedHandles[1].isValid();
    if (!topItem->positionKept) {
        for (int i = 0; i < 2; ++i) {
            if (topItem->fixedHandles[i].isValid()) solver_.removeConstraint(topItem->fixedHandles[i]);
            topItem->fixedHandles[i] = {};
        }
    }
    touch(topItem->space);
    topItem->parent = nullptr;
    // The subtree's outer space may leave with the ancestors below. A
    // constrained top's views change spaces: every space is applied again.
    if (!isSpace(*topItem)) ++epoch_;
    setOuterSpace(top, nullptr);
    bool dropped = false;
    for (Item* item = above; item && --item->uses == 0 && item->view != &root_ && item->parkTop != item;) {
        Item* const parent = item->parent;
        dropItem(*item);
        dropped = true;
        item = parent;
    }
    if (dropped) {
        ++epoch_;
        std::erase_if(items_, [](const std::unique_ptr<Item>& item) { return item->view == nullptr; });
    }
    top.layoutState().parkedIn = this;
    parked_.push_back(&top);
    return true;
}

void PlatformLayoutEngine::unpark(UIView& top) {
    parked_.erase(std::remove(parked_.begin(), parked_.end(), &top), parked_.end());
    top.layoutState().parkedIn = nullptr;
}

void PlatformLayoutEngine::reattach(UIView& top) {
    releaseKept();
    ++changes_;  // the subtree's fixed frames are read again
    unpark(top);
    Item* const topItem = findItem(top);
    if (!topItem) return;
    forEachItemInSubtree(top, [](Item& item) {
        item.parkTop = nullptr;
        item.solvedRevision = ~std::uint64_t{0};
    });
    Item& parent = ensureItem(*superviewOf(top));
    topItem->parent = &parent;
    ++parent.uses;
    // The subtree was solved tied to nothing: its outer space becomes the
    // new superview's.
    if (!isSpace(*topItem)) ++epoch_;
    setOuterSpace(top, spaceUnder(parent));
    touch(topItem->space);
    const bool kept = topItem->positionKept;
    topItem->positionKept = false;
    if (kept && &parent == topItem->space) {
        // Still only x = c and y = c in the space it stands in.
        const CGRect f = top.frame();
        const CGFloat values[2] = {f.origin.x, f.origin.y};
        for (int i = 0; i < 2; ++i) {
            topItem->fixedValues[i] = values[i];
            solver_.setConstant(topItem->fixedHandles[i], values[i]);
        }
    } else if (topItem->fixed) {
        for (int i = 0; kept && i < 2; ++i) {
            solver_.removeConstraint(topItem->fixedHandles[i]);
            topItem->fixedHandles[i] = {};
        }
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
    releaseKept();
    appliedTop_ = nullptr;
    ++epoch_;
    // The view may be on its way out: only its address is used.
    parked_.erase(std::remove(parked_.begin(), parked_.end(), &top), parked_.end());
    Item* const topItem = itemOf_.find(&top);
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
    if (it->second.handle.isValid()) {
        if (const auto definition = definitionOf(constraint)) {
            // Kept for a constraint that says the same until the next sync.
            kept_.emplace(*definition, it->second);
            handles_.erase(it);
            return;
        }
    }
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
    if (dropped) {
        ++epoch_;
        std::erase_if(items_, [](const std::unique_ptr<Item>& item) { return item->view == nullptr; });
    }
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

bool PlatformLayoutEngine::setConstantOrReleaseKept(LayoutConstraintHandle handle, double constant) {
    if (solver_.setConstant(handle, constant) == LayoutSolverError::None) return true;
    if (kept_.empty()) return false;
    // What conflicts may be a deactivated constraint still kept for reuse.
    releaseKept();
    return solver_.setConstant(handle, constant) == LayoutSolverError::None;
}

void PlatformLayoutEngine::applyConstant(NSLayoutConstraint& constraint) {
    auto it = handles_.find(&constraint);
    if (it != handles_.end()) {
        touchItem(it->second.first);
        touchItem(it->second.second);
        LayoutConstraintHandle& handle = it->second.handle;
        if (!handle.isValid()) {
            addToSolver(constraint);  // left out before; the new constant may fit
        } else if (!setConstantOrReleaseKept(handle, constraint.constant())) {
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

namespace {

// The classes told by noteSizeFollowsInvalidation.
std::vector<const std::type_info*>& classesFollowingInvalidation() {
    static auto* const classes = new std::vector<const std::type_info*>();
    return *classes;
}

}  // namespace

void PlatformLayoutEngine::noteSizeFollowsInvalidation(const std::type_info& kind) {
    auto& classes = classesFollowingInvalidation();
    for (const std::type_info* known : classes) {
        if (*known == kind) return;
    }
    classes.push_back(&kind);
}

PlatformLayoutEngine::SizeKind PlatformLayoutEngine::sizeKindOf(const UIView& view) {
    // These answer from what their setters invalidate the size for (a label
    // from its text and its look, an image view from its image's size, a
    // plain view with no size at all); a subclass may answer from anything.
    const std::type_info& kind = typeid(view);
    if (kind == typeid(UIView) || kind == typeid(UILabel) || kind == typeid(UIImageView)) {
        return SizeKind::FollowsInvalidation;
    }
    for (const std::type_info* known : classesFollowingInvalidation()) {
        if (*known == kind) return SizeKind::FollowsInvalidation;
    }
    return SizeKind::Any;
}

[[gnu::always_inline]] inline void PlatformLayoutEngine::syncItemInline(Item& item) {
    if (item.fixed) {
        // Its frame (the root's bounds) is what was read while its layer's
        // geometry stamp is the same.
        const std::uint64_t geometry = item.layer->geometryStamp();
        if (geometry != item.fixedGeometry) syncFixed(item, geometry);
        return;
    }
    // A view keeps its layout state from when it is made until it dies (an
    // item goes before its view): only one that had none is asked again.
    UIView& view = *item.view;
    if (!item.state) item.state = view.layoutState_.get();
    const UIViewLayoutState* const held = item.state;
    if (held) {
        // Its size and priorities are what was read while nothing
        // invalidated them (whatever moved); invalidationsRead stays unset
        // for other views.
        if (held->intrinsicInvalidations == item.invalidationsRead) {
            item.sizesConfirmed = allInvalidations;
            return;
        }
        if (item.sizeKind == SizeKind::Unknown) item.sizeKind = sizeKindOf(view);
        if (item.sizeKind == SizeKind::FollowsInvalidation) {
            item.invalidationsRead = held->intrinsicInvalidations;
            item.sizesConfirmed = allInvalidations;
        }
    }
    item.syncedGeometry = item.layer->subtreeGeometryGeneration();
    const CGSize intrinsic = view.intrinsicContentSize();
    // Mostly nothing changed (a layoutIfNeeded reads every size again).
    if (held && intrinsic.width == item.intrinsic[0] && intrinsic.height == item.intrinsic[1] &&
        held->hugging[0] == item.hugging[0] && held->hugging[1] == item.hugging[1] &&
        held->compression[0] == item.compression[0] && held->compression[1] == item.compression[1]) {
        return;
    }
    syncIntrinsic(item, intrinsic);
}

void PlatformLayoutEngine::syncItem(Item& item) {
    syncItemInline(item);
}

void PlatformLayoutEngine::syncFixed(Item& item, std::uint64_t geometry) {
    UIView& view = *item.view;
    item.fixedGeometry = geometry;
    const bool isRoot = &view == &root_;
    const CGRect f = isRoot ? CGRect{{0, 0}, view.bounds().size} : view.frame();
    const CGFloat values[4] = {f.origin.x, f.origin.y, f.size.width, f.size.height};
    for (int i = 0; i < 4; ++i) {
        if (values[i] == item.fixedValues[i]) continue;
        item.fixedValues[i] = values[i];
        // Its position is in the space around it, its size in its own.
        touch(i < 2 ? item.space : &item);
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
        touch(item.space);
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
    releaseKept();
    dropUnused();
    const Stamp now = stamp();
    if (!force && now == synced_) return;
    // Only layers moved since the last sync (the frames a pass applied, say),
    // no solver or engine change: fixed views' frames are all read, and a
    // constrained view's intrinsic size only when its layer or one below it
    // moved (it may follow its bounds without an invalidation).
    const bool movesOnly = !force && now.revision == synced_.revision && now.changes == synced_.changes;
    // The layers of all items count their moves (a constrained view's layer
    // tracks, a fixed view's is watched): while none moved and none arrived
    // below them, what the items read is what they read.
    const std::uint64_t watched = CALayer::watchedGeometryGeneration();
    if (movesOnly && watched == syncedWatched_) {
        synced_ = now;
        return;
    }
    const std::uint64_t invalidations = allInvalidations;
    // The states invalidated since this engine's last walk, when the log
    // still holds them all, as a mask of one bit a state: an item confirmed
    // then whose state's bit is clear is confirmed now, without reading its
    // state (a scroll invalidates a few labels of each card it shows, and
    // every other item would read its state's line); a set bit (its state
    // or another's) reads it.
    const std::uint64_t since = walkedInvalidations_;
    const bool sinceLogged = since != ~std::uint64_t{0} && invalidations - since <= kInvalidationLog;
    std::uint64_t changed = 0;
    for (std::uint64_t n = since + 1; sinceLogged && n <= invalidations; ++n) {
        changed |= invalidationBit(invalidationLog[n % kInvalidationLog]);
    }
    walkedInvalidations_ = invalidations;
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& item = *items_[i];
        if (item.parkTop) continue;
        if (!item.fixed) {
            // Its size and priorities are what was read while nothing
            // invalidated them (see syncItemInline), whatever moved; while no
            // view's count moved since that was last seen, its state is not
            // read.
            if (item.sizesConfirmed == invalidations) continue;
            if (sinceLogged && item.sizesConfirmed == since && item.state &&
                (changed & invalidationBit(item.state)) == 0) {
                item.sizesConfirmed = invalidations;
                continue;
            }
            if (item.state && item.state->intrinsicInvalidations == item.invalidationsRead) {
                item.sizesConfirmed = invalidations;
                continue;
            }
            if (movesOnly && item.syncedGeometry == item.layer->subtreeGeometryGeneration()) continue;
        }
        syncItemInline(item);
    }
    synced_ = stamp();
    syncedWatched_ = watched;
}

bool PlatformLayoutEngine::localCurrent(const Item& item) const {
    // A space that no constraint crosses changes only with the solver changes
    // recorded in it (or in spaces nested in it), which stamp it from the
    // engine's clock; one coupled to an outer space changes with that one's.
    const Item* const space = item.space;
    return space && item.localEpoch == epoch_ && item.localSpace == space && !space->crossed &&
           space->touched <= item.localAt && (!space->coupled || space->coupled->touched <= item.localAt);
}

const double* PlatformLayoutEngine::localValues(Item& item) {
    if (!localCurrent(item)) {
        item.local[0] = solver_.value(item.x);
        item.local[1] = solver_.value(item.y);
        item.local[2] = solver_.value(item.w);
        item.local[3] = solver_.value(item.h);
        item.localAt = clock_;
        item.localEpoch = epoch_;
        item.localSpace = item.space;
    }
    return item.local;
}

const double* PlatformLayoutEngine::solvedValues(Item& item) {
    if (item.solvedRevision != solver_.revision()) {
        item.solvedRevision = solver_.revision();
        if (item.positionKept) {
            // A parked top keeping its position rows stands where a parked
            // copy tied to nothing has it: at 0, 0 of its own coordinates.
            item.solved[0] = 0;
            item.solved[1] = 0;
            item.solved[2] = solver_.value(item.w);
            item.solved[3] = solver_.value(item.h);
            return item.solved;
        }
        double outer[2] = {0, 0};
        if (item.space) {
            const double* s = solvedValues(*item.space);
            outer[0] = s[0];
            outer[1] = s[1];
        }
        // A cell that moved in its list keeps the values inside it: only the
        // space's origin is read again.
        const double* local = localValues(item);
        item.solved[0] = local[0] + outer[0];
        item.solved[1] = local[1] + outer[1];
        item.solved[2] = local[2];
        item.solved[3] = local[3];
    }
    return item.solved;
}

std::optional<CGRect> PlatformLayoutEngine::solvedFrame(UIView& view) {
    Item* item = findItem(view);
    if (!item) return std::nullopt;
    return solvedFrame(*item, UIScreen::mainScreen()->scale());
}

CGRect PlatformLayoutEngine::solvedFrame(Item& item, CGFloat scale) {
    CGPoint parentOrigin{0, 0};
    if (item.parent) parentOrigin = roundedOrigin(*item.parent, scale);
    return solvedFrame(item, scale, parentOrigin);
}

CGPoint PlatformLayoutEngine::roundedOrigin(Item& item, CGFloat scale) {
    const double* p = solvedValues(item);
    return {PlatformPixelRound(p[0], scale), PlatformPixelRound(p[1], scale)};
}

CGRect PlatformLayoutEngine::solvedFrame(Item& item, CGFloat scale, CGPoint parentOrigin) {
    const double* v = solvedValues(item);
    return PlatformPixelAlignedFrame(v[0], v[1], v[2], v[3], scale, parentOrigin);
}

void PlatformLayoutEngine::applyFrames(UIView& top) {
    // Every ancestor of an item is an item, so a view without one has no
    // constrained view below it: its subtree (a list's cells, say) is not
    // walked.
    Item* const item = findItem(top);
    if (!item && &top != &root_) return;
    const CGFloat scale = UIScreen::mainScreen()->scale();
    if (item && isSpace(*item)) {
        applySpaceFrames(*item, scale);
    } else {
        applyFrames(top, scale);
    }
}

bool PlatformLayoutEngine::framesCurrent(Item& space, CGFloat scale) {
    if (!space.applied || space.crossed || space.appliedEpoch != epoch_ || space.touched > space.appliedAt ||
        (space.coupled && space.coupled->touched > space.appliedAt) || space.appliedScale != scale ||
        space.view->layer()->subtreeGeometryGeneration() != space.appliedGeometry) {
        return false;
    }
    // Frames are rounded in the root's coordinates: where the space stands
    // matters too.
    const double* v = solvedValues(space);
    return v[0] == space.appliedOrigin[0] && v[1] == space.appliedOrigin[1];
}

void PlatformLayoutEngine::applySpaceFrames(Item& space, CGFloat scale) {
    // The values of a space that no constraint crosses change only with the
    // solver changes made in it (or in spaces nested in it): while there was
    // none, it stands where it stood and none of its layers moved, its views
    // have the frames they were given.
    if (framesCurrent(space, scale)) return;
    const std::uint64_t start = clock_;
    const double* v = solvedValues(space);
    const double origin[2] = {v[0], v[1]};
    UIView& view = *space.view;
    applyFrames(view, scale);
    space.applied = true;
    space.appliedAt = start;
    space.appliedEpoch = epoch_;
    space.appliedOrigin[0] = origin[0];
    space.appliedOrigin[1] = origin[1];
    space.appliedScale = scale;
    space.appliedGeometry = view.layer()->subtreeGeometryGeneration();
}

void PlatformLayoutEngine::applyFrames(UIView& top, CGFloat scale) {
    // The subviews as they were (setting a frame may reach observers that
    // change them); a subview visited is held by the list or the walk's copy.
    const PlatformChildWalk<UIView> subviews(top.subviewWalks_, top.subviews_);
    applySubviewFrames(top, subviews, scale);
    if (contentAreas_ > 0) applyContentSize(top, scale);
}

void PlatformLayoutEngine::applyContentSize(UIView& top, CGFloat scale) {
    Item* item = findItem(top);
    if (!item || !item->content) return;
    const ContentArea& content = *item->content;
    if (content.uses[0] <= 0 && content.uses[1] <= 0) return;
    auto& scroll = static_cast<UIScrollView&>(top);
    CGSize size = scroll.contentSize();
    if (content.uses[0] > 0)
        size.width = std::max<CGFloat>(0, PlatformPixelRound(solver_.value(content.length[0]), scale));
    if (content.uses[1] > 0)
        size.height = std::max<CGFloat>(0, PlatformPixelRound(solver_.value(content.length[1]), scale));
    if (!(size == scroll.contentSize())) scroll.setContentSize(size);
}

void PlatformLayoutEngine::applySubviewFrames(UIView& top, const PlatformChildWalk<UIView>& subviews, CGFloat scale) {
    // The subviews' parent item is mostly the same one: its rounded origin
    // is worked out once per solution.
    const Item* parent = nullptr;
    std::uint64_t parentRevision = ~std::uint64_t{0};
    CGPoint parentOrigin{0, 0};
    for (std::size_t i = 0; i < subviews.size(); ++i) {
        UIView* const sub = &subviews[i];
        Item* item = findItem(*sub);
        if (!item) continue;
        if (!item->fixed) {
            if (item->parent != parent || solver_.revision() != parentRevision) {
                parent = item->parent;
                parentRevision = solver_.revision();
                parentOrigin = parent ? roundedOrigin(*item->parent, scale) : CGPoint{0, 0};
            }
            const CGRect frame = solvedFrame(*item, scale, parentOrigin);
            CALayer& layer = *sub->layer();
            if (item->frameGeometry == layer.subtreeGeometryGeneration()) {
                // Its layer (which tracks) and those below it did not move
                // since the frame was noted: it is the frame noted, under the
                // identity.
                if (!(item->frameNoted == frame)) setFrameNoted(*item, *sub, frame);
            } else if (CGAffineTransformIsIdentity(sub->transform())) {
                if (!(sub->frame() == frame)) sub->setFrame(frame);
                noteFrame(*item, *sub);
            } else {
                CGRect bounds = sub->bounds();
                bounds.size = frame.size;
                if (!(sub->bounds() == bounds)) sub->setBounds(bounds);
                const CGPoint center{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
                if (!(sub->center() == center)) sub->setCenter(center);
            }
        }
        // (A constrained view without subviews, most of them, has nothing
        // below: its superview is not read.)
        if (!item->fixed && sub->subviews().empty()) continue;
        if (superviewOf(*sub) != &top) continue;
        if (item->fixed) {
            applySpaceFrames(*item, scale);
        } else {
            applyFrames(*sub, scale);
        }
    }
}

void PlatformLayoutEngine::noteFrame(Item& item, UIView& view) {
    item.frameNoted = view.frame();
    item.frameGeometry = view.layer()->subtreeGeometryGeneration();
}

void PlatformLayoutEngine::setFrameNoted(Item& item, UIView& view, CGRect frame) {
    view.setFrame(frame);
    CALayer& layer = *view.layer();
    if (view.observationCount() != 0 || layer.observationCount() != 0) {
        // An observer may have moved it again: what it holds is read.
        noteFrame(item, view);
        return;
    }
    // Set again, the same frame would give the same position and bounds:
    // while the layer does not move, the frame asked for stands for them.
    item.frameNoted = frame;
    item.frameGeometry = layer.subtreeGeometryGeneration();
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
    if (superview && view.hasLayoutState()) {
        // In a tree only the root's engine counts. A subtree back where it
        // was parked keeps the engine it had while out if nothing was built
        // in it (it only passed changes on to the parked copy): unbuilt, it
        // is what a new one would be the next time out (a list's cell goes
        // out and back many times a scroll).
        auto& own = view.layoutState().engine;
        if (returning && own && !own->built_) {
            own->updatePending = false;
        } else {
            own.reset();
        }
    }
    if (parkedIn && superview) {
        if (returning) {
            // Back where it was parked: only the tie to the superview is new.
            parkedIn->reattach(view);
            if (subtreeNeedsUpdate(view)) parkedIn->updatePending = true;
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
        // engine, new or kept, holds nothing to reset).
        if (engine.built_) engine.reset();
    } else {
        // The arriving subtree's constraints join the solver (and the copy
        // of a parked subtree it arrives in).
        if (engine.built_) engine.collect(view);
        if (PlatformLayoutEngine* host = engine.parkingEngine()) host->collect(view);
    }
    if (subtreeNeedsUpdate(view)) engine.updatePending = true;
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
    // Frames already applied to an enclosing subtree stay right while
    // nothing moved or changed since.
    if (appliedTop_ && stamp() == applied_ && isInSubtree(&top, *appliedTop_)) return;
    applyFrames(top);
    appliedTop_ = &top;
    applied_ = stamp();
}

bool PlatformLayoutEngine::laysOutParked(UIView& top) {
    Item* const item = findItem(top);
    return item && item->parkTop == item && item->fixed && CGAffineTransformIsIdentity(top.transform());
}

PlatformLayoutEngine* PlatformLayoutEngine::layoutEngineForTree(UIView& anyView) {
    return layoutEngineForRoot(rootOf(anyView));
}

PlatformLayoutEngine* PlatformLayoutEngine::layoutEngineForRoot(UIView& root) {
    if (!root.hasLayoutState()) return nullptr;
    auto& state = root.layoutState();
    if (state.parkedIn && state.parkedIn->laysOutParked(root)) return state.parkedIn;
    return state.engine.get();
}

void PlatformLayoutEngine::runLayout(UIView& treeRoot, UIView& top, bool force) {
    inPass_ = true;
    if (&treeRoot == &root_) {
        if (updatePending) {
            updatePending = false;
            updateConstraintsInTree(root_);
        }
        sync(force);
    } else {
        // A parked subtree laid out while out of the tree: its own
        // update-constraints pass, and its items only.
        PlatformLayoutEngine* own = treeRoot.layoutState().engine.get();
        if (own && own->updatePending) {
            own->updatePending = false;
            updateConstraintsInTree(treeRoot);
        }
        if (!built_) build();
        releaseKept();
        dropUnused();
        if (Item* const topItem = findItem(treeRoot)) {
            for (size_t i = 0; i < items_.size(); ++i) {
                if (items_[i]->parkTop == topItem) syncItem(*items_[i]);
            }
        }
    }
    inPass_ = false;
    applyFramesOnce(top);
}

void PlatformLayoutEngine::layoutWillRun(UIView& view) {
    // A view without subviews has no frame of its own pass to set (its own
    // is set in its superview's), and while no view waits for the
    // update-constraints pass there is nothing to run before it: what a
    // sync would read now, the next pass that sets frames reads first (a
    // list's card lays out each label whose size changed).
    if (view.subviews().empty() && UIViewLayoutState::needsUpdateCount() == 0) return;
    UIView& root = rootOf(view);
    if (PlatformLayoutEngine* engine = layoutEngineForRoot(root)) engine->runLayout(root, view, false);
}

void PlatformLayoutEngine::layoutIfNeededWillRun(UIView& view) {
    // Asked for explicitly: every intrinsic size is read again.
    UIView& root = rootOf(view);
    if (PlatformLayoutEngine* engine = layoutEngineForRoot(root)) engine->runLayout(root, root, true);
}

void PlatformLayoutEngine::intrinsicContentSizeInvalidated(UIView& view) {
    intrinsicContentSizeMayHaveChanged(view);
    if (PlatformLayoutEngine* engine = existingEngineForTree(view)) engine->markForLayout();
}

void PlatformLayoutEngine::intrinsicContentSizeMayHaveChanged(UIView& view) {
    // A view without layout state has no item whose read it could make stale
    // (a constrained view has one): its first item reads its size.
    if (UIViewLayoutState* state = view.layoutState_.get()) {
        ++state->intrinsicInvalidations;
        ++allInvalidations;
        invalidationLog[allInvalidations % kInvalidationLog] = state;
    }
}
