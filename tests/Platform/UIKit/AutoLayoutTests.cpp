#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/PlatformLayoutEngine.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIView.h"
#include "PlatformTest.h"

namespace {

using AutoLayout = PlatformTest;
using Attr = NSLayoutAttribute;

// A view with a settable intrinsic size that logs its layout passes.
class TestView : public UIView {
public:
    explicit TestView(std::string name = {}, std::vector<std::string>* log = nullptr)
        : name_(std::move(name)), log_(log) {}
    CGSize intrinsicContentSize() const override { return intrinsic_; }
    void setIntrinsic(CGSize size) {
        intrinsic_ = size;
        invalidateIntrinsicContentSize();
    }
    // As a view that forgets to invalidate.
    void setIntrinsicQuietly(CGSize size) { intrinsic_ = size; }
    void layoutSubviews() override {
        if (log_) log_->push_back(name_ + ".layoutSubviews");
        if (onLayout) onLayout();
    }
    void updateConstraints() override {
        if (log_) log_->push_back(name_ + ".updateConstraints");
        UIView::updateConstraints();
    }
    std::function<void()> onLayout;

private:
    std::string name_;
    std::vector<std::string>* log_;
    CGSize intrinsic_{UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
};

std::shared_ptr<NSLayoutConstraint> pin(UIView* a, Attr attrA, NSLayoutRelation relation, UIView* b, Attr attrB,
                                        CGFloat multiplier = 1, CGFloat constant = 0,
                                        UILayoutPriority priority = UILayoutPriorityRequired) {
    auto c = NSLayoutConstraint::constraintWithItem(a, attrA, relation, b, attrB, multiplier, constant);
    c->setPriority(priority);
    c->setActive(true);
    return c;
}

std::shared_ptr<NSLayoutConstraint> equal(UIView* a, Attr attrA, UIView* b, Attr attrB, CGFloat constant = 0,
                                          CGFloat multiplier = 1) {
    return pin(a, attrA, NSLayoutRelationEqual, b, attrB, multiplier, constant);
}

std::shared_ptr<NSLayoutConstraint> size(UIView* a, Attr attr, CGFloat value,
                                         NSLayoutRelation relation = NSLayoutRelationEqual,
                                         UILayoutPriority priority = UILayoutPriorityRequired) {
    return pin(a, attr, relation, nullptr, NSLayoutAttributeNotAnAttribute, 1, value, priority);
}

struct Scene {
    std::shared_ptr<UIView> root = std::make_shared<UIView>(CGRect{{0, 0}, {300, 200}});
    std::shared_ptr<TestView> a = std::make_shared<TestView>();
    std::shared_ptr<TestView> b = std::make_shared<TestView>();
    Scene() {
        root->addSubview(a);
        root->addSubview(b);
        a->setTranslatesAutoresizingMaskIntoConstraints(false);
        b->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
};

void pinVertically(UIView* v, UIView* root) {
    equal(v, NSLayoutAttributeTop, root, NSLayoutAttributeTop);
    size(v, NSLayoutAttributeHeight, 10);
}

struct AutoLayoutFrameCase {
    const char* name;
    std::function<void(Scene&)> build;
    CGRect expectedA;
    CGRect expectedB;
};

TEST_F(AutoLayout, SolvesFramesFromConstraints) {
    const CGRect none{{0, 0}, {0, 0}};
    const std::vector<AutoLayoutFrameCase> cases = {
        {"centring",
         [](Scene& s) {
             equal(s.a.get(), NSLayoutAttributeCenterX, s.root.get(), NSLayoutAttributeCenterX);
             equal(s.a.get(), NSLayoutAttributeCenterY, s.root.get(), NSLayoutAttributeCenterY);
             size(s.a.get(), NSLayoutAttributeWidth, 100);
             size(s.a.get(), NSLayoutAttributeHeight, 50);
         },
         {{100, 75}, {100, 50}},
         none},
        {"equal widths side by side",
         [](Scene& s) {
             pinVertically(s.a.get(), s.root.get());
             pinVertically(s.b.get(), s.root.get());
             equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft, 10);
             equal(s.b.get(), NSLayoutAttributeLeft, s.a.get(), NSLayoutAttributeRight, 10);
             equal(s.b.get(), NSLayoutAttributeRight, s.root.get(), NSLayoutAttributeRight, -10);
             equal(s.a.get(), NSLayoutAttributeWidth, s.b.get(), NSLayoutAttributeWidth);
         },
         {{10, 0}, {135, 10}},
         {{155, 0}, {135, 10}}},
        {"multiplier and constant",
         [](Scene& s) {
             pinVertically(s.a.get(), s.root.get());
             equal(s.a.get(), NSLayoutAttributeLeading, s.root.get(), NSLayoutAttributeLeading);
             equal(s.a.get(), NSLayoutAttributeWidth, s.root.get(), NSLayoutAttributeWidth, 10, 0.5);
         },
         {{0, 0}, {160, 10}},
         none},
        {"aspect ratio from the width",
         [](Scene& s) {
             equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft);
             equal(s.a.get(), NSLayoutAttributeTop, s.root.get(), NSLayoutAttributeTop);
             size(s.a.get(), NSLayoutAttributeWidth, 80);
             equal(s.a.get(), NSLayoutAttributeHeight, s.a.get(), NSLayoutAttributeWidth, 0, 0.25);
         },
         {{0, 0}, {80, 20}},
         none},
        {"inequality beats a lower wish",
         [](Scene& s) {
             pinVertically(s.a.get(), s.root.get());
             size(s.a.get(), NSLayoutAttributeWidth, 50);
             pin(s.a.get(), NSLayoutAttributeLeft, NSLayoutRelationGreaterThanOrEqual, s.root.get(),
                 NSLayoutAttributeLeft, 1, 20);
             pin(s.a.get(), NSLayoutAttributeLeft, NSLayoutRelationEqual, s.root.get(), NSLayoutAttributeLeft, 1, 0,
                 500);
         },
         {{20, 0}, {50, 10}},
         none},
        {"at most the superview's width",
         [](Scene& s) {
             pinVertically(s.a.get(), s.root.get());
             equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft);
             pin(s.a.get(), NSLayoutAttributeRight, NSLayoutRelationLessThanOrEqual, s.root.get(),
                 NSLayoutAttributeRight, 1, -15);
             size(s.a.get(), NSLayoutAttributeWidth, 1000, NSLayoutRelationEqual, 750);
         },
         {{0, 0}, {285, 10}},
         none},
        {"priority 250 beats 249",
         [](Scene& s) {
             pinVertically(s.a.get(), s.root.get());
             equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft);
             size(s.a.get(), NSLayoutAttributeWidth, 100, NSLayoutRelationEqual, 249);
             size(s.a.get(), NSLayoutAttributeWidth, 200, NSLayoutRelationEqual, 250);
         },
         {{0, 0}, {200, 10}},
         none},
        {"baseline is the bottom edge",
         [](Scene& s) {
             equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft);
             equal(s.a.get(), NSLayoutAttributeBaseline, s.root.get(), NSLayoutAttributeBottom);
             size(s.a.get(), NSLayoutAttributeWidth, 10);
             size(s.a.get(), NSLayoutAttributeHeight, 30);
         },
         {{0, 170}, {10, 30}},
         none},
        {"pixel rounding at scale 2",
         [](Scene& s) {
             pinVertically(s.a.get(), s.root.get());
             equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft, 0.3);
             equal(s.a.get(), NSLayoutAttributeWidth, s.root.get(), NSLayoutAttributeWidth, 0, 1.0 / 3);
         },
         {{0.5, 0}, {100, 10}},
         none},
        // Solved values are snapped to a millionth of a point before they are
        // rounded to pixels: an edge a ten-millionth short of a half pixel
        // rounds as the half, one two millionths short does not.
        {"an edge a ten-millionth short of a half pixel",
         [](Scene& s) {
             pinVertically(s.a.get(), s.root.get());
             equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft, 0.25 - 1e-7);
             size(s.a.get(), NSLayoutAttributeWidth, 100);
         },
         {{0.5, 0}, {100, 10}},
         none},
        {"an edge two millionths short of a half pixel",
         [](Scene& s) {
             pinVertically(s.a.get(), s.root.get());
             equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft, 0.25 - 2e-6);
             size(s.a.get(), NSLayoutAttributeWidth, 100);
         },
         {{0, 0}, {100, 10}},
         none},
        {"below zero, an edge a ten-millionth short of a half pixel",
         [](Scene& s) {
             pinVertically(s.a.get(), s.root.get());
             equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft, -0.25 + 1e-7);
             size(s.a.get(), NSLayoutAttributeWidth, 100);
         },
         {{-0.5, 0}, {100.5, 10}},
         none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.build(s);
        s.root->layoutIfNeeded();
        EXPECT_EQ(s.a->frame(), c.expectedA);
        EXPECT_EQ(s.b->frame(), c.expectedB);
    }
}

struct IntrinsicCase {
    const char* name;
    CGSize intrinsicA, intrinsicB;
    UILayoutPriority huggingA, huggingB, compressionA, compressionB;
    CGFloat expectedWidthA, expectedWidthB;
};

// Two labels in a row filling a 300-point line: a.left = 0, b.left = a.right,
// b.right = 300.
TEST_F(AutoLayout, IntrinsicSizesCompeteThroughHuggingAndCompression) {
    const std::vector<IntrinsicCase> cases = {
        {"room left: the lower hugging stretches", {50, 10}, {60, 10}, 250, 251, 750, 750, 240, 60},
        {"room left: the other way round", {50, 10}, {60, 10}, 251, 250, 750, 750, 50, 250},
        {"too little room: the lower compression resistance shrinks",
         {200, 10},
         {200, 10},
         250,
         250,
         751,
         750,
         200,
         100},
        {"too little room: the other way round", {200, 10}, {200, 10}, 250, 250, 750, 751, 100, 200},
        {"no intrinsic width on b: b takes the rest",
         {120, 10},
         {UIViewNoIntrinsicMetric, 10},
         250,
         250,
         750,
         750,
         120,
         180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.a->setIntrinsic(c.intrinsicA);
        s.b->setIntrinsic(c.intrinsicB);
        s.a->setContentHuggingPriority(c.huggingA, UILayoutConstraintAxisHorizontal);
        s.b->setContentHuggingPriority(c.huggingB, UILayoutConstraintAxisHorizontal);
        s.a->setContentCompressionResistancePriority(c.compressionA, UILayoutConstraintAxisHorizontal);
        s.b->setContentCompressionResistancePriority(c.compressionB, UILayoutConstraintAxisHorizontal);
        equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft);
        equal(s.b.get(), NSLayoutAttributeLeft, s.a.get(), NSLayoutAttributeRight);
        equal(s.b.get(), NSLayoutAttributeRight, s.root.get(), NSLayoutAttributeRight);
        equal(s.a.get(), NSLayoutAttributeTop, s.root.get(), NSLayoutAttributeTop);
        equal(s.b.get(), NSLayoutAttributeTop, s.root.get(), NSLayoutAttributeTop);
        s.root->layoutIfNeeded();
        EXPECT_EQ(s.a->frame().size.width, c.expectedWidthA);
        EXPECT_EQ(s.b->frame().size.width, c.expectedWidthB);
        EXPECT_EQ(s.a->frame().size.height, 10);  // the intrinsic height
    }
}

// A layout is ambiguous where the constraints leave a frame open: other
// frames satisfy them as well as the one the solver took. Each case lays its
// scene out and names the views whose frames must be (or must not be) open;
// asking changes no frame, and the tree-wide probe agrees with the views'.
struct AmbiguityCase {
    const char* name;
    // Builds the case and answers each view with whether it is ambiguous.
    std::function<std::vector<std::pair<UIView*, bool>>(Scene&)> build;
};

TEST_F(AutoLayout, AmbiguousLayoutsAreTheOnesTheConstraintsLeaveOpen) {
    const auto row = [](Scene& s, UILayoutPriority huggingB) {
        s.a->setIntrinsic({50, 10});
        s.b->setIntrinsic({60, 10});
        s.b->setContentHuggingPriority(huggingB, UILayoutConstraintAxisHorizontal);
        equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft);
        equal(s.b.get(), NSLayoutAttributeLeft, s.a.get(), NSLayoutAttributeRight);
        equal(s.b.get(), NSLayoutAttributeRight, s.root.get(), NSLayoutAttributeRight);
        equal(s.a.get(), NSLayoutAttributeTop, s.root.get(), NSLayoutAttributeTop);
        equal(s.b.get(), NSLayoutAttributeTop, s.root.get(), NSLayoutAttributeTop);
    };
    // Two optional widths pulling apart, the second at its priority: tied
    // with the first (500), any width between them is as good.
    const auto twoWidths = [](Scene& s, UILayoutPriority second) {
        equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft);
        pinVertically(s.a.get(), s.root.get());
        size(s.a.get(), NSLayoutAttributeWidth, 100, NSLayoutRelationEqual, 500);
        size(s.a.get(), NSLayoutAttributeWidth, 200, NSLayoutRelationEqual, second);
        return std::vector<std::pair<UIView*, bool>>{{s.a.get(), second == 500}};
    };
    // An outer scroll view spanning the root holds an inner one spanning the
    // outer's content, whose own content (a 500-wide strip) is wider than
    // either: the two content lengths' weak ties to their frames trade point
    // for point, so the inner width may be anything from 300 to 500.
    const auto nested = [](Scene& s, bool innerWidthGiven, bool outerHeldAtItsFrame = false) {
        auto outer = std::make_shared<UIScrollView>();
        auto inner = std::make_shared<UIScrollView>();
        auto strip = std::make_shared<TestView>();
        s.root->addSubview(outer);
        outer->addSubview(inner);
        inner->addSubview(strip);
        for (UIView* v : {static_cast<UIView*>(inner.get()), static_cast<UIView*>(strip.get())})
            v->setTranslatesAutoresizingMaskIntoConstraints(false);
        if (outerHeldAtItsFrame) {
            outer->setFrame(s.root->bounds());
        } else {
            outer->setTranslatesAutoresizingMaskIntoConstraints(false);
            for (Attr edge :
                 {NSLayoutAttributeTop, NSLayoutAttributeLeading, NSLayoutAttributeTrailing, NSLayoutAttributeBottom})
                equal(outer.get(), edge, s.root.get(), edge);
        }
        for (Attr edge : {NSLayoutAttributeTop, NSLayoutAttributeLeading, NSLayoutAttributeTrailing})
            equal(inner.get(), edge, outer.get(), edge);
        size(inner.get(), NSLayoutAttributeHeight, 100);
        if (innerWidthGiven) size(inner.get(), NSLayoutAttributeWidth, 300);
        for (Attr edge : {NSLayoutAttributeTop, NSLayoutAttributeLeading, NSLayoutAttributeTrailing})
            equal(strip.get(), edge, inner.get(), edge);
        size(strip.get(), NSLayoutAttributeWidth, 500);
        size(strip.get(), NSLayoutAttributeHeight, 20);
        // The scene's views take no part.
        s.a->removeFromSuperview();
        s.b->removeFromSuperview();
        UIView* const o = outer.get();
        UIView* const i = inner.get();
        UIView* const st = strip.get();
        // The outer one's content size is as open as the inner one's width.
        return std::vector<std::pair<UIView*, bool>>{{o, !innerWidthGiven}, {i, !innerWidthGiven}, {st, false}};
    };
    const std::vector<AmbiguityCase> cases = {
        {"every edge given",
         [](Scene& s) {
             equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft, 10);
             size(s.a.get(), NSLayoutAttributeWidth, 40);
             pinVertically(s.a.get(), s.root.get());
             for (Attr edge :
                  {NSLayoutAttributeLeft, NSLayoutAttributeRight, NSLayoutAttributeTop, NSLayoutAttributeBottom})
                 equal(s.b.get(), edge, s.root.get(), edge);
             return std::vector<std::pair<UIView*, bool>>{{s.a.get(), false}, {s.b.get(), false}};
         }},
        {"an intrinsic size places what the edges leave",
         [](Scene& s) {
             s.a->setIntrinsic({70, 12});
             equal(s.a.get(), NSLayoutAttributeCenterX, s.root.get(), NSLayoutAttributeCenterX);
             equal(s.a.get(), NSLayoutAttributeTop, s.root.get(), NSLayoutAttributeTop);
             return std::vector<std::pair<UIView*, bool>>{{s.a.get(), false}, {s.b.get(), false}};
         }},
        {"a row whose hugging priorities differ",
         [row](Scene& s) {
             row(s, 251);
             return std::vector<std::pair<UIView*, bool>>{{s.a.get(), false}, {s.b.get(), false}};
         }},
        {"optional widths at two priorities", [twoWidths](Scene& s) { return twoWidths(s, 499); }},
        {"nested scroll views, the inner one's width given", [nested](Scene& s) { return nested(s, true); }},
        {"a missing width",
         [](Scene& s) {
             equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft);
             pinVertically(s.a.get(), s.root.get());
             // b is placed from a's left edge only: it stays fixed.
             equal(s.b.get(), NSLayoutAttributeLeft, s.a.get(), NSLayoutAttributeLeft);
             size(s.b.get(), NSLayoutAttributeWidth, 30);
             pinVertically(s.b.get(), s.root.get());
             return std::vector<std::pair<UIView*, bool>>{{s.a.get(), true}, {s.b.get(), false}};
         }},
        {"a row whose hugging priorities tie",
         [row](Scene& s) {
             row(s, 250);
             return std::vector<std::pair<UIView*, bool>>{{s.a.get(), true}, {s.b.get(), true}};
         }},
        {"optional widths tied at one priority", [twoWidths](Scene& s) { return twoWidths(s, 500); }},
        {"nested scroll views on a free axis", [nested](Scene& s) { return nested(s, false); }},
        {"nested scroll views on a free axis, the outer one held at its frame",
         [nested](Scene& s) { return nested(s, false, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        const auto expected = c.build(s);
        s.root->layoutIfNeeded();
        std::vector<CGRect> frames;
        std::vector<UIView*> ambiguous;
        for (const auto& [view, open] : expected) {
            frames.push_back(view->frame());
            EXPECT_EQ(view->hasAmbiguousLayout(), open) << view->frame().size.width;
            if (open) ambiguous.push_back(view);
        }
        EXPECT_FALSE(s.root->hasAmbiguousLayout()) << "held at its frame";
        EXPECT_EQ(PlatformLayoutEngine::engineForTree(*s.root, false).ambiguousViews(*s.root), ambiguous);
        s.root->layoutIfNeeded();
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (!expected[i].second) EXPECT_EQ(expected[i].first->frame(), frames[i]) << "moved by asking";
        }
    }
    UIView alone;
    EXPECT_FALSE(alone.hasAmbiguousLayout()) << "no constraints";
}

TEST_F(AutoLayout, DefaultPrioritiesAndTranslationFlag) {
    UIView v;
    EXPECT_TRUE(v.translatesAutoresizingMaskIntoConstraints());
    EXPECT_EQ(v.contentHuggingPriorityForAxis(UILayoutConstraintAxisHorizontal), 250);
    EXPECT_EQ(v.contentHuggingPriorityForAxis(UILayoutConstraintAxisVertical), 250);
    EXPECT_EQ(v.contentCompressionResistancePriorityForAxis(UILayoutConstraintAxisHorizontal), 750);
    EXPECT_EQ(v.contentCompressionResistancePriorityForAxis(UILayoutConstraintAxisVertical), 750);
    EXPECT_EQ(UILayoutPriorityRequired, 1000);
    EXPECT_EQ(UILayoutPriorityDefaultHigh, 750);
    EXPECT_EQ(UILayoutPriorityDefaultLow, 250);
    EXPECT_EQ(UILayoutPriorityFittingSizeLevel, 50);
}

// To the views inside it, a scroll view's edges are its content's: a column
// pinned to all four edges (and to its width) gives the content its size,
// which follows the column; a view pinned to the content's centre and bottom
// lands there. An axis nothing inside fixes keeps the size the code set, and
// a list, which sizes its own content, is seen by its frame.
TEST_F(AutoLayout, AScrollViewsContentFollowsTheConstraintsInsideIt) {
    auto root = std::make_shared<UIView>(CGRect{{0, 0}, {320, 480}});
    auto scroll = std::make_shared<UIScrollView>(CGRect{{0, 0}, {320, 400}});
    root->addSubview(scroll);
    auto column = std::make_shared<TestView>();
    auto tail = std::make_shared<TestView>();
    for (const auto& view : {column, tail}) {
        scroll->addSubview(view);
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    for (Attr edge : {NSLayoutAttributeTop, NSLayoutAttributeLeading, NSLayoutAttributeTrailing})
        equal(column.get(), edge, scroll.get(), edge);
    equal(column.get(), NSLayoutAttributeWidth, scroll.get(), NSLayoutAttributeWidth);
    column->setIntrinsic(CGSizeMake(UIViewNoIntrinsicMetric, 900));
    equal(tail.get(), NSLayoutAttributeTop, column.get(), NSLayoutAttributeBottom, 10);
    equal(tail.get(), NSLayoutAttributeBottom, scroll.get(), NSLayoutAttributeBottom, -20);
    equal(tail.get(), NSLayoutAttributeCenterX, scroll.get(), NSLayoutAttributeCenterX);
    size(tail.get(), NSLayoutAttributeWidth, 100);
    size(tail.get(), NSLayoutAttributeHeight, 40);
    scroll->setContentOffset(CGPointMake(0, 300));
    root->layoutIfNeeded();
    EXPECT_EQ(column->frame(), CGRectMake(0, 0, 320, 900));
    EXPECT_EQ(tail->frame(), CGRectMake(110, 910, 100, 40));
    EXPECT_EQ(scroll->contentSize(), CGSizeMake(320, 970));
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 300)) << "the offset is the scroll's own";

    column->setIntrinsic(CGSizeMake(UIViewNoIntrinsicMetric, 200));
    root->layoutIfNeeded();
    EXPECT_EQ(scroll->contentSize(), CGSizeMake(320, 270));

    // Only the origin fixed: the content size stays the code's.
    auto plain = std::make_shared<UIScrollView>(CGRect{{0, 0}, {320, 400}});
    root->addSubview(plain);
    plain->setContentSize(CGSizeMake(640, 400));
    auto corner = std::make_shared<TestView>();
    plain->addSubview(corner);
    corner->setTranslatesAutoresizingMaskIntoConstraints(false);
    equal(corner.get(), NSLayoutAttributeTop, plain.get(), NSLayoutAttributeTop, 5);
    equal(corner.get(), NSLayoutAttributeLeading, plain.get(), NSLayoutAttributeLeading, 5);
    size(corner.get(), NSLayoutAttributeWidth, 30);
    size(corner.get(), NSLayoutAttributeHeight, 30);
    root->layoutIfNeeded();
    EXPECT_EQ(corner->frame(), CGRectMake(5, 5, 30, 30));
    EXPECT_EQ(plain->contentSize(), CGSizeMake(640, 400));

    auto table = std::make_shared<UITableView>(CGRect{{0, 0}, {320, 400}});
    root->addSubview(table);
    auto cover = std::make_shared<TestView>();
    table->addSubview(cover);
    cover->setTranslatesAutoresizingMaskIntoConstraints(false);
    for (Attr edge :
         {NSLayoutAttributeTop, NSLayoutAttributeLeading, NSLayoutAttributeTrailing, NSLayoutAttributeBottom})
        equal(cover.get(), edge, table.get(), edge);
    root->layoutIfNeeded();
    EXPECT_EQ(cover->frame(), CGRectMake(0, 0, 320, 400));
    EXPECT_EQ(table->contentSize(), CGSizeMake(320, 0));
}

TEST_F(AutoLayout, IntrinsicSizeChangesRelayout) {
    Scene s;
    s.a->setIntrinsic({40, 20});
    equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft, 5);
    equal(s.a.get(), NSLayoutAttributeTop, s.root.get(), NSLayoutAttributeTop, 5);
    s.root->layoutIfNeeded();
    EXPECT_EQ(s.a->frame(), (CGRect{{5, 5}, {40, 20}}));
    s.a->setIntrinsic({70, 30});
    s.root->layoutIfNeeded();
    EXPECT_EQ(s.a->frame(), (CGRect{{5, 5}, {70, 30}}));
}

TEST_F(AutoLayout, ConstantChangeMatchesAFreshLayout) {
    auto build = [](Scene& s, CGFloat inset) {
        equal(s.a.get(), NSLayoutAttributeTop, s.root.get(), NSLayoutAttributeTop);
        size(s.a.get(), NSLayoutAttributeHeight, 20);
        auto left = equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft, inset);
        equal(s.a.get(), NSLayoutAttributeRight, s.root.get(), NSLayoutAttributeRight, -10);
        equal(s.b.get(), NSLayoutAttributeTop, s.a.get(), NSLayoutAttributeBottom, 4);
        equal(s.b.get(), NSLayoutAttributeWidth, s.a.get(), NSLayoutAttributeWidth, 0, 0.5);
        equal(s.b.get(), NSLayoutAttributeCenterX, s.a.get(), NSLayoutAttributeCenterX);
        size(s.b.get(), NSLayoutAttributeHeight, 8);
        return left;
    };
    Scene changed;
    auto left = build(changed, 10);
    changed.root->layoutIfNeeded();
    left->setConstant(50);
    changed.root->layoutIfNeeded();

    Scene fresh;
    build(fresh, 50);
    fresh.root->layoutIfNeeded();
    EXPECT_EQ(changed.a->frame(), fresh.a->frame());
    EXPECT_EQ(changed.b->frame(), fresh.b->frame());
    EXPECT_EQ(changed.a->frame(), (CGRect{{50, 0}, {240, 20}}));
}

TEST_F(AutoLayout, ConstantChangeRelayoutsAtTheEndOfTheTurn) {
    Scene s;
    pinVertically(s.a.get(), s.root.get());
    size(s.a.get(), NSLayoutAttributeWidth, 10);
    auto left = equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft);
    s.root->layoutIfNeeded();
    left->setConstant(30);
    EXPECT_TRUE(s.root->layer()->needsLayout());
    s.root->layoutIfNeeded();
    EXPECT_EQ(s.a->frame().origin.x, 30);
}

TEST_F(AutoLayout, TranslatingViewsStayAtTheirFrames) {
    auto root = std::make_shared<UIView>(CGRect{{0, 0}, {300, 200}});
    auto fixed = std::make_shared<UIView>(CGRect{{10, 20}, {50, 40}});
    auto follower = std::make_shared<UIView>();
    root->addSubview(fixed);
    root->addSubview(follower);
    follower->setTranslatesAutoresizingMaskIntoConstraints(false);
    equal(follower.get(), NSLayoutAttributeLeft, fixed.get(), NSLayoutAttributeRight, 5);
    equal(follower.get(), NSLayoutAttributeTop, fixed.get(), NSLayoutAttributeTop);
    equal(follower.get(), NSLayoutAttributeWidth, fixed.get(), NSLayoutAttributeWidth);
    equal(follower.get(), NSLayoutAttributeHeight, fixed.get(), NSLayoutAttributeHeight);
    root->layoutIfNeeded();
    EXPECT_EQ(follower->frame(), (CGRect{{65, 20}, {50, 40}}));

    // Moving the fixed view moves what depends on it.
    fixed->setFrame({{0, 0}, {30, 30}});
    root->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(follower->frame(), (CGRect{{35, 0}, {30, 30}}));

    // A constraint on the fixed view itself conflicts with its frame: left out.
    testing::internal::CaptureStderr();
    size(fixed.get(), NSLayoutAttributeWidth, 100);
    root->layoutIfNeeded();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Unable to simultaneously satisfy constraints"), std::string::npos);
    EXPECT_EQ(fixed->frame(), (CGRect{{0, 0}, {30, 30}}));

    // Once it stops translating, the constraints take over.
    fixed->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->layoutIfNeeded();
    EXPECT_EQ(fixed->frame().size.width, 100);
    EXPECT_EQ(follower->frame().origin.x, fixed->frame().origin.x + 105);
}

TEST_F(AutoLayout, ConflictingRequiredConstraintIsReportedOnceAndLeftOut) {
    Scene s;
    pinVertically(s.a.get(), s.root.get());
    equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft);
    size(s.a.get(), NSLayoutAttributeWidth, 100);
    testing::internal::CaptureStderr();
    auto conflicting = size(s.a.get(), NSLayoutAttributeWidth, 200);
    s.root->layoutIfNeeded();
    s.root->setNeedsLayout();
    s.root->layoutIfNeeded();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.a->frame().size.width, 100);
    const auto first = log.find("Unable to simultaneously satisfy constraints");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("Unable to simultaneously satisfy constraints", first + 1), std::string::npos) << log;
    EXPECT_TRUE(conflicting->isActive());

    // A constant that fits again brings it in.
    conflicting->setConstant(100);
    s.root->layoutIfNeeded();
    EXPECT_EQ(s.a->frame().size.width, 100);
    // A constant change that conflicts is left out as well; the rest holds.
    testing::internal::CaptureStderr();
    conflicting->setConstant(150);
    s.root->layoutIfNeeded();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.a->frame().size.width, 100);
}

TEST_F(AutoLayout, SuperviewFramesAreSetBeforeSubviewsLayOut) {
    std::vector<std::string> log;
    auto root = std::make_shared<TestView>("root", &log);
    root->setFrame({{0, 0}, {300, 200}});
    auto outer = std::make_shared<TestView>("outer", &log);
    auto inner = std::make_shared<TestView>("inner", &log);
    root->addSubview(outer);
    outer->addSubview(inner);
    outer->setTranslatesAutoresizingMaskIntoConstraints(false);
    inner->setTranslatesAutoresizingMaskIntoConstraints(false);
    for (auto [view, container] : {std::pair<UIView*, UIView*>{outer.get(), root.get()}, {inner.get(), outer.get()}}) {
        equal(view, NSLayoutAttributeLeft, container, NSLayoutAttributeLeft, 10);
        equal(view, NSLayoutAttributeTop, container, NSLayoutAttributeTop, 10);
        equal(view, NSLayoutAttributeRight, container, NSLayoutAttributeRight, -10);
        equal(view, NSLayoutAttributeBottom, container, NSLayoutAttributeBottom, -10);
    }
    CGRect outerFrameSeenByOuter{}, innerFrameSeenByOuter{}, outerFrameSeenByInner{};
    outer->onLayout = [&] {
        outerFrameSeenByOuter = outer->frame();
        innerFrameSeenByOuter = inner->frame();
    };
    inner->onLayout = [&] { outerFrameSeenByInner = outer->frame(); };
    root->layoutIfNeeded();
    EXPECT_EQ(outerFrameSeenByOuter, (CGRect{{10, 10}, {280, 180}}));
    EXPECT_EQ(innerFrameSeenByOuter, (CGRect{{10, 10}, {260, 160}}));  // subviews placed before layoutSubviews
    EXPECT_EQ(outerFrameSeenByInner, (CGRect{{10, 10}, {280, 180}}));
    const std::vector<std::string> expected = {"root.layoutSubviews", "outer.layoutSubviews", "inner.layoutSubviews"};
    EXPECT_EQ(log, expected);

    // Resizing the root resizes both.
    log.clear();
    root->setFrame({{0, 0}, {200, 100}});
    root->layoutIfNeeded();
    EXPECT_EQ(inner->frame(), (CGRect{{10, 10}, {160, 60}}));
    EXPECT_EQ(log, expected);
}

TEST_F(AutoLayout, UpdateConstraintsRunsSubviewsFirstBeforeLayout) {
    std::vector<std::string> log;
    auto root = std::make_shared<TestView>("root", &log);
    auto child = std::make_shared<TestView>("child", &log);
    root->addSubview(child);
    root->setNeedsUpdateConstraints();
    child->setNeedsUpdateConstraints();
    EXPECT_TRUE(child->needsUpdateConstraints());
    root->layoutIfNeeded();
    const std::vector<std::string> expected = {"child.updateConstraints", "root.updateConstraints",
                                               "root.layoutSubviews"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(child->needsUpdateConstraints());

    log.clear();
    child->setNeedsUpdateConstraints();
    child->updateConstraintsIfNeeded();
    child->updateConstraintsIfNeeded();
    EXPECT_EQ(log, std::vector<std::string>{"child.updateConstraints"});
}

TEST_F(AutoLayout, InstallationFollowsTheTree) {
    Scene s;
    auto c = equal(s.a.get(), NSLayoutAttributeLeft, s.b.get(), NSLayoutAttributeRight);
    EXPECT_EQ(c->owner(), s.root.get());
    EXPECT_EQ(s.root->constraints().size(), 1u);
    auto w = size(s.a.get(), NSLayoutAttributeWidth, 10);
    EXPECT_EQ(w->owner(), s.a.get());

    // Leaving the tree deactivates the constraints that tie the view to it.
    s.b->removeFromSuperview();
    EXPECT_FALSE(c->isActive());
    EXPECT_TRUE(w->isActive());
    EXPECT_TRUE(s.root->constraints().empty());

    // No common ancestor: reported, left inactive.
    testing::internal::CaptureStderr();
    c->setActive(true);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no common ancestor"), std::string::npos);
    EXPECT_FALSE(c->isActive());

    // Adding to a view whose subtree lacks an item: reported, not installed.
    testing::internal::CaptureStderr();
    s.a->addConstraint(c);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not prepared"), std::string::npos);
    EXPECT_FALSE(c->isActive());

    // Invalid constraints are refused when made.
    testing::internal::CaptureStderr();
    EXPECT_EQ(NSLayoutConstraint::constraintWithItem(s.a.get(), NSLayoutAttributeLeft, NSLayoutRelationEqual, nullptr,
                                                     NSLayoutAttributeNotAnAttribute, 1, 10),
              nullptr);
    EXPECT_EQ(NSLayoutConstraint::constraintWithItem(s.a.get(), NSLayoutAttributeLeft, NSLayoutRelationEqual, s.b.get(),
                                                     NSLayoutAttributeTop, 1, 0),
              nullptr);
    testing::internal::GetCapturedStderr();

    NSLayoutConstraint::deactivateConstraints({w});
    EXPECT_FALSE(w->isActive());
    NSLayoutConstraint::activateConstraints({w});
    EXPECT_TRUE(w->isActive());
}

TEST_F(AutoLayout, ConstraintOutlivingItsViewsIsHarmless) {
    std::shared_ptr<NSLayoutConstraint> c;
    {
        Scene s;
        c = equal(s.a.get(), NSLayoutAttributeLeft, s.b.get(), NSLayoutAttributeRight);
        s.root->layoutIfNeeded();
    }
    EXPECT_EQ(c->firstItem(), nullptr);
    EXPECT_FALSE(c->isActive());
    c->setConstant(3);
    testing::internal::CaptureStderr();
    c->setActive(true);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(c->isActive());
}

TEST_F(AutoLayout, FittingSizeComesFromTheSubtree) {
    auto cell = std::make_shared<UIView>(CGRect{{0, 0}, {320, 44}});
    auto label = std::make_shared<TestView>();
    label->setIntrinsic({120, 21});
    cell->addSubview(label);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    equal(label.get(), NSLayoutAttributeLeft, cell.get(), NSLayoutAttributeLeft, 15);
    equal(label.get(), NSLayoutAttributeRight, cell.get(), NSLayoutAttributeRight, -15);
    equal(label.get(), NSLayoutAttributeTop, cell.get(), NSLayoutAttributeTop, 10);
    equal(label.get(), NSLayoutAttributeBottom, cell.get(), NSLayoutAttributeBottom, -10);
    EXPECT_EQ(cell->systemLayoutSizeFittingSize(UILayoutFittingCompressedSize), (CGSize{150, 41}));
    // A wider target stretches the label (hugging 250 loses to the target at
    // a required fitting priority).
    EXPECT_EQ(cell->systemLayoutSizeFittingSize({320, 0}, UILayoutPriorityRequired, UILayoutPriorityFittingSizeLevel),
              (CGSize{320, 41}));
    EXPECT_EQ(cell->frame(), (CGRect{{0, 0}, {320, 44}}));  // unchanged
}

// A list cell: a translating view at a frame whose title and body are laid
// out inside it by constraints installed on the cell; the body's height is
// its intrinsic one.
struct Card {
    std::shared_ptr<UIView> view;
    std::shared_ptr<TestView> title = std::make_shared<TestView>();
    std::shared_ptr<TestView> body = std::make_shared<TestView>();
    std::shared_ptr<NSLayoutConstraint> titleHeight;

    explicit Card(CGRect frame, CGFloat bodyHeight = 30) : view(std::make_shared<UIView>(frame)) {
        for (const auto& part : {title, body}) {
            view->addSubview(part);
            part->setTranslatesAutoresizingMaskIntoConstraints(false);
        }
        body->setIntrinsic({UIViewNoIntrinsicMetric, bodyHeight});
        equal(title.get(), NSLayoutAttributeLeft, view.get(), NSLayoutAttributeLeft, 10);
        equal(title.get(), NSLayoutAttributeRight, view.get(), NSLayoutAttributeRight, -10);
        equal(title.get(), NSLayoutAttributeTop, view.get(), NSLayoutAttributeTop, 5);
        titleHeight = size(title.get(), NSLayoutAttributeHeight, 20);
        equal(body.get(), NSLayoutAttributeLeft, title.get(), NSLayoutAttributeLeft);
        equal(body.get(), NSLayoutAttributeWidth, title.get(), NSLayoutAttributeWidth, 0, 0.5);
        equal(body.get(), NSLayoutAttributeTop, title.get(), NSLayoutAttributeBottom, 4);
    }
};

// A laid-out tree with constrained views of its own (a header pinned to the
// root, a footer below it) and room for cards.
struct CardTree {
    std::shared_ptr<UIView> root = std::make_shared<UIView>(CGRect{{0, 0}, {320, 480}});
    std::shared_ptr<TestView> header = std::make_shared<TestView>();
    std::shared_ptr<UIView> shelf = std::make_shared<UIView>(CGRect{{0, 200}, {320, 200}});
    CardTree() {
        root->addSubview(header);
        root->addSubview(shelf);
        header->setTranslatesAutoresizingMaskIntoConstraints(false);
        equal(header.get(), NSLayoutAttributeTop, root.get(), NSLayoutAttributeTop, 20);
        equal(header.get(), NSLayoutAttributeLeft, root.get(), NSLayoutAttributeLeft);
        equal(header.get(), NSLayoutAttributeRight, root.get(), NSLayoutAttributeRight);
        size(header.get(), NSLayoutAttributeHeight, 44);
        root->layoutIfNeeded();
    }
};

struct CardMoveCase {
    const char* name;
    // Moves the card (already in `tree`, laid out) and answers where it ends.
    std::function<UIView*(CardTree& tree, CardTree& other, Card& card)> move;
    CGRect endFrame;
    CGFloat endTitleHeight = 20;
    CGFloat endBodyHeight = 30;
    // Makes on a fresh card what the move did to the card's insides.
    std::function<void(Card&)> mirror = nullptr;
};

// A badge's place on the card: under the body, at the title's right edge.
// These constraints live on the card, so they go when the badge leaves it.
void placeBadge(Card& card, UIView* badge) {
    equal(badge, NSLayoutAttributeRight, card.title.get(), NSLayoutAttributeRight);
    equal(badge, NSLayoutAttributeTop, card.body.get(), NSLayoutAttributeBottom, 2);
}

// A badge added to the card; its size is its own.
std::shared_ptr<TestView> addBadge(Card& card) {
    auto badge = std::make_shared<TestView>();
    card.view->addSubview(badge);
    badge->setTranslatesAutoresizingMaskIntoConstraints(false);
    placeBadge(card, badge.get());
    size(badge.get(), NSLayoutAttributeWidth, 16);
    size(badge.get(), NSLayoutAttributeHeight, 16);
    return badge;
}

void expectSameFrames(UIView& moved, UIView& built) {
    ASSERT_EQ(moved.subviews().size(), built.subviews().size());
    for (size_t i = 0; i < moved.subviews().size(); ++i) {
        EXPECT_EQ(moved.subviews()[i]->frame(), built.subviews()[i]->frame()) << "subview " << i;
        expectSameFrames(*moved.subviews()[i], *built.subviews()[i]);
    }
}

TEST_F(AutoLayout, MovedSubtreesLayOutAsIfBuiltInPlace) {
    const CGRect start{{0, 80}, {320, 100}};
    const CGRect moved{{20, 10}, {200, 90}};
    const std::vector<CardMoveCase> cases = {
        {"out and back at another frame",
         [&](CardTree& tree, CardTree&, Card& card) {
             card.view->removeFromSuperview();
             card.view->setFrame(moved);
             tree.root->addSubview(card.view);
             return tree.root.get();
         },
         moved},
        {"to another superview of the same tree",
         [&](CardTree& tree, CardTree&, Card& card) {
             tree.shelf->addSubview(card.view);
             card.view->setFrame(moved);
             return tree.shelf.get();
         },
         moved},
        {"into another laid-out tree",
         [&](CardTree&, CardTree& other, Card& card) {
             other.shelf->addSubview(card.view);
             card.view->setFrame(moved);
             return other.shelf.get();
         },
         moved},
        {"laid out on its own while out",
         [&](CardTree& tree, CardTree&, Card& card) {
             card.view->removeFromSuperview();
             card.view->setFrame(moved);
             card.view->layoutIfNeeded();
             tree.root->addSubview(card.view);
             return tree.root.get();
         },
         moved},
        {"changed while out",
         [&](CardTree& tree, CardTree&, Card& card) {
             card.view->removeFromSuperview();
             card.titleHeight->setConstant(26);
             card.body->setIntrinsic({UIViewNoIntrinsicMetric, 12});
             tree.root->addSubview(card.view);
             return tree.root.get();
         },
         start, 26, 12},
        {"given a new part while out",
         [&](CardTree& tree, CardTree&, Card& card) {
             card.view->removeFromSuperview();
             addBadge(card);
             tree.root->addSubview(card.view);
             return tree.root.get();
         },
         start, 20, 30, [](Card& fresh) { addBadge(fresh); }},
        {"a part taken away and constraints swapped while out",
         [&](CardTree& tree, CardTree&, Card& card) {
             auto badge = addBadge(card);
             tree.root->layoutIfNeeded();
             card.view->removeFromSuperview();
             badge->removeFromSuperview();
             card.titleHeight->setActive(false);
             card.titleHeight = size(card.title.get(), NSLayoutAttributeHeight, 24);
             size(card.body.get(), NSLayoutAttributeHeight, 18, NSLayoutRelationEqual, 900);
             tree.root->addSubview(card.view);
             return tree.root.get();
         },
         start, 24, 18,
         [](Card& fresh) { size(fresh.body.get(), NSLayoutAttributeHeight, 18, NSLayoutRelationEqual, 900); }},
        {"a part stops translating its frame while out",
         [&](CardTree& tree, CardTree&, Card& card) {
             auto badge = std::make_shared<UIView>(CGRect{{1, 2}, {3, 4}});
             card.view->addSubview(badge);
             tree.root->layoutIfNeeded();
             card.view->removeFromSuperview();
             badge->setTranslatesAutoresizingMaskIntoConstraints(false);
             equal(badge.get(), NSLayoutAttributeLeft, card.body.get(), NSLayoutAttributeRight, 1);
             tree.root->addSubview(card.view);
             return tree.root.get();
         },
         start, 20, 30,
         [](Card& fresh) {
             auto badge = std::make_shared<UIView>(CGRect{{1, 2}, {3, 4}});
             fresh.view->addSubview(badge);
             badge->setTranslatesAutoresizingMaskIntoConstraints(false);
             equal(badge.get(), NSLayoutAttributeLeft, fresh.body.get(), NSLayoutAttributeRight, 1);
         }},
        {"a part out and back while the card, out too, is laid out on its own",
         [&](CardTree& tree, CardTree&, Card& card) {
             auto badge = addBadge(card);
             tree.root->layoutIfNeeded();
             card.view->removeFromSuperview();
             card.view->layoutIfNeeded();
             badge->removeFromSuperview();
             card.view->layoutIfNeeded();
             card.view->addSubview(badge);
             placeBadge(card, badge.get());
             card.view->layoutIfNeeded();
             card.view->setFrame(moved);
             tree.root->addSubview(card.view);
             return tree.root.get();
         },
         moved, 20, 30, [](Card& fresh) { addBadge(fresh); }},
        {"reordered among its siblings",
         [&](CardTree& tree, CardTree&, Card& card) {
             tree.root->insertSubview(card.view, 0);
             return tree.root.get();
         },
         start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardTree tree, other;
        Card card(start);
        tree.root->addSubview(card.view);
        tree.root->layoutIfNeeded();
        UIView* parent = c.move(tree, other, card);
        tree.root->layoutIfNeeded();
        other.root->layoutIfNeeded();

        CardTree fresh;
        Card built(c.endFrame, c.endBodyHeight);
        built.titleHeight->setConstant(c.endTitleHeight);
        if (c.mirror) c.mirror(built);
        (parent == tree.shelf.get() || parent == other.shelf.get() ? fresh.shelf : fresh.root)->addSubview(built.view);
        fresh.root->layoutIfNeeded();

        EXPECT_EQ(card.view->superview().get(), parent);
        EXPECT_EQ(card.view->frame(), c.endFrame);
        EXPECT_EQ(card.title->frame(), built.title->frame());
        EXPECT_EQ(card.body->frame(), built.body->frame());
        expectSameFrames(*card.view, *built.view);
        EXPECT_EQ(card.title->frame(), (CGRect{{10, 5}, {c.endFrame.size.width - 20, c.endTitleHeight}}));
        EXPECT_EQ(card.body->frame().size.height, c.endBodyHeight);
        // The rest of both trees is where it was.
        EXPECT_EQ(tree.header->frame(), (CGRect{{0, 20}, {320, 44}}));
        EXPECT_EQ(other.header->frame(), (CGRect{{0, 20}, {320, 44}}));
    }
}

TEST_F(AutoLayout, ViewNoConstraintPlacesAnyMoreKeepsItsFrame) {
    Scene s;
    std::vector<std::shared_ptr<NSLayoutConstraint>> placing = {
        equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft, 30),
        equal(s.a.get(), NSLayoutAttributeTop, s.root.get(), NSLayoutAttributeTop, 40),
        size(s.a.get(), NSLayoutAttributeWidth, 10), size(s.a.get(), NSLayoutAttributeHeight, 12)};
    pinVertically(s.b.get(), s.root.get());
    s.root->layoutIfNeeded();
    PlatformLayoutEngine* engine = PlatformLayoutEngine::existingEngineForTree(*s.root);
    ASSERT_NE(engine, nullptr);
    const std::size_t before = engine->solverConstraintCount();
    NSLayoutConstraint::deactivateConstraints(placing);
    s.root->setNeedsLayout();
    s.root->layoutIfNeeded();
    EXPECT_EQ(s.a->frame(), (CGRect{{30, 40}, {10, 12}}));
    EXPECT_EQ(engine->solverConstraintCount(), before - placing.size());
}

TEST_F(AutoLayout, RepeatedMovesLeaveNothingBehindInTheEngine) {
    CardTree tree;
    Card card({{0, 80}, {320, 100}});
    tree.root->addSubview(card.view);
    tree.root->layoutIfNeeded();
    PlatformLayoutEngine* engine = PlatformLayoutEngine::existingEngineForTree(*tree.root);
    ASSERT_NE(engine, nullptr);
    const std::size_t withCard = engine->solverConstraintCount();
    for (int i = 0; i < 5; ++i) {
        card.view->removeFromSuperview();
        tree.root->layoutIfNeeded();
        tree.shelf->addSubview(card.view);
        tree.root->layoutIfNeeded();
        tree.root->addSubview(card.view);
        tree.root->layoutIfNeeded();
    }
    EXPECT_EQ(PlatformLayoutEngine::existingEngineForTree(*tree.root), engine);
    EXPECT_EQ(engine->solverConstraintCount(), withCard);
    EXPECT_EQ(card.title->frame(), (CGRect{{10, 5}, {300, 20}}));
}

// A label's size read only after an invalidation: one that came while its card
// was out of the tree (the tree laid out meanwhile, the label's item left out
// of those syncs) is seen when the card returns, and so is one in another tree.
TEST_F(AutoLayout, ASizeChangedWhileItsCardWasOutIsSeenWhenTheCardReturns) {
    CardTree tree, other;
    Card card({{0, 80}, {320, 100}});
    auto label = std::make_shared<UILabel>();
    card.view->addSubview(label);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    label->setText("Short");
    equal(label.get(), NSLayoutAttributeLeft, card.view.get(), NSLayoutAttributeLeft, 10);
    equal(label.get(), NSLayoutAttributeTop, card.body.get(), NSLayoutAttributeBottom, 2);
    auto otherLabel = std::make_shared<UILabel>();
    other.root->addSubview(otherLabel);
    otherLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    otherLabel->setText("Other");
    equal(otherLabel.get(), NSLayoutAttributeTop, other.header.get(), NSLayoutAttributeBottom);
    tree.root->addSubview(card.view);
    tree.root->layoutIfNeeded();
    other.root->layoutIfNeeded();
    const auto sizeOf = [](const char* text) {
        auto fresh = std::make_shared<UILabel>();
        fresh->setText(text);
        return fresh->intrinsicContentSize();
    };
    EXPECT_EQ(label->frame(), (CGRect{{10, 61}, sizeOf("Short")}));

    card.view->removeFromSuperview();
    label->setText("A much longer text than the first one");
    otherLabel->setText("Another text, longer");
    for (int pass = 0; pass < 2; ++pass) {
        tree.header->setIntrinsic({UIViewNoIntrinsicMetric, 30.0 + pass});
        tree.root->layoutIfNeeded();
    }
    tree.root->addSubview(card.view);
    tree.root->layoutIfNeeded();
    EXPECT_EQ(label->frame(), (CGRect{{10, 61}, sizeOf("A much longer text than the first one")}));
    other.root->layoutIfNeeded();
    EXPECT_EQ(otherLabel->frame().size, sizeOf("Another text, longer"));
}

TEST_F(AutoLayout, LeftSubtreesLeaveTheSolverWhenTheyGoElsewhereOrAway) {
    CardTree empty;
    const std::size_t emptyCount = PlatformLayoutEngine::existingEngineForTree(*empty.root)->solverConstraintCount();
    struct Case {
        const char* name;
        std::function<void(CardTree& tree, std::shared_ptr<Card>& card)> leave;
    };
    const std::vector<Case> cases = {
        {"destroyed while out", [](CardTree&, std::shared_ptr<Card>& card) { card.reset(); }},
        {"moved into another tree",
         [](CardTree&, std::shared_ptr<Card>& card) {
             CardTree other;
             other.root->addSubview(card->view);
             other.root->layoutIfNeeded();
             EXPECT_EQ(card->title->frame(), (CGRect{{10, 5}, {300, 20}}));
         }},
        {"moved into a tree without an engine",
         [](CardTree&, std::shared_ptr<Card>& card) {
             auto plain = std::make_shared<UIView>(CGRect{{0, 0}, {100, 100}});
             plain->addSubview(card->view);
             plain->layoutIfNeeded();
             EXPECT_EQ(card->title->frame(), (CGRect{{10, 5}, {300, 20}}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardTree tree;
        auto card = std::make_shared<Card>(CGRect{{0, 80}, {320, 100}});
        tree.root->addSubview(card->view);
        tree.root->layoutIfNeeded();
        PlatformLayoutEngine* engine = PlatformLayoutEngine::existingEngineForTree(*tree.root);
        card->view->removeFromSuperview();
        c.leave(tree, card);
        tree.root->layoutIfNeeded();
        EXPECT_EQ(engine->solverConstraintCount(), emptyCount);
    }

    // The tree going away first leaves the card fine for another one.
    auto card = std::make_shared<Card>(CGRect{{0, 80}, {320, 100}});
    {
        CardTree tree;
        tree.root->addSubview(card->view);
        tree.root->layoutIfNeeded();
        card->view->removeFromSuperview();
    }
    CardTree next;
    next.root->addSubview(card->view);
    next.root->layoutIfNeeded();
    EXPECT_EQ(card->body->frame(), (CGRect{{10, 29}, {150, 30}}));
}

// A card whose parts are tied across its edges: to the tree's header, and
// from inside a fixed plate (on a constrained panel in the card) to the tree.
struct EdgeCase {
    const char* name;
    std::function<void(CardTree& tree, Card& card, UIView* panel, UIView* plate, UIView* dot)> tie;
    // The dot's frame (in the plate) with the card at y = 80 and at y = 130.
    CGRect dotAt80, dotAt130;
    // Whether tie places the panel's top (else it is the card's top + 10).
    bool tiesPanel = false;
};

TEST_F(AutoLayout, ConstraintsAcrossAFixedViewsEdgesFollowItsMoves) {
    const std::vector<EdgeCase> cases = {
        {"inside the plate only",
         [](CardTree&, Card&, UIView*, UIView* plate, UIView* dot) {
             equal(dot, NSLayoutAttributeTop, plate, NSLayoutAttributeTop, 3);
         },
         {{2, 3}, {4, 4}},
         {{2, 3}, {4, 4}}},
        {"to the card around the plate",
         [](CardTree&, Card& card, UIView*, UIView*, UIView* dot) {
             equal(dot, NSLayoutAttributeBottom, card.view.get(), NSLayoutAttributeBottom, -10);
         },
         // card height 100 − 10 − 4, less the panel's 10 and the plate's 7
         {{2, 69}, {4, 4}},
         {{2, 69}, {4, 4}}},
        {"to the tree's header, across the card and the plate",
         [](CardTree& tree, Card&, UIView*, UIView*, UIView* dot) {
             equal(dot, NSLayoutAttributeTop, tree.header.get(), NSLayoutAttributeBottom, 1);
         },
         // 65 in the root, less the card's y, the panel's 10 and the plate's 7
         {{2, -32}, {4, 4}},
         {{2, -82}, {4, 4}}},
        {"to the panel around the plate, which follows the header",
         [](CardTree& tree, Card&, UIView* panel, UIView*, UIView* dot) {
             equal(panel, NSLayoutAttributeTop, tree.header.get(), NSLayoutAttributeBottom);
             equal(dot, NSLayoutAttributeCenterY, panel, NSLayoutAttributeCenterY);
         },
         {{2, 21}, {4, 4}},
         {{2, 21}, {4, 4}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardTree tree;
        Card card({{0, 80}, {320, 100}});
        tree.root->addSubview(card.view);
        auto panel = std::make_shared<UIView>();
        auto plate = std::make_shared<UIView>(CGRect{{5, 7}, {40, 20}});
        auto dot = std::make_shared<UIView>();
        card.view->addSubview(panel);
        panel->addSubview(plate);
        plate->addSubview(dot);
        panel->setTranslatesAutoresizingMaskIntoConstraints(false);
        dot->setTranslatesAutoresizingMaskIntoConstraints(false);
        equal(panel.get(), NSLayoutAttributeLeft, card.view.get(), NSLayoutAttributeLeft, 10);
        size(panel.get(), NSLayoutAttributeWidth, 100);
        size(panel.get(), NSLayoutAttributeHeight, 60);
        equal(dot.get(), NSLayoutAttributeLeft, plate.get(), NSLayoutAttributeLeft, 2);
        size(dot.get(), NSLayoutAttributeWidth, 4);
        size(dot.get(), NSLayoutAttributeHeight, 4);
        if (!c.tiesPanel) equal(panel.get(), NSLayoutAttributeTop, card.view.get(), NSLayoutAttributeTop, 10);
        c.tie(tree, card, panel.get(), plate.get(), dot.get());
        tree.root->layoutIfNeeded();
        EXPECT_EQ(dot->frame(), c.dotAt80);
        EXPECT_EQ(plate->frame(), (CGRect{{5, 7}, {40, 20}}));

        PlatformLayoutEngine* engine = PlatformLayoutEngine::existingEngineForTree(*tree.root);
        const std::size_t count = engine->solverConstraintCount();
        card.view->setFrame({{0, 130}, {320, 100}});
        tree.root->setNeedsLayout();
        tree.root->layoutIfNeeded();
        EXPECT_EQ(dot->frame(), c.dotAt130);
        EXPECT_EQ(card.title->frame(), (CGRect{{10, 5}, {300, 20}}));
        EXPECT_EQ(engine->solverConstraintCount(), count);
        EXPECT_EQ(tree.header->frame(), (CGRect{{0, 20}, {320, 44}}));
    }
}

struct DetachedCase {
    const char* name;
    // Takes the card out of (or keeps it away from) the tree.
    std::function<void(CardTree& tree, Card& card)> detach;
};

// A reused cell is configured and laid out while it is out of its list.
TEST_F(AutoLayout, DetachedCardLaysOutAsATreeOfItsOwn) {
    const std::vector<DetachedCase> cases = {
        {"out of the tree it was laid out in",
         [](CardTree& tree, Card& card) {
             tree.root->addSubview(card.view);
             tree.root->layoutIfNeeded();
             card.view->removeFromSuperview();
         }},
        {"never in a tree", [](CardTree&, Card&) {}},
        {"out, with a transform",
         [](CardTree& tree, Card& card) {
             tree.root->addSubview(card.view);
             tree.root->layoutIfNeeded();
             card.view->removeFromSuperview();
             card.view->setTransform(CGAffineTransformMakeScale(2, 2));
         }},
        {"out twice, laid out in between",
         [](CardTree& tree, Card& card) {
             tree.root->addSubview(card.view);
             tree.root->layoutIfNeeded();
             card.view->removeFromSuperview();
             card.view->layoutIfNeeded();
             tree.shelf->addSubview(card.view);
             tree.root->layoutIfNeeded();
             card.view->removeFromSuperview();
         }},
        {"out twice, laid out on its own with a transform the first time",
         [](CardTree& tree, Card& card) {
             tree.root->addSubview(card.view);
             tree.root->layoutIfNeeded();
             card.view->removeFromSuperview();
             card.view->setTransform(CGAffineTransformMakeScale(2, 2));
             card.view->layoutIfNeeded();
             card.view->setTransform(CGAffineTransformIdentity);
             tree.root->addSubview(card.view);
             tree.root->layoutIfNeeded();
             card.view->removeFromSuperview();
         }},
        {"out three times, changed each time",
         [](CardTree& tree, Card& card) {
             tree.root->addSubview(card.view);
             tree.root->layoutIfNeeded();
             for (CGFloat height : {22, 24}) {
                 card.view->removeFromSuperview();
                 card.titleHeight->setConstant(height);
                 card.view->layoutIfNeeded();
                 tree.root->addSubview(card.view);
                 tree.root->layoutIfNeeded();
             }
             card.view->removeFromSuperview();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardTree tree;
        Card card({{0, 80}, {320, 100}});
        c.detach(tree, card);
        // Configured for new content: a constant, an intrinsic size, and a
        // constraint made anew as it was.
        card.titleHeight->setConstant(26);
        card.body->setIntrinsic({UIViewNoIntrinsicMetric, 12});
        card.titleHeight->setActive(false);
        card.titleHeight = size(card.title.get(), NSLayoutAttributeHeight, 26);
        card.view->layoutIfNeeded();

        Card fresh({{0, 0}, {320, 100}}, 12);
        fresh.titleHeight->setConstant(26);
        fresh.view->setTransform(card.view->transform());
        fresh.view->layoutIfNeeded();
        EXPECT_EQ(card.title->frame(), (CGRect{{10, 5}, {300, 26}}));
        expectSameFrames(*card.view, *fresh.view);

        card.view->setTransform(CGAffineTransformIdentity);
        tree.root->addSubview(card.view);
        tree.root->layoutIfNeeded();
        EXPECT_EQ(card.body->frame(), (CGRect{{10, 35}, {150, 12}}));
    }
}

struct StandCase {
    const char* name;
    CGPoint origin;  // where the card stood in its tree
    // Where it goes back: 0 the root, 1 the shelf (a fixed view), 2 the
    // header (a constrained view).
    int backInto;
    CGRect endFrame;
};

TEST_F(AutoLayout, WhereACardStoodDoesNotShowInItsFramesOutOfTheTreeOrBack) {
    // A card 200.5 points wide: its body's right edge is a quarter point off
    // the pixel grid, so the place it is rounded at changes its frame.
    const CGSize cardSize{200.5, 100};
    const std::vector<StandCase> cases = {
        {"on whole points, back into the root", {0, 80}, 0, {{0.25, 40.25}, cardSize}},
        {"off the grid, back into the root", {0.25, 80.25}, 0, {{0, 80}, cardSize}},
        {"off the grid, back at the same place", {0.25, 80.25}, 0, {{0.25, 80.25}, cardSize}},
        {"off the grid, into a fixed view", {0.75, 33.3}, 1, {{0.25, 10.25}, cardSize}},
        {"off the grid, into a constrained view", {0.25, 80.25}, 2, {{0.25, 3.25}, cardSize}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardTree tree;
        Card card({c.origin, cardSize});
        tree.root->addSubview(card.view);
        tree.root->layoutIfNeeded();
        card.view->removeFromSuperview();
        card.view->layoutIfNeeded();
        Card alone({{0, 0}, cardSize});
        alone.view->layoutIfNeeded();
        expectSameFrames(*card.view, *alone.view);

        UIView* const back[] = {tree.root.get(), tree.shelf.get(), tree.header.get()};
        card.view->setFrame(c.endFrame);
        back[c.backInto]->addSubview(card.view);
        tree.root->layoutIfNeeded();

        CardTree fresh;
        Card built(c.endFrame);
        UIView* const freshBack[] = {fresh.root.get(), fresh.shelf.get(), fresh.header.get()};
        freshBack[c.backInto]->addSubview(built.view);
        fresh.root->layoutIfNeeded();
        EXPECT_EQ(card.view->frame(), c.endFrame);
        expectSameFrames(*card.view, *built.view);
        EXPECT_EQ(tree.header->frame(), (CGRect{{0, 20}, {320, 44}}));
    }
}

struct RemakeCase {
    const char* name;
    // Changes the card's constraints between two layouts.
    std::function<void(Card& card)> remake;
    CGRect title;
    std::ptrdiff_t countChange = 0;
};

TEST_F(AutoLayout, ConstraintsMadeAnewBeforeTheNextLayoutActAsMade) {
    const auto deactivateTitle = [](Card& card) {
        for (const auto& c : card.view->constraints()) {
            if (c->firstItem() == card.title.get() && c->secondItem() == card.view.get()) c->setActive(false);
        }
    };
    const std::vector<RemakeCase> cases = {
        {"the same again",
         [&](Card& card) {
             deactivateTitle(card);
             equal(card.title.get(), NSLayoutAttributeLeft, card.view.get(), NSLayoutAttributeLeft, 10);
             equal(card.title.get(), NSLayoutAttributeRight, card.view.get(), NSLayoutAttributeRight, -10);
             equal(card.title.get(), NSLayoutAttributeTop, card.view.get(), NSLayoutAttributeTop, 5);
         },
         {{10, 5}, {300, 20}}},
        {"one constant differs",
         [&](Card& card) {
             deactivateTitle(card);
             equal(card.title.get(), NSLayoutAttributeLeft, card.view.get(), NSLayoutAttributeLeft, 10);
             equal(card.title.get(), NSLayoutAttributeRight, card.view.get(), NSLayoutAttributeRight, -10);
             equal(card.title.get(), NSLayoutAttributeTop, card.view.get(), NSLayoutAttributeTop, 9);
         },
         {{10, 9}, {300, 20}}},
        {"the same at another priority",
         [&](Card& card) {
             card.titleHeight->setActive(false);
             card.titleHeight = size(card.title.get(), NSLayoutAttributeHeight, 20, NSLayoutRelationEqual, 500);
             size(card.title.get(), NSLayoutAttributeHeight, 28, NSLayoutRelationEqual, 600);
         },
         {{10, 5}, {300, 28}},
         1},
        {"swapped for one that conflicts with the old",
         [&](Card& card) {
             card.titleHeight->setActive(false);
             card.titleHeight = size(card.title.get(), NSLayoutAttributeHeight, 24);
         },
         {{10, 5}, {300, 24}}},
        {"another's constant moved into conflict with a deactivated one",
         [&](Card& card) {
             auto atLeast = size(card.title.get(), NSLayoutAttributeHeight, 10, NSLayoutRelationGreaterThanOrEqual);
             size(card.title.get(), NSLayoutAttributeHeight, 0, NSLayoutRelationEqual, 250);
             card.titleHeight->setActive(false);
             atLeast->setConstant(25);
         },
         {{10, 5}, {300, 25}},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardTree tree;
        Card card({{0, 80}, {320, 100}});
        tree.root->addSubview(card.view);
        tree.root->layoutIfNeeded();
        PlatformLayoutEngine* engine = PlatformLayoutEngine::existingEngineForTree(*tree.root);
        const auto count = static_cast<std::ptrdiff_t>(engine->solverConstraintCount());
        testing::internal::CaptureStderr();
        c.remake(card);
        tree.root->setNeedsLayout();
        tree.root->layoutIfNeeded();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(card.title->frame(), c.title);
        EXPECT_EQ(card.body->frame(), (CGRect{{10, c.title.origin.y + c.title.size.height + 4}, {150, 30}}));
        EXPECT_EQ(static_cast<std::ptrdiff_t>(engine->solverConstraintCount()), count + c.countChange);
    }
}

// What the engine reads without being told: fixed frames however they were
// set, intrinsic sizes whenever a layout is asked for.
TEST_F(AutoLayout, FramesAndIntrinsicSizesAreReadAgainAtLayout) {
    Scene s;
    auto fixed = std::make_shared<UIView>(CGRect{{10, 20}, {50, 40}});
    s.root->addSubview(fixed);
    equal(s.a.get(), NSLayoutAttributeLeft, fixed.get(), NSLayoutAttributeRight, 5);
    equal(s.a.get(), NSLayoutAttributeTop, fixed.get(), NSLayoutAttributeTop);
    s.a->setIntrinsic({30, 10});
    s.root->layoutIfNeeded();
    EXPECT_EQ(s.a->frame(), (CGRect{{65, 20}, {30, 10}}));

    // Layer passes (no layoutIfNeeded): a settled one, then one after the
    // fixed view's layer moved (not the view).
    const auto layerPass = [&] {
        s.root->setNeedsLayout();
        s.root->layer()->layoutIfNeeded();
    };
    layerPass();
    fixed->layer()->setPosition({100, 100});
    layerPass();
    EXPECT_EQ(s.a->frame(), (CGRect{{130, 80}, {30, 10}}));

    s.a->setIntrinsicQuietly({44, 12});
    s.root->layoutIfNeeded();
    EXPECT_EQ(s.a->frame(), (CGRect{{130, 80}, {44, 12}}));
}

// Labels, image views and plain views change their intrinsic sizes only
// with an invalidation, so a layout reads them again only after one: each
// change that may move a label's size is seen by the next layoutIfNeeded,
// as a label that never measured has it.
TEST_F(AutoLayout, EveryChangeThatMayMoveALabelsSizeIsSeenByTheNextLayout) {
    struct Change {
        const char* name;
        std::function<void(UILabel&)> apply;
        bool moves;  // the size is another one afterwards
    };
    const std::vector<Change> changes = {
        {"placed", [](UILabel&) {}, false},
        {"text", [](UILabel& l) { l.setText("A much longer text than the first one"); }, true},
        {"the same text", [](UILabel& l) { l.setText("A much longer text than the first one"); }, false},
        {"font", [](UILabel& l) { l.setFont(UIFont::systemFontOfSize(30)); }, true},
        {"attributed text",
         [](UILabel& l) {
             l.setAttributedText(std::make_shared<NSAttributedString>(
                 "Bold words that wrap",
                 NSAttributeDictionary{{NSFontAttributeName, UIFont::boldSystemFontOfSize(20)}}));
         },
         true},
        {"preferred width on one line", [](UILabel& l) { l.setPreferredMaxLayoutWidth(60); }, false},
        {"line limit", [](UILabel& l) { l.setNumberOfLines(0); }, true},
        {"preferred width", [](UILabel& l) { l.setPreferredMaxLayoutWidth(120); }, true},
        {"break mode", [](UILabel& l) { l.setLineBreakMode(NSLineBreakByCharWrapping); }, false},
        {"alignment", [](UILabel& l) { l.setTextAlignment(NSTextAlignmentCenter); }, false},
        {"colour", [](UILabel& l) { l.setTextColor(UIColor::redColor()); }, false},
        {"text again", [](UILabel& l) { l.setText("Short"); }, true},
    };
    auto root = std::make_shared<UIView>(CGRect{{0, 0}, {300, 400}});
    auto label = std::make_shared<UILabel>();
    root->addSubview(label);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    label->setText("Hello");
    equal(label.get(), NSLayoutAttributeLeft, root.get(), NSLayoutAttributeLeft, 5);
    equal(label.get(), NSLayoutAttributeTop, root.get(), NSLayoutAttributeTop, 7);
    // A fresh label for every step, given every change so far.
    const auto reference = [&](size_t upTo) {
        auto fresh = std::make_shared<UILabel>();
        fresh->setText("Hello");
        for (size_t i = 0; i <= upTo; ++i) changes[i].apply(*fresh);
        return fresh->intrinsicContentSize();
    };
    CGRect before{};
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(changes[i].name);
        changes[i].apply(*label);
        root->layoutIfNeeded();
        EXPECT_EQ(label->frame(), (CGRect{{5, 7}, reference(i)}));
        if (changes[i].moves) EXPECT_NE(label->frame().size, before.size);
        before = label->frame();
    }
}

// A label confirmed at one layout whose text changes among any number of
// other views' invalidations (in another tree, before or after it) is
// measured again by the next layout of its own tree: the engine keeps the
// states of only the latest invalidations to tell which items it need not
// read again.
TEST_F(AutoLayout, ALabelChangedAmongManyOtherInvalidationsIsSeenByItsTreesNextLayout) {
    auto root = std::make_shared<UIView>(CGRect{{0, 0}, {300, 400}});
    auto label = std::make_shared<UILabel>();
    auto neighbour = std::make_shared<UILabel>();
    for (const auto& view : {label, neighbour}) {
        root->addSubview(view);
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        view->setText("Hello");
        equal(view.get(), NSLayoutAttributeLeft, root.get(), NSLayoutAttributeLeft, 5);
    }
    equal(label.get(), NSLayoutAttributeTop, root.get(), NSLayoutAttributeTop, 7);
    equal(neighbour.get(), NSLayoutAttributeTop, label.get(), NSLayoutAttributeBottom, 3);
    Scene other;
    other.a->setIntrinsic({10, 10});
    equal(other.a.get(), NSLayoutAttributeLeft, other.root.get(), NSLayoutAttributeLeft);
    equal(other.a.get(), NSLayoutAttributeTop, other.root.get(), NSLayoutAttributeTop);
    root->layoutIfNeeded();
    other.root->layoutIfNeeded();
    const auto othersInvalidate = [&](int count) {
        for (int i = 0; i < count; ++i) other.a->setIntrinsic({static_cast<CGFloat>(11 + i % 2), 10});
        other.root->layoutIfNeeded();
    };
    const auto sizeOf = [](const std::string& text) {
        auto fresh = std::make_shared<UILabel>();
        fresh->setText(text);
        return fresh->intrinsicContentSize();
    };
    int step = 0;
    for (int others : {0, 1, 62, 63, 64, 65, 200}) {
        for (bool labelFirst : {true, false}) {
            SCOPED_TRACE(std::to_string(others) + (labelFirst ? " after the label" : " before the label"));
            // Confirmed at a layout of its own tree with nothing changed.
            root->layoutIfNeeded();
            const std::string text = std::string(static_cast<std::size_t>(1 + step++ % 7), 'W') + " text";
            if (!labelFirst) othersInvalidate(others);
            label->setText(text);
            if (labelFirst) othersInvalidate(others);
            root->layoutIfNeeded();
            const CGSize size = sizeOf(text);
            EXPECT_EQ(label->frame(), (CGRect{{5, 7}, size}));
            EXPECT_EQ(neighbour->frame().origin.y, 7 + size.height + 3);
        }
    }
}

// The priorities that weigh a label's (an image view's) intrinsic size
// against other constraints, and an image view's image, are read again
// after they change.
TEST_F(AutoLayout, ThePrioritiesOfAnIntrinsicSizeAndAnImageAreSeenByTheNextLayout) {
    auto root = std::make_shared<UIView>(CGRect{{0, 0}, {300, 400}});
    auto label = std::make_shared<UILabel>();
    auto image = std::make_shared<UIImageView>();
    root->addSubview(label);
    root->addSubview(image);
    for (UIView* v : {static_cast<UIView*>(label.get()), static_cast<UIView*>(image.get())}) {
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
        equal(v, NSLayoutAttributeLeft, root.get(), NSLayoutAttributeLeft);
        equal(v, NSLayoutAttributeTop, root.get(), NSLayoutAttributeTop);
        // Stretched to the root's height (unless it hugs harder), at most
        // 10 wide (unless it resists harder).
        pin(v, NSLayoutAttributeBottom, NSLayoutRelationEqual, root.get(), NSLayoutAttributeBottom, 1, 0, 300);
        size(v, NSLayoutAttributeWidth, 10, NSLayoutRelationLessThanOrEqual, 600);
    }
    label->setText("Hello there");
    image->setImage(UIImage::imageWithRGBAData(40, 20, std::vector<std::uint8_t>(40 * 20 * 4, 255)));
    const CGSize text = label->intrinsicContentSize();
    ASSERT_GT(text.width, 10);
    struct Step {
        const char* name;
        std::function<void()> change;
        CGSize label, image;
    };
    const std::vector<Step> steps = {
        {"placed", [] {}, {text.width, 400}, {40, 400}},
        {"hugging harder",
         [&] {
             label->setContentHuggingPriority(400, UILayoutConstraintAxisVertical);
             image->setContentHuggingPriority(400, UILayoutConstraintAxisVertical);
         },
         {text.width, text.height},
         {40, 20}},
        {"resisting less",
         [&] {
             label->setContentCompressionResistancePriority(500, UILayoutConstraintAxisHorizontal);
             image->setContentCompressionResistancePriority(500, UILayoutConstraintAxisHorizontal);
         },
         {10, text.height},
         {10, 20}},
        {"another image",
         [&] { image->setImage(UIImage::imageWithRGBAData(8, 30, std::vector<std::uint8_t>(8 * 30 * 4, 255))); },
         {10, text.height},
         {8, 30}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        root->layoutIfNeeded();
        EXPECT_EQ(label->frame(), (CGRect{{0, 0}, step.label}));
        EXPECT_EQ(image->frame(), (CGRect{{0, 0}, step.image}));
    }
}

TEST_F(AutoLayout, AFrameMovedBehindTheEnginesBackIsPutBackAtTheNextLayout) {
    struct Meddling {
        const char* name;
        std::function<void(UIView&)> apply;
    };
    const std::vector<Meddling> cases = {
        {"the view's frame",
         [](UIView& v) {
             v.setFrame({{1, 2}, {3, 4}});
         }},
        {"the view's centre",
         [](UIView& v) {
             v.setCenter({0, 0});
         }},
        {"the layer's position",
         [](UIView& v) {
             v.layer()->setPosition({5, 5});
         }},
        {"the layer's bounds",
         [](UIView& v) {
             v.layer()->setBounds({{0, 0}, {1, 1}});
         }},
        {"the layer's anchor point",
         [](UIView& v) {
             v.layer()->setAnchorPoint({0, 0});
         }},
        {"a transform set and taken back",
         [](UIView& v) {
             v.setTransform(CGAffineTransformMakeScale(2, 2));
             v.setBounds({{0, 0}, {8, 8}});
             v.setTransform(CGAffineTransformIdentity);
         }},
    };
    const CGRect placed{{10, 20}, {30, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft, 10);
        equal(s.a.get(), NSLayoutAttributeTop, s.root.get(), NSLayoutAttributeTop, 20);
        size(s.a.get(), NSLayoutAttributeWidth, 30);
        size(s.a.get(), NSLayoutAttributeHeight, 40);
        s.root->layoutIfNeeded();
        ASSERT_EQ(s.a->frame(), placed);
        // Laid out again with nothing changed: still there.
        s.root->setNeedsLayout();
        s.root->layoutIfNeeded();
        c.apply(*s.a);
        s.root->setNeedsLayout();
        s.root->layoutIfNeeded();
        EXPECT_EQ(s.a->frame(), placed);
        c.apply(*s.a);
        s.root->setNeedsLayout();
        s.root->layer()->layoutIfNeeded();
        EXPECT_EQ(s.a->frame(), placed);
    }
}

// A view whose intrinsic height follows its width (600 / width), as a
// wrapping text view's does, without ever invalidating it.
class WidthFollower : public UIView {
public:
    CGSize intrinsicContentSize() const override {
        const CGFloat width = bounds().size.width;
        return {UIViewNoIntrinsicMetric, width > 0 ? 600 / width : UIViewNoIntrinsicMetric};
    }
};

TEST_F(AutoLayout, AnIntrinsicSizeFollowingTheBoundsIsSeenByTheLayerPassesAfterTheyMove) {
    Scene s;
    auto fixed = std::make_shared<UIView>(CGRect{{0, 0}, {100, 10}});
    auto follower = std::make_shared<WidthFollower>();
    s.root->addSubview(fixed);
    s.root->addSubview(follower);
    follower->setTranslatesAutoresizingMaskIntoConstraints(false);
    equal(follower.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft);
    equal(follower.get(), NSLayoutAttributeTop, fixed.get(), NSLayoutAttributeBottom);
    equal(follower.get(), NSLayoutAttributeWidth, fixed.get(), NSLayoutAttributeWidth);
    // A neighbour whose layer does not move.
    equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft, 7);
    pinVertically(s.a.get(), s.root.get());
    size(s.a.get(), NSLayoutAttributeWidth, 20);
    const auto layerPass = [&] {
        s.root->setNeedsLayout();
        s.root->layer()->layoutIfNeeded();
    };
    struct Step {
        const char* name;
        std::function<void()> change;
        CGRect follower;
    };
    const std::vector<Step> steps = {
        {"placed, then read at its width", [] {}, {{0, 10}, {100, 6}}},
        {"the fixed view widened through its layer",
         [&] {
             fixed->layer()->setBounds({{0, 0}, {200, 10}});
         },
         {{0, 10}, {200, 3}}},
        {"the fixed view narrowed through the view",
         [&] {
             fixed->setFrame({{0, 0}, {50, 10}});
         },
         {{0, 10}, {50, 12}}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // The pass that gives the follower its width, then the one after it.
        layerPass();
        layerPass();
        EXPECT_EQ(follower->frame(), step.follower);
        EXPECT_EQ(s.a->frame(), (CGRect{{7, 0}, {20, 10}}));
    }
}

// A constrained panel (with a dot placed inside it) moved between two cards
// of one tree: its subtree was solved in the first card's coordinates.
TEST_F(AutoLayout, ConstrainedSubtreeMovedIntoAnotherFixedViewLaysOutThere) {
    struct Case {
        const char* name;
        bool toOtherCard;
        CGRect panel;
    };
    const std::vector<Case> cases = {
        {"into the other card", true, {{20, 30}, {100, 60}}},
        {"out and back into its card", false, {{20, 30}, {100, 60}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardTree tree;
        Card first({{0, 80}, {320, 100}}), second({{0, 300}, {320, 100}});
        tree.root->addSubview(first.view);
        tree.shelf->addSubview(second.view);
        auto panel = std::make_shared<UIView>();
        auto dot = std::make_shared<UIView>();
        first.view->addSubview(panel);
        panel->addSubview(dot);
        panel->setTranslatesAutoresizingMaskIntoConstraints(false);
        dot->setTranslatesAutoresizingMaskIntoConstraints(false);
        const auto place = [&](UIView* card, CGFloat left, CGFloat top) {
            equal(panel.get(), NSLayoutAttributeLeft, card, NSLayoutAttributeLeft, left);
            equal(panel.get(), NSLayoutAttributeTop, card, NSLayoutAttributeTop, top);
        };
        place(first.view.get(), 10, 10);
        size(panel.get(), NSLayoutAttributeWidth, 100);
        size(panel.get(), NSLayoutAttributeHeight, 60);
        equal(dot.get(), NSLayoutAttributeRight, panel.get(), NSLayoutAttributeRight, -2);
        equal(dot.get(), NSLayoutAttributeBottom, panel.get(), NSLayoutAttributeBottom, -3);
        size(dot.get(), NSLayoutAttributeWidth, 4);
        size(dot.get(), NSLayoutAttributeHeight, 4);
        tree.root->layoutIfNeeded();
        EXPECT_EQ(panel->frame(), (CGRect{{10, 10}, {100, 60}}));

        UIView* card = c.toOtherCard ? second.view.get() : first.view.get();
        panel->removeFromSuperview();
        tree.root->layoutIfNeeded();
        card->addSubview(panel);
        place(card, 20, 30);
        tree.root->layoutIfNeeded();
        EXPECT_EQ(panel->superview().get(), card);
        EXPECT_EQ(panel->frame(), c.panel);
        EXPECT_EQ(dot->frame(), (CGRect{{94, 53}, {4, 4}}));
        EXPECT_EQ(first.title->frame(), (CGRect{{10, 5}, {300, 20}}));
        EXPECT_EQ(second.title->frame(), (CGRect{{10, 5}, {300, 20}}));

        // The card it is in moves; the panel stays where it is in the card.
        card->setFrame({{0, 40}, {320, 100}});
        tree.root->setNeedsLayout();
        tree.root->layoutIfNeeded();
        EXPECT_EQ(panel->frame(), c.panel);
        EXPECT_EQ(dot->frame(), (CGRect{{94, 53}, {4, 4}}));
    }
}

}  // namespace

// Two cards laid out in one tree, one of them holding a fixed plate with a
// dot tied to the card's title (across the plate's edge) and a badge tied to a
// marker placed in the root (across the card's edge). A layout after a change
// sets the frames a tree built with the change would have, however few of
// the card's values the change moved.
struct SpacesScene {
    CardTree tree;
    Card first{{{0, 80}, {320, 100}}};
    Card second{{{0, 300}, {320, 100}}};
    std::shared_ptr<UIView> plate = std::make_shared<UIView>(CGRect{{5, 50}, {40, 20}});
    std::shared_ptr<UIView> dot = std::make_shared<UIView>();
    std::shared_ptr<UIView> marker = std::make_shared<UIView>();
    std::shared_ptr<UIView> badge = std::make_shared<UIView>();
    std::shared_ptr<NSLayoutConstraint> markerTop;
    SpacesScene() {
        tree.root->addSubview(first.view);
        tree.root->addSubview(second.view);
        tree.root->addSubview(marker);
        first.view->addSubview(plate);
        first.view->addSubview(badge);
        plate->addSubview(dot);
        for (const auto& v : {dot, marker, badge}) v->setTranslatesAutoresizingMaskIntoConstraints(false);
        equal(dot.get(), NSLayoutAttributeLeft, plate.get(), NSLayoutAttributeLeft, 2);
        equal(dot.get(), NSLayoutAttributeTop, first.title.get(), NSLayoutAttributeBottom, 1.25);
        size(dot.get(), NSLayoutAttributeWidth, 4);
        size(dot.get(), NSLayoutAttributeHeight, 4);
        markerTop = equal(marker.get(), NSLayoutAttributeTop, tree.root.get(), NSLayoutAttributeTop, 70);
        equal(marker.get(), NSLayoutAttributeLeft, tree.root.get(), NSLayoutAttributeLeft);
        size(marker.get(), NSLayoutAttributeWidth, 8);
        size(marker.get(), NSLayoutAttributeHeight, 8);
        equal(badge.get(), NSLayoutAttributeTop, marker.get(), NSLayoutAttributeBottom, 3);
        equal(badge.get(), NSLayoutAttributeRight, first.view.get(), NSLayoutAttributeRight, -4);
        size(badge.get(), NSLayoutAttributeWidth, 6);
        size(badge.get(), NSLayoutAttributeHeight, 6);
    }
};

TEST_F(AutoLayout, EveryChangeReachesTheFramesOfTheSpacesItMoves) {
    struct Case {
        const char* name;
        std::function<void(SpacesScene&)> change;
    };
    const std::vector<Case> cases = {
        {"nothing", [](SpacesScene&) {}},
        {"a constant in the other card", [](SpacesScene& s) { s.second.titleHeight->setConstant(31); }},
        {"a constant in the card, which the plate's dot follows",
         [](SpacesScene& s) { s.first.titleHeight->setConstant(26); }},
        {"an intrinsic size in the card",
         [](SpacesScene& s) {
             s.first.body->setIntrinsic({-1, 41});
         }},
        {"a constrained view's frame set by hand",
         [](SpacesScene& s) {
             s.first.body->setFrame({{1, 2}, {3, 4}});
         }},
        {"a constrained view's frame set by hand in the plate",
         [](SpacesScene& s) {
             s.dot->setFrame({{9, 9}, {1, 1}});
         }},
        {"the card's size",
         [](SpacesScene& s) {
             s.first.view->setFrame({{0, 80}, {300, 120}});
         }},
        {"the card moved by a quarter point (edges round elsewhere)",
         [](SpacesScene& s) {
             s.first.view->setFrame({{0, 80.25}, {320, 100}});
         }},
        {"the marker the card's badge follows, in the root", [](SpacesScene& s) { s.markerTop->setConstant(33); }},
        {"a constrained view arriving in the card",
         [](SpacesScene& s) {
             auto extra = std::make_shared<UIView>();
             s.first.view->addSubview(extra);
             extra->setTranslatesAutoresizingMaskIntoConstraints(false);
             equal(extra.get(), NSLayoutAttributeTop, s.first.body.get(), NSLayoutAttributeBottom, 2);
             equal(extra.get(), NSLayoutAttributeLeft, s.first.view.get(), NSLayoutAttributeLeft, 3);
             size(extra.get(), NSLayoutAttributeWidth, 7);
             size(extra.get(), NSLayoutAttributeHeight, 7);
         }},
        {"a constrained view leaving the card", [](SpacesScene& s) { s.badge->removeFromSuperview(); }},
        {"the other card out and back at another place",
         [](SpacesScene& s) {
             s.second.view->removeFromSuperview();
             s.second.view->setFrame({{0, 250.5}, {320, 100}});
             s.tree.root->addSubview(s.second.view);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpacesScene kept;
        kept.tree.root->layoutIfNeeded();
        c.change(kept);
        kept.tree.root->layoutIfNeeded();
        SpacesScene built;
        c.change(built);
        built.tree.root->layoutIfNeeded();
        expectSameFrames(*kept.tree.root, *built.tree.root);
    }
}

TEST_F(AutoLayout, ViewsLeavingAndArrivingInAnyOrderLeaveTheOthersPlaced) {
    // Many constrained views, a third of them taken out (and destroyed) in a
    // scattered order and as many new ones added: the engine keeps finding
    // every view still there, so each follows its constraint's new constant.
    auto root = std::make_shared<UIView>(CGRect{{0, 0}, {300, 2000}});
    struct Placed {
        std::shared_ptr<UIView> view;
        std::shared_ptr<NSLayoutConstraint> top;
        CGFloat left = 0;
    };
    std::vector<Placed> placed;
    const auto add = [&](int i) {
        auto view = std::make_shared<UIView>();
        root->addSubview(view);
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        const CGFloat left = i % 50;
        equal(view.get(), NSLayoutAttributeLeft, root.get(), NSLayoutAttributeLeft, left);
        auto top = equal(view.get(), NSLayoutAttributeTop, root.get(), NSLayoutAttributeTop, i * 5);
        size(view.get(), NSLayoutAttributeWidth, 10);
        size(view.get(), NSLayoutAttributeHeight, 4);
        placed.push_back({view, top, left});
    };
    for (int i = 0; i < 240; ++i) add(i);
    root->layoutIfNeeded();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (size_t k = 0; k < 80; ++k) {
            const size_t at = (k * 97 + round * 31) % placed.size();
            placed[at].view->removeFromSuperview();
            placed.erase(placed.begin() + static_cast<std::ptrdiff_t>(at));
            root->layoutIfNeeded();
        }
        for (int i = 0; i < 80; ++i) add(240 + round * 80 + i);
        for (auto& p : placed) p.top->setConstant(p.top->constant() + 1);
        root->layoutIfNeeded();
        for (const auto& p : placed) {
            ASSERT_EQ(p.view->frame(), (CGRect{{p.left, p.top->constant()}, {10, 4}}));
        }
    }
}

TEST_F(AutoLayout, AFrameAnObserverChangedWhileItWasSetIsSetAgainByTheNextLayout) {
    Scene s;
    equal(s.a.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft, 10);
    auto top = equal(s.a.get(), NSLayoutAttributeTop, s.root.get(), NSLayoutAttributeTop, 5);
    size(s.a.get(), NSLayoutAttributeWidth, 40);
    size(s.a.get(), NSLayoutAttributeHeight, 20);
    // A neighbour whose change has the layout set the frames again.
    equal(s.b.get(), NSLayoutAttributeLeft, s.root.get(), NSLayoutAttributeLeft);
    pinVertically(s.b.get(), s.root.get());
    auto width = size(s.b.get(), NSLayoutAttributeWidth, 5);
    s.root->layoutIfNeeded();
    ASSERT_EQ(s.a->frame(), (CGRect{{10, 5}, {40, 20}}));
    bool moveOnce = true;
    s.a->addObserver("bounds", NSKeyValueObservingOptionNew, [&](const PlatformObservedChange&) {
        if (!moveOnce) return;
        moveOnce = false;
        s.a->setFrame({{0, 0}, {1, 1}});
    });
    top->setConstant(9);
    s.root->layoutIfNeeded();
    ASSERT_EQ(s.a->frame(), (CGRect{{0, 0}, {1, 1}}));
    width->setConstant(6);
    s.root->layoutIfNeeded();
    EXPECT_EQ(s.b->frame(), (CGRect{{0, 0}, {6, 10}}));
    EXPECT_EQ(s.a->frame(), (CGRect{{10, 9}, {40, 20}}));
}
