#include "Platform/AutoLayout/LayoutRow.h"

#include <algorithm>
#include <cmath>

std::vector<LayoutRow::Term>::iterator LayoutRow::find(Symbol symbol) {
    return std::lower_bound(terms_.begin(), terms_.end(), symbol,
                            [](const Term& term, Symbol s) { return term.first < s; });
}

std::vector<LayoutRow::Term>::const_iterator LayoutRow::find(Symbol symbol) const {
    return std::lower_bound(terms_.begin(), terms_.end(), symbol,
                            [](const Term& term, Symbol s) { return term.first < s; });
}

double LayoutRow::coefficient(Symbol symbol) const {
    const auto it = find(symbol);
    return it != terms_.end() && it->first == symbol ? it->second : 0.0;
}

bool LayoutRow::contains(Symbol symbol) const {
    const auto it = find(symbol);
    return it != terms_.end() && it->first == symbol;
}

void LayoutRow::add(Symbol symbol, double coefficient) {
    const auto it = find(symbol);
    if (it != terms_.end() && it->first == symbol) {
        const double scale = std::max(std::fabs(it->second), std::fabs(coefficient));
        it->second += coefficient;
        if (cancels(it->second, scale)) terms_.erase(it);
    } else if (!cancels(coefficient, 0)) {
        terms_.insert(it, {symbol, coefficient});
    }
}

void LayoutRow::addRow(const LayoutRow& other, double factor) {
    constant_ += other.constant_ * factor;
    if (other.terms_.empty()) return;
    std::vector<Term> merged;
    merged.reserve(terms_.size() + other.terms_.size());
    auto a = terms_.begin();
    auto b = other.terms_.begin();
    while (a != terms_.end() || b != other.terms_.end()) {
        if (b == other.terms_.end() || (a != terms_.end() && a->first < b->first)) {
            merged.push_back(*a++);
        } else if (a == terms_.end() || b->first < a->first) {
            const double value = b->second * factor;
            if (!cancels(value, 0)) merged.emplace_back(b->first, value);
            ++b;
        } else {
            const double added = b->second * factor;
            const double value = a->second + added;
            if (!cancels(value, std::max(std::fabs(a->second), std::fabs(added)))) {
                merged.emplace_back(a->first, value);
            }
            ++a;
            ++b;
        }
    }
    terms_ = std::move(merged);
}

void LayoutRow::remove(Symbol symbol) {
    const auto it = find(symbol);
    if (it != terms_.end() && it->first == symbol) terms_.erase(it);
}

void LayoutRow::negate() {
    constant_ = -constant_;
    for (Term& term : terms_) term.second = -term.second;
}

void LayoutRow::solveFor(Symbol symbol) {
    const auto it = find(symbol);
    const double factor = -1.0 / it->second;
    terms_.erase(it);
    constant_ *= factor;
    for (Term& term : terms_) term.second *= factor;
}

void LayoutRow::solveFor(Symbol basic, Symbol symbol) {
    add(basic, -1.0);
    solveFor(symbol);
}

bool LayoutRow::substitute(Symbol symbol, const LayoutRow& definition) {
    const auto it = find(symbol);
    if (it == terms_.end() || it->first != symbol) return false;
    const double coefficient = it->second;
    terms_.erase(it);
    addRow(definition, coefficient);
    return true;
}
