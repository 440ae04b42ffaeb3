// Layout solver on a table of 10, 100 and 1,000 cells (so the growth with the
// size shows in one run): solved from scratch (all required, 4 constraints a
// cell; and a mixed variant with inequalities and priorities, 6 a cell),
// after one constant change (also at 250, 500 and 2,000 cells, for the
// growth of the change with the cells it moves), and with one constraint
// removed and added again. Views: a list's cell taken out of a tree of constrained cells and put
// back (as a reused cell is), then the tree laid out. Figures in
// docs/platform-autolayout.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "BenchLayoutTable.h"
#include "BenchSmoke.h"
#include "Platform/AutoLayout/LayoutSolver.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIView.h"

namespace {

// The table sizes of the cases solved from scratch and of the removal (the
// smoke form's two smallest alone).
void solveSizes(benchmark::internal::Benchmark* family) {
    benchArgs(family, {10, 100, 1000}, 100)->Unit(benchmark::kMicrosecond);
}

void BM_SolveRequiredTableFromScratch(benchmark::State& state) {
    double last = -1, expected = 0;
    for (auto _ : state) {
        BenchLayoutTable table(static_cast<int>(state.range(0)));
        table.buildRequired();
        // Kept from the optimiser as a constant: g++ can lose the value of a
        // double that DoNotOptimize takes by reference ("+m,r").
        const double solved = table.solver.value(table.y.back());
        benchmark::DoNotOptimize(solved);
        last = solved;
        expected = table.requiredLastTop(44);
    }
    // Cells of 44 points 4 apart: the last starts 48 points a cell down.
    if (std::abs(last - expected) > 0.5) state.SkipWithError("the last cell is not where the constraints put it");
}
BENCHMARK(BM_SolveRequiredTableFromScratch)->Apply(solveSizes);

void BM_SolveMixedTableFromScratch(benchmark::State& state) {
    double last = -1, expected = 0;
    for (auto _ : state) {
        BenchLayoutTable table(static_cast<int>(state.range(0)));
        table.buildMixed();
        // Kept from the optimiser as a constant: g++ can lose the value of a
        // double that DoNotOptimize takes by reference ("+m,r").
        const double solved = table.solver.value(table.y.back());
        benchmark::DoNotOptimize(solved);
        last = solved;
        expected = table.mixedLastTop(44);
    }
    // Every cell takes its preferred 60 points (over the required 44).
    if (std::abs(last - expected) > 0.5) state.SkipWithError("the last cell is not where the constraints put it");
}
BENCHMARK(BM_SolveMixedTableFromScratch)->Apply(solveSizes);

// The first cell's height changes: every cell below moves.
void BM_RequiredTableConstantChange(benchmark::State& state) {
    BenchLayoutTable table(static_cast<int>(state.range(0)));
    table.buildRequired();
    double height = 44;
    for (auto _ : state) {
        height = height == 44 ? 60 : 44;
        table.solver.setConstant(table.heights.front(), height);
        table.solver.updateVariables();
        benchmark::DoNotOptimize(table.y.back().value());
    }
    // The first cell's new height moves the last one by as much.
    if (std::abs(table.y.back().value() - table.requiredLastTop(height)) > 0.5)
        state.SkipWithError("the change did not move the last cell");
}
// The sizes of the constant changes.
void changeSizes(benchmark::internal::Benchmark* family) {
    benchArgs(family, {10, 100, 250, 500, 1000, 2000}, 100)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_RequiredTableConstantChange)->Apply(changeSizes);

void BM_MixedTableConstantChange(benchmark::State& state) {
    BenchLayoutTable table(static_cast<int>(state.range(0)));
    table.buildMixed();
    double height = 44;
    for (auto _ : state) {
        height = height == 44 ? 80 : 44;
        table.solver.setConstant(table.heights.front(), height);
        table.solver.updateVariables();
        benchmark::DoNotOptimize(table.y.back().value());
    }
    // The first cell is at least the new height and prefers 60; the others stay at 60.
    if (std::abs(table.y.back().value() - table.mixedLastTop(height)) > 0.5)
        state.SkipWithError("the change did not move the last cell");
}
BENCHMARK(BM_MixedTableConstantChange)->Apply(changeSizes);

// Removing and re-adding one cell's height constraint (a "remake").
void BM_RequiredTableRemoveAndAdd(benchmark::State& state) {
    BenchLayoutTable table(static_cast<int>(state.range(0)));
    table.buildRequired();
    for (auto _ : state) {
        table.solver.removeConstraint(table.heights.front());
        table.heights.front() = table.solver.addConstraint({table.h.front(), LayoutRelation::Equal, 44}).handle;
        benchmark::DoNotOptimize(table.solver.value(table.y.back()));
    }
    if (std::abs(table.solver.value(table.y.back()) - table.requiredLastTop(44)) > 0.5)
        state.SkipWithError("the height added back does not hold the cells in place");
}
BENCHMARK(BM_RequiredTableRemoveAndAdd)->Apply(solveSizes);

// A cell of a list: a frame-placed view with a title and a detail laid out
// inside it by six constraints.
std::shared_ptr<UIView> makeCell(CGFloat y) {
    auto cell = std::make_shared<UIView>(CGRect{{0, y}, {375, 60}});
    auto title = std::make_shared<UIView>();
    auto detail = std::make_shared<UIView>();
    for (const auto& part : {title, detail}) {
        cell->addSubview(part);
        part->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    auto pin = [](UIView* a, NSLayoutAttribute attrA, UIView* b, NSLayoutAttribute attrB, CGFloat constant) {
        NSLayoutConstraint::constraintWithItem(a, attrA, NSLayoutRelationEqual, b, attrB, 1, constant)->setActive(true);
    };
    pin(title.get(), NSLayoutAttributeLeft, cell.get(), NSLayoutAttributeLeft, 15);
    pin(title.get(), NSLayoutAttributeTop, cell.get(), NSLayoutAttributeTop, 8);
    pin(title.get(), NSLayoutAttributeRight, cell.get(), NSLayoutAttributeRight, -15);
    pin(detail.get(), NSLayoutAttributeLeft, title.get(), NSLayoutAttributeLeft, 0);
    pin(detail.get(), NSLayoutAttributeTop, title.get(), NSLayoutAttributeBottom, 4);
    pin(detail.get(), NSLayoutAttributeBottom, cell.get(), NSLayoutAttributeBottom, -8);
    return cell;
}

// One cell of a list of the given count leaves the tree and comes back, then
// the tree is laid out: the cost should not grow with the other cells.
void BM_ViewTreeCellOutAndBack(benchmark::State& state) {
    auto list = std::make_shared<UIView>(CGRect{{0, 0}, {375, 667}});
    std::vector<std::shared_ptr<UIView>> cells;
    for (int i = 0; i < state.range(0); ++i) {
        cells.push_back(makeCell(i * 60.0));
        list->addSubview(cells.back());
    }
    list->layoutIfNeeded();
    size_t next = 0;
    for (auto _ : state) {
        const auto& cell = cells[next++ % cells.size()];
        cell->removeFromSuperview();
        list->addSubview(cell);
        list->layoutIfNeeded();
    }
}
BENCHMARK(BM_ViewTreeCellOutAndBack)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
