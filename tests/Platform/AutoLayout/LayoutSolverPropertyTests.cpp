#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Platform/AutoLayout/LayoutSolver.h"

// Random systems whose required constraints all hold at a hidden point, put
// through adds, removals, constant changes and refused conflicts. After every
// step the required constraints must hold; at the end the error left at each
// priority must equal that of a solver built from scratch (the lexicographic
// optimum is unique in value even where the solution is not).

namespace {

struct RandomConstraint {
    std::vector<std::pair<int, double>> terms;  // variable index, coefficient
    LayoutRelation relation = LayoutRelation::Equal;
    double constant = 0;  // terms relation constant
    double priority = LayoutPriorityRequired;
    LayoutConstraintHandle handle;
};

class RandomSystem {
public:
    RandomSystem(int variables, unsigned seed) : variableCount_(variables), random_(seed) {
        for (int i = 0; i < variableCount_; ++i) {
            variables_.emplace_back("v" + std::to_string(i));
            hidden_.push_back(pick(-300, 300));
        }
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    std::vector<std::pair<int, double>> randomTerms() {
        static const double coefficients[] = {-2, -1, -0.5, 0.5, 1, 1, 1, 2, 3};
        std::vector<std::pair<int, double>> terms;
        const int count = pick(1, 3);
        for (int i = 0; i < count; ++i) terms.emplace_back(pick(0, variableCount_ - 1), coefficients[pick(0, 8)]);
        return terms;
    }

    double valueAt(const std::vector<std::pair<int, double>>& terms, const std::vector<double>& point) const {
        double sum = 0;
        for (const auto& [index, coefficient] : terms) sum += coefficient * point[index];
        return sum;
    }

    double solvedValue(const LayoutSolver& solver, const std::vector<std::pair<int, double>>& terms) const {
        double sum = 0;
        for (const auto& [index, coefficient] : terms) sum += coefficient * solver.value(variables_[index]);
        return sum;
    }

    // Holds at the hidden point.
    RandomConstraint feasibleRequired() {
        RandomConstraint c;
        c.terms = randomTerms();
        const double at = valueAt(c.terms, hidden_);
        switch (pick(0, 2)) {
            case 0:
                c.relation = LayoutRelation::Equal;
                c.constant = at;
                break;
            case 1:
                c.relation = LayoutRelation::GreaterThanOrEqual;
                c.constant = at - pick(0, 40);
                break;
            default:
                c.relation = LayoutRelation::LessThanOrEqual;
                c.constant = at + pick(0, 40);
                break;
        }
        return c;
    }

    RandomConstraint optional() {
        static const double priorities[] = {1, 249, 250, 251, 500, 749, 750, 999};
        RandomConstraint c;
        c.terms = randomTerms();
        c.relation = static_cast<LayoutRelation>(pick(-1, 1));
        c.constant = pick(-400, 400);
        c.priority = priorities[pick(0, 7)];
        return c;
    }

    LayoutConstraintDefinition spec(const RandomConstraint& c) const {
        LayoutExpression lhs;
        for (const auto& [index, coefficient] : c.terms) lhs += variables_[index] * coefficient;
        return {lhs, c.relation, c.constant, c.priority};
    }

    // The size of the numbers that meet in c, for tolerances.
    double magnitude(const LayoutSolver& solver, const RandomConstraint& c) const {
        double sum = 1 + std::fabs(c.constant);
        for (const auto& [index, coefficient] : c.terms)
            sum += std::fabs(coefficient * solver.value(variables_[index]));
        return sum;
    }

    static double violation(const RandomConstraint& c, double value) {
        switch (c.relation) {
            case LayoutRelation::Equal:
                return std::fabs(value - c.constant);
            case LayoutRelation::GreaterThanOrEqual:
                return std::max(0.0, c.constant - value);
            case LayoutRelation::LessThanOrEqual:
                return std::max(0.0, value - c.constant);
        }
        return 0;
    }

    int variableCount_;
    std::mt19937 random_;
    std::vector<LayoutVariable> variables_;
    std::vector<double> hidden_;
};

constexpr double kPropertyTolerance = 1e-6;

void expectRequiredHold(const RandomSystem& system, const LayoutSolver& solver,
                        const std::vector<RandomConstraint>& active, const std::string& step) {
    for (const RandomConstraint& c : active) {
        if (c.priority < LayoutPriorityRequired) continue;
        const double value = system.solvedValue(solver, c.terms);
        EXPECT_LE(RandomSystem::violation(c, value), kPropertyTolerance * system.magnitude(solver, c)) << step;
    }
}

std::map<double, double, std::greater<>> errorsByPriority(const RandomSystem& system, const LayoutSolver& solver,
                                                          const std::vector<RandomConstraint>& active) {
    std::map<double, double, std::greater<>> errors;
    for (const RandomConstraint& c : active) {
        if (c.priority >= LayoutPriorityRequired) continue;
        errors[c.priority] += RandomSystem::violation(c, system.solvedValue(solver, c.terms));
    }
    return errors;
}

// One run: random steps, with the checks after each and at the end.
void runRandomSystem(int variables, unsigned seed, int steps) {
    RandomSystem system(variables, seed);
    LayoutSolver solver;
    std::vector<RandomConstraint> active;

    for (int step = 0; step < steps; ++step) {
        const std::string label = "step " + std::to_string(step);
        const int action = system.pick(0, 99);
        if (action < 30) {
            RandomConstraint c = system.feasibleRequired();
            const LayoutAddResult result = solver.addConstraint(system.spec(c));
            ASSERT_TRUE(result.ok()) << label << ": " << LayoutSolverErrorDescription(result.error);
            c.handle = result.handle;
            active.push_back(c);
        } else if (action < 55) {
            RandomConstraint c = system.optional();
            const LayoutAddResult result = solver.addConstraint(system.spec(c));
            ASSERT_TRUE(result.ok()) << label;
            c.handle = result.handle;
            active.push_back(c);
        } else if (action < 67 && !active.empty()) {
            const std::size_t index = system.pick(0, static_cast<int>(active.size()) - 1);
            ASSERT_EQ(solver.removeConstraint(active[index].handle), LayoutSolverError::None) << label;
            active.erase(active.begin() + static_cast<long>(index));
        } else if (action < 85 && !active.empty()) {
            // New constant: anything for an optional constraint; for a
            // required inequality, one that still holds at the hidden point.
            RandomConstraint& c = active[system.pick(0, static_cast<int>(active.size()) - 1)];
            double constant = c.constant;
            if (c.priority < LayoutPriorityRequired) {
                constant = system.pick(-400, 400);
            } else if (c.relation == LayoutRelation::GreaterThanOrEqual) {
                constant = system.valueAt(c.terms, system.hidden_) - system.pick(0, 40);
            } else if (c.relation == LayoutRelation::LessThanOrEqual) {
                constant = system.valueAt(c.terms, system.hidden_) + system.pick(0, 40);
            }
            ASSERT_EQ(solver.setConstant(c.handle, constant), LayoutSolverError::None) << label;
            c.constant = constant;
        } else {
            // A required constraint that may well conflict: refused or
            // accepted, the required ones must hold. Accepted ones go again
            // so the hidden point stays feasible.
            RandomConstraint c;
            c.terms = system.randomTerms();
            c.relation = static_cast<LayoutRelation>(system.pick(-1, 1));
            c.constant = system.pick(-400, 400);
            const LayoutAddResult result = solver.addConstraint(system.spec(c));
            if (result.ok()) {
                active.push_back(c);
                expectRequiredHold(system, solver, active, label + " (accepted)");
                active.pop_back();
                ASSERT_EQ(solver.removeConstraint(result.handle), LayoutSolverError::None) << label;
            } else {
                ASSERT_EQ(result.error, LayoutSolverError::UnsatisfiableConstraint) << label;
            }
        }
        expectRequiredHold(system, solver, active, label);
    }

    // The same constraints, added afresh in another order.
    std::vector<RandomConstraint> shuffled = active;
    std::shuffle(shuffled.begin(), shuffled.end(), system.random_);
    LayoutSolver fresh;
    for (const RandomConstraint& c : shuffled) ASSERT_TRUE(fresh.addConstraint(system.spec(c)).ok());
    const auto incremental = errorsByPriority(system, solver, active);
    const auto scratch = errorsByPriority(system, fresh, active);
    for (const auto& [priority, error] : scratch) {
        EXPECT_NEAR(incremental.at(priority), error, 1e-5 * (1 + error)) << "priority " << priority;
    }
}

TEST(LayoutSolverPropertyTests, RandomFeasibleSystemsKeepRequiredConstraintsAndReachTheOptimum) {
    struct Batch {
        int variables;
        unsigned firstSeed, lastSeed;
        int steps;
    };
    // Few variables give many redundant and conflicting constraints; many
    // variables and long runs give large, badly conditioned tableaux. Seed 61
    // of the ten-variable batch once caught the removal of an equality that
    // another one repeated; seeds 50 and 160 of the long runs, rounding noise
    // that stalled the lower priorities and a pivot on a rounding-size
    // coefficient.
    const Batch batches[] = {{4, 1, 30, 80}, {10, 1, 70, 80}, {25, 50, 50, 250}, {25, 160, 160, 250}};
    for (const Batch& batch : batches) {
        for (unsigned seed = batch.firstSeed; seed <= batch.lastSeed; ++seed) {
            SCOPED_TRACE(std::to_string(batch.variables) + " variables, seed " + std::to_string(seed));
            runRandomSystem(batch.variables, seed, batch.steps);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// A stacked table long enough that the rows of the lower cells' tops hold
// many terms (each top is the sum of everything above it), driven through
// constant changes, remakes of heights and of links in the chain, and edits
// coming and going. The solution is unique, so after every step each value
// must equal its closed form (a width is its preference capped by its
// maximum, a height its edit or else its preference, raised to its minimum,
// a top the sum above it), and now and then that of a solver built afresh
// from the constraints in place.
class StackedTable {
public:
    StackedTable(int cells, unsigned seed) : random_(seed) {
        require(solver_.addConstraint({left_, LayoutRelation::Equal, 0}));
        require(solver_.addConstraint({top_, LayoutRelation::Equal, 0}));
        require(solver_.addConstraint({width_, LayoutRelation::Equal, 375}));
        for (int i = 0; i < cells; ++i) {
            Cell cell;
            cell.x = LayoutVariable("x" + std::to_string(i));
            cell.y = LayoutVariable("y" + std::to_string(i));
            cell.w = LayoutVariable("w" + std::to_string(i));
            cell.h = LayoutVariable("h" + std::to_string(i));
            cell.widthMargin = 20 + 5 * (i % 3);
            cell.preferredWidth = pick(100, 400);
            cell.gap = pick(0, 12);
            cell.minimumHeight = pick(20, 90);
            cell.preferredHeight = pick(20, 90);
            cells_.push_back(cell);
        }
        for (int i = 0; i < cells; ++i) {
            Cell& cell = cells_[i];
            require(solver_.addConstraint({cell.x, LayoutRelation::Equal, LayoutExpression(left_) + 10}));
            cell.widthCap = require(solver_.addConstraint(widthCap(cell)));
            cell.widthPreference = require(solver_.addConstraint(widthPreference(cell)));
            cell.link = require(solver_.addConstraint(link(i)));
        }
        for (int i = 0; i < cells; ++i) addHeights(cells_[i]);
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // One random change.
    void step() {
        Cell& cell = cells_[pick(0, static_cast<int>(cells_.size()) - 1)];
        const int index = static_cast<int>(&cell - cells_.data());
        switch (pick(0, 8)) {
            case 0:
                cell.minimumHeight = pick(20, 90);
                expectOk(solver_.setConstant(cell.minimum, cell.minimumHeight));
                break;
            case 1:
                cell.preferredHeight = pick(20, 90);
                expectOk(solver_.setConstant(cell.preference, cell.preferredHeight));
                break;
            case 2:
                cell.gap = pick(0, 12);
                expectOk(solver_.setConstant(cell.link, cell.gap));
                break;
            case 3:
                cell.preferredWidth = pick(100, 400);
                expectOk(solver_.setConstant(cell.widthPreference, cell.preferredWidth));
                break;
            case 4:
                // A remake of the height: out and in again, with new numbers.
                expectOk(solver_.removeConstraint(cell.minimum));
                expectOk(solver_.removeConstraint(cell.preference));
                cell.minimumHeight = pick(20, 90);
                cell.preferredHeight = pick(20, 90);
                addHeights(cell);
                break;
            case 5:
                expectOk(solver_.removeConstraint(cell.link));
                cell.gap = pick(0, 12);
                cell.link = require(solver_.addConstraint(link(index)));
                break;
            case 6:
            case 7:
                if (!cell.edited) {
                    expectOk(solver_.addEditVariable(cell.h, 999));
                    cell.edited = true;
                }
                cell.suggestion = pick(0, 120);
                expectOk(solver_.suggestValue(cell.h, cell.suggestion));
                break;
            default:
                if (cell.edited) {
                    expectOk(solver_.removeEditVariable(cell.h));
                    cell.edited = false;
                }
                break;
        }
    }

    void expectClosedForm(const std::string& label) const {
        double y = 0;
        for (const Cell& cell : cells_) {
            y += cell.gap;
            const double height =
                std::max<double>(cell.minimumHeight, cell.edited ? cell.suggestion : cell.preferredHeight);
            EXPECT_NEAR(solver_.value(cell.x), 10, 1e-9) << label << " " << cell.x.name();
            EXPECT_NEAR(solver_.value(cell.w), std::min(cell.preferredWidth, 375.0 - cell.widthMargin), 1e-9)
                << label << " " << cell.w.name();
            EXPECT_NEAR(solver_.value(cell.h), height, 1e-9) << label << " " << cell.h.name();
            EXPECT_NEAR(solver_.value(cell.y), y, 1e-7) << label << " " << cell.y.name();
            y += height;
        }
    }

    // The constraints in place (edits as what they are: optional equalities)
    // solved from scratch give the same values.
    void expectFreshSolveAgrees(const std::string& label) const {
        LayoutSolver fresh;
        const auto add = [&](const LayoutConstraintDefinition& spec) { require(fresh.addConstraint(spec)); };
        add({left_, LayoutRelation::Equal, 0});
        add({top_, LayoutRelation::Equal, 0});
        add({width_, LayoutRelation::Equal, 375});
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const Cell& cell = cells_[i];
            add({cell.x, LayoutRelation::Equal, LayoutExpression(left_) + 10});
            add(widthCap(cell));
            add(widthPreference(cell));
            add(link(static_cast<int>(i)));
            add({cell.h, LayoutRelation::GreaterThanOrEqual, cell.minimumHeight});
            add({cell.h, LayoutRelation::Equal, cell.preferredHeight, 249});
            if (cell.edited) add({cell.h, LayoutRelation::Equal, cell.suggestion, 999});
        }
        for (const Cell& cell : cells_) {
            for (const LayoutVariable* variable : {&cell.x, &cell.y, &cell.w, &cell.h}) {
                EXPECT_NEAR(solver_.value(*variable), fresh.value(*variable), 1e-7) << label << " " << variable->name();
            }
        }
    }

private:
    struct Cell {
        LayoutVariable x, y, w, h;
        double widthMargin = 0, preferredWidth = 0, gap = 0, minimumHeight = 0, preferredHeight = 0;
        bool edited = false;
        double suggestion = 0;
        LayoutConstraintHandle widthCap, widthPreference, link, minimum, preference;
    };

    static LayoutConstraintHandle require(const LayoutAddResult& result) {
        EXPECT_TRUE(result.ok()) << LayoutSolverErrorDescription(result.error);
        return result.handle;
    }
    static void expectOk(LayoutSolverError error) {
        EXPECT_EQ(error, LayoutSolverError::None) << LayoutSolverErrorDescription(error);
    }

    LayoutConstraintDefinition widthCap(const Cell& cell) const {
        return {cell.w, LayoutRelation::LessThanOrEqual, LayoutExpression(width_) - cell.widthMargin};
    }
    static LayoutConstraintDefinition widthPreference(const Cell& cell) {
        return {cell.w, LayoutRelation::Equal, cell.preferredWidth, 250};
    }
    // top = previous bottom + gap (the first: the container's top + gap).
    LayoutConstraintDefinition link(int index) const {
        const Cell& cell = cells_[index];
        if (index == 0) return {cell.y, LayoutRelation::Equal, LayoutExpression(top_) + cell.gap};
        const Cell& above = cells_[index - 1];
        return {cell.y, LayoutRelation::Equal, above.y + above.h + cell.gap};
    }
    void addHeights(Cell& cell) {
        cell.minimum = require(solver_.addConstraint({cell.h, LayoutRelation::GreaterThanOrEqual, cell.minimumHeight}));
        cell.preference = require(solver_.addConstraint({cell.h, LayoutRelation::Equal, cell.preferredHeight, 249}));
    }

    std::mt19937 random_;
    LayoutVariable left_{"left"}, top_{"top"}, width_{"width"};
    std::vector<Cell> cells_;
    LayoutSolver solver_;
};

TEST(LayoutSolverPropertyTests, LongStackedTablesMatchTheirClosedFormThroughChangeCycles) {
    struct Case {
        const char* name;
        int cells;
        unsigned seed;
        int steps;
    };
    const Case cases[] = {
        {"a short table (rows below the indexed size)", 4, 1, 60},
        {"30 cells", 30, 2, 150},
        {"80 cells", 80, 3, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackedTable table(c.cells, c.seed);
        table.expectClosedForm("built");
        for (int step = 0; step < c.steps; ++step) {
            const std::string label = "step " + std::to_string(step);
            table.step();
            table.expectClosedForm(label);
            if (step % 25 == 24) table.expectFreshSolveAgrees(label);
            if (::testing::Test::HasFailure()) return;
        }
        table.expectFreshSolveAgrees("end");
    }
}

}  // namespace
