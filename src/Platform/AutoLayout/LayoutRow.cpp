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

void LayoutRow::addRow(const LayoutRow& other, double factor, std::vector<Symbol>* inserted) {
    constant_ += other.constant_ * factor;
    if (other.terms_.empty()) return;
    // Merged in place from the back: the row grows by the other's size, the
    // sorted runs are merged from their ends into the end of the grown row
    // (the write position stays above the unread part), and cancelled terms
    // (marked with coefficient 0, which no kept term has) are squeezed out.
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(terms_.size());
    const std::ptrdiff_t m = static_cast<std::ptrdiff_t>(other.terms_.size());
    terms_.resize(static_cast<std::size_t>(n + m));
    Term* t = terms_.data();
    const Term* o = other.terms_.data();
    std::ptrdiff_t i = n - 1, j = m - 1, k = n + m - 1;
    while (j >= 0) {
        if (i >= 0 && t[i].first > o[j].first) {
            t[k--] = t[i--];
        } else if (i >= 0 && t[i].first == o[j].first) {
            const double added = o[j].second * factor;
            const double value = t[i].second + added;
            const bool cancelled = cancels(value, std::max(std::fabs(t[i].second), std::fabs(added)));
            t[k--] = {t[i].first, cancelled ? 0.0 : value};
            --i;
            --j;
        } else {
            const double value = o[j].second * factor;
            const bool cancelled = cancels(value, 0);
            t[k--] = {o[j].first, cancelled ? 0.0 : value};
            if (!cancelled && inserted) inserted->push_back(o[j].first);
            --j;
        }
    }
    // t[0..i] never moved; the merged part is t[k+1..n+m-1].
    std::ptrdiff_t write = i + 1;
    for (std::ptrdiff_t r = k + 1; r < n + m; ++r) {
        if (t[r].second != 0.0) t[write++] = t[r];
    }
    terms_.resize(static_cast<std::size_t>(write));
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

bool LayoutRow::substitute(Symbol symbol, const LayoutRow& definition, std::vector<Symbol>* inserted) {
    const auto it = find(symbol);
    if (it == terms_.end() || it->first != symbol) return false;
    const double coefficient = it->second;
    terms_.erase(it);
    addRow(definition, coefficient, inserted);
    return true;
}
