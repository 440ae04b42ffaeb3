/*
 * Checks how a layer's frame follows from its position, bounds, anchor point and transform, and
 * then how layers nest, convert coordinates, answer hit tests and key paths, run pending layout
 * and notify observers. The geometry tests work out the expected box with the CGAffineTransform
 * functions and compare it with the layer's answer, in two tests bit by bit. The layout tests use
 * a CALayer subclass that logs its name when laid out, so the log shows which layers a pass
 * visited and in what order. Waiting layers sit behind static CALayer calls rather than in one
 * tree, so layout left over from building a tree is usually drained and the log cleared before the
 * step under test.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "QuartzCoreTest.h"

namespace {

using Geometry = QuartzCoreTest;

// One row of the frame table. The frame is derived, so a row gives both what is stored after
// setting it (bounds and position) and what reading it back yields.
struct LayerFrameCase {
    const char* name;
    CGPoint anchor;
    CGAffineTransform transform;
    CGRect frame;           // set
    CGRect expectedBounds;  // after setting
    CGPoint expectedPosition;
    CGRect expectedFrame;  // read back
};

// With an identity transform, position is the frame's origin plus anchor times size: for the
// centre anchor 10 + 0.5 × 100 = 60 and 20 + 0.5 × 50 = 45. With scale 2 the size is divided
// first, 100 / 2 = 50, so that the scaled bounds fill the frame again. With the translation (5, 7)
// the position gives way by the same amount, 60 − 5 = 55 and 45 − 7 = 38.
TEST_F(Geometry, SettingFrameSetsPositionAndBoundsAroundTheAnchor) {
    const LayerFrameCase cases[] = {
        {"centre anchor",
         {0.5, 0.5},
         CGAffineTransformIdentity,
         {{10, 20}, {100, 50}},
         {{0, 0}, {100, 50}},
         {60, 45},
         {{10, 20}, {100, 50}}},
        {"top-left anchor",
         {0, 0},
         CGAffineTransformIdentity,
         {{10, 20}, {100, 50}},
         {{0, 0}, {100, 50}},
         {10, 20},
         {{10, 20}, {100, 50}}},
        {"bottom-right anchor",
         {1, 1},
         CGAffineTransformIdentity,
         {{10, 20}, {100, 50}},
         {{0, 0}, {100, 50}},
         {110, 70},
         {{10, 20}, {100, 50}}},
        {"scale 2 keeps the frame, halves the bounds",
         {0.5, 0.5},
         CGAffineTransformMakeScale(2, 2),
         {{0, 0}, {100, 50}},
         {{0, 0}, {50, 25}},
         {50, 25},
         {{0, 0}, {100, 50}}},
        {"translation moves position against it",
         {0.5, 0.5},
         CGAffineTransformMakeTranslation(5, 7),
         {{10, 20}, {100, 50}},
         {{0, 0}, {100, 50}},
         {55, 38},
         {{10, 20}, {100, 50}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = CALayer::layer();
        // Anchor and transform go in before the frame, because setting a frame solves for position
        // and bounds using the values held at that moment. Changing either one afterwards would
        // move or resize the frame instead.
        layer->setAnchorPoint(c.anchor);
        layer->setAffineTransform(c.transform);
        layer->setFrame(c.frame);
        EXPECT_EQ(layer->bounds(), c.expectedBounds);
        EXPECT_EQ(layer->position(), c.expectedPosition);
        EXPECT_EQ(layer->frame(), c.expectedFrame);
    }
}

// The frame (0, 0, 100, 50) puts the position at (50, 25). A quarter turn about that point makes
// the box 50 wide and 100 high, so its origin is (50 − 25, 25 − 50) = (25, −25). The tolerance is
// there because the cosine of M_PI / 2 is not exactly zero in floating point.
TEST_F(Geometry, FrameIsTheBoundingBoxOfTheRotatedBounds) {
    auto layer = CALayer::layer();
    layer->setFrame(CGRectMake(0, 0, 100, 50));
    layer->setAffineTransform(CGAffineTransformMakeRotation(M_PI / 2));
    const CGRect f = layer->frame();
    EXPECT_NEAR(f.origin.x, 25, 1e-9);
    EXPECT_NEAR(f.origin.y, -25, 1e-9);
    EXPECT_NEAR(f.size.width, 50, 1e-9);
    EXPECT_NEAR(f.size.height, 100, 1e-9);
    // Position and bounds are untouched by the transform.
    EXPECT_EQ(layer->position(), CGPointMake(50, 25));
    EXPECT_EQ(layer->bounds(), CGRectMake(0, 0, 100, 50));
}

TEST_F(Geometry, FrameWithoutTransformIsTheTransformedBoxBitForBit) {
    // Reading the frame of an untransformed layer skips the corners; it must
    // give what applying the identity gives, signed zeros and uneven
    // sums included, and layers whose transform only looks like the
    // identity (a zero rotation holds −0) take the full path.
    struct Case {
        CGRect bounds;
        CGPoint anchor, position;
    };
    // The rows are picked for results that a shortcut could get subtly wrong: signed zeros, a sum
    // where 1e16 swallows the small part, negative sizes, a tiny width, infinity and NaN.
    const Case cases[] = {
        {CGRectMake(0, 0, 100, 50), {0.5, 0.5}, {50, 25}},   {CGRectMake(0, 0, 0.1, 0.7), {0.3, 0.9}, {-0.0, 1e16}},
        {CGRectMake(0, 0, 10, 10), {0, 0}, {-0.0, -0.0}},    {CGRectMake(3, 4, -20, -30), {0.5, 0.25}, {7, -9}},
        {CGRectMake(0, 0, 1e-300, 3), {1, 1}, {0, 0}},       {CGRectMake(0, 0, -0.0, 4), {0.5, 0.5}, {1, 1}},
        {CGRectMake(0, 0, INFINITY, 4), {0.5, 0.5}, {1, 1}}, {CGRectMake(0, 0, 6, NAN), {0, 1}, {2, 2}},
    };
    // Comparing the raw bits is stricter than == in one way and looser in another: 0.0 and −0.0
    // compare equal but differ in their bits, while a NaN is unequal to itself yet has bits that
    // can match.
    const auto bits = [](CGRect r) {
        return std::vector<std::uint64_t>{
            std::bit_cast<std::uint64_t>(r.origin.x), std::bit_cast<std::uint64_t>(r.origin.y),
            std::bit_cast<std::uint64_t>(r.size.width), std::bit_cast<std::uint64_t>(r.size.height)};
    };
    // A rotation by 0 gives a = d = 1 and b = 0 but c = −0.0, so it equals the identity by value
    // and not by bits. Both transforms must agree with the same full computation.
    for (const CGAffineTransform& transform : {CGAffineTransformIdentity, CGAffineTransformMakeRotation(0)}) {
        for (const Case& c : cases) {
            auto layer = CALayer::layer();
            layer->setBounds(c.bounds);
            layer->setAnchorPoint(c.anchor);
            layer->setPosition(c.position);
            layer->setAffineTransform(transform);
            // The values are read back from the layer rather than taken from the row, so the
            // expected box starts from what the layer really holds, for instance for the row with
            // a negative size.
            const CGRect b = layer->bounds();
            const CGPoint a = layer->anchorPoint(), p = layer->position();
            // The bounds as seen from the anchor point, which is the origin the transform works
            // about. Adding the position afterwards places the box in the superlayer. The bounds
            // origin plays no part here: the row starting at (3, 4) gives the same frame as one
            // starting at (0, 0).
            const CGRect local = CGRectMake(-a.x * b.size.width, -a.y * b.size.height, b.size.width, b.size.height);
            const CGRect expected = CGRectOffset(CGRectApplyAffineTransform(local, transform), p.x, p.y);
            EXPECT_EQ(bits(layer->frame()), bits(expected))
                << c.bounds.size.width << " x " << c.bounds.size.height << " at " << c.position.x;

            // Setting a frame: the size through the transform's scale, the
            // position from the box of the new bounds.
            const CGRect target = CGRectMake(c.position.x, c.position.y, c.bounds.size.height, c.bounds.size.width);
            CGPoint position;
            CGRect newBounds;
            layer->positionAndBoundsForFrame(target, position, newBounds);
            // The absolute value keeps the size positive under a mirroring scale. Both transforms
            // here have a and d equal to 1, so the division leaves the target size as it is.
            const CGSize size =
                CGSizeMake(target.size.width / std::fabs(transform.a), target.size.height / std::fabs(transform.d));
            const CGRect box = CGRectApplyAffineTransform(
                CGRectMake(-a.x * size.width, -a.y * size.height, size.width, size.height), transform);
            // Solves for the position by matching centres: the target's centre must equal the
            // position plus the centre of the transformed box. The order of the operations
            // matters, since a rearranged sum could round differently and fail the bit comparison.
            const CGPoint expectedPosition{
                target.origin.x + target.size.width / 2 - (box.origin.x + box.size.width / 2),
                target.origin.y + target.size.height / 2 - (box.origin.y + box.size.height / 2)};
            // A CGRect serves only to pack the position and size into four numbers for the helper.
            // The size is the same on both sides, so this line tests the position; the next one
            // tests the size, and that the bounds origin is kept.
            EXPECT_EQ(bits(CGRect{position, size}), bits(CGRect{expectedPosition, size}));
            EXPECT_EQ(bits(newBounds), bits(CGRect{b.origin, size}));
        }
    }
}

TEST_F(Geometry, TheFrameFollowsEveryChangeOfTheTransformBitForBit) {
    // One layer through a run of transforms: each time its frame and the
    // position and bounds a frame gives are what applying the transform
    // gives, whether the transform is the identity again, only compares
    // equal to it (−0), changes only outside its affine part or scales; an
    // observer of the change reads the new frame, and a presentation copy
    // answers what its model does.
    const auto bits = [](CGRect r) {
        return std::vector<std::uint64_t>{
            std::bit_cast<std::uint64_t>(r.origin.x), std::bit_cast<std::uint64_t>(r.origin.y),
            std::bit_cast<std::uint64_t>(r.size.width), std::bit_cast<std::uint64_t>(r.size.height)};
    };
    CATransform3D perspective = CATransform3DIdentity;
    // This entry lies outside the six that the affine part is taken from, so the expected frame is
    // the same as for the identity although the 3D transform differs from it.
    perspective.m34 = -1.0 / 500;
    CATransform3D negativeZero = CATransform3DIdentity;
    // m41 is the x translation. As −0.0 it makes the matrix compare equal to the identity while
    // its bits differ, which could show in the sign of a zero in the result.
    negativeZero.m41 = -0.0;
    // The order is part of the test. The identity returns after a scale and again after other
    // transforms, so a layer that remembered something about its previous transform and failed to
    // renew it would give a stale frame at the next step.
    const std::pair<const char*, CATransform3D> steps[] = {
        {"identity", CATransform3DIdentity},
        {"scale", CATransform3DMakeScale(2, 3, 1)},
        {"identity again", CATransform3DIdentity},
        {"translation", CATransform3DMakeTranslation(5, -7, 0)},
        {"a -0 translation", negativeZero},
        {"perspective only", perspective},
        {"zero rotation", CATransform3DMakeAffineTransform(CGAffineTransformMakeRotation(0))},
        {"identity at last", CATransform3DIdentity},
    };
    auto layer = CALayer::layer();
    // Sizes and anchors such as 0.1 × 0.3 and 0.7 × 0.9 have no exact binary form, so a different
    // order of arithmetic is likely to show up in the last bits.
    layer->setBounds(CGRectMake(0, 0, 0.1, 0.7));
    layer->setAnchorPoint({0.3, 0.9});
    layer->setPosition({-0.0, 12.5});
    // What an observer of the transform reads of the frame once it changed.
    CGRect heard{};
    // The observer has to be called when the first step sets the identity on a new layer too:
    // heard starts as an empty rectangle, while the expected frame has the size 0.1 by 0.7.
    layer->addObserver("transform", NSKeyValueObservingOptionNew,
                       [&](const PlatformObservedChange&) { heard = layer->frame(); });
    for (const auto& [name, transform] : steps) {
        layer->setTransform(transform);
        const CGAffineTransform t = CATransform3DGetAffineTransform(transform);
        const CGRect b = layer->bounds();
        const CGPoint a = layer->anchorPoint(), p = layer->position();
        const CGRect local = CGRectMake(-a.x * b.size.width, -a.y * b.size.height, b.size.width, b.size.height);
        const CGRect expected = CGRectOffset(CGRectApplyAffineTransform(local, t), p.x, p.y);
        EXPECT_EQ(bits(layer->frame()), bits(expected)) << name;
        EXPECT_EQ(bits(heard), bits(expected)) << name;
        // Asked for anew at each step, after the model has changed, so the copy has to carry the
        // current transform along with the frame that follows from it.
        const auto presentation = layer->presentationLayer();
        ASSERT_TRUE(presentation) << name;
        EXPECT_EQ(bits(presentation->frame()), bits(expected)) << name;

        const CGRect target = CGRectMake(3, -4, 0.7, 0.1);
        CGPoint position;
        CGRect newBounds;
        layer->positionAndBoundsForFrame(target, position, newBounds);
        // Without rotation or skew the size is the target divided by the scale; for the scale step
        // that is 0.7 / 2 = 0.35 by 0.1 / 3. Otherwise the bounds keep their size and only the
        // position is solved for. The zero rotation takes the first branch as well, because its c
        // of −0.0 compares equal to 0.
        const CGSize size = t.b == 0 && t.c == 0 && t.a != 0 && t.d != 0
                                ? CGSizeMake(target.size.width / std::fabs(t.a), target.size.height / std::fabs(t.d))
                                : b.size;
        const CGRect box =
            CGRectApplyAffineTransform(CGRectMake(-a.x * size.width, -a.y * size.height, size.width, size.height), t);
        const CGPoint expectedPosition{target.origin.x + target.size.width / 2 - (box.origin.x + box.size.width / 2),
                                       target.origin.y + target.size.height / 2 - (box.origin.y + box.size.height / 2)};
        EXPECT_EQ(bits(CGRect{position, size}), bits(CGRect{expectedPosition, size})) << name;
        EXPECT_EQ(bits(newBounds), bits(CGRect{b.origin, size})) << name;
    }
}

TEST_F(Geometry, TheGeometryStampMovesWithEveryChangeThatCanMoveTheFrame) {
    // Whoever keeps a layer's frame may keep it while the stamp is the one it
    // read it at; so every change of bounds, position, anchor point or
    // transform moves the stamp (to a value it never had), and nothing else
    // does.
    auto layer = CALayer::layer();
    layer->setFrame(CGRectMake(1, 2, 30, 40));
    struct Case {
        const char* name;
        std::function<void(CALayer&)> change;
        bool moves;
    };
    // The rows run in order on one layer and build on each other. "bounds origin" keeps the 5 by 5
    // size set just before, so only the origin changes, and "the same transform again" needs the
    // scale set by the row above it.
    const Case cases[] = {
        {"position",
         [](CALayer& l) {
             l.setPosition({9, 9});
         },
         true},
        {"bounds size", [](CALayer& l) { l.setBounds(CGRectMake(0, 0, 5, 5)); }, true},
        {"bounds origin", [](CALayer& l) { l.setBounds(CGRectMake(3, 3, 5, 5)); }, true},
        {"anchor point",
         [](CALayer& l) {
             l.setAnchorPoint({0, 0});
         },
         true},
        {"transform", [](CALayer& l) { l.setAffineTransform(CGAffineTransformMakeScale(2, 2)); }, true},
        {"the same transform again", [](CALayer& l) { l.setAffineTransform(CGAffineTransformMakeScale(2, 2)); }, true},
        {"the same position", [](CALayer& l) { l.setPosition(l.position()); }, false},
        {"the same bounds", [](CALayer& l) { l.setBounds(l.bounds()); }, false},
        {"opacity", [](CALayer& l) { l.setOpacity(0.5); }, false},
        {"z position", [](CALayer& l) { l.setZPosition(3); }, false},
        {"another layer's position",
         [](CALayer&) {
             // Changes a layer that has nothing to do with the one under test. A stamp that was
             // simply one counter shared by all layers would move here and fail the row.
             CALayer::layer()->setPosition({4, 4});
         },
         false},
    };
    // Collects the stamps seen so far, starting with the first. Insertion reports false for a
    // value already present, so a row that moves the stamp must reach one that is new to the whole
    // run, not just different from the last.
    std::set<std::uint64_t> seen{layer->geometryStamp()};
    for (const Case& c : cases) {
        const std::uint64_t before = layer->geometryStamp();
        c.change(*layer);
        if (c.moves) {
            EXPECT_TRUE(seen.insert(layer->geometryStamp()).second) << c.name;
        } else {
            EXPECT_EQ(layer->geometryStamp(), before) << c.name;
        }
    }

    // A frame read by an observer while a position change is on its way
    // (the old frame) is read under a stamp the layer no longer has after it.
    std::uint64_t stampWhileChanging = 0;
    // With the prior option the observer is called before the change as well as after it, and the
    // flag picks the earlier call. At that point the layer still has its old frame.
    layer->addObserver("position", NSKeyValueObservingOptionPrior, [&](const PlatformObservedChange& change) {
        if (change.prior) stampWhileChanging = layer->geometryStamp();
    });
    // The position has to differ from the (9, 9) left by the rows above, since setting an equal
    // one moves no stamp.
    layer->setPosition({50, 60});
    // Zero is the starting value, so this shows that the observer's earlier call really happened;
    // without it the next check could pass with nothing recorded.
    EXPECT_NE(stampWhileChanging, 0u);
    EXPECT_NE(layer->geometryStamp(), stampWhileChanging);
}

TEST_F(Geometry, TheWatchedGenerationMovesWithTheChangesOfWatchedAndTrackingLayersOnly) {
    // Whoever read what watched and tracking layers hold may skip reading it
    // again while the generation is the same: every move of such a layer, and
    // every layer arriving, moves it; nothing else does.
    auto watched = CALayer::layer(), tracking = CALayer::layer(), plain = CALayer::layer();
    // The two flags are set on separate layers, so that each is shown to be enough by itself; the
    // plain layer has neither and acts as the control.
    watched->setGeometryWatched(true);
    tracking->setTracksSubtreeGeometry(true);
    for (const auto& l : {watched, tracking, plain}) l->setFrame(CGRectMake(1, 2, 30, 40));
    struct Case {
        const char* name;
        std::function<void()> change;
        bool moves;
    };
    // The rows share the three layers and run in order. Each compares the generation just before
    // and just after its own change, so only whether it moved counts, not by how much.
    const Case cases[] = {
        {"a watched layer's position",
         [&] {
             watched->setPosition({9, 9});
         },
         true},
        {"a watched layer's bounds", [&] { watched->setBounds(CGRectMake(0, 0, 5, 5)); }, true},
        {"a watched layer's anchor point",
         [&] {
             watched->setAnchorPoint({0, 0});
         },
         true},
        {"a watched layer's transform", [&] { watched->setAffineTransform(CGAffineTransformMakeScale(2, 2)); }, true},
        {"a tracking layer's position",
         [&] {
             tracking->setPosition({9, 9});
         },
         true},
        {"a watched layer's same position", [&] { watched->setPosition(watched->position()); }, false},
        {"a watched layer's opacity", [&] { watched->setOpacity(0.5); }, false},
        {"a plain layer's position",
         [&] {
             plain->setPosition({9, 9});
         },
         false},
        {"a plain layer's bounds", [&] { plain->setBounds(CGRectMake(0, 0, 5, 5)); }, false},
        {"a plain layer arriving", [&] { watched->addSublayer(CALayer::layer()); }, true},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = CALayer::watchedGeometryGeneration();
        c.change();
        EXPECT_EQ(CALayer::watchedGeometryGeneration() != before, c.moves) << c.name;
    }

    // What an observer read while a watched layer's change was on its way is
    // the old frame: the generation moves again after it.
    std::uint64_t whileChanging = 0;
    watched->addObserver("position", NSKeyValueObservingOptionPrior, [&](const PlatformObservedChange& change) {
        if (change.prior) whileChanging = CALayer::watchedGeometryGeneration();
    });
    // The position must be a new one, as the same-position row shows that an equal one leaves the
    // generation alone.
    watched->setPosition({50, 60});
    EXPECT_NE(whileChanging, 0u);
    EXPECT_NE(CALayer::watchedGeometryGeneration(), whileChanging);
}

// The position stays at (50, 50) and now marks the top-left corner instead of the centre, so the
// frame's origin becomes 50 − 0 × 100 = 50 on both axes.
TEST_F(Geometry, ChangingTheAnchorMovesTheFrameNotThePosition) {
    auto layer = CALayer::layer();
    layer->setFrame(CGRectMake(0, 0, 100, 100));
    layer->setAnchorPoint(CGPointMake(0, 0));
    EXPECT_EQ(layer->position(), CGPointMake(50, 50));
    EXPECT_EQ(layer->frame(), CGRectMake(50, 50, 100, 100));
}

TEST_F(Geometry, SublayerOrderFollowsAddInsertReplaceAndRemove) {
    auto parent = CALayer::layer();
    auto a = CALayer::layer(), b = CALayer::layer(), c = CALayer::layer(), d = CALayer::layer();
    // Spells the sublayers as letters in list order, which runs from back to front, so the last
    // letter is the topmost layer.
    auto names = [&] {
        std::string s;
        for (const auto& l : parent->sublayers()) s += l == a ? "a" : l == b ? "b" : l == c ? "c" : l == d ? "d" : "?";
        return s;
    };
    parent->addSublayer(a);
    parent->addSublayer(b);
    parent->insertSublayer(c, 0);
    EXPECT_EQ(names(), "cab");
    parent->insertSublayerAbove(d, c);
    EXPECT_EQ(names(), "cdab");
    // The layer is taken out before its new place is found: "cdab" without c is "dab", and c then
    // goes directly before b, giving "dacb".
    parent->insertSublayerBelow(c, b);  // moving within the same parent
    EXPECT_EQ(names(), "dacb");
    parent->addSublayer(d);  // re-adding puts it on top
    EXPECT_EQ(names(), "acbd");
    // An index past the end is treated as the end. With a taken out the list is "cbd", so a lands
    // last.
    parent->insertSublayer(a, 99);
    EXPECT_EQ(names(), "cbda");
    auto e = CALayer::layer();
    // The new layer takes over the old one's index: "cbda" becomes c, e, d, a, with e at index 1.
    // The replaced layer loses its superlayer.
    parent->replaceSublayer(b, e);
    EXPECT_EQ(parent->sublayers()[1], e);
    EXPECT_EQ(b->superlayer(), nullptr);
    d->removeFromSuperlayer();
    EXPECT_EQ(parent->sublayers().size(), 3u);
    EXPECT_EQ(d->superlayer(), nullptr);
    EXPECT_EQ(e->superlayer(), parent);
}

// A layer has one superlayer at a time, so adding it elsewhere takes it out of the first parent's
// list. Adding an ancestor, or the layer itself, leaves the list empty; a loop would leave walks
// up or down the tree without an end.
TEST_F(Geometry, AddingMovesBetweenParentsAndRefusesCycles) {
    auto first = CALayer::layer(), second = CALayer::layer(), child = CALayer::layer();
    first->addSublayer(child);
    second->addSublayer(child);
    EXPECT_TRUE(first->sublayers().empty());
    EXPECT_EQ(child->superlayer(), second);

    child->addSublayer(second);  // second is child's ancestor
    EXPECT_TRUE(child->sublayers().empty());
    child->addSublayer(child);
    EXPECT_TRUE(child->sublayers().empty());
}

// The link upwards does not own the parent. When the inner scope ends, the last owner of the
// parent is gone, and the child, still held by the test, must answer null rather than keep a
// dangling pointer.
TEST_F(Geometry, SuperlayerLinkClearsWhenTheParentGoesAway) {
    auto child = CALayer::layer();
    {
        auto parent = CALayer::layer();
        parent->addSublayer(child);
        EXPECT_EQ(child->superlayer(), parent);
    }
    EXPECT_EQ(child->superlayer(), nullptr);
}

TEST_F(Geometry, ConvertsPointsThroughBoundsOriginsAndTransforms) {
    auto root = CALayer::layer();
    root->setFrame(CGRectMake(0, 0, 320, 480));
    auto scroller = CALayer::layer();
    scroller->setFrame(CGRectMake(10, 20, 200, 200));
    // Setting the bounds leaves the position at (110, 120), so the scroller stays where it is in
    // the root while its content shifts up by 100.
    scroller->setBounds(CGRectMake(0, 100, 200, 200));  // scrolled down by 100
    root->addSublayer(scroller);
    auto scaled = CALayer::layer();
    // The frame is set before the transform, so the bounds stay 50 by 50. The other way round the
    // scale would be divided out and the bounds would be 25 by 25.
    scaled->setFrame(CGRectMake(0, 100, 50, 50));
    scaled->setAffineTransform(CGAffineTransformMakeScale(2, 2));  // about its centre (25, 125)
    scroller->addSublayer(scaled);

    // (0, 0) in scaled: 25 left and up of its centre, doubled → (-25, 75) in scroller.
    const CGPoint inScroller = scaled->convertPoint(CGPointZero, scroller.get());
    EXPECT_NEAR(inScroller.x, -25, 1e-9);
    EXPECT_NEAR(inScroller.y, 75, 1e-9);
    // Continues from (−25, 75) in the scroller: subtract the bounds origin (0, 100) and add the
    // frame's origin (10, 20), which gives (−15, −5).
    const CGPoint inRoot = scaled->convertPoint(CGPointZero, root.get());
    EXPECT_NEAR(inRoot.x, -15, 1e-9);
    EXPECT_NEAR(inRoot.y, -5, 1e-9);
    // Null means the root of the tree.
    EXPECT_EQ(scaled->convertPoint(CGPointZero, nullptr), inRoot);
    const CGPoint back = scaled->convertPointFrom(inRoot, root.get());
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);

    // Only the scale affects the size, 50 × 2 = 100. The origin matches the converted point above
    // because nothing in the chain rotates or mirrors.
    const CGRect r = scaled->convertRect(CGRectMake(0, 0, 50, 50), root.get());
    EXPECT_NEAR(r.origin.x, -15, 1e-9);
    EXPECT_NEAR(r.size.width, 100, 1e-9);
}

// The point (50, 50) lies in both sublayers, and the one added last wins. Hiding it uncovers the
// one behind. (90, 90) lies only in the hidden layer, so the root itself answers, and a point
// outside the root finds nothing.
TEST_F(Geometry, HitTestFindsTheFrontMostVisibleLayer) {
    auto root = CALayer::layer();
    root->setFrame(CGRectMake(0, 0, 100, 100));
    auto back = CALayer::layer(), front = CALayer::layer();
    back->setFrame(CGRectMake(0, 0, 60, 60));
    front->setFrame(CGRectMake(40, 40, 60, 60));
    root->addSublayer(back);
    root->addSublayer(front);
    EXPECT_EQ(root->hitTest(CGPointMake(50, 50)), front);
    front->setHidden(true);
    EXPECT_EQ(root->hitTest(CGPointMake(50, 50)), back);
    EXPECT_EQ(root->hitTest(CGPointMake(90, 90)), root);
    EXPECT_EQ(root->hitTest(CGPointMake(150, 150)), nullptr);
}

// Writing one component keeps the others: the position goes from (50, 20) to (70, 20) and the
// bounds from 100 by 40 to 10 by 40. An unknown component, an unknown key or a value of the wrong
// type is refused by returning false, and reading an unknown key gives a null value.
TEST_F(Geometry, KeyPathsReadAndWriteComponents) {
    auto layer = CALayer::layer();
    layer->setFrame(CGRectMake(0, 0, 100, 40));
    EXPECT_TRUE(layer->setValueForKeyPath("position.x", 70.0));
    EXPECT_EQ(layer->position(), CGPointMake(70, 20));
    EXPECT_TRUE(layer->setValueForKeyPath("bounds.size.width", 10.0));
    EXPECT_EQ(layer->bounds().size, CGSizeMake(10, 40));
    EXPECT_TRUE(layer->setValueForKeyPath("transform.rotation.z", M_PI / 2));
    EXPECT_NEAR(layer->valueForKeyPath("transform.rotation.z").doubleValue(), M_PI / 2, 1e-12);
    EXPECT_TRUE(layer->setValueForKeyPath("transform.scale", 3.0));
    EXPECT_NEAR(layer->valueForKeyPath("transform.scale.x").doubleValue(), 3, 1e-12);
    // The rotation survives a change of scale.
    EXPECT_NEAR(layer->valueForKeyPath("transform.rotation.z").doubleValue(), M_PI / 2, 1e-12);
    EXPECT_FALSE(layer->setValueForKeyPath("position.z", 1.0));
    EXPECT_FALSE(layer->setValueForKeyPath("noSuchKey", 1.0));
    EXPECT_TRUE(layer->valueForKeyPath("noSuchKey").isNull());
    EXPECT_FALSE(layer->setValueForKeyPath("opacity", CGPointMake(1, 1)));
}

// Writes its name to a log that the test owns. The log is held by plain pointer, so it has to
// outlive any layout of the layer; the tests declare it before the layers for that reason.
class LayoutRecordingLayer : public CALayer {
public:
    LayoutRecordingLayer(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    void layoutSublayers() override {
        // The name is logged before the hook runs, so a layout started from inside the hook
        // appears after the layer that caused it.
        log_->push_back(name_);
        if (then) then();
    }
    // Runs inside the layout (asks other layers for layout).
    std::function<void()> then;

private:
    std::string name_;
    std::vector<std::string>* log_;
};

TEST_F(Geometry, LayoutRunsTopDownOnlyWhereAsked) {
    std::vector<std::string> log;
    auto root = std::make_shared<LayoutRecordingLayer>("root", &log);
    auto child = std::make_shared<LayoutRecordingLayer>("child", &log);
    auto grandchild = std::make_shared<LayoutRecordingLayer>("grandchild", &log);
    root->addSublayer(child);
    child->addSublayer(grandchild);
    CALayer::layoutPendingLayers();  // adding asked for layout of the parents
    log.clear();

    grandchild->setNeedsLayout();
    root->setNeedsLayout();
    // The parent, child, is not waiting, so the climb stops at once and the waiting root is not
    // reached. Only grandchild is laid out, and root is left for the pending pass below.
    grandchild->layoutIfNeeded();  // climbs only through ancestors that need layout
    EXPECT_EQ(log, (std::vector<std::string>{"grandchild"}));
    log.clear();
    CALayer::layoutPendingLayers();
    EXPECT_EQ(log, (std::vector<std::string>{"root"}));
    log.clear();

    child->setNeedsLayout();
    root->setNeedsLayout();
    grandchild->setNeedsLayout();
    // Now the whole chain is waiting, so the climb from child reaches root, and the pass runs down
    // from there and takes in grandchild too. Nothing is left over for the pending pass.
    child->layoutIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string>{"root", "child", "grandchild"}));
    log.clear();
    CALayer::layoutPendingLayers();
    EXPECT_TRUE(log.empty());

    // A size change asks for layout; a move does not.
    child->setPosition(CGPointMake(5, 5));
    EXPECT_FALSE(child->needsLayout());
    child->setBounds(CGRectMake(0, 0, 10, 10));
    EXPECT_TRUE(child->needsLayout());
}

TEST_F(Geometry, AnExplicitTransactionAfterALayoutRequestLeavesTheLayoutToTheEndOfTheTurn) {
    std::vector<std::string> log;
    auto root = std::make_shared<LayoutRecordingLayer>("root", &log);
    auto child = std::make_shared<LayoutRecordingLayer>("child", &log);
    root->addSublayer(child);
    // Lets the turn end, which runs the layout that adding the child asked for and leaves no
    // transaction open.
    pump();
    log.clear();

    // A layer asked outside any transaction: the implicit one is open, so a
    // transaction begun and committed now nests in it (a half-built view's
    // observer committing a change must not lay out the whole tree).
    child->setNeedsLayout();
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    child->setOpacity(0.5);
    CATransaction::commit();
    EXPECT_TRUE(log.empty());
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"child"}));
    log.clear();

    // Nothing open before it: the outermost commit lays out what asked inside.
    CATransaction::begin();
    root->setNeedsLayout();
    // This commit runs the layout itself, before it returns, so the later pump finds nothing to
    // do.
    CATransaction::commit();
    EXPECT_EQ(log, (std::vector<std::string>{"root"}));
    log.clear();
    pump();
    EXPECT_TRUE(log.empty());
}

TEST_F(Geometry, LayoutReachesEveryWaitingLayerHoweverItCameToWait) {
    // root ─ a ─ a1 ─ a11
    //      └ b ─ b1          and a layer of another tree, other ─ moved.
    std::vector<std::string> log;
    std::map<std::string, std::shared_ptr<LayoutRecordingLayer>> l;
    for (const char* name : {"root", "a", "a1", "a11", "b", "b1", "other", "moved"})
        l[name] = std::make_shared<LayoutRecordingLayer>(name, &log);
    // Restores the tree before each case, since cases move layers to other parents. The map keeps
    // the layers alive while they are detached. The hooks are cleared before the pending pass, so
    // that one left by an earlier case cannot ask for layout again.
    const auto build = [&] {
        for (auto& [name, layer] : l) layer->removeFromSuperlayer();
        l["root"]->addSublayer(l["a"]);
        l["a"]->addSublayer(l["a1"]);
        l["a1"]->addSublayer(l["a11"]);
        l["root"]->addSublayer(l["b"]);
        l["b"]->addSublayer(l["b1"]);
        l["other"]->addSublayer(l["moved"]);
        for (auto& [name, layer] : l) layer->then = nullptr;
        CALayer::layoutPendingLayers();
        log.clear();
    };
    struct Case {
        const char* what;
        std::function<void()> ask;
        // The two lists split a case's work: what the layout of the root reaches at once, and what
        // is still waiting when the pending pass runs.
        std::vector<std::string> byRootLayout;  // root->layoutIfNeeded()
        std::vector<std::string> byEndOfTurn;   // what was left for the pass after it
    };
    const std::vector<Case> cases = {
        {"deep below layers that did not ask", [&] { l["a11"]->setNeedsLayout(); }, {"a11"}, {}},
        {"in two branches",
         [&] {
             // Asked for in the order b1, a1 but expected as a1, b1: a pass started at a layer
             // follows the tree, not the order of asking.
             l["b1"]->setNeedsLayout();
             l["a1"]->setNeedsLayout();
         },
         {"a1", "b1"},
         {}},
        {"arriving while waiting, with what waits below it",
         [&] {
             l["moved"]->setNeedsLayout();
             // Gaining a sublayer asks for layout, losing one does not: neither other, which gives
             // up moved, nor a, which gives up a1, appears in either list. b appears because a1 is
             // added to it.
             l["a1"]->addSublayer(l["moved"]);  // a1 asks too, being added to
             l["a11"]->setNeedsLayout();
             l["b"]->addSublayer(l["a1"]);  // a1 moves on, still waiting, its sublayers too
         },
         {"b", "a1", "a11", "moved"},
         {}},
        {"asked by a layout above or beside it, later in the pass",
         [&] {
             // Both requests land ahead of the pass: a11 lies below a, and b1 is in the branch
             // after it. The pass must notice them although neither was waiting when it began.
             l["a"]->then = [&] { l["a11"]->setNeedsLayout(); };
             l["a11"]->then = [&] { l["b1"]->setNeedsLayout(); };
             l["a"]->setNeedsLayout();
         },
         {"a", "a11", "b1"},
         {}},
        {"asked by a later layout, behind the pass",
         [&] {
             // By the time b is laid out the pass has already gone by branch a. It does not turn
             // back, so a1 waits for the pending pass.
             l["b"]->then = [&] { l["a1"]->setNeedsLayout(); };
             l["b"]->setNeedsLayout();
         },
         {"b"},
         {"a1"}},
        {"asked again by its own layout, once a pass",
         [&] {
             l["b1"]->then = [&] {
                 l["b1"]->then = nullptr;
                 l["b1"]->setNeedsLayout();
             };
             l["b1"]->setNeedsLayout();
         },
         {"b1"},
         {"b1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        c.ask();
        l["root"]->layoutIfNeeded();
        EXPECT_EQ(log, c.byRootLayout);
        log.clear();
        CALayer::layoutPendingLayers();
        EXPECT_EQ(log, c.byEndOfTurn);
        log.clear();
        for (auto& [name, layer] : l) EXPECT_FALSE(layer->needsLayout()) << name;
        CALayer::layoutPendingLayers();
        EXPECT_TRUE(log.empty());
    }
}

// A layout that changes its superlayer's list while the pass walks it: the
// pass visits the sublayers as the list stood when it began, each still there
// when its turn comes, once; a layer taken out and held by nothing else lives
// until the pass has left it.
TEST_F(Geometry, LayoutWalksTheSublayersAsTheyWereWhenItBegan) {
    using Layers = std::vector<LayoutRecordingLayer*>;  // a, b, c, d
    std::vector<std::string> log;
    // Keeps alive the layers that a case creates. In the case that moves a layer to another tree,
    // the new parent "other" is held only here, and through it so is the moved layer c, which is
    // why that case expects nothing to be gone.
    std::vector<std::shared_ptr<CALayer>> kept;  // layers the cases make
    const auto make = [&](const char* name) {
        auto layer = std::make_shared<LayoutRecordingLayer>(name, &log);
        kept.push_back(layer);
        return layer;
    };
    // Turns a plain pointer into an owning one. The calls that add layers take an owner, and a
    // layer that is taken out and put back needs one in between, as its old parent's list may have
    // been the last.
    const auto held = [](CALayer* layer) { return std::static_pointer_cast<CALayer>(layer->shared_from_this()); };
    struct Case {
        const char* what;
        std::function<void(CALayer& root, const Layers& l)> inB;  // runs inside b's layout
        std::vector<std::string> visited;
        std::vector<std::string> gone;  // of a, b, c, d: held by nothing once the pass is over
    };
    const std::vector<Case> cases = {
        {"takes out a later one",
         [](CALayer&, const Layers& l) { l[2]->removeFromSuperlayer(); },
         {"a", "b", "d"},
         {"c"}},
        {"takes out an earlier one",
         [](CALayer&, const Layers& l) { l[0]->removeFromSuperlayer(); },
         {"a", "b", "c", "d"},
         {"a"}},
        {"takes itself out",
         [](CALayer&, const Layers& l) { l[1]->removeFromSuperlayer(); },
         {"a", "b", "c", "d"},
         {"b"}},
        {"adds layers first and last",
         [&](CALayer& root, const Layers&) {
             // Both new layers are waiting when they join, yet the running pass leaves them out
             // because they were not in the list when it began. The pending pass at the end of the
             // loop picks them up.
             auto first = make("first"), last = make("last");
             first->setNeedsLayout();
             last->setNeedsLayout();
             root.insertSublayer(first, 0);
             root.addSublayer(last);
         },
         {"a", "b", "c", "d"},
         {}},
        {"moves the last to the front",
         [&](CALayer& root, const Layers& l) { root.insertSublayer(held(l[3]), 0); },
         {"a", "b", "c", "d"},
         {}},
        {"sets the list reversed",
         [&](CALayer& root, const Layers& l) {
             // Reversing the list neither changes the order of the running pass nor makes it visit
             // a layer twice.
             root.setSublayers({held(l[3]), held(l[2]), held(l[1]), held(l[0])});
         },
         {"a", "b", "c", "d"},
         {}},
        {"replaces a later one",
         [&](CALayer& root, const Layers& l) { root.replaceSublayer(held(l[2]), make("e")); },
         {"a", "b", "d"},
         {"c"}},
        {"moves a later one to another tree",
         [&](CALayer&, const Layers& l) { make("other")->addSublayer(held(l[2])); },
         {"a", "b", "d"},
         {}},
        {"takes a later one out and puts it back last",
         [&](CALayer& root, const Layers& l) {
             auto c = held(l[2]);
             c->removeFromSuperlayer();
             root.addSublayer(c);
         },
         {"a", "b", "c", "d"},
         {}},
        {"lays the list out again, where a later one takes out the last",
         [&](CALayer& root, const Layers& l) {
             // Starts a second pass over the list from inside the first. It logs root, passes over
             // a and b, which are no longer waiting, and lays out c, which takes out d. When the
             // outer pass resumes, c is already done and d has left the list, so neither is logged
             // again.
             l[2]->then = [d = l[3]] { d->removeFromSuperlayer(); };
             root.setNeedsLayout();
             root.layoutIfNeeded();
         },
         {"a", "b", "root", "c"},
         {"d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = std::make_shared<LayoutRecordingLayer>("root", &log);
        Layers l;
        std::map<std::string, std::weak_ptr<CALayer>> weak;
        for (const char* name : {"a", "b", "c", "d"}) {
            auto layer = std::make_shared<LayoutRecordingLayer>(name, &log);
            root->addSublayer(layer);
            // Only a plain pointer and a weak one are kept. Once the local owner goes out of
            // scope, the root's list is what holds the layer, so the check below can tell whether
            // it was let go.
            l.push_back(layer.get());
            weak[name] = layer;
        }
        // Adding the layers made the root wait as well. Draining that first means that only a, b,
        // c and d wait afterwards, so "root" shows up in the log only when a case asks for it.
        CALayer::layoutPendingLayers();
        for (auto* layer : l) layer->setNeedsLayout();
        // The hook belongs to b, which the root owns, so it keeps the root and its siblings as
        // plain pointers. An owning pointer to the root would form a cycle and keep the whole tree
        // alive.
        l[1]->then = [&, root = root.get(), l] { c.inB(*root, l); };
        log.clear();

        root->layoutIfNeeded();
        EXPECT_EQ(log, c.visited);
        // Checked before the list of kept layers is cleared, because clearing it would also
        // release layers that should still be alive at this point.
        for (const auto& [name, layer] : weak) {
            const bool gone = std::find(c.gone.begin(), c.gone.end(), name) != c.gone.end();
            EXPECT_EQ(layer.expired(), gone) << name;
        }
        CALayer::layoutPendingLayers();
        kept.clear();
    }
}

TEST_F(Geometry, PendingLayoutKeepsTheOrderAsLayersComeAndGo) {
    // Many separate layers ask for layout; most are laid out or destroyed
    // out of order before the turn ends (a scroll's cells), which compacts
    // the list of waiting layers; the rest still run once each, in the
    // order they asked.
    std::vector<std::string> log;
    std::vector<std::shared_ptr<LayoutRecordingLayer>> layers;
    for (int i = 0; i < 300; ++i) {
        layers.push_back(std::make_shared<LayoutRecordingLayer>(std::to_string(i), &log));
        layers.back()->setNeedsLayout();
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        // Leaves 30 of the 300 waiting: 3, 13, 23 up to 293. The 150 even ones are laid out at
        // once and the other 120 odd ones are destroyed, so the survivors lie scattered through
        // the list.
        if (i % 10 == 3) {
            expected.push_back(std::to_string(i));
        } else if (i % 2 == 0) {
            layers[i]->layoutIfNeeded();  // laid out now, leaves the list
        } else {
            layers[i].reset();  // destroyed while waiting
        }
    }
    layers[13]->setNeedsLayout();  // already waiting: keeps its place
    // Drops the names logged by the direct layouts in the loop, leaving only what the pending pass
    // writes.
    log.clear();
    layers.push_back(std::make_shared<LayoutRecordingLayer>("late", &log));
    // Asks after the list has shrunk, so it must still come behind the survivors: 31 names are
    // expected, "late" being the last.
    layers.back()->setNeedsLayout();
    expected.push_back("late");
    CALayer::layoutPendingLayers();
    EXPECT_EQ(log, expected);
    log.clear();
    CALayer::layoutPendingLayers();
    EXPECT_TRUE(log.empty());
}

TEST_F(Geometry, PendingLayoutRunsAtTheEndOfTheRunLoopTurn) {
    std::vector<std::string> log;
    auto root = std::make_shared<LayoutRecordingLayer>("root", &log);
    root->setNeedsLayout();
    // The second request changes nothing while the first is pending, so a single entry is expected
    // in the log.
    root->setNeedsLayout();
    EXPECT_TRUE(log.empty());  // never inside setNeedsLayout
    runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"root"}));
    EXPECT_FALSE(root->needsLayout());
}

// Setting a frame reaches observers as changes of the stored values, position first and then
// bounds. For this frame the x position is 0 + 0.5 × 20 = 10, and the width goes from 0 to 20.
// std::to_string prints six decimals, hence the form of the expected text.
TEST_F(Geometry, ObserversHearPositionAndBoundsOfAFrameChange) {
    auto layer = CALayer::layer();
    std::vector<std::string> heard;
    layer->addObserver("position", NSKeyValueObservingOptionNew, [&](const PlatformObservedChange& c) {
        heard.push_back("position " + std::to_string(c.newAs<CGPoint>()->x));
    });
    // Both options are requested because the observer reads the old width as well as the new one.
    layer->addObserver("bounds", NSKeyValueObservingOptionOld | NSKeyValueObservingOptionNew,
                       [&](const PlatformObservedChange& c) {
                           heard.push_back("bounds " + std::to_string(c.oldAs<CGRect>()->size.width) + "->" +
                                           std::to_string(c.newAs<CGRect>()->size.width));
                       });
    layer->setFrame(CGRectMake(0, 0, 20, 10));
    // An assertion that ends the test on failure, since the next lines index into the list.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], "position 10.000000");
    EXPECT_EQ(heard[1], "bounds 0.000000->20.000000");
}

}  // namespace
