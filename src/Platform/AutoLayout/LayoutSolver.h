#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Platform/AutoLayout/LayoutConstraintDefinition.h"

enum class LayoutSolverError {
    None,
    // A required constraint (or a new constant for one) conflicts with the
    // required constraints in place. It was refused; nothing changed.
    UnsatisfiableConstraint,
    // A priority outside 1 … 1000, or a required priority for an edit variable.
    InvalidPriority,
    // A coefficient, constant or suggested value that is not a finite number.
    InvalidValue,
    UnknownConstraint,
    DuplicateEditVariable,
    UnknownEditVariable,
    // The solver met a state the algorithm rules out (an unbounded
    // objective); the operation was not completed.
    InternalError,
};

const char* LayoutSolverErrorDescription(LayoutSolverError error);

// Names one constraint of one solver; the default value names none.
class LayoutConstraintHandle {
public:
    LayoutConstraintHandle() = default;
    bool isValid() const { return id_ != 0; }
    friend bool operator==(LayoutConstraintHandle, LayoutConstraintHandle) = default;

private:
    friend class LayoutSolver;
    explicit LayoutConstraintHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

struct LayoutAddResult {
    LayoutConstraintHandle handle;  // valid only on success
    LayoutSolverError error = LayoutSolverError::None;
    bool ok() const { return error == LayoutSolverError::None; }
};

// An incremental Cassowary solver (Badros, Borning and Stuckey's dual
// simplex method) for the linear equalities and inequalities of Auto Layout.
//
// Required constraints (priority 1000) always hold; one that conflicts with
// those in place is refused with UnsatisfiableConstraint and leaves the
// solver as it was, so the caller can report it and carry on. Optional
// constraints are satisfied as well as possible, strictly by priority: the
// total error of the constraints at one priority is minimised first, then
// that of the next lower priority, and so on — no number of lower-priority
// constraints outweighs a higher one (see docs/platform-autolayout.md).
//
// Every change keeps the solution current; value() reads it at any time and
// updateVariables() copies it into the variables.
class LayoutSolver {
public:
    LayoutSolver();
    ~LayoutSolver();
    LayoutSolver(LayoutSolver&&) noexcept;
    LayoutSolver& operator=(LayoutSolver&&) noexcept;
    LayoutSolver(const LayoutSolver&) = delete;
    LayoutSolver& operator=(const LayoutSolver&) = delete;

    LayoutAddResult addConstraint(const LayoutConstraintDefinition& spec);
    LayoutSolverError removeConstraint(LayoutConstraintHandle handle);
    bool hasConstraint(LayoutConstraintHandle handle) const;
    std::size_t constraintCount() const;
    // How many symbols the solver's tables (rows, columns, kinds) have room
    // for; stays bounded while constraints come and go. For tests.
    std::size_t symbolTableSize() const;

    // Replaces the constant of a constraint in place (incrementally, without
    // solving from scratch). A required constraint whose new constant
    // conflicts keeps its old one and the call answers UnsatisfiableConstraint.
    LayoutSolverError setConstant(LayoutConstraintHandle handle, double constant);
    // The constraint's current constant (0 for an unknown handle).
    double constant(LayoutConstraintHandle handle) const;

    // Makes variable editable: an optional constraint variable == suggested
    // value at the priority (above 0, below 1000), starting at the variable's
    // current value. suggestValue moves the suggestion incrementally. An edit
    // below 1 weighs less than every constraint (whose priorities start at
    // 1): it only picks among the solutions the constraints find as good as
    // each other (the layout engine's ambiguity probe).
    LayoutSolverError addEditVariable(const LayoutVariable& variable, double priority);
    LayoutSolverError removeEditVariable(const LayoutVariable& variable);
    bool hasEditVariable(const LayoutVariable& variable) const;
    LayoutSolverError suggestValue(const LayoutVariable& variable, double value);

    // The variable's value in the current solution; 0 for a variable that no
    // constraint or edit of this solver mentions.
    double value(const LayoutVariable& variable) const;
    // Writes the current solution into every variable the solver knows.
    void updateVariables();
    // Moves on with every call that may change the solution, so that a
    // caller can keep values it read until it changes.
    std::uint64_t revision() const { return revision_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::uint64_t revision_ = 0;
};
