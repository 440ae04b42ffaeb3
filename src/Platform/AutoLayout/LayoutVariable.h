#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"

class LayoutSolver;

// One unknown of a layout (a view's minimum x, width, …). A cheap handle:
// copies refer to the same variable, and equality is identity. The variable
// lives as long as any copy or any solver constraint refers to it.
class LayoutVariable {
public:
    LayoutVariable();
    // The name is for diagnostics only.
    explicit LayoutVariable(std::string name);

    const std::string& name() const;
    // The value the last LayoutSolver::updateVariables() wrote; 0 before.
    CGFloat value() const;

    friend bool operator==(const LayoutVariable& a, const LayoutVariable& b) { return a.state_ == b.state_; }
    std::size_t hash() const { return std::hash<const void*>()(state_.get()); }

private:
    friend class LayoutSolver;
    struct State {
        std::string name;
        CGFloat value = 0;
        // The symbol the variable has in the solver that last placed it
        // (solvers are told apart by a number never used twice), so reading
        // a value costs no look-up of the variable.
        std::uint64_t solver = 0;
        std::uint32_t symbol = 0;
        // How many solvers know the variable. While it is one, only that
        // solver writes the value, so it need not write a value again that
        // it wrote last.
        std::uint32_t solvers = 0;
    };
    const State* identity() const { return state_.get(); }
    void setValue(CGFloat value) const { state_->value = value; }

    std::shared_ptr<State> state_;
};

template <>
struct std::hash<LayoutVariable> {
    std::size_t operator()(const LayoutVariable& v) const { return v.hash(); }
};
