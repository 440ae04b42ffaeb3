/*
 * Checks a container that lines up its subviews with constraints and takes its own size from them.
 * The fixture only pins the container's top left corner, and the subviews bring an intrinsic size,
 * so widths, heights and gaps come from the container's constraints. Tests change the line, call
 * layout() and then read frames or the list of installed constraints. Comparing that list before
 * and after a change shows which constraints were kept and which were made anew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

// A view with a fixed natural size. It stands in for real content such as a label, so the expected
// frames are simple sums.
class SizedView : public UIView {
public:
    explicit SizedView(CGSize size) : size_(size) {}
    CGSize intrinsicContentSize() const override { return size_; }

private:
    CGSize size_;
};

class FlowLayoutContainers : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        // The container joins the window before the constraints are made, because a constraint
        // between two views needs a common ancestor to become active.
        window->addSubview(container);
        // Placed only: its size comes from its content.
        ConstraintBuilder::make(container, [&](ConstraintMaker& make) {
            make.left().equalTo(ViewAttribute::left(window)).offset(10);
            make.top().equalTo(ViewAttribute::top(window)).offset(100);
        });
    }
    // Changes to the line show in frames and constraints only after this call. Marking the window
    // first makes sure that a pass really runs.
    void layout() {
        window->setNeedsLayout();
        window->layoutIfNeeded();
    }
    std::shared_ptr<SizedView> sized(CGFloat w, CGFloat h) { return std::make_shared<SizedView>(CGSizeMake(w, h)); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNFlowLayoutContainerView> container = std::make_shared<ZUNFlowLayoutContainerView>();
};

TEST_F(FlowLayoutContainers, HorizontalLineSizesTheContainerAndClosesGapsOfHiddenViews) {
    auto a = sized(30, 20), b = sized(40, 10), c = sized(50, 30);
    // Insets are given as top, left, bottom, right. Along a horizontal line the left and right
    // values add up to the gaps, so a and b are 6 + 7 = 13 points apart.
    container->addSubview(a, UIEdgeInsetsMake(2, 5, 0, 6));
    container->addSubview(b, UIEdgeInsetsMake(0, 7, 0, 8));
    container->addSubview(c, UIEdgeInsetsMake(1, 9, 0, 4));
    layout();
    EXPECT_EQ(a->frame().origin.x, 5);
    EXPECT_EQ(b->frame().origin.x, 5 + 30 + 6 + 7);
    EXPECT_EQ(c->frame().origin.x, 48 + 40 + 8 + 9);
    EXPECT_EQ(container->frame().size.width, 105 + 50 + 4);
    // Thick enough for each view plus twice its top inset; all centred.
    EXPECT_EQ(container->frame().size.height, 32);
    for (auto& view : {a, b, c}) EXPECT_EQ(CGRectGetMidY(view->frame()), 16);

    container->setSubviewHidden(b, true);
    layout();
    // The hidden view gives up its insets of 7 and 8 along with its width, so c follows a directly
    // with a gap of 6 + 9.
    EXPECT_EQ(c->frame().origin.x, 5 + 30 + 6 + 9);
    EXPECT_EQ(container->frame().size.width, 50 + 50 + 4);
}

TEST_F(FlowLayoutContainers, InsertionKeepsPlacesAndOnlyNewInsetsMarkAnUpdate) {
    auto a = sized(10, 10), b = sized(10, 10), c = sized(10, 10), stranger = sized(10, 10);
    container->addSubview(a, UIEdgeInsetsZero);
    container->insertSubview(c, stranger, UIEdgeInsetsZero);  // not in the line: appended
    container->insertSubview(b, c, UIEdgeInsetsZero);
    // A null view is ignored, which the count of 3 below confirms.
    container->insertSubview(nullptr, a, UIEdgeInsetsZero);
    ASSERT_EQ(container->subviewsToLayout().size(), 3u);
    EXPECT_EQ(container->subviewsToLayout()[1].view, b);
    EXPECT_EQ(container->subviewsToLayout()[2].view, c);
    layout();
    // A copy that also keeps the constraint objects alive, so they can still be asked whether they
    // are active after the container has dropped them.
    const auto installed = container->installedLayoutConstraints();

    // The view is already in the line, so the index 2 is not used to move it. With equal insets
    // nothing is rebuilt either, and the very same constraint objects remain.
    container->insertSubview(a, size_t(2), UIEdgeInsetsZero);  // same insets: nothing
    layout();
    EXPECT_EQ(container->installedLayoutConstraints(), installed);

    container->insertSubview(a, size_t(2), UIEdgeInsetsMake(0, 20, 0, 0));  // keeps its place, new insets
    EXPECT_EQ(container->subviewsToLayout()[0].view, a);
    layout();
    EXPECT_NE(container->installedLayoutConstraints(), installed);
    EXPECT_EQ(a->frame().origin.x, 20);
    // New insets replace the whole earlier set, including the constraints of b and c. Showing or
    // hiding a view is gentler, as the step test further down requires.
    for (const auto& constraint : installed) EXPECT_FALSE(constraint->isActive());
}

TEST_F(FlowLayoutContainers, VerticalLineAndDirectionSwitch) {
    auto a = sized(30, 20), b = sized(60, 10);
    container->addSubview(a, UIEdgeInsetsMake(3, 4, 5, 0));
    container->addSubview(b, UIEdgeInsetsMake(6, 2, 7, 0));
    container->setLayoutVertically(true);
    layout();
    EXPECT_EQ(a->frame().origin.y, 3);
    // In a vertical line the bottom inset of a and the top inset of b make the gap, 5 + 6 = 11.
    // The left insets now act across the line.
    EXPECT_EQ(b->frame().origin.y, 3 + 20 + 5 + 6);
    EXPECT_EQ(container->frame().size.height, 34 + 10 + 7);
    // Twice the left inset is added to each width: 30 + 8 = 38 and 60 + 4 = 64. The wider one sets
    // the container's width and puts the centre at 32.
    EXPECT_EQ(container->frame().size.width, 64);
    EXPECT_EQ(CGRectGetMidX(a->frame()), 32);

    container->setLayoutVertically(false);
    layout();
    EXPECT_EQ(b->frame().origin.x, 4 + 30 + 0 + 2);
    // Views of height 20 and 10 on one centre line start 5 points apart. Leftover vertical
    // constraints would break this after the switch.
    EXPECT_EQ(b->frame().origin.y, a->frame().origin.y + 5);  // both centred across the line
}

TEST_F(FlowLayoutContainers, AllHiddenMakesNoConstraint) {
    auto a = sized(30, 20);
    container->addSubview(a, UIEdgeInsetsZero);
    container->setSubviewHidden(a, true);
    layout();
    EXPECT_TRUE(container->installedLayoutConstraints().empty());

    auto empty = std::make_shared<ZUNFlowLayoutContainerView>();
    // Called directly on a container that has no subviews and no window, so the update must cope
    // with an empty line.
    empty->updateConstraints();
    EXPECT_TRUE(empty->installedLayoutConstraints().empty());
}

// A line changed step by step (views shown and hidden, constraints dropped by
// others) lays out as a line made afresh in that state, and keeps the
// constraints of the views whose neighbours did not change.
TEST_F(FlowLayoutContainers, ShowingAndHidingLaysOutAsAFreshLineAndKeepsWhatStillHolds) {
    struct Step {
        bool hidden[3];
        bool dropMiddle;  // the builder's constraints of the middle view uninstalled from outside first
    };
    // Each row is the full state to reach and not a change to the last one. The first row equals
    // the starting state, so it also covers a step in which nothing changes.
    const Step steps[] = {
        {{false, false, false}, false}, {{false, false, true}, false}, {{true, false, true}, false},
        {{true, false, false}, false},  {{false, true, false}, false}, {{false, false, false}, false},
        {{false, false, true}, true},   {{true, true, true}, false},   {{false, true, true}, false},
        {{false, false, true}, false},  {{false, false, false}, true},
    };
    const UIEdgeInsets insets[] = {UIEdgeInsetsMake(2, 5, 3, 6), UIEdgeInsetsMake(0, 7, 1, 8),
                                   UIEdgeInsetsMake(1, 9, 4, 4)};
    const CGSize sizes[] = {CGSizeMake(30, 20), CGSizeMake(40, 10), CGSizeMake(50, 30)};
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        auto line = std::make_shared<ZUNFlowLayoutContainerView>();
        window->addSubview(line);
        ConstraintBuilder::make(line, [&](ConstraintMaker& make) {
            make.left().equalTo(ViewAttribute::left(window)).offset(10);
            make.top().equalTo(ViewAttribute::top(window)).offset(300);
        });
        line->setLayoutVertically(vertical);
        std::vector<std::shared_ptr<SizedView>> views;
        for (int i = 0; i < 3; ++i) {
            views.push_back(sized(sizes[i].width, sizes[i].height));
            line->addSubview(views.back(), insets[i]);
        }
        layout();
        for (size_t s = 0; s < std::size(steps); ++s) {
            SCOPED_TRACE("step " + std::to_string(s));
            const Step& step = steps[s];
            // Taken before the middle view's constraints are removed. Holding the pointers also
            // keeps a new constraint from reusing an old address, which would make it look kept.
            const auto before = line->installedLayoutConstraints();
            if (step.dropMiddle) ConstraintBuilder::uninstall(views[1]);
            for (int i = 0; i < 3; ++i) line->setSubviewHidden(views[i], step.hidden[i]);
            // The constraints were removed behind the container's back, so it is marked to run its
            // update and put back what is missing.
            if (step.dropMiddle) line->setNeedsUpdateConstraints();
            layout();

            auto fresh = std::make_shared<ZUNFlowLayoutContainerView>();
            window->addSubview(fresh);
            ConstraintBuilder::make(fresh, [&](ConstraintMaker& make) {
                make.left().equalTo(ViewAttribute::left(window)).offset(10);
                make.top().equalTo(ViewAttribute::top(window)).offset(300);
            });
            // Direction and hidden flags are set before the first layout, so this line is built in
            // a single pass and has no past that could affect it.
            fresh->setLayoutVertically(vertical);
            std::vector<std::shared_ptr<SizedView>> freshViews;
            for (int i = 0; i < 3; ++i) {
                freshViews.push_back(sized(sizes[i].width, sizes[i].height));
                fresh->addSubview(freshViews.back(), insets[i]);
                fresh->setSubviewHidden(freshViews.back(), step.hidden[i]);
            }
            layout();
            EXPECT_TRUE(CGSizeEqualToSize(line->frame().size, fresh->frame().size));
            for (int i = 0; i < 3; ++i) {
                // Hidden views take no part in the line, so their frames are not compared.
                if (!step.hidden[i]) EXPECT_TRUE(CGRectEqualToRect(views[i]->frame(), freshViews[i]->frame())) << i;
            }
            // Equal counts show that the step left no surplus constraints in the list and lost
            // none. The loop below adds that none of those listed has been switched off.
            EXPECT_EQ(line->installedLayoutConstraints().size(), fresh->installedLayoutConstraints().size());
            for (const auto& constraint : line->installedLayoutConstraints()) EXPECT_TRUE(constraint->isActive());
            // Removed before the next step, so that one comparison line at a time takes part in
            // the window's layout.
            fresh->removeFromSuperview();

            // The first view's own constraints stay while it stays shown and
            // the view before it (none) is the same.
            if (s > 0 && !steps[s - 1].hidden[0] && !step.hidden[0]) {
                // Reached at steps 1, 5, 6, 9 and 10, where the first view is shown both before
                // and after. Two of these, 6 and 10, also drop the middle view's constraints,
                // which must not cost the first view its own.
                size_t keptOfFirst = 0;
                for (const auto& constraint : line->installedLayoutConstraints()) {
                    // Counts constraints whose first item is the first view. Those that belong to
                    // its neighbours may be replaced when the neighbours change.
                    if (constraint->firstItem() != views[0].get()) continue;
                    if (std::find(before.begin(), before.end(), constraint) != before.end()) ++keptOfFirst;
                }
                EXPECT_GE(keptOfFirst, 4u);
            }
        }
        line->removeFromSuperview();
    }
}

}  // namespace
