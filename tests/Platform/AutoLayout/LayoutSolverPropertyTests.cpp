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

}  // namespace
