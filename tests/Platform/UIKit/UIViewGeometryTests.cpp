#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

using ViewGeometry = PlatformTest;

std::shared_ptr<UIView> makeGeometryView(CGRect frame) {
    return std::make_shared<UIView>(frame);
}

void expectPointNear(CGPoint p, CGPoint expected) {
    EXPECT_NEAR(p.x, expected.x, 1e-9);
    EXPECT_NEAR(p.y, expected.y, 1e-9);
}

TEST_F(ViewGeometry, FrameCenterAndBoundsStayInStep) {
    auto view = makeGeometryView(CGRectMake(10, 20, 100, 50));
    EXPECT_EQ(view->center(), CGPointMake(60, 45));
    EXPECT_EQ(view->bounds(), CGRectMake(0, 0, 100, 50));
    view->setCenter(CGPointMake(0, 0));
    EXPECT_EQ(view->frame(), CGRectMake(-50, -25, 100, 50));
    view->setBounds(CGRectMake(30, 40, 20, 10));  // the origin is a scroll offset: the frame keeps its centre
    EXPECT_EQ(view->frame(), CGRectMake(-10, -5, 20, 10));
    view->setTransform(CGAffineTransformMakeScale(2, 3));
    EXPECT_EQ(view->frame(), CGRectMake(-20, -15, 40, 30));
    EXPECT_EQ(view->bounds().size, CGSizeMake(20, 10));
    view->setFrame(CGRectMake(0, 0, 80, 60));  // scaled: the bounds take the unscaled size
    EXPECT_EQ(view->bounds().size, CGSizeMake(40, 20));
    EXPECT_EQ(view->center(), CGPointMake(40, 30));
    EXPECT_EQ(view->layer()->affineTransform(), CGAffineTransformMakeScale(2, 3));
}

TEST_F(ViewGeometry, ConvertsThroughScrollOffsetsTransformsAndWindows) {
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
    auto scroller = makeGeometryView(CGRectMake(0, 64, 320, 416));
    scroller->setBounds(CGRectMake(0, 200, 320, 416));  // scrolled 200 down
    window->addSubview(scroller);
    auto cell = makeGeometryView(CGRectMake(0, 220, 320, 44));
    scroller->addSubview(cell);
    auto turned = makeGeometryView(CGRectMake(100, 0, 40, 20));
    turned->setTransform(CGAffineTransformMakeRotation(M_PI / 2));  // about its centre (120, 10)
    cell->addSubview(turned);

    // Cell at y 220 of the content, 200 scrolled away, below a 64-point bar.
    expectPointNear(cell->convertPoint(CGPointZero, nullptr), CGPointMake(0, 84));
    expectPointNear(cell->convertPoint(CGPointZero, window), CGPointMake(0, 84));
    expectPointNear(window->convertPoint(CGPointMake(0, 84), cell), CGPointZero);
    expectPointNear(cell->convertPointFrom(CGPointMake(0, 84), nullptr), CGPointZero);
    // (0, 0) of the turned view: 20 left and 10 up of its centre, turned a
    // quarter: (120 + 10, 10 − 20) in the cell.
    expectPointNear(turned->convertPoint(CGPointZero, cell), CGPointMake(130, -10));
    const CGRect box = turned->convertRect(turned->bounds(), scroller);
    EXPECT_NEAR(box.origin.x, 110, 1e-9);
    EXPECT_NEAR(box.origin.y, 210, 1e-9);
    EXPECT_NEAR(box.size.width, 20, 1e-9);
    EXPECT_NEAR(box.size.height, 40, 1e-9);
    // Between windows: through the screen.
    auto other = std::make_shared<UIWindow>(CGRectMake(0, 100, 320, 100));
    auto inOther = makeGeometryView(CGRectMake(5, 5, 10, 10));
    other->addSubview(inOther);
    expectPointNear(inOther->convertPoint(CGPointZero, cell), CGPointMake(5, 21));
    // Views without a window convert to their root.
    auto loose = makeGeometryView(CGRectMake(50, 50, 10, 10));
    auto looseChild = makeGeometryView(CGRectMake(1, 2, 3, 4));
    loose->addSubview(looseChild);
    expectPointNear(looseChild->convertPoint(CGPointZero, nullptr), CGPointMake(1, 2));
}

// Answers hits in a margin of 10 points around its bounds.
class WideTouchView : public UIView {
public:
    using UIView::UIView;
    bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>&) override {
        return CGRectContainsPoint(CGRectInset(bounds(), -10, -10), point);
    }
};

TEST_F(ViewGeometry, HitTestingTable) {
    struct Case {
        const char* name;
        std::function<void(UIView& front)> setUp;
        CGPoint point;
        const char* expected;  // "front", "back", "root" or "none"
    };
    const Case cases[] = {
        {"front-most wins", [](UIView&) {}, {50, 50}, "front"},
        {"hidden is skipped", [](UIView& f) { f.setHidden(true); }, {50, 50}, "back"},
        {"alpha below 0.01 is skipped", [](UIView& f) { f.setAlpha(0.009); }, {50, 50}, "back"},
        {"alpha 0.01 still counts", [](UIView& f) { f.setAlpha(0.01); }, {50, 50}, "front"},
        {"interaction off is skipped", [](UIView& f) { f.setUserInteractionEnabled(false); }, {50, 50}, "back"},
        {"only the back covers this", [](UIView&) {}, {10, 10}, "back"},
        {"outside both", [](UIView&) {}, {90, 10}, "root"},
        {"outside the root", [](UIView&) {}, {150, 150}, "none"},
        {"scaled front reaches further",
         [](UIView& f) { f.setTransform(CGAffineTransformMakeScale(2, 2)); },
         {25, 25},
         "front"},
        {"rotated front",
         [](UIView& f) { f.setTransform(CGAffineTransformMakeRotation(M_PI / 4)); },
         {60, 34},
         "front"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = makeGeometryView(CGRectMake(0, 0, 100, 100));
        auto back = makeGeometryView(CGRectMake(0, 0, 60, 60));
        auto front = makeGeometryView(CGRectMake(40, 40, 40, 40));
        root->addSubview(back);
        root->addSubview(front);
        c.setUp(*front);
        auto hit = root->hitTest(c.point, nullptr);
        const std::string name = !hit           ? "none"
                                 : hit == front ? "front"
                                 : hit == back  ? "back"
                                 : hit == root  ? "root"
                                                : "other";
        EXPECT_EQ(name, c.expected);
    }
}

TEST_F(ViewGeometry, HitTestingHonoursOverridesAndParentBounds) {
    auto root = makeGeometryView(CGRectMake(0, 0, 100, 100));
    auto button = std::make_shared<WideTouchView>(CGRectMake(40, 40, 20, 20));
    root->addSubview(button);
    EXPECT_EQ(root->hitTest(CGPointMake(35, 35), nullptr), button);  // in the margin
    EXPECT_EQ(root->hitTest(CGPointMake(25, 25), nullptr), root);

    // A subview sticking out of its superview is not hit outside the superview.
    auto small = makeGeometryView(CGRectMake(0, 0, 20, 20));
    auto sticking = makeGeometryView(CGRectMake(10, 10, 50, 50));
    root->addSubview(small);
    small->addSubview(sticking);
    EXPECT_EQ(root->hitTest(CGPointMake(15, 15), nullptr), sticking);
    EXPECT_EQ(root->hitTest(CGPointMake(15, 50), nullptr), root);

    // A scrolled superview: subviews are found at their content position.
    auto scroller = makeGeometryView(CGRectMake(0, 0, 100, 100));
    scroller->setBounds(CGRectMake(0, 500, 100, 100));
    auto row = makeGeometryView(CGRectMake(0, 520, 100, 20));
    scroller->addSubview(row);
    EXPECT_EQ(scroller->hitTest(CGPointMake(50, 530), nullptr), row);
    EXPECT_EQ(scroller->hitTest(CGPointMake(50, 30), nullptr), nullptr);  // not in the scrolled bounds
}

TEST_F(ViewGeometry, AutoresizingTable) {
    // Superview 100 × 100 grows to 200 × 150; the subview starts at (10, 20, 30, 40).
    struct Case {
        const char* name;
        UIViewAutoresizing mask;
        CGRect expected;
    };
    const Case cases[] = {
        {"none", UIViewAutoresizingNone, {{10, 20}, {30, 40}}},
        {"flexible width", UIViewAutoresizingFlexibleWidth, {{10, 20}, {130, 40}}},
        {"flexible height", UIViewAutoresizingFlexibleHeight, {{10, 20}, {30, 90}}},
        {"flexible left margin: pinned right", UIViewAutoresizingFlexibleLeftMargin, {{110, 20}, {30, 40}}},
        {"flexible right margin: stays", UIViewAutoresizingFlexibleRightMargin, {{10, 20}, {30, 40}}},
        {"flexible top margin: pinned bottom", UIViewAutoresizingFlexibleTopMargin, {{10, 70}, {30, 40}}},
        {"both margins: share in proportion (10 : 60)",
         UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin,
         {{10 + 100.0 / 7, 20}, {30, 40}}},
        {"all three: everything scales",
         UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleRightMargin,
         {{20, 20}, {60, 40}}},
        {"width and height", UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight, {{10, 20}, {130, 90}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = makeGeometryView(CGRectMake(0, 0, 100, 100));
        auto child = makeGeometryView(CGRectMake(10, 20, 30, 40));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame(CGRectMake(0, 0, 200, 150));
        const CGRect f = child->frame();
        EXPECT_NEAR(f.origin.x, c.expected.origin.x, 1e-9);
        EXPECT_NEAR(f.origin.y, c.expected.origin.y, 1e-9);
        EXPECT_NEAR(f.size.width, c.expected.size.width, 1e-9);
        EXPECT_NEAR(f.size.height, c.expected.size.height, 1e-9);
    }
}

TEST_F(ViewGeometry, AutoresizingReachesGrandchildrenAndCanBeOff) {
    auto root = makeGeometryView(CGRectMake(0, 0, 100, 100));
    auto middle = makeGeometryView(CGRectMake(0, 0, 100, 100));
    auto leaf = makeGeometryView(CGRectMake(0, 0, 100, 10));
    middle->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    leaf->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    root->addSubview(middle);
    middle->addSubview(leaf);
    root->setBounds(CGRectMake(0, 0, 300, 100));
    EXPECT_EQ(leaf->frame().size.width, 300);
    middle->setAutoresizesSubviews(false);
    root->setBounds(CGRectMake(0, 0, 100, 100));
    EXPECT_EQ(middle->frame().size.width, 100);
    EXPECT_EQ(leaf->frame().size.width, 300);
}

// Records layout passes into a shared log.
class LayoutView : public UIView {
public:
    LayoutView(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    void layoutSubviews() override {
        log_->push_back(name_);
        if (onLayout) onLayout();
    }
    std::function<void()> onLayout;

private:
    std::string name_;
    std::vector<std::string>* log_;
};

TEST_F(ViewGeometry, LayoutRunsTopDownWhenNeeded) {
    std::vector<std::string> log;
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 100, 100));
    auto parent = std::make_shared<LayoutView>("parent", &log);
    auto child = std::make_shared<LayoutView>("child", &log);
    window->addSubview(parent);
    parent->addSubview(child);
    runUntilIdle();
    log.clear();

    // Laying out the parent sizes the child, whose own layout follows in the same pass.
    parent->onLayout = [&] { child->setFrame(CGRectMake(0, 0, 50, 50)); };
    parent->setFrame(CGRectMake(0, 0, 100, 100));
    EXPECT_TRUE(log.empty());
    child->setNeedsLayout();
    parent->layoutIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));
    log.clear();
    parent->layoutIfNeeded();  // nothing pending
    EXPECT_TRUE(log.empty());

    // A move does not ask for layout; a new size does, for the end of the turn.
    parent->setCenter(CGPointMake(10, 10));
    runUntilIdle();
    EXPECT_TRUE(log.empty());
    child->setBounds(CGRectMake(0, 0, 60, 60));
    runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"child"}));
}

TEST_F(ViewGeometry, LayoutPassKeepsItsListOfSublayersThroughNestedPasses) {
    // The first child's layout adds a view beside it and lays out another
    // tree on its way: the pass still reaches the second child (its list of
    // sublayers is its own), and not the view added behind it, which waits.
    std::vector<std::string> log;
    auto parent = std::make_shared<LayoutView>("parent", &log);
    auto first = std::make_shared<LayoutView>("first", &log);
    auto second = std::make_shared<LayoutView>("second", &log);
    auto added = std::make_shared<LayoutView>("added", &log);
    auto other = std::make_shared<LayoutView>("other", &log);
    auto otherChild = std::make_shared<LayoutView>("otherChild", &log);
    parent->addSubview(first);
    parent->addSubview(second);
    other->addSubview(otherChild);
    parent->layoutIfNeeded();
    other->layoutIfNeeded();
    log.clear();
    first->onLayout = [&] {
        parent->addSubview(added);
        added->setNeedsLayout();
        otherChild->setNeedsLayout();
        other->layoutIfNeeded();
    };
    first->setNeedsLayout();
    second->setNeedsLayout();
    parent->layoutIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "otherChild", "second"}));
    log.clear();
    first->onLayout = nullptr;
    parent->layoutIfNeeded();  // the parent asked for it when the view arrived
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "added"}));
}

TEST_F(ViewGeometry, SettingTheFrameAViewHasIsHeardAndAnimatedAsBefore) {
    // A frame set again outside animation blocks and unobserved changes
    // nothing; everything that can tell such a set apart still sees it.
    struct Case {
        const char* name;
        CGRect start, set;
        std::function<void(UIView&, int&)> watch;  // counts what it hears in the int
        bool inBlock;
        int heard;
    };
    const auto viewFrame = [](UIView& view, int& heard) {
        view.addObserver("frame", NSKeyValueObservingOptionNew, [&heard](const PlatformObservedChange&) { ++heard; });
    };
    const auto layerPosition = [](UIView& view, int& heard) {
        view.layer()->addObserver("position", NSKeyValueObservingOptionNew,
                                  [&heard](const PlatformObservedChange&) { ++heard; });
    };
    const Case cases[] = {
        {"unobserved, no block", CGRectMake(10, 20, 30, 40), CGRectMake(10, 20, 30, 40), nullptr, false, 0},
        {"the view's frame observed", CGRectMake(10, 20, 30, 40), CGRectMake(10, 20, 30, 40), viewFrame, false, 1},
        {"the layer's position observed", CGRectMake(10, 20, 30, 40), CGRectMake(10, 20, 30, 40), layerPosition, false,
         1},
        {"inside an animation block", CGRectMake(10, 20, 30, 40), CGRectMake(10, 20, 30, 40), nullptr, true, 0},
        {"a width of -0 over +0", CGRectMake(10, 20, 0, 40), CGRectMake(10, 20, -0.0, 40), nullptr, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeGeometryView(c.start);
        int heard = 0;
        if (c.watch) c.watch(*view, heard);
        const std::uint64_t generation = CALayer::geometryGeneration();
        if (c.inBlock) {
            UIView::animateWithDuration(0.3, [&] { view->setFrame(c.set); });
            // The block animates what it set, as any set in a block does.
            EXPECT_FALSE(view->layer()->animationKeys().empty());
        } else {
            view->setFrame(c.set);
            EXPECT_TRUE(view->layer()->animationKeys().empty());
        }
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(CALayer::geometryGeneration(), generation);  // the same geometry
        EXPECT_EQ(std::signbit(view->bounds().size.width), std::signbit(c.set.size.width));
        EXPECT_EQ(view->frame(), c.set);
    }
}

TEST_F(ViewGeometry, SizingDefaults) {
    auto view = makeGeometryView(CGRectMake(5, 6, 70, 80));
    EXPECT_EQ(view->sizeThatFits(CGSizeMake(1, 1)), CGSizeMake(70, 80));
    EXPECT_EQ(view->intrinsicContentSize(), CGSizeMake(UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric));

    class Fitting : public UIView {
    public:
        using UIView::UIView;
        CGSize sizeThatFits(CGSize) const override { return {12, 34}; }
    };
    auto fitting = std::make_shared<Fitting>(CGRectMake(5, 6, 70, 80));
    fitting->sizeToFit();
    EXPECT_EQ(fitting->frame(), CGRectMake(5, 6, 12, 34));
}

TEST_F(ViewGeometry, ObserversHearGeometryChanges) {
    auto view = makeGeometryView(CGRectMake(0, 0, 10, 10));
    std::vector<std::string> heard;
    auto observer = std::make_shared<NSObject>();
    for (const char* key : {"frame", "bounds", "center", "alpha", "hidden", "transform"}) {
        view->addObserver(observer, key, NSKeyValueObservingOptionNew | NSKeyValueObservingOptionInitial,
                          [&heard, key](const PlatformObservedChange& c) {
                              heard.push_back(std::string(c.initial ? "initial " : "") + key);
                          });
    }
    EXPECT_EQ(heard.size(), 6u);  // the initial calls
    heard.clear();
    view->setFrame(CGRectMake(0, 0, 20, 20));
    EXPECT_EQ(heard, (std::vector<std::string>{"center", "bounds", "frame"}));
    heard.clear();
    view->setAlpha(0.5);
    view->setHidden(true);
    view->setTransform(CGAffineTransformMakeScale(2, 2));
    view->setCenter(CGPointZero);
    EXPECT_EQ(heard, (std::vector<std::string>{"alpha", "hidden", "transform", "center"}));
    observer.reset();
    heard.clear();
    view->setAlpha(1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(view->observationCount(), 0u);
}

TEST_F(ViewGeometry, ObserverSettingTheSamePropertyConverges) {
    // An observer that keeps a view inside a box by setting its frame again.
    auto view = makeGeometryView(CGRectZero);
    int calls = 0;
    view->addObserver("frame", NSKeyValueObservingOptionNew, [&](const PlatformObservedChange& c) {
        ++calls;
        const CGRect f = *c.newAs<CGRect>();
        if (f.size.width > 100) view->setFrame(CGRectMake(f.origin.x, f.origin.y, 100, f.size.height));
    });
    view->setFrame(CGRectMake(0, 0, 250, 10));
    EXPECT_EQ(view->frame().size.width, 100);
    EXPECT_EQ(calls, 2);
}

}  // namespace
