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

}  // namespace

LayoutRow::LayoutRow(const LayoutRow& other)
    : terms_(other.terms_), scanned_(other.scanned_), constant_(other.constant_) {
    if (other.index_.empty()) return;
    index_.slots = slotAllocator().allocate(other.index_.size);
    index_.size = index_.room = other.index_.size;
    std::copy(other.index_.slots, other.index_.slots + other.index_.size, index_.slots);
}

LayoutRow& LayoutRow::operator=(const LayoutRow& other) {
    if (this != &other) *this = LayoutRow(other);
    return *this;
}

void LayoutRow::freeIndex() const noexcept {
    if (index_.slots) slotAllocator().deallocate(index_.slots, index_.room);
    index_ = Index{};
}

std::size_t LayoutRow::slotOf(Symbol symbol) const {
    const std::size_t mask = index_.size - 1;
    std::size_t slot = homeSlot(symbol, index_.size);
    while (index_[slot].symbol != symbol && index_[slot].symbol != 0) slot = (slot + 1) & mask;
    return slot;
}

std::uint32_t LayoutRow::find(Symbol symbol) const {
    if (index_.empty()) {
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
    const std::size_t mask = index_.size - 1;
    std::size_t hole = slotOf(symbol);
    std::size_t next = hole;
    for (;;) {
        next = (next + 1) & mask;
        if (index_[next].symbol == 0) break;
        // The entry at next may fill the hole unless its home lies
        // (cyclically) after the hole and up to next.
        const std::size_t home = homeSlot(index_[next].symbol, index_.size);
        const bool stays = next > hole ? (home > hole && home <= next) : (home > hole || home <= next);
        if (!stays) {
            index_[hole] = index_[next];
            hole = next;
        }
    }
    index_[hole].symbol = 0;
}

void LayoutRow::buildIndex(std::size_t count) const {
    const std::size_t capacity = std::max(kSmallestIndex, std::bit_ceil(2 * count));
    if (index_.room < capacity) {
        freeIndex();
        index_.slots = slotAllocator().allocate(capacity);
        index_.room = static_cast<std::uint32_t>(capacity);
    }
    index_.size = static_cast<std::uint32_t>(capacity);
    std::fill(index_.slots, index_.slots + capacity, Slot{0, 0});
    for (std::size_t place = 0; place < terms_.size(); ++place) {
        index_[slotOf(terms_[place].first)] = {terms_[place].first, static_cast<std::uint32_t>(place)};
    }
}

void LayoutRow::append(Symbol symbol, double coefficient) {
    const auto place = static_cast<std::uint32_t>(terms_.size());
    terms_.emplace_back(symbol, coefficient);
    if (index_.empty()) return;
    if (index_.size < 2 * terms_.size()) {
        buildIndex(2 * terms_.size());
    } else {
        indexInsert(symbol, place);
    }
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

void LayoutRow::addRow(const LayoutRow& other, double factor, std::vector<Placement>* inserted, MergeTable* table) {
    constant_ += other.constant_ * factor;
    if (other.terms_.empty()) return;
    if (index_.empty() && terms_.size() <= kIndexedSize && other.terms_.size() > terms_.size()) {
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
    index_.size = 0;  // its room is kept for the next index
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
