#pragma once
// A stacked table of cells in one layout solver, as the solver's benchmarks
// build it (bench_autolayout, bench_growth): each cell's top under the
// previous cell's bottom, so a change to the first cell's height moves every
// cell below it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Platform/AutoLayout/LayoutSolver.h"

struct BenchLayoutTable {
    const int cells;
    LayoutVariable left{"container.x"}, top{"container.y"}, width{"container.width"}, height{"container.height"};
    std::vector<LayoutVariable> x, y, w, h;
    // Each cell's height constraint (required: = 44; mixed: ≥ 44).
    std::vector<LayoutConstraintHandle> heights;
    LayoutSolver solver;

    explicit BenchLayoutTable(int cells) : cells(cells) {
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
        // Heights: at least 44, preferring 60.
        for (int i = 0; i < cells; ++i) {
            add({h[i], LayoutRelation::GreaterThanOrEqual, 44}, &heights[i]);
            add({h[i], LayoutRelation::Equal, 60, 249});
        }
    }

    // Where the last cell's top belongs in a required table whose first cell
    // is `firstHeight` tall (cells of 44 points, 4 apart), and in a mixed one
    // whose first cell must be at least `firstHeight` (the others take their
    // preferred 60).
    double requiredLastTop(double firstHeight) const { return 48.0 * (cells - 1) + firstHeight - 44; }
    double mixedLastTop(double firstMinimum) const { return std::max(firstMinimum, 60.0) + 60.0 * (cells - 2); }
};
