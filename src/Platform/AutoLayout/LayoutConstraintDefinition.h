#pragma once
#include "Platform/AutoLayout/LayoutExpression.h"

// Values as NSLayoutRelation numbers them.
enum class LayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

// UIKit's priority scale: 1 … 1000, where 1000 must hold and anything lower
// is satisfied as well as possible, higher priorities strictly first.
inline constexpr double LayoutPriorityRequired = 1000;

// lhs relation rhs, at a priority. The constraint's constant is the constant
// of rhs − lhs (for first = multiplier · second + c, it is c), which is what
// LayoutSolver::setConstant replaces.
struct LayoutConstraintDefinition {
    LayoutExpression lhs;
    LayoutRelation relation = LayoutRelation::Equal;
    LayoutExpression rhs;
    double priority = LayoutPriorityRequired;
};
