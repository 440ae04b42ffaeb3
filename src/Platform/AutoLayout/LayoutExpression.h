#pragma once
#include <vector>

#include "Platform/AutoLayout/LayoutVariable.h"

struct LayoutTerm {
    LayoutVariable variable;
    double coefficient = 1;
};

// A linear expression Σ coefficient·variable + constant. Numbers and
// variables convert to expressions, so `a * 0.5 + 8` and `b - c` read as
// written. Terms are kept as given (a variable may appear more than once);
// the solver merges them.
class LayoutExpression {
public:
    LayoutExpression(double constant = 0) : constant_(constant) {}
    LayoutExpression(const LayoutVariable& variable) : terms_{{variable, 1}} {}
    LayoutExpression(std::vector<LayoutTerm> terms, double constant) : terms_(std::move(terms)), constant_(constant) {}

    const std::vector<LayoutTerm>& terms() const { return terms_; }
    // Appends coefficient·variable (kept as given, as += keeps it).
    void addTerm(const LayoutVariable& variable, double coefficient) { terms_.push_back({variable, coefficient}); }
    double constant() const { return constant_; }

    LayoutExpression& operator+=(const LayoutExpression& other);
    LayoutExpression& operator-=(const LayoutExpression& other);
    LayoutExpression& operator*=(double factor);
    LayoutExpression& operator/=(double divisor);

private:
    std::vector<LayoutTerm> terms_;
    double constant_ = 0;
};

LayoutExpression operator+(LayoutExpression a, const LayoutExpression& b);
LayoutExpression operator-(LayoutExpression a, const LayoutExpression& b);
LayoutExpression operator-(LayoutExpression a);
LayoutExpression operator*(LayoutExpression a, double factor);
LayoutExpression operator*(double factor, LayoutExpression a);
LayoutExpression operator/(LayoutExpression a, double divisor);
