#include "Platform/AutoLayout/LayoutSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kSolverTolerance = 1e-6;

LayoutConstraintDefinition eq(LayoutExpression lhs, LayoutExpression rhs, double priority = LayoutPriorityRequired) {
    return {std::move(lhs), LayoutRelation::Equal, std::move(rhs), priority};
}
LayoutConstraintDefinition ge(LayoutExpression lhs, LayoutExpression rhs, double priority = LayoutPriorityRequired) {
    return {std::move(lhs), LayoutRelation::GreaterThanOrEqual, std::move(rhs), priority};
}
LayoutConstraintDefinition le(LayoutExpression lhs, LayoutExpression rhs, double priority = LayoutPriorityRequired) {
    return {std::move(lhs), LayoutRelation::LessThanOrEqual, std::move(rhs), priority};
}

// A view's frame as four variables.
struct Box {
    explicit Box(const std::string& name)
        : x(name + ".x"), y(name + ".y"), width(name + ".width"), height(name + ".height") {}
    LayoutVariable x, y, width, height;
    LayoutExpression right() const { return x + width; }
    LayoutExpression bottom() const { return y + height; }
    LayoutExpression centerX() const { return x + width * 0.5; }
    LayoutExpression centerY() const { return y + height * 0.5; }
};

class LayoutSolverTest : public ::testing::Test {
protected:
    LayoutConstraintHandle add(const LayoutConstraintDefinition& spec) {
        const LayoutAddResult result = solver.addConstraint(spec);
        EXPECT_TRUE(result.ok()) << LayoutSolverErrorDescription(result.error);
        return result.handle;
    }

    // The screen-sized container every case lays out in.
    void pinContainer() {
        add(eq(container.x, 0));
        add(eq(container.y, 0));
        add(eq(container.width, 375));
        add(eq(container.height, 667));
    }

    double v(const LayoutVariable& variable) const { return solver.value(variable); }

    LayoutSolver solver;
    Box container{"container"};
    Box a{"a"}, b{"b"};
};

struct LayoutCase {
    const char* name;
    std::function<void(LayoutSolver&, Box& container, Box& a, Box& b)> build;
    // Expected values of a and b (x, y, width, height); NaN where not checked.
    double ax, ay, aw, ah, bx, by, bw, bh;
};

constexpr double kAny = std::numeric_limits<double>::quiet_NaN();

void addAll(LayoutSolver& solver, std::initializer_list<LayoutConstraintDefinition> specs) {
    for (const LayoutConstraintDefinition& spec : specs) {
        const LayoutAddResult result = solver.addConstraint(spec);
        ASSERT_TRUE(result.ok()) << LayoutSolverErrorDescription(result.error);
    }
}

TEST_F(LayoutSolverTest, SolvesTypicalLayouts) {
    const LayoutCase cases[] = {
        {"centred fixed-size box",
         [](LayoutSolver& s, Box& c, Box& a, Box&) {
             addAll(s,
                    {eq(a.width, 100), eq(a.height, 40), eq(a.centerX(), c.centerX()), eq(a.centerY(), c.centerY())});
         },
         137.5, 313.5, 100, 40, kAny, kAny, kAny, kAny},
        {"two equal widths between margins",
         [](LayoutSolver& s, Box& c, Box& a, Box& b) {
             addAll(s, {eq(a.x, c.x + 15), eq(b.right(), c.right() - 15), eq(b.x, a.right() + 10), eq(a.width, b.width),
                        eq(a.y, 0), eq(b.y, 0), eq(a.height, 44), eq(b.height, a.height)});
         },
         15, 0, 167.5, 44, 192.5, 0, 167.5, 44},
        {"multiplier and aspect ratio",
         [](LayoutSolver& s, Box& c, Box& a, Box& b) {
             addAll(s, {eq(a.width, c.width * 0.5), eq(a.height, a.width * (9.0 / 16.0)), eq(a.x, 0), eq(a.y, 0),
                        eq(b.width, a.width * 0.5 + 10), eq(b.x, a.right()), eq(b.y, a.bottom()),
                        eq(b.height, 2 * b.width - 100)});
         },
         0, 0, 187.5, 105.46875, 187.5, 105.46875, 103.75, 107.5},
        {"inequalities clamp an optional wish (too small)",
         [](LayoutSolver& s, Box&, Box& a, Box&) {
             addAll(s, {ge(a.width, 100), le(a.width, 200), eq(a.width, 50, 500)});
         },
         kAny, kAny, 100, kAny, kAny, kAny, kAny, kAny},
        {"inequalities clamp an optional wish (too big)",
         [](LayoutSolver& s, Box&, Box& a, Box&) {
             addAll(s, {ge(a.width, 100), le(a.width, 200), eq(a.width, 500, 500)});
         },
         kAny, kAny, 200, kAny, kAny, kAny, kAny, kAny},
        {"inequalities leave an optional wish inside the range",
         [](LayoutSolver& s, Box&, Box& a, Box&) {
             addAll(s, {ge(a.width, 100), le(a.width, 200), eq(a.width, 150, 500)});
         },
         kAny, kAny, 150, kAny, kAny, kAny, kAny, kAny},
        {"label right edge at most the container's, wish wider",
         [](LayoutSolver& s, Box& c, Box& a, Box&) {
             addAll(s, {eq(a.x, 20), le(a.right(), c.right() - 20), eq(a.width, 1000, 250)});
         },
         20, kAny, 335, kAny, kAny, kAny, kAny, kAny},
        {"priority 250 beats 249 (added first)",
         [](LayoutSolver& s, Box&, Box& a, Box&) {
             addAll(s, {eq(a.x, 10, 250), eq(a.x, 20, 249)});
         },
         10, kAny, kAny, kAny, kAny, kAny, kAny, kAny},
        {"priority 250 beats 249 (added last)",
         [](LayoutSolver& s, Box&, Box& a, Box&) {
             addAll(s, {eq(a.x, 20, 249), eq(a.x, 10, 250)});
         },
         10, kAny, kAny, kAny, kAny, kAny, kAny, kAny},
        {"751 beats 750 beats 250",
         [](LayoutSolver& s, Box&, Box& a, Box&) {
             addAll(s, {eq(a.width, 30, 250), eq(a.width, 20, 750), eq(a.width, 10, 751)});
         },
         kAny, kAny, 10, kAny, kAny, kAny, kAny, kAny},
        {"many lower priorities never outweigh one higher",
         [](LayoutSolver& s, Box&, Box& a, Box& b) {
             // Weighted sums would let the five 250s (1250) beat the 251.
             addAll(s, {eq(a.x, 0, 251), eq(b.x, a.x), eq(a.x, 100, 250), eq(a.x, 100, 250), eq(a.x, 100, 250),
                        eq(b.x, 100, 250), eq(b.x, 100, 250)});
         },
         0, kAny, kAny, kAny, 0, kAny, kAny, kAny},
        {"lower priority settles what higher ones leave open",
         [](LayoutSolver& s, Box&, Box& a, Box& b) {
             // 500 fixes the sum; 250 then splits it.
             addAll(s,
                    {eq(a.width + b.width, 300, 500), eq(a.width, 2 * b.width, 250), ge(a.width, 0), ge(b.width, 0)});
         },
         kAny, kAny, 200, kAny, kAny, kAny, 100, kAny},
        {"required beats optional 999",
         [](LayoutSolver& s, Box&, Box& a, Box&) {
             addAll(s, {eq(a.height, 10, 999), eq(a.height, 20)});
         },
         kAny, kAny, kAny, 20, kAny, kAny, kAny, kAny},
        {"hugging and compression resistance",
         [](LayoutSolver& s, Box& c, Box& a, Box& b) {
             // Two labels side by side filling the container; intrinsic widths
             // 200 and 250. b resists compression more (750 vs 749), a hugs
             // (250) and b hugs less (249).
             addAll(s, {eq(a.x, c.x), eq(b.x, a.right()), eq(b.right(), c.right()), le(a.width, 200, 250),
                        ge(a.width, 200, 749), le(b.width, 250, 249), ge(b.width, 250, 750)});
         },
         0, kAny, 125, kAny, 125, kAny, 250, kAny},
        {"hugging decides who stretches",
         [](LayoutSolver& s, Box& c, Box& a, Box& b) {
             addAll(s, {eq(a.x, c.x), eq(b.x, a.right()), eq(b.right(), c.right()), le(a.width, 100, 251),
                        ge(a.width, 100, 750), le(b.width, 50, 250), ge(b.width, 50, 750)});
         },
         0, kAny, 100, kAny, 100, kAny, 275, kAny},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutSolver s;
        Box container("container"), a("a"), b("b");
        addAll(s, {eq(container.x, 0), eq(container.y, 0), eq(container.width, 375), eq(container.height, 667)});
        c.build(s, container, a, b);
        const std::pair<const LayoutVariable*, double> checks[] = {
            {&a.x, c.ax}, {&a.y, c.ay}, {&a.width, c.aw}, {&a.height, c.ah},
            {&b.x, c.bx}, {&b.y, c.by}, {&b.width, c.bw}, {&b.height, c.bh},
        };
        for (const auto& [variable, expected] : checks) {
            if (!std::isnan(expected)) {
                EXPECT_NEAR(s.value(*variable), expected, kSolverTolerance) << variable->name();
            }
        }
    }
}

TEST_F(LayoutSolverTest, ConflictingRequiredConstraintsAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        std::vector<LayoutConstraintDefinition> existing;
        LayoutConstraintDefinition conflicting;
    };
    LayoutVariable x("x"), y("y"), z("z");
    const Case cases[] = {
        {"two fixed values", {eq(x, 10)}, eq(x, 20)},
        {"empty range", {ge(x, 10)}, le(x, 5)},
        {"empty range through a sum", {eq(x + y, 100), ge(x, 60)}, ge(y, 60)},
        {"cycle with an offset", {eq(x, y), eq(y, z)}, eq(z, x + 1)},
        {"inequality against an equality", {eq(x, 2 * y), eq(y, 30)}, le(x, 50)},
        {"constant-only falsehood", {}, eq(LayoutExpression(1), LayoutExpression(2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutSolver s;
        for (const LayoutConstraintDefinition& spec : c.existing) ASSERT_TRUE(s.addConstraint(spec).ok());
        // Optional wishes so the values are determined before and after.
        ASSERT_TRUE(s.addConstraint(eq(x, 70, 100)).ok());
        ASSERT_TRUE(s.addConstraint(eq(y, 40, 90)).ok());
        ASSERT_TRUE(s.addConstraint(eq(z, 5, 80)).ok());
        const double before[] = {s.value(x), s.value(y), s.value(z)};
        const std::size_t count = s.constraintCount();

        const LayoutAddResult result = s.addConstraint(c.conflicting);
        EXPECT_EQ(result.error, LayoutSolverError::UnsatisfiableConstraint);
        EXPECT_FALSE(result.handle.isValid());
        EXPECT_EQ(s.constraintCount(), count);
        EXPECT_NEAR(s.value(x), before[0], kSolverTolerance);
        EXPECT_NEAR(s.value(y), before[1], kSolverTolerance);
        EXPECT_NEAR(s.value(z), before[2], kSolverTolerance);

        // The solver carries on normally.
        const LayoutAddResult later = s.addConstraint(eq(z, 123, 999));
        ASSERT_TRUE(later.ok());
        EXPECT_NEAR(s.value(z), 123, kSolverTolerance);
        EXPECT_EQ(s.removeConstraint(later.handle), LayoutSolverError::None);
        EXPECT_NEAR(s.value(z), before[2], kSolverTolerance);
    }
}

// The solver looks for an entering symbol only among those whose objective
// costs changed since it last found none, and a phase one changes the
// objective rows only once it succeeds: after refusals, a phase one that
// succeeds, and a priority level going away (so that a lower one may now
// gain), every value must be that of a solver given what is left.
TEST_F(LayoutSolverTest, OptionalPrioritiesStayOptimalThroughRefusalsAndDroppedLevels) {
    LayoutVariable x("x"), y("y"), z("z");
    struct Step {
        const char* name;
        LayoutConstraintDefinition spec;
        bool refused;
        int removes;  // the index of an earlier step to remove instead (-1: add)
    };
    const Step steps[] = {
        {"sum", eq(x + y, 100), false, -1},
        {"wish x", eq(x, 70, 600), false, -1},
        {"wish y", eq(y, 80, 300), false, -1},
        {"wish z", eq(z, x, 250), false, -1},
        {"floor", ge(x, 60), false, -1},
        {"conflicting ceiling", ge(y, 60), true, -1},
        {"ceiling through a phase one", le(z + y, 200), false, -1},
        {"", {}, false, 1},  // wish x goes, and its level with it
        {"conflicting pin", eq(x + y, 120), true, -1},
        {"stronger wish z", eq(z, 5, 999), false, -1},
        {"", {}, false, 4},  // the floor goes
        {"", {}, false, 9},  // the stronger wish goes, and its level
    };
    std::vector<LayoutConstraintHandle> handles(std::size(steps));
    std::vector<bool> active(std::size(steps), false);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(i);
        if (step.removes >= 0) {
            ASSERT_EQ(solver.removeConstraint(handles[step.removes]), LayoutSolverError::None);
            active[step.removes] = false;
        } else {
            const LayoutAddResult result = solver.addConstraint(step.spec);
            ASSERT_EQ(result.ok(), !step.refused) << step.name;
            handles[i] = result.handle;
            active[i] = result.ok();
        }
        LayoutSolver fresh;
        for (std::size_t j = 0; j < std::size(steps); ++j) {
            if (active[j]) ASSERT_TRUE(fresh.addConstraint(steps[j].spec).ok());
        }
        for (const LayoutVariable* variable : {&x, &y, &z}) {
            EXPECT_NEAR(solver.value(*variable), fresh.value(*variable), kSolverTolerance) << variable->name();
        }
    }
    // What is left: the sum, wish y, wish z and the ceiling.
    EXPECT_NEAR(solver.value(y), 80, kSolverTolerance);
    EXPECT_NEAR(solver.value(x), 20, kSolverTolerance);
    EXPECT_NEAR(solver.value(z), 20, kSolverTolerance);
}

TEST_F(LayoutSolverTest, RedundantAndOptionalConflictsAreAccepted) {
    LayoutVariable x("x");
    add(eq(x, 10));
    add(eq(x, 10));          // redundant
    add(eq(2 * x, x + 10));  // the same, rewritten
    add(ge(x, 10));          // tight
    add(eq(x, 50, 999));     // optional: loses, not refused
    add(le(x, 0, 500));      // optional inequality: loses
    EXPECT_NEAR(v(x), 10, kSolverTolerance);
    EXPECT_EQ(solver.constraintCount(), 6u);
}

TEST_F(LayoutSolverTest, RejectsInvalidInput) {
    LayoutVariable x("x");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        LayoutConstraintDefinition spec;
        LayoutSolverError error;
    };
    const Case cases[] = {
        {"priority 0", eq(x, 1, 0), LayoutSolverError::InvalidPriority},
        {"priority above required", eq(x, 1, 1001), LayoutSolverError::InvalidPriority},
        {"priority NaN", eq(x, 1, nan), LayoutSolverError::InvalidPriority},
        {"constant NaN", eq(x, nan), LayoutSolverError::InvalidValue},
        {"constant infinite", ge(x, inf), LayoutSolverError::InvalidValue},
        {"coefficient NaN", eq(x * nan, 1), LayoutSolverError::InvalidValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(solver.addConstraint(c.spec).error, c.error);
    }
    EXPECT_EQ(solver.constraintCount(), 0u);
    EXPECT_EQ(v(x), 0);

    const LayoutConstraintHandle handle = add(eq(x, 5));
    EXPECT_EQ(solver.setConstant(handle, nan), LayoutSolverError::InvalidValue);
    EXPECT_EQ(solver.setConstant(LayoutConstraintHandle(), 1), LayoutSolverError::UnknownConstraint);
    EXPECT_EQ(solver.removeConstraint(LayoutConstraintHandle()), LayoutSolverError::UnknownConstraint);
    EXPECT_EQ(solver.removeConstraint(handle), LayoutSolverError::None);
    EXPECT_EQ(solver.removeConstraint(handle), LayoutSolverError::UnknownConstraint);
    EXPECT_FALSE(solver.hasConstraint(handle));
}

// A layout whose optimum is unique, given as specs so it can be rebuilt from
// scratch with changed constants. constants[i] goes into the constraint spec at
// kCellSpecOfConstant[i].
constexpr std::size_t kCellSpecOfConstant[] = {0, 1, 2, 3, 4, 5, 8, 9, 11, 12, 13, 14, 15, 18};

std::vector<LayoutConstraintDefinition> cellLayout(const Box& cell, const Box& icon, const Box& title, const Box& badge,
                                                   const std::vector<double>& constants) {
    return {
        eq(cell.x, constants[0]),
        eq(cell.y, constants[1]),
        eq(cell.width, constants[2]),
        ge(cell.height, constants[3]),
        eq(icon.x, cell.x + constants[4]),
        eq(icon.width, constants[5]),
        eq(icon.height, icon.width),
        eq(icon.centerY(), cell.centerY()),
        ge(icon.y, cell.y + constants[6]),
        eq(title.x, icon.right() + constants[7]),
        eq(title.y, icon.y),
        eq(title.height, constants[8]),
        le(title.right(), badge.x - constants[9]),
        eq(title.width, constants[10], 250),
        eq(badge.right(), cell.right() - constants[11]),
        eq(badge.width, constants[12]),
        eq(badge.height, badge.width),
        eq(badge.centerY(), title.centerY()),
        eq(cell.height, constants[13], 249),
    };
}

TEST_F(LayoutSolverTest, ConstantChangesMatchFromScratchSolves) {
    Box cell("cell"), icon("icon"), title("title"), badge("badge");
    std::vector<double> constants = {0, 0, 375, 44, 15, 40, 8, 10, 20, 8, 120, 15, 24, 60};
    const std::vector<LayoutConstraintDefinition> specs = cellLayout(cell, icon, title, badge, constants);
    std::vector<LayoutConstraintHandle> handles;
    for (const LayoutConstraintDefinition& spec : specs) handles.push_back(add(spec));

    struct Change {
        std::size_t index;
        double constant;
    };
    const Change changes[] = {
        {2, 320},   // narrower cell
        {10, 400},  // title wants more than fits: the ≤ caps it
        {5, 80},    // bigger icon: cell grows past its preferred height
        {13, 120},  // taller preferred height
        {3, 200},   // minimum height above the preference
        {10, 50},   // short title
        {6, 30},    // icon top margin pushes the cell
        {12, 0},    // no badge
        {2, 375},   // back
        {3, 44},   {5, 40},
    };
    const LayoutVariable* all[] = {&cell.x,     &cell.y,      &cell.width,  &cell.height, &icon.x,      &icon.y,
                                   &icon.width, &icon.height, &title.x,     &title.y,     &title.width, &title.height,
                                   &badge.x,    &badge.y,     &badge.width, &badge.height};
    for (const Change& change : changes) {
        SCOPED_TRACE("constraint " + std::to_string(change.index) + " to " + std::to_string(change.constant));
        const LayoutConstraintHandle handle = handles[kCellSpecOfConstant[change.index]];
        ASSERT_EQ(solver.setConstant(handle, change.constant), LayoutSolverError::None);
        EXPECT_EQ(solver.constant(handle), change.constant);
        constants[change.index] = change.constant;

        LayoutSolver fresh;
        for (const LayoutConstraintDefinition& spec : cellLayout(cell, icon, title, badge, constants)) {
            ASSERT_TRUE(fresh.addConstraint(spec).ok());
        }
        for (const LayoutVariable* variable : all) {
            EXPECT_NEAR(solver.value(*variable), fresh.value(*variable), kSolverTolerance) << variable->name();
        }
    }
}

TEST_F(LayoutSolverTest, ConstantIsThatOfRightMinusLeftSide) {
    // first ≥ 2·second + c, and 2·second − 5 ≤ first (rhs − lhs = first − 2·second + 5).
    LayoutVariable first("first"), second("second");
    add(eq(second, 100));
    const LayoutConstraintHandle ge1 = add(ge(first, second * 2 + 10));
    const LayoutConstraintHandle le1 = add(le(LayoutExpression(-5) + second * 2, first));
    add(eq(first, 0, 500));
    EXPECT_EQ(solver.constant(ge1), 10);
    EXPECT_EQ(solver.constant(le1), 5);
    EXPECT_NEAR(v(first), 210, kSolverTolerance);
    ASSERT_EQ(solver.setConstant(ge1, -50), LayoutSolverError::None);
    EXPECT_NEAR(v(first), 195, kSolverTolerance);  // now the other one binds: 200 − 5
    ASSERT_EQ(solver.setConstant(le1, 100), LayoutSolverError::None);
    EXPECT_NEAR(v(first), 150, kSolverTolerance);
}

TEST_F(LayoutSolverTest, ConflictingConstantChangeOfARequiredConstraintIsRefused) {
    LayoutVariable x("x"), y("y");
    const LayoutConstraintHandle lower = add(ge(x, 10));
    add(le(x, 20));
    const LayoutConstraintHandle sum = add(eq(x + y, 50));
    add(eq(x, 0, 500));
    const LayoutConstraintHandle duplicate = add(eq(y, 40));  // x is now 10 from both sides
    add(eq(y, 40));
    ASSERT_NEAR(v(x), 10, kSolverTolerance);

    struct Case {
        const char* name;
        LayoutConstraintHandle handle;
        double constant;
    };
    const Case refused[] = {
        {"lower bound above the upper", lower, 30},
        {"sum leaves x out of range", sum, 80},
        {"redundant equality made different", duplicate, 45},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const double old = solver.constant(c.handle);
        EXPECT_EQ(solver.setConstant(c.handle, c.constant), LayoutSolverError::UnsatisfiableConstraint);
        EXPECT_EQ(solver.constant(c.handle), old);
        EXPECT_NEAR(v(x), 10, kSolverTolerance);
        EXPECT_NEAR(v(y), 40, kSolverTolerance);
    }

    // Consistent changes still go through afterwards.
    EXPECT_EQ(solver.setConstant(lower, 5), LayoutSolverError::None);
    EXPECT_NEAR(v(x), 10, kSolverTolerance);  // still pinned by y == 40
    EXPECT_EQ(solver.setConstant(sum, 55), LayoutSolverError::None);
    EXPECT_NEAR(v(x), 15, kSolverTolerance);

    // A repeated required equality: moving either copy either way conflicts.
    for (const double changed : {5.0, 15.0}) {
        for (const int which : {0, 1}) {
            SCOPED_TRACE("copy " + std::to_string(which) + " to " + std::to_string(changed));
            LayoutSolver s;
            const LayoutConstraintHandle copies[] = {s.addConstraint(eq(x, 10)).handle,
                                                     s.addConstraint(eq(x, 10)).handle};
            EXPECT_EQ(s.setConstant(copies[which], changed), LayoutSolverError::UnsatisfiableConstraint);
            EXPECT_NEAR(s.value(x), 10, kSolverTolerance);
            EXPECT_EQ(s.removeConstraint(copies[1 - which]), LayoutSolverError::None);
            EXPECT_EQ(s.setConstant(copies[which], changed), LayoutSolverError::None);
            EXPECT_NEAR(s.value(x), changed, kSolverTolerance);
        }
    }
}

TEST_F(LayoutSolverTest, EditVariables) {
    pinContainer();
    // A sidebar whose width the user drags; the content takes the rest.
    add(eq(a.x, container.x));
    add(eq(b.x, a.right()));
    add(eq(b.right(), container.right()));
    add(ge(a.width, 50));
    add(le(a.width, 300));
    add(eq(a.width, 100, 250));  // resting width

    ASSERT_EQ(solver.addEditVariable(a.width, 999), LayoutSolverError::None);
    EXPECT_TRUE(solver.hasEditVariable(a.width));
    EXPECT_NEAR(v(a.width), 100, kSolverTolerance);  // the edit starts at the current value

    struct Step {
        double suggestion, width;
    };
    const Step steps[] = {{120, 120}, {10, 50}, {1000, 300}, {275.5, 275.5}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.suggestion);
        ASSERT_EQ(solver.suggestValue(a.width, step.suggestion), LayoutSolverError::None);
        EXPECT_NEAR(v(a.width), step.width, kSolverTolerance);
        EXPECT_NEAR(v(b.x), step.width, kSolverTolerance);
        EXPECT_NEAR(v(b.width), 375 - step.width, kSolverTolerance);
    }

    // A weaker edit loses against the stronger resting width.
    LayoutSolver other;
    LayoutVariable w("w");
    ASSERT_TRUE(other.addConstraint(eq(w, 40, 750)).ok());
    ASSERT_EQ(other.addEditVariable(w, 250), LayoutSolverError::None);
    ASSERT_EQ(other.suggestValue(w, 90), LayoutSolverError::None);
    EXPECT_NEAR(other.value(w), 40, kSolverTolerance);

    // An edit below 1 loses to a constraint at 1, and only picks among the
    // solutions the constraints find as good as each other (here 40 … 60).
    LayoutSolver below;
    LayoutVariable u("u"), t("t");
    ASSERT_TRUE(below.addConstraint(eq(u, 20, 1)).ok());
    ASSERT_TRUE(below.addConstraint(eq(t, 40, 500)).ok());
    ASSERT_TRUE(below.addConstraint(eq(t, 60, 500)).ok());
    ASSERT_EQ(below.addEditVariable(u, 0.5), LayoutSolverError::None);
    ASSERT_EQ(below.addEditVariable(t, 0.5), LayoutSolverError::None);
    ASSERT_EQ(below.suggestValue(u, 90), LayoutSolverError::None);
    EXPECT_NEAR(below.value(u), 20, kSolverTolerance);
    for (const auto& [suggested, expected] : {std::pair{100.0, 60.0}, {0.0, 40.0}, {50.0, 50.0}}) {
        ASSERT_EQ(below.suggestValue(t, suggested), LayoutSolverError::None);
        EXPECT_NEAR(below.value(t), expected, kSolverTolerance) << suggested;
    }

    EXPECT_EQ(solver.addEditVariable(a.width, 500), LayoutSolverError::DuplicateEditVariable);
    EXPECT_EQ(solver.addEditVariable(b.width, LayoutPriorityRequired), LayoutSolverError::InvalidPriority);
    EXPECT_EQ(solver.addEditVariable(b.width, 0), LayoutSolverError::InvalidPriority);
    EXPECT_EQ(solver.suggestValue(b.width, 1), LayoutSolverError::UnknownEditVariable);
    EXPECT_EQ(solver.suggestValue(a.width, std::numeric_limits<double>::infinity()), LayoutSolverError::InvalidValue);
    EXPECT_EQ(solver.constraintCount(), 10u);  // edits are not counted

    ASSERT_EQ(solver.removeEditVariable(a.width), LayoutSolverError::None);
    EXPECT_FALSE(solver.hasEditVariable(a.width));
    EXPECT_NEAR(v(a.width), 100, kSolverTolerance);  // back to the resting width
    EXPECT_EQ(solver.removeEditVariable(a.width), LayoutSolverError::UnknownEditVariable);
}

TEST_F(LayoutSolverTest, RemovalRestoresEarlierSolutions) {
    pinContainer();
    add(eq(a.x, container.x + 10));
    add(eq(a.y, container.y + 20));
    add(eq(a.width, 100, 500));
    add(eq(a.height, 50, 500));
    add(eq(b.x, a.right() + 8));
    add(eq(b.y, a.y));
    add(eq(b.width, a.width));
    add(eq(b.height, a.height * 2));
    const LayoutVariable* all[] = {&a.x, &a.y, &a.width, &a.height, &b.x, &b.y, &b.width, &b.height};
    std::vector<double> base;
    for (const LayoutVariable* variable : all) base.push_back(v(*variable));

    struct Case {
        const char* name;
        std::vector<LayoutConstraintDefinition> extra;
        bool removeInReverse;
    };
    const Case cases[] = {
        {"stronger optional wishes", {eq(a.width, 300, 750), eq(a.height, 10, 501)}, false},
        {"required pins", {eq(b.right(), container.right()), eq(b.height, 400)}, true},
        {"inequalities that bind", {le(a.width, 40), ge(b.height, 300), le(b.bottom(), container.bottom())}, false},
        {"inequalities that do not bind", {ge(a.width, 1), le(b.x, 1000)}, true},
        {"mixed", {eq(a.width, 20), ge(b.width, 60, 999), eq(b.height, 7, 600), le(b.x, 50, 250)}, false},
        {"mixed, other order", {eq(a.width, 20), ge(b.width, 60, 999), eq(b.height, 7, 600), le(b.x, 50, 250)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LayoutConstraintHandle> handles;
        for (const LayoutConstraintDefinition& spec : c.extra) handles.push_back(add(spec));
        if (c.removeInReverse) std::reverse(handles.begin(), handles.end());
        for (LayoutConstraintHandle handle : handles) {
            ASSERT_EQ(solver.removeConstraint(handle), LayoutSolverError::None);
        }
        for (std::size_t i = 0; i < base.size(); ++i) {
            EXPECT_NEAR(v(*all[i]), base[i], kSolverTolerance) << all[i]->name();
        }
    }
}

TEST_F(LayoutSolverTest, RemovingOneOfTwoEquivalentEqualitiesKeepsTheOther) {
    // v == −5 and 3v == −15 against a wish for 489: whichever came first and
    // whichever goes, the other still holds v.
    for (const bool scaledFirst : {false, true}) {
        for (const bool removeScaled : {false, true}) {
            SCOPED_TRACE(std::string(scaledFirst ? "scaled first" : "plain first") +
                         (removeScaled ? ", scaled removed" : ", plain removed"));
            LayoutSolver s;
            LayoutVariable x("x");
            ASSERT_TRUE(s.addConstraint(eq(x, 489, 250)).ok());
            LayoutConstraintHandle plain, scaled;
            if (scaledFirst) scaled = s.addConstraint(eq(x * 3, -15)).handle;
            plain = s.addConstraint(eq(x, -5)).handle;
            if (!scaledFirst) scaled = s.addConstraint(eq(x * 3, -15)).handle;
            ASSERT_EQ(s.removeConstraint(removeScaled ? scaled : plain), LayoutSolverError::None);
            EXPECT_NEAR(s.value(x), -5, kSolverTolerance);
            ASSERT_EQ(s.removeConstraint(removeScaled ? plain : scaled), LayoutSolverError::None);
            EXPECT_NEAR(s.value(x), 489, kSolverTolerance);
        }
    }
}

TEST_F(LayoutSolverTest, VariablesAreForgottenWithTheirLastConstraint) {
    LayoutVariable x("x"), y("y");
    const LayoutConstraintHandle pin = add(eq(x, 42));
    const LayoutConstraintHandle link = add(eq(y, x + 1));
    solver.updateVariables();
    EXPECT_EQ(x.value(), 42);
    EXPECT_EQ(y.value(), 43);
    EXPECT_EQ(LayoutVariable("unused").value(), 0);

    ASSERT_EQ(solver.removeConstraint(link), LayoutSolverError::None);
    EXPECT_EQ(v(y), 0);  // no constraint mentions y any more
    EXPECT_NEAR(v(x), 42, kSolverTolerance);
    ASSERT_EQ(solver.removeConstraint(pin), LayoutSolverError::None);
    EXPECT_EQ(v(x), 0);

    // They can come back.
    add(eq(y, x * 3));
    add(eq(x, 5));
    EXPECT_NEAR(v(y), 15, kSolverTolerance);
}

TEST_F(LayoutSolverTest, AVariableInSeveralSolversReadsEachOnesValue) {
    // A variable remembers its place in the solver that read it last; the
    // others, and a solver put in the place of another, must not take it up.
    LayoutVariable x("x"), y("y");
    add(eq(x, 1));
    LayoutSolver other;
    ASSERT_TRUE(other.addConstraint(eq(y, 7)).ok());
    ASSERT_TRUE(other.addConstraint(eq(x, y * 2)).ok());
    for (int round = 0; round < 2; ++round) {
        EXPECT_NEAR(v(x), 1, kSolverTolerance);
        EXPECT_NEAR(other.value(x), 14, kSolverTolerance);
        EXPECT_EQ(v(y), 0);  // never in this solver
    }
    solver = LayoutSolver();  // a fresh solver in the same place
    EXPECT_EQ(v(x), 0);
    EXPECT_NEAR(other.value(x), 14, kSolverTolerance);
    add(eq(y, 3));
    add(eq(x, y + 1));
    EXPECT_NEAR(v(x), 4, kSolverTolerance);
    EXPECT_NEAR(other.value(x), 14, kSolverTolerance);
    EXPECT_NEAR(v(x), 4, kSolverTolerance);
}

TEST_F(LayoutSolverTest, UpdateVariablesLeavesEachVariableWithTheValueOfTheSolverThatWroteLast) {
    // A solver writes only the values that changed since it wrote them, unless
    // another solver may have written them meanwhile.
    LayoutVariable x("x"), y("y");
    const LayoutConstraintHandle pin = add(eq(x, 1));
    solver.updateVariables();
    EXPECT_EQ(x.value(), 1);
    {
        LayoutSolver other;
        ASSERT_TRUE(other.addConstraint(eq(y, 7)).ok());
        const LayoutConstraintHandle link = other.addConstraint(eq(x, y * 2)).handle;
        other.updateVariables();
        EXPECT_EQ(x.value(), 14);
        solver.updateVariables();  // x is in both: written again
        EXPECT_EQ(x.value(), 1);
        other.updateVariables();
        EXPECT_EQ(x.value(), 14);
        ASSERT_EQ(other.removeConstraint(link), LayoutSolverError::None);
        EXPECT_EQ(x.value(), 14);  // what the other solver wrote last
        solver.updateVariables();  // no longer shared, but written by the other
        EXPECT_EQ(x.value(), 1);
        ASSERT_TRUE(other.addConstraint(eq(x, 99)).ok());
        other.updateVariables();
        EXPECT_EQ(x.value(), 99);
    }  // the other solver goes with x in it
    solver.updateVariables();
    EXPECT_EQ(x.value(), 1);
    solver.updateVariables();
    EXPECT_EQ(x.value(), 1);

    // A variable that leaves the solver and comes back is written again.
    ASSERT_EQ(solver.removeConstraint(pin), LayoutSolverError::None);
    {
        LayoutSolver other;
        ASSERT_TRUE(other.addConstraint(eq(x, 5)).ok());
        other.updateVariables();
        EXPECT_EQ(x.value(), 5);
    }
    const LayoutConstraintHandle again = add(eq(x, 1));
    solver.updateVariables();
    EXPECT_EQ(x.value(), 1);
    ASSERT_EQ(solver.setConstant(again, 2), LayoutSolverError::None);
    solver.updateVariables();
    EXPECT_EQ(x.value(), 2);
}

}  // namespace

TEST_F(LayoutSolverTest, ConstraintsComingAndGoingKeepTheTablesBoundedAndSolveAsAFreshSolver) {
    // A long-lived window's solver: a fixed frame, and cells whose views
    // (new variables each time) come with their constraints and go again,
    // some of them refused, some edited while they are there.
    Box column("column");
    const std::vector<LayoutConstraintDefinition> frame = {
        eq(container.x, 0),         eq(container.y, 0),        eq(container.width, 375), eq(container.height, 667),
        eq(column.x, 16),           eq(column.y, container.y), ge(column.width, 100),    le(column.right(), 359),
        eq(column.width, 400, 750), ge(column.height, 0),
    };
    const auto cellConstraints = [&](const Box& cell, const Box& label, int round) {
        const double inset = 4 + round % 5;
        return std::vector<LayoutConstraintDefinition>{
            eq(cell.x, column.x),
            eq(cell.width, column.width),
            eq(cell.y, column.y + 80.0 * (round % 3)),
            ge(cell.height, 44),
            eq(cell.height, 60 + round % 7, 500),
            eq(label.x, cell.x + inset),
            eq(label.right(), cell.right() - inset, 999),
            le(label.width, 280, 700),
            ge(label.y, cell.y + 2),
            le(label.bottom(), cell.bottom() - 2),
            eq(label.height, 30, 250),
            eq(column.height, cell.bottom(), 300),
        };
    };
    for (const LayoutConstraintDefinition& spec : frame) add(spec);

    std::size_t earlySize = 0;
    constexpr int kRounds = 120;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string n = std::to_string(round);
        Box cell("cell" + n), label("label" + n);
        const std::vector<LayoutConstraintDefinition> specs = cellConstraints(cell, label, round);
        std::vector<LayoutConstraintHandle> handles;
        for (const LayoutConstraintDefinition& spec : specs) handles.push_back(add(spec));
        // Refused: it conflicts with the required pins.
        EXPECT_EQ(solver.addConstraint(eq(cell.width, column.width + 1)).error,
                  LayoutSolverError::UnsatisfiableConstraint);
        ASSERT_EQ(solver.addEditVariable(label.height, 600), LayoutSolverError::None);
        ASSERT_EQ(solver.suggestValue(label.height, 20 + round % 11), LayoutSolverError::None);

        LayoutSolver fresh;
        for (const LayoutConstraintDefinition& spec : frame) ASSERT_TRUE(fresh.addConstraint(spec).ok());
        for (const LayoutConstraintDefinition& spec : specs) ASSERT_TRUE(fresh.addConstraint(spec).ok());
        ASSERT_EQ(fresh.addEditVariable(label.height, 600), LayoutSolverError::None);
        ASSERT_EQ(fresh.suggestValue(label.height, 20 + round % 11), LayoutSolverError::None);
        for (const Box* box : {&container, &column, &cell, &label}) {
            for (const LayoutVariable* variable : {&box->x, &box->y, &box->width, &box->height}) {
                EXPECT_NEAR(v(*variable), fresh.value(*variable), kSolverTolerance) << variable->name();
            }
        }

        ASSERT_EQ(solver.removeEditVariable(label.height), LayoutSolverError::None);
        // Half the rounds take the constraints away in the order they came.
        if (round % 2 == 0) std::reverse(handles.begin(), handles.end());
        for (LayoutConstraintHandle handle : handles) {
            ASSERT_EQ(solver.removeConstraint(handle), LayoutSolverError::None);
        }
        EXPECT_NEAR(v(column.width), 343, kSolverTolerance);
        EXPECT_NEAR(v(column.height), 0, kSolverTolerance);
        if (round == 9) earlySize = solver.symbolTableSize();
    }
    // Each round makes about 40 symbols; without reuse the tables would hold
    // them all.
    EXPECT_LE(solver.symbolTableSize(), earlySize * 3 / 2);
    EXPECT_LT(solver.symbolTableSize(), std::size_t{kRounds} * 4);
}
