#include "Platform/AutoLayout/LayoutExpression.h"

LayoutExpression& LayoutExpression::operator+=(const LayoutExpression& other) {
    terms_.insert(terms_.end(), other.terms_.begin(), other.terms_.end());
    constant_ += other.constant_;
    return *this;
}

LayoutExpression& LayoutExpression::operator-=(const LayoutExpression& other) {
    for (const LayoutTerm& term : other.terms_) terms_.push_back({term.variable, -term.coefficient});
    constant_ -= other.constant_;
    return *this;
}

LayoutExpression& LayoutExpression::operator*=(double factor) {
    for (LayoutTerm& term : terms_) term.coefficient *= factor;
    constant_ *= factor;
    return *this;
}

LayoutExpression& LayoutExpression::operator/=(double divisor) {
    for (LayoutTerm& term : terms_) term.coefficient /= divisor;
    constant_ /= divisor;
    return *this;
}

LayoutExpression operator+(LayoutExpression a, const LayoutExpression& b) {
    return a += b;
}

LayoutExpression operator-(LayoutExpression a, const LayoutExpression& b) {
    return a -= b;
}

LayoutExpression operator-(LayoutExpression a) {
    return a *= -1;
}

LayoutExpression operator*(LayoutExpression a, double factor) {
    return a *= factor;
}

LayoutExpression operator*(double factor, LayoutExpression a) {
    return a *= factor;
}

LayoutExpression operator/(LayoutExpression a, double divisor) {
    return a /= divisor;
}
