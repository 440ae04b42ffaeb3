#include "Support/Layout/ConstraintMaker.h"

#include <cmath>

ConstraintChain& ConstraintChain::add(std::initializer_list<NSLayoutAttribute> attributes) {
    if (attributes_.empty()) {
        // A chain rarely names more than four (edges): one allocation each.
        attributes_.reserve(4);
        constants_.reserve(4);
    }
    for (NSLayoutAttribute a : attributes) {
        attributes_.push_back(a);
        constants_.push_back(0);
    }
    return *this;
}

ConstraintChain& ConstraintChain::left() {
    return add({NSLayoutAttributeLeft});
}
ConstraintChain& ConstraintChain::right() {
    return add({NSLayoutAttributeRight});
}
ConstraintChain& ConstraintChain::top() {
    return add({NSLayoutAttributeTop});
}
ConstraintChain& ConstraintChain::bottom() {
    return add({NSLayoutAttributeBottom});
}
ConstraintChain& ConstraintChain::leading() {
    return add({NSLayoutAttributeLeading});
}
ConstraintChain& ConstraintChain::trailing() {
    return add({NSLayoutAttributeTrailing});
}
ConstraintChain& ConstraintChain::width() {
    return add({NSLayoutAttributeWidth});
}
ConstraintChain& ConstraintChain::height() {
    return add({NSLayoutAttributeHeight});
}
ConstraintChain& ConstraintChain::centerX() {
    return add({NSLayoutAttributeCenterX});
}
ConstraintChain& ConstraintChain::centerY() {
    return add({NSLayoutAttributeCenterY});
}
ConstraintChain& ConstraintChain::baseline() {
    return add({NSLayoutAttributeBaseline});
}
ConstraintChain& ConstraintChain::firstBaseline() {
    return add({NSLayoutAttributeFirstBaseline});
}
ConstraintChain& ConstraintChain::lastBaseline() {
    return add({NSLayoutAttributeLastBaseline});
}
ConstraintChain& ConstraintChain::edges() {
    return add({NSLayoutAttributeTop, NSLayoutAttributeLeft, NSLayoutAttributeBottom, NSLayoutAttributeRight});
}
ConstraintChain& ConstraintChain::size() {
    return add({NSLayoutAttributeWidth, NSLayoutAttributeHeight});
}
ConstraintChain& ConstraintChain::center() {
    return add({NSLayoutAttributeCenterX, NSLayoutAttributeCenterY});
}

ConstraintChain& ConstraintChain::relate(NSLayoutRelation relation, const ConstraintTarget& target) {
    hasRelation_ = true;
    relation_ = relation;
    target_ = target;
    if (const double* number = std::get_if<double>(&target.value)) {
        for (auto& c : constants_) c = *number;
    } else if (const CGSize* size = std::get_if<CGSize>(&target.value)) {
        sizeOffset(*size);
    } else if (const CGPoint* point = std::get_if<CGPoint>(&target.value)) {
        centerOffset(*point);
    }
    return *this;
}

ConstraintChain& ConstraintChain::equalTo(const ConstraintTarget& target) {
    return relate(NSLayoutRelationEqual, target);
}

ConstraintChain& ConstraintChain::greaterThanOrEqualTo(const ConstraintTarget& target) {
    return relate(NSLayoutRelationGreaterThanOrEqual, target);
}

ConstraintChain& ConstraintChain::lessThanOrEqualTo(const ConstraintTarget& target) {
    return relate(NSLayoutRelationLessThanOrEqual, target);
}

ConstraintChain& ConstraintChain::offset(CGFloat offset) {
    for (auto& c : constants_) c = offset;
    return *this;
}

ConstraintChain& ConstraintChain::inset(CGFloat inset) {
    return insets({inset, inset, inset, inset});
}

ConstraintChain& ConstraintChain::insets(UIEdgeInsets insets) {
    for (size_t i = 0; i < attributes_.size(); ++i) {
        switch (attributes_[i]) {
            case NSLayoutAttributeLeft:
            case NSLayoutAttributeLeading:
                constants_[i] = insets.left;
                break;
            case NSLayoutAttributeRight:
            case NSLayoutAttributeTrailing:
                constants_[i] = -insets.right;
                break;
            case NSLayoutAttributeTop:
                constants_[i] = insets.top;
                break;
            case NSLayoutAttributeBottom:
                constants_[i] = -insets.bottom;
                break;
            default:
                break;
        }
    }
    return *this;
}

ConstraintChain& ConstraintChain::sizeOffset(CGSize offset) {
    for (size_t i = 0; i < attributes_.size(); ++i) {
        if (attributes_[i] == NSLayoutAttributeWidth) constants_[i] = offset.width;
        if (attributes_[i] == NSLayoutAttributeHeight) constants_[i] = offset.height;
    }
    return *this;
}

ConstraintChain& ConstraintChain::centerOffset(CGPoint offset) {
    for (size_t i = 0; i < attributes_.size(); ++i) {
        if (attributes_[i] == NSLayoutAttributeCenterX) constants_[i] = offset.x;
        if (attributes_[i] == NSLayoutAttributeCenterY) constants_[i] = offset.y;
    }
    return *this;
}

ConstraintChain& ConstraintChain::multipliedBy(CGFloat multiplier) {
    multiplier_ = multiplier;
    return *this;
}

ConstraintChain& ConstraintChain::dividedBy(CGFloat divisor) {
    multiplier_ = 1.0 / divisor;  // 0 gives infinity, which the constraint refuses
    return *this;
}

ConstraintChain& ConstraintChain::priority(UILayoutPriority priority) {
    priority_ = priority;
    return *this;
}

ConstraintChain& ConstraintChain::priorityLow() {
    return priority(UILayoutPriorityDefaultLow);
}
ConstraintChain& ConstraintChain::priorityMedium() {
    return priority(500);
}
ConstraintChain& ConstraintChain::priorityHigh() {
    return priority(UILayoutPriorityDefaultHigh);
}
ConstraintChain& ConstraintChain::priorityRequired() {
    return priority(UILayoutPriorityRequired);
}

void ConstraintChain::reset() {
    attributes_.clear();
    constants_.clear();
    target_ = ConstraintTarget{ViewAttribute{nullptr, NSLayoutAttributeNotAnAttribute}};
    hasRelation_ = false;
    relation_ = NSLayoutRelationEqual;
    multiplier_ = 1;
    priority_ = UILayoutPriorityRequired;
}

namespace {

// What the makers of one thread left behind: chains, reset, and lists of
// chains, empty, each with its room. Makers nest (a block may make another
// view's constraints), so there are as many as the deepest nesting used.
struct SpareChains {
    std::vector<std::unique_ptr<ConstraintChain>> chains;
    std::vector<std::vector<std::unique_ptr<ConstraintChain>>> lists;
    ~SpareChains();
};

// Set once the thread's spares are gone (a maker at the thread's or the
// process's very end allocates and frees its own).
thread_local bool spareChainsGone = false;

SpareChains::~SpareChains() {
    spareChainsGone = true;
}

SpareChains* spareChains() {
    if (spareChainsGone) return nullptr;
    thread_local SpareChains spare;
    return &spare;
}

}  // namespace

ConstraintMaker::ConstraintMaker(UIView* view) : view_(view) {
    auto* spare = spareChains();
    if (spare && !spare->lists.empty()) {
        chains_ = std::move(spare->lists.back());
        spare->lists.pop_back();
    } else {
        // Room for the few chains a block usually makes, in one allocation.
        chains_.reserve(4);
    }
}

ConstraintMaker::~ConstraintMaker() {
    auto* spare = spareChains();
    if (!spare) return;
    for (auto& chain : chains_) {
        chain->reset();
        spare->chains.push_back(std::move(chain));
    }
    chains_.clear();
    spare->lists.push_back(std::move(chains_));
}

ConstraintChain& ConstraintMaker::chain() {
    auto* spare = spareChains();
    if (spare && !spare->chains.empty()) {
        chains_.push_back(std::move(spare->chains.back()));
        spare->chains.pop_back();
    } else {
        chains_.push_back(std::unique_ptr<ConstraintChain>(new ConstraintChain()));
    }
    return *chains_.back();
}
