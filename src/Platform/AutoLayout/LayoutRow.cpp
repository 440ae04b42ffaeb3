#include "Platform/AutoLayout/LayoutRow.h"

#include <algorithm>
#include <bit>
#include <cmath>

// The index is open addressing with linear probing: a symbol's home slot is
// the top bits of a multiplicative hash, and an erased entry pulls the later
// entries of its run back (no tombstones), so a lookup stops at the first
// free slot.

namespace {

constexpr std::size_t kSmallestIndex = 32;

std::size_t homeSlot(LayoutRow::Symbol symbol, std::size_t capacity) {
    const int bits = std::countr_zero(capacity);
    return static_cast<std::size_t>((static_cast<std::uint32_t>(symbol) * 0x9E3779B1u) >> (32 - bits));
}

}  // namespace

std::size_t LayoutRow::slotOf(Symbol symbol) const {
    const std::size_t mask = index_.size() - 1;
    std::size_t slot = homeSlot(symbol, index_.size());
    while (index_[slot].symbol != symbol && index_[slot].symbol != 0) slot = (slot + 1) & mask;
    return slot;
}

std::uint32_t LayoutRow::find(Symbol symbol) const {
    if (index_.empty()) {
        for (std::size_t place = 0; place < terms_.size(); ++place) {
            if (terms_[place].first == symbol) return static_cast<std::uint32_t>(place);
        }
        return kAbsent;
    }
    const Slot& slot = index_[slotOf(symbol)];
    return slot.symbol == symbol ? slot.place : kAbsent;
}

void LayoutRow::indexInsert(Symbol symbol, std::uint32_t place) {
    index_[slotOf(symbol)] = {symbol, place};
}

void LayoutRow::indexMove(Symbol symbol, std::uint32_t place) {
    index_[slotOf(symbol)].place = place;
}

void LayoutRow::indexErase(Symbol symbol) {
    const std::size_t mask = index_.size() - 1;
    std::size_t hole = slotOf(symbol);
    std::size_t next = hole;
    for (;;) {
        next = (next + 1) & mask;
        if (index_[next].symbol == 0) break;
        // The entry at next may fill the hole unless its home lies
        // (cyclically) after the hole and up to next.
        const std::size_t home = homeSlot(index_[next].symbol, index_.size());
        const bool stays = next > hole ? (home > hole && home <= next) : (home > hole || home <= next);
        if (!stays) {
            index_[hole] = index_[next];
            hole = next;
        }
    }
    index_[hole].symbol = 0;
}

void LayoutRow::prepareFor(std::size_t count) {
    if (index_.empty() && count <= kIndexedSize) return;
    if (index_.size() >= 2 * count) return;
    const std::size_t capacity = std::max(kSmallestIndex, std::bit_ceil(2 * count));
    index_.assign(capacity, Slot{0, 0});
    for (std::size_t place = 0; place < terms_.size(); ++place) {
        indexInsert(terms_[place].first, static_cast<std::uint32_t>(place));
    }
}

void LayoutRow::append(Symbol symbol, double coefficient) {
    prepareFor(terms_.size() + 1);
    const auto place = static_cast<std::uint32_t>(terms_.size());
    terms_.emplace_back(symbol, coefficient);
    if (!index_.empty()) indexInsert(symbol, place);
}

void LayoutRow::eraseAt(std::uint32_t place) {
    const std::size_t last = terms_.size() - 1;
    if (!index_.empty()) indexErase(terms_[place].first);
    if (place != last) {
        terms_[place] = terms_[last];
        if (!index_.empty()) indexMove(terms_[place].first, place);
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

void LayoutRow::addRow(const LayoutRow& other, double factor, std::vector<Symbol>* inserted) {
    constant_ += other.constant_ * factor;
    if (other.terms_.empty()) return;
    prepareFor(terms_.size() + other.terms_.size());
    for (const Term& term : other.terms_) {
        const double added = term.second * factor;
        const std::uint32_t place = find(term.first);
        if (place != kAbsent) {
            addAt(place, added);
        } else if (!cancels(added, 0)) {
            append(term.first, added);
            if (inserted) inserted->push_back(term.first);
        }
    }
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

bool LayoutRow::substitute(Symbol symbol, const LayoutRow& definition, std::vector<Symbol>* inserted) {
    const std::uint32_t place = find(symbol);
    if (place == kAbsent) return false;
    const double coefficient = terms_[place].second;
    eraseAt(place);
    addRow(definition, coefficient, inserted);
    return true;
}
