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

#include "Platform/AutoLayout/LayoutSolver.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIView.h"

namespace {

struct Table {
    const int cells;
    LayoutVariable left{"container.x"}, top{"container.y"}, width{"container.width"}, height{"container.height"};
    std::vector<LayoutVariable> x, y, w, h;
    std::vector<LayoutConstraintHandle> heights;
    LayoutSolver solver;

    explicit Table(int cells) : cells(cells) {
        for (int i = 0; i < cells; ++i) {
            x.emplace_back("x");
            y.emplace_back("y");
            w.emplace_back("w");
            h.emplace_back("h");
        }
    }

    void add(const LayoutConstraintDefinition& spec, LayoutConstraintHandle* handle = nullptr) {
        const LayoutAddResult result = solver.addConstraint(spec);
        if (!result.ok()) std::abort();
        if (handle) *handle = result.handle;
    }

    void pinContainer() {
        add({left, LayoutRelation::Equal, 0});
        add({top, LayoutRelation::Equal, 0});
        add({width, LayoutRelation::Equal, 375});
        add({height, LayoutRelation::Equal, 667});
    }

    // Every cell: left and width from the container, top under the previous
    // cell, fixed height. All required.
    void buildRequired() {
        pinContainer();
        heights.resize(cells);
        for (int i = 0; i < cells; ++i) {
            add({x[i], LayoutRelation::Equal, LayoutExpression(left) + 8});
            add({w[i], LayoutRelation::Equal, LayoutExpression(width) - 16});
            add({y[i], LayoutRelation::Equal, i == 0 ? LayoutExpression(top) : y[i - 1] + h[i - 1] + 4});
            add({h[i], LayoutRelation::Equal, 44}, &heights[i]);
        }
    }

    // Every cell like a self-sizing row: pinned left, right edge at most the
    // container's, preferred (intrinsic) width at low priority, height at
    // least 44, stacked.
    void buildMixed() {
        pinContainer();
        heights.resize(cells);
        for (int i = 0; i < cells; ++i) {
            add({x[i], LayoutRelation::Equal, LayoutExpression(left) + 15});
            add({x[i] + w[i], LayoutRelation::LessThanOrEqual, LayoutExpression(left) + width - 15});
            add({w[i], LayoutRelation::Equal, 100.0 + (i * 37) % 400, 250});
            add({y[i], LayoutRelation::Equal, i == 0 ? LayoutExpression(top) : y[i - 1] + h[i - 1]});
        }
        // Heights: at least 44, preferring 60 (not counted among the 300).
        for (int i = 0; i < cells; ++i) {
            add({h[i], LayoutRelation::GreaterThanOrEqual, 44}, &heights[i]);
            add({h[i], LayoutRelation::Equal, 60, 249});
        }
    }
};

void BM_SolveRequiredTableFromScratch(benchmark::State& state) {
    double last = -1;
    for (auto _ : state) {
        Table table(static_cast<int>(state.range(0)));
        table.buildRequired();
        last = table.solver.value(table.y.back());
        benchmark::DoNotOptimize(last);
    }
    // Cells of 44 points 4 apart: the last starts 48 points a cell down.
    if (std::abs(last - 48.0 * static_cast<double>(state.range(0) - 1)) > 0.5)
        state.SkipWithError("the last cell is not where the constraints put it");
}
BENCHMARK(BM_SolveRequiredTableFromScratch)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SolveMixedTableFromScratch(benchmark::State& state) {
    double last = -1;
    for (auto _ : state) {
        Table table(static_cast<int>(state.range(0)));
        table.buildMixed();
        last = table.solver.value(table.y.back());
        benchmark::DoNotOptimize(last);
    }
    // Every cell takes its preferred 60 points (over the required 44).
    if (std::abs(last - 60.0 * static_cast<double>(state.range(0) - 1)) > 0.5)
        state.SkipWithError("the last cell is not where the constraints put it");
}
BENCHMARK(BM_SolveMixedTableFromScratch)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The first cell's height changes: every cell below moves.
void BM_RequiredTableConstantChange(benchmark::State& state) {
    Table table(static_cast<int>(state.range(0)));
    table.buildRequired();
    double height = 44;
    for (auto _ : state) {
        height = height == 44 ? 60 : 44;
        table.solver.setConstant(table.heights.front(), height);
        table.solver.updateVariables();
        benchmark::DoNotOptimize(table.y.back().value());
    }
    // The first cell's new height moves the last one by as much.
    if (std::abs(table.y.back().value() - (48.0 * static_cast<double>(state.range(0) - 1) + height - 44)) > 0.5)
        state.SkipWithError("the change did not move the last cell");
}
// The sizes of the constant changes.
void changeSizes(benchmark::internal::Benchmark* family) {
    for (const int cells : {10, 100, 250, 500, 1000, 2000}) family->Arg(cells);
    family->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_RequiredTableConstantChange)->Apply(changeSizes);

void BM_MixedTableConstantChange(benchmark::State& state) {
    Table table(static_cast<int>(state.range(0)));
    table.buildMixed();
    double height = 44;
    for (auto _ : state) {
        height = height == 44 ? 80 : 44;
        table.solver.setConstant(table.heights.front(), height);
        table.solver.updateVariables();
        benchmark::DoNotOptimize(table.y.back().value());
    }
    // The first cell is at least the new height and prefers 60; the others stay at 60.
    const double first = std::max(height, 60.0);
    if (std::abs(table.y.back().value() - (first + 60.0 * static_cast<double>(state.range(0) - 2))) > 0.5)
        state.SkipWithError("the change did not move the last cell");
}
BENCHMARK(BM_MixedTableConstantChange)->Apply(changeSizes);

// Removing and re-adding one cell's height constraint (a "remake").
void BM_RequiredTableRemoveAndAdd(benchmark::State& state) {
    Table table(static_cast<int>(state.range(0)));
    table.buildRequired();
    for (auto _ : state) {
        table.solver.removeConstraint(table.heights.front());
        table.heights.front() = table.solver.addConstraint({table.h.front(), LayoutRelation::Equal, 44}).handle;
        benchmark::DoNotOptimize(table.solver.value(table.y.back()));
    }
    if (std::abs(table.solver.value(table.y.back()) - 48.0 * static_cast<double>(state.range(0) - 1)) > 0.5)
        state.SkipWithError("the height added back does not hold the cells in place");
}
BENCHMARK(BM_RequiredTableRemoveAndAdd)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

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
