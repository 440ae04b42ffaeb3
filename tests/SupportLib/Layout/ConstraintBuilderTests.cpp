/*
 * Runs ConstraintBuilder's make, update, remake and uninstall on small view trees and checks
 * either the frames that come out or the constraint objects that are handed back. A block receives
 * a ConstraintMaker, each chain in it names attributes, a relation and a target, and the call
 * returns the constraints in the order the chains stated them. Several tests index into that
 * returned list, so reordering chains in a block means renumbering the checks. Frames are read
 * only after a layout pass on the top view, because building a constraint does not by itself move
 * anything.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIView.h"
#include "PlatformTest.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

using Builder = PlatformTest;

// Header and body are siblings under a 320 by 480 root, so a constraint between them has root as
// its closest common superview. The expected numbers in the tests are worked out from that root
// size; changing it changes nearly all of them.
struct Scene {
    std::shared_ptr<UIView> root = std::make_shared<UIView>(CGRect{{0, 0}, {320, 480}});
    std::shared_ptr<UIView> header = std::make_shared<UIView>();
    std::shared_ptr<UIView> body = std::make_shared<UIView>();
    Scene() {
        root->addSubview(header);
        root->addSubview(body);
    }
    // Has to run after the constraints are built and before a frame is read, and again after they
    // change.
    void layout() { root->layoutIfNeeded(); }
};

// One row of the table: build receives a scene of its own, and expectedHeader is the header's
// frame in root's coordinates after layout.
struct MakeCase {
    const char* name;
    std::function<void(Scene&)> build;
    CGRect expectedHeader;
};

TEST_F(Builder, MakeStatesFramesFluently) {
    const std::vector<MakeCase> cases = {
        {"chained attributes with one offset",
         [](Scene& s) {
             ConstraintBuilder::make(s.header, [&](ConstraintMaker& make) {
                 // One offset at the end of the chain reaches both attributes named before it,
                 // giving x = 10 and y = 10.
                 make.left().top().equalTo(s.root).offset(10);
                 // Offsets are added along the axis, so moving in from the right edge takes a
                 // negative one: 320 - 10 = 310, and 310 - 10 leaves a width of 300.
                 make.right().equalTo(s.root).offset(-10);
                 make.height().equalTo(44);
             });
         },
         {{10, 10}, {300, 44}}},
        {"edges with insets",
         [](Scene& s) {
             ConstraintBuilder::make(s.header, [&](ConstraintMaker& make) {
                 // The insets come in the order top, left, bottom, right: x = 2, y = 1, width 320
                 // - 2 - 4 = 314, height 480 - 1 - 3 = 476. Unlike offset, an inset is positive
                 // inwards on all four sides.
                 make.edges().equalTo(s.root).insets(UIEdgeInsetsMake(1, 2, 3, 4));
             });
         },
         {{2, 1}, {314, 476}}},
        {"edges with one inset",
         [](Scene& s) {
             ConstraintBuilder::make(s.header, [&](ConstraintMaker& make) { make.edges().equalTo(s.root).inset(20); });
         },
         {{20, 20}, {280, 440}}},
        {"center and size",
         [](Scene& s) {
             ConstraintBuilder::make(s.header, [&](ConstraintMaker& make) {
                 make.center().equalTo(s.root);
                 // Centred in root, the origin is (320 - 100) / 2 = 110 and (480 - 40) / 2 = 220.
                 make.size().equalTo(CGSize{100, 40});
             });
         },
         {{110, 220}, {100, 40}}},
        {"centerOffset and sizeOffset",
         [](Scene& s) {
             ConstraintBuilder::make(s.header, [&](ConstraintMaker& make) {
                 // The centre moves from (160, 240) to (170, 220). The size is 320 - 20 = 300 by
                 // 480 - 380 = 100, so the origin is (170 - 150, 220 - 50) = (20, 170).
                 make.center().equalTo(s.root).centerOffset(CGPoint{10, -20});
                 make.size().equalTo(s.root).sizeOffset(CGSize{-20, -380});
             });
         },
         {{20, 170}, {300, 100}}},
        {"a number for a position is an offset from the superview",
         [](Scene& s) {
             ConstraintBuilder::make(s.header, [&](ConstraintMaker& make) {
                 make.left().equalTo(15);
                 make.top().equalTo(25);
                 // For a size attribute the number is the size itself and no superview comes into
                 // it.
                 make.width().height().equalTo(30);
             });
         },
         {{15, 25}, {30, 30}}},
        {"a view's attribute as target",
         [](Scene& s) {
             ConstraintBuilder::make(s.body, [&](ConstraintMaker& make) {
                 make.left().right().top().equalTo(s.root);
                 make.height().equalTo(50);
             });
             ConstraintBuilder::make(s.header, [&](ConstraintMaker& make) {
                 // Body ends at y = 50, so the header starts at 50 + 8 = 58. Its height is half of
                 // body's 50, which is 25.
                 make.top().equalTo(ViewAttribute::bottom(s.body)).offset(8);
                 make.leading().trailing().equalTo(s.root);
                 make.height().equalTo(ViewAttribute::height(s.body)).multipliedBy(0.5);
             });
         },
         {{0, 58}, {320, 25}}},
        {"dividedBy",
         [](Scene& s) {
             ConstraintBuilder::make(s.header, [&](ConstraintMaker& make) {
                 make.left().top().equalTo(s.root);
                 // Division becomes a multiplier of one over the number: 320 / 4 = 80 here and 480
                 // / 2 = 240 below.
                 make.width().equalTo(s.root).dividedBy(4);
                 make.height().equalTo(s.root).dividedBy(2);
             });
         },
         {{0, 0}, {80, 240}}},
        {"inequalities and priorities",
         [](Scene& s) {
             ConstraintBuilder::make(s.header, [&](ConstraintMaker& make) {
                 make.left().top().equalTo(s.root);
                 // This limit is required and the wish for 500 is not, so the width stops at 200,
                 // the nearest it can get.
                 make.width().lessThanOrEqualTo(200);
                 make.width().equalTo(500).priorityHigh();
                 make.height().greaterThanOrEqualTo(30);
                 // 249 is one below the low priority of 250, so the wish for 10 loses to the wish
                 // for 60, which also meets the required minimum of 30.
                 make.height().equalTo(10).priority(249);
                 make.height().equalTo(60).priorityLow();
             });
         },
         {{0, 0}, {200, 60}}},
        {"priority medium loses to high",
         [](Scene& s) {
             ConstraintBuilder::make(s.header, [&](ConstraintMaker& make) {
                 make.left().top().equalTo(s.root);
                 make.width().equalTo(100).priorityMedium();
                 make.width().equalTo(120).priorityHigh();
                 make.height().equalTo(10);
             });
         },
         {{0, 0}, {120, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row keeps the constraints of one case from holding in the next.
        Scene s;
        c.build(s);
        s.layout();
        EXPECT_EQ(s.header->frame(), c.expectedHeader);
        // The builder must switch this off on the view it constrains; otherwise the constraints
        // derived from the old frame would compete with the built ones.
        EXPECT_FALSE(s.header->translatesAutoresizingMaskIntoConstraints());
    }
}

TEST_F(Builder, InstallsOnTheClosestCommonSuperview) {
    Scene s;
    auto inner = std::make_shared<UIView>();
    s.header->addSubview(inner);
    // Inner sits inside header. A link to body meets only at root, a link to header is held by
    // header itself as inner's ancestor, and a plain width involves no second view, so inner holds
    // it.
    auto made = ConstraintBuilder::make(inner, [&](ConstraintMaker& make) {
        make.left().equalTo(s.body);
        make.top().equalTo(s.header);
        make.width().equalTo(10);
    });
    // Stops the test here on a wrong count, before the indexes below reach past the end.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0]->owner(), s.root.get());
    EXPECT_EQ(made[1]->owner(), s.header.get());
    EXPECT_EQ(made[2]->owner(), inner.get());
}

TEST_F(Builder, EveryBlockStartsFromPlainChainsWhateverTheBlocksBeforeSaid) {
    // Blocks one after another and one inside another; each constraint says
    // only what its own chain said.
    Scene s;
    // Declared outside so that the nested block's result outlives the outer block and can be
    // checked below.
    std::vector<std::shared_ptr<NSLayoutConstraint>> inner;
    const auto outer = ConstraintBuilder::make(s.header, [&](ConstraintMaker& make) {
        make.width().equalTo(s.root).multipliedBy(0.5).priority(250);
        // Gives four constraints, at indexes 1 to 4. The inset changes sign by side: +3 at the
        // top, -3 at the right.
        make.edges().greaterThanOrEqualTo(s.root).inset(3);
        // A nested make for another view collects its own constraints: outer still counts 1 + 4 +
        // 1 = 6, without this one.
        inner = ConstraintBuilder::make(s.body, [&](ConstraintMaker& nested) { nested.top().equalTo(s.header); });
        // Comes after the nested block to show that the outer maker carries on with its own view
        // and adds neither the earlier multiplier nor the inset.
        make.height().equalTo(s.root).offset(-20).priorityHigh();
    });
    const auto later = ConstraintBuilder::make(s.body, [&](ConstraintMaker& make) {
        make.left().equalTo(s.root);
        make.width().equalTo(s.header);
        // The target's attribute differs from the one being set, so secondAttribute is checked
        // separately below.
        make.height().lessThanOrEqualTo(ViewAttribute::width(s.header));
    });
    struct Said {
        std::shared_ptr<NSLayoutConstraint> constraint;
        NSLayoutAttribute attribute;
        NSLayoutRelation relation;
        CGFloat multiplier, constant;
        UILayoutPriority priority;
    };
    ASSERT_EQ(outer.size(), 6u);
    ASSERT_EQ(inner.size(), 1u);
    ASSERT_EQ(later.size(), 3u);
    const auto ge = NSLayoutRelationGreaterThanOrEqual;
    const std::vector<Said> said = {
        {outer[0], NSLayoutAttributeWidth, NSLayoutRelationEqual, 0.5, 0, 250},
        {outer[1], NSLayoutAttributeTop, ge, 1, 3, UILayoutPriorityRequired},
        {outer[4], NSLayoutAttributeRight, ge, 1, -3, UILayoutPriorityRequired},
        {inner[0], NSLayoutAttributeTop, NSLayoutRelationEqual, 1, 0, UILayoutPriorityRequired},
        {outer[5], NSLayoutAttributeHeight, NSLayoutRelationEqual, 1, -20, UILayoutPriorityDefaultHigh},
        {later[0], NSLayoutAttributeLeft, NSLayoutRelationEqual, 1, 0, UILayoutPriorityRequired},
        {later[1], NSLayoutAttributeWidth, NSLayoutRelationEqual, 1, 0, UILayoutPriorityRequired},
        {later[2], NSLayoutAttributeHeight, NSLayoutRelationLessThanOrEqual, 1, 0, UILayoutPriorityRequired},
    };
    for (std::size_t i = 0; i < said.size(); ++i) {
        const Said& c = said[i];
        EXPECT_EQ(c.constraint->firstAttribute(), c.attribute) << i;
        EXPECT_EQ(c.constraint->relation(), c.relation) << i;
        EXPECT_EQ(c.constraint->multiplier(), c.multiplier) << i;
        EXPECT_EQ(c.constraint->constant(), c.constant) << i;
        EXPECT_EQ(c.constraint->priority(), c.priority) << i;
    }
    EXPECT_EQ(later[2]->secondAttribute(), NSLayoutAttributeWidth);
    EXPECT_EQ(inner[0]->secondItem(), s.header.get());
}

TEST_F(Builder, UpdateChangesConstantsInPlaceLikeAFreshMake) {
    auto build = [](Scene& s, CGFloat top, CGFloat height) {
        return ConstraintBuilder::make(s.header, [&](ConstraintMaker& make) {
            make.top().equalTo(s.root).offset(top);
            make.left().right().equalTo(s.root);
            make.height().equalTo(height);
        });
    };
    Scene updated;
    const auto original = build(updated, 10, 44);
    updated.layout();
    // Chains that match an installed constraint change its constant and keep the object. The
    // original order was top, left, right, height, so height is original[3]. Left and right are
    // not mentioned and stay installed, which makes 4 + 1 = 5.
    const auto changed = ConstraintBuilder::update(updated.header, [&](ConstraintMaker& make) {
        make.top().equalTo(updated.root).offset(30);
        make.height().equalTo(60);
        make.width().lessThanOrEqualTo(100);  // new: added
    });
    updated.layout();
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_EQ(changed[0], original[0]);  // the same constraint object
    EXPECT_EQ(changed[1], original[3]);
    EXPECT_EQ(changed[0]->constant(), 30);
    EXPECT_EQ(ConstraintBuilder::installedConstraints(updated.header).size(), 5u);

    Scene fresh;
    build(fresh, 30, 60);
    // Left and right ask for a width of 320 while this asks for at most 100, all of them required.
    // The final check therefore compares two scenes built to the same end state and does not state
    // a frame.
    ConstraintBuilder::make(fresh.header, [&](ConstraintMaker& make) { make.width().lessThanOrEqualTo(100); });
    fresh.layout();
    EXPECT_EQ(updated.header->frame(), fresh.header->frame());
}

TEST_F(Builder, RemakeReplacesAndUninstallRemoves) {
    Scene s;
    const auto first = ConstraintBuilder::make(s.header, [&](ConstraintMaker& make) { make.edges().equalTo(s.root); });
    s.layout();
    EXPECT_EQ(s.header->frame(), (CGRect{{0, 0}, {320, 480}}));
    // Someone else's constraint on the view stays through remake.
    auto foreign = NSLayoutConstraint::constraintWithItem(s.body, NSLayoutAttributeWidth, NSLayoutRelationEqual,
                                                          s.header, NSLayoutAttributeWidth, 1, 0);
    // Made without the builder, so it is not among installedConstraints and neither remake nor
    // uninstall may switch it off, although it involves the header.
    foreign->setActive(true);

    const auto second = ConstraintBuilder::remake(s.header, [&](ConstraintMaker& make) {
        make.left().top().equalTo(s.root).offset(5);
        make.size().equalTo(CGSize{50, 60});
    });
    for (const auto& c : first) EXPECT_FALSE(c->isActive());
    EXPECT_TRUE(foreign->isActive());
    s.layout();
    EXPECT_EQ(s.header->frame(), (CGRect{{5, 5}, {50, 60}}));
    // Compares shared pointers: the installed list must hold the very objects remake returned, in
    // the same order.
    EXPECT_EQ(ConstraintBuilder::installedConstraints(s.header), second);

    ConstraintBuilder::uninstall(s.header);
    for (const auto& c : second) EXPECT_FALSE(c->isActive());
    EXPECT_TRUE(ConstraintBuilder::installedConstraints(s.header).empty());
    EXPECT_TRUE(foreign->isActive());
}

TEST_F(Builder, ImpossibleConstraintsAreReportedAndLeftOut) {
    auto lonely = std::make_shared<UIView>();
    auto stranger = std::make_shared<UIView>();
    // Capturing starts before make, as the messages are written while the constraints are being
    // built and installed.
    testing::internal::CaptureStderr();
    const auto made = ConstraintBuilder::make(lonely, [&](ConstraintMaker& make) {
        make.left().equalTo(stranger);  // no common superview
        make.top().equalTo(10);         // no superview
        make.width().equalTo(40);       // fine
        make.height();                  // no relation
    });
    const std::string log = testing::internal::GetCapturedStderr();
    // Each chain fails on its own: three are reported and dropped, and the width, which needs no
    // other view, is still made.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->firstAttribute(), NSLayoutAttributeWidth);
    EXPECT_NE(log.find("no common ancestor"), std::string::npos) << log;
    EXPECT_NE(log.find("missing view"), std::string::npos) << log;
    EXPECT_NE(log.find("without a relation"), std::string::npos) << log;
}

// Views that build their constraints while their superview is still being
// constructed (as the app's views do in their initialisers).
class CardView : public UIView {
public:
    CardView() : UIView(CGRect{{0, 0}, {200, 100}}), title(std::make_shared<UIView>()) {
        // The title must be in the tree before make runs, or it would share no ancestor with the
        // card.
        addSubview(title);
        ConstraintBuilder::make(title, [&](ConstraintMaker& make) {
            // While the constructor runs no shared_ptr owns the card yet, so the target is the
            // plain pointer.
            make.left().top().equalTo(this).offset(8);
            make.right().equalTo(this).offset(-8);
            make.height().equalTo(20);
        });
    }
    std::shared_ptr<UIView> title;
};

TEST_F(Builder, WorksInsideAConstructor) {
    auto card = std::make_shared<CardView>();
    card->layoutIfNeeded();
    // 200 - 8 - 8 leaves a width of 184.
    EXPECT_EQ(card->title->frame(), (CGRect{{8, 8}, {184, 20}}));
}

}  // namespace
