#include "Platform/AutoLayout/LayoutRow.h"

#include <algorithm>
#include <cmath>

std::uint32_t LayoutRow::find(Symbol symbol) const {
    if (index_.capacity() == 0) {
        // Once scanning has cost about as much as making the index would,
        // the index is made.
        constexpr std::size_t kScansBeforeIndex = 4;
        scanned_ += terms_.size();
        if (terms_.size() > kIndexedSize && scanned_ > kScansBeforeIndex * terms_.size()) {
            buildIndex(terms_.size());
        } else {
            for (std::size_t place = 0; place < terms_.size(); ++place) {
                if (terms_[place].first == symbol) return static_cast<std::uint32_t>(place);
            }
            return kAbsent;
        }
    }
    const std::uint32_t* found = index_.find(symbol);
    return found ? *found : kAbsent;
}

void LayoutRow::buildIndex(std::size_t count) const {
    index_.clear();
    index_.reserve(count);
    for (std::size_t place = 0; place < terms_.size(); ++place) {
        index_.insertOrAssign(terms_[place].first, static_cast<std::uint32_t>(place));
    }
}

void LayoutRow::append(Symbol symbol, double coefficient) {
    const auto place = static_cast<std::uint32_t>(terms_.size());
    terms_.emplace_back(symbol, coefficient);
    if (index_.capacity() != 0) index_.insertOrAssign(symbol, place);
}

void LayoutRow::eraseAt(std::uint32_t place) {
    const std::size_t last = terms_.size() - 1;
    const bool indexed = index_.capacity() != 0;
    if (indexed) index_.erase(terms_[place].first);
    if (place != last) {
        terms_[place] = terms_[last];
        if (indexed) index_.insertOrAssign(terms_[place].first, place);
    }
    terms_.pop_back();
}

void LayoutRow::addAt(std::uint32_t place, double added) {
    Term& term = terms_[place];
    const double scale = std::max(std::fabs(term.second), std::fabs(added));
    term.second += added;
    if (cancels(term.second, scale)) eraseAt(place);
}

double LayoutRow::coefficient(Symbol symbol) const {
    const std::uint32_t place = find(symbol);
    return place != kAbsent ? terms_[place].second : 0.0;
}

void LayoutRow::add(Symbol symbol, double coefficient) {
    const std::uint32_t place = find(symbol);
    if (place != kAbsent) {
        addAt(place, coefficient);
    } else if (!cancels(coefficient, 0)) {
        append(symbol, coefficient);
    }
}

void LayoutRow::addRow(const LayoutRow& other, double factor, std::vector<Placement>* inserted, MergeTable* table) {
    constant_ += other.constant_ * factor;
    if (other.terms_.empty()) return;
    if (index_.capacity() == 0 && terms_.size() <= kIndexedSize && other.terms_.size() > terms_.size()) {
        addRowIntoCopy(other, factor, inserted);
        return;
    }
    if (table && other.terms_.size() > kIndexedSize) {
        addLongRow(other, factor, inserted, *table);
        return;
    }
    for (const Term& term : other.terms_) {
        const double added = term.second * factor;
        const std::uint32_t place = find(term.first);
        if (place != kAbsent) {
            addAt(place, added);
        } else if (!cancels(added, 0)) {
            if (inserted) inserted->push_back({term.first, static_cast<std::uint32_t>(terms_.size())});
            append(term.first, added);
        }
    }
}

void LayoutRow::addRowIntoCopy(const LayoutRow& other, double factor, std::vector<Placement>* inserted) {
    // Each sum is the one addAt would form (this row's coefficient plus the
    // product), with the same test for a cancellation.
    Term own[kIndexedSize];
    bool folded[kIndexedSize] = {};
    const std::size_t ownCount = terms_.size();
    std::copy(terms_.begin(), terms_.end(), own);
    terms_.clear();
    terms_.reserve(other.terms_.size() + ownCount);
    for (const Term& term : other.terms_) {
        const double added = term.second * factor;
        std::size_t k = 0;
        while (k < ownCount && own[k].first != term.first) ++k;
        if (k < ownCount) {
            folded[k] = true;
            const double sum = own[k].second + added;
            if (!cancels(sum, std::max(std::fabs(own[k].second), std::fabs(added)))) {
                terms_.emplace_back(term.first, sum);
            }
        } else if (!cancels(added, 0)) {
            if (inserted) inserted->push_back({term.first, static_cast<std::uint32_t>(terms_.size())});
            terms_.emplace_back(term.first, added);
        }
    }
    for (std::size_t k = 0; k < ownCount; ++k) {
        if (!folded[k]) terms_.push_back(own[k]);
    }
}

void LayoutRow::addLongRow(const LayoutRow& other, double factor, std::vector<Placement>* inserted, MergeTable& table) {
    // By symbol: the place of the symbol's term in this row, or kAbsent.
    std::vector<std::uint32_t>& placeBySymbol = table.places_;
    const auto spread = [&](Symbol symbol, std::uint32_t place) {
        if (symbol >= placeBySymbol.size()) placeBySymbol.resize(symbol + std::size_t{1} + symbol / 2, kAbsent);
        placeBySymbol[symbol] = place;
    };
    for (std::size_t place = 0; place < terms_.size(); ++place) {
        spread(terms_[place].first, static_cast<std::uint32_t>(place));
    }
    // Cancelled terms are marked with coefficient 0 (which no kept term has)
    // and squeezed out afterwards.
    bool cancelled = false;
    const std::size_t firstInserted = inserted ? inserted->size() : 0;
    for (const Term& term : other.terms_) {
        const double added = term.second * factor;
        const std::uint32_t place = term.first < placeBySymbol.size() ? placeBySymbol[term.first] : kAbsent;
        if (place != kAbsent) {
            Term& own = terms_[place];
            const double scale = std::max(std::fabs(own.second), std::fabs(added));
            own.second += added;
            if (cancels(own.second, scale)) {
                own.second = 0;
                cancelled = true;
            }
        } else if (!cancels(added, 0)) {
            const auto place = static_cast<std::uint32_t>(terms_.size());
            spread(term.first, place);
            terms_.emplace_back(term.first, added);
            if (inserted) inserted->push_back({term.first, place});
        }
    }
    if (cancelled) {
        std::size_t write = 0;
        for (std::size_t read = 0; read < terms_.size(); ++read) {
            const Term term = terms_[read];
            if (term.second == 0.0) {
                placeBySymbol[term.first] = kAbsent;
                continue;
            }
            placeBySymbol[term.first] = static_cast<std::uint32_t>(write);
            terms_[write++] = term;
        }
        terms_.resize(write);
        if (inserted) {
            for (std::size_t i = firstInserted; i < inserted->size(); ++i) {
                (*inserted)[i].place = placeBySymbol[(*inserted)[i].symbol];
            }
        }
    }
    for (const Term& term : terms_) placeBySymbol[term.first] = kAbsent;
    index_.clear();
    scanned_ = 0;
}

void LayoutRow::remove(Symbol symbol) {
    const std::uint32_t place = find(symbol);
    if (place != kAbsent) eraseAt(place);
}

void LayoutRow::negate() {
    constant_ = -constant_;
    for (Term& term : terms_) term.second = -term.second;
}

void LayoutRow::solveFor(Symbol symbol) {
    const std::uint32_t place = find(symbol);
    const double factor = -1.0 / terms_[place].second;
    eraseAt(place);
    constant_ *= factor;
    for (Term& term : terms_) term.second *= factor;
}

void LayoutRow::solveFor(Symbol basic, Symbol symbol) {
    add(basic, -1.0);
    solveFor(symbol);
}

bool LayoutRow::substitute(Symbol symbol, const LayoutRow& definition, std::vector<Placement>* inserted,
                           std::uint32_t hint, MergeTable* table) {
    const std::uint32_t place = placeOf(symbol, hint);
    if (place == kAbsent) return false;
    const double coefficient = terms_[place].second;
    eraseAt(place);
    addRow(definition, coefficient, inserted, table);
    return true;
}
