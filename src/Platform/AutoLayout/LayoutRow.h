#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/AutoLayout/LayoutRowArena.h"
#include "Platform/Foundation/PlatformHashMap.h"

// One row of the layout solver's simplex tableau: constant + Σ coefficient·symbol.
// Coefficients that cancel out are dropped (see kCancellation). Internal to
// LayoutSolver.
//
// The terms are kept in no particular order (an erased term's place is taken
// by the last one), so that a change to one term costs the same in a row of
// three terms as in one of thousands: a row longer than kIndexedSize gets a
// hash index (symbol → place) beside its terms once look-ups have scanned it
// a few times over, and keeps it up to date from then on. (A row that is
// only copied and read through, as most long rows of a chain of views are,
// never pays for one.) Whoever needs an order (the pivoting rules break ties
// by the lowest symbol) applies it itself.
class LayoutRow {
public:
    using Symbol = std::uint32_t;
    // A term: symbol and coefficient. Its default constructor leaves both
    // unset, so growing a row before a merge writes each slot once.
    struct Term {
        Symbol first;
        double second;
        Term() noexcept {}  // NOLINT: deliberately uninitialised
        Term(Symbol symbol, double coefficient) noexcept : first(symbol), second(coefficient) {}
    };

    // The solver's threshold for a coefficient that may serve as a pivot or
    // count as a gain.
    static constexpr double kEpsilon = 1e-8;
    static bool nearZero(double value) { return value < kEpsilon && value > -kEpsilon; }
    // Row arithmetic keeps every coefficient except the remains of a
    // cancellation: a result within kCancellation of the size of what was
    // added (or below kCancellation itself) is rounding noise and becomes 0.
    static constexpr double kCancellation = 1e-12;
    static bool cancels(double result, double scale) {
        const double limit = kCancellation * (scale > 1 ? scale : 1);
        return result < limit && result > -limit;
    }
    // Where a symbol's term stands in a row (a place may be out of date: it
    // is checked, and looked up again when it no longer holds the symbol).
    struct Placement {
        Symbol symbol;
        std::uint32_t place;
    };
    static constexpr std::uint32_t kNoPlace = ~std::uint32_t{0};

    // Room for merging long rows: a place by symbol, left all kNoPlace
    // between merges. A solver keeps one for its rows; a merge without one
    // looks the terms up instead.
    class MergeTable {
    private:
        friend class LayoutRow;
        std::vector<std::uint32_t> places_;
    };

    // Rows up to this many terms are searched term by term; longer ones use
    // the index.
    static constexpr std::size_t kIndexedSize = 32;

    using Terms = std::vector<Term, LayoutRowAllocator<Term>>;

    LayoutRow() = default;
    explicit LayoutRow(double constant) : constant_(constant) {}
    // A row whose long terms and index live in `arena` (which must outlive
    // the row and its copies; a copy lives there too, and a row moved into
    // another takes its arena along).
    explicit LayoutRow(LayoutRowArena* arena, double constant = 0)
        : terms_(LayoutRowAllocator<Term>(arena)), constant_(constant) {}
    LayoutRow(const LayoutRow& other) = default;
    LayoutRow(LayoutRow&&) noexcept = default;
    LayoutRow& operator=(const LayoutRow& other) {
        if (this != &other) *this = LayoutRow(other);
        return *this;
    }
    LayoutRow& operator=(LayoutRow&&) noexcept = default;

    double constant() const { return constant_; }
    void setConstant(double constant) { constant_ = constant; }
    void addToConstant(double delta) { constant_ += delta; }

    // In no particular order.
    const Terms& terms() const { return terms_; }
    void reserve(std::size_t count) { terms_.reserve(count); }
    bool hasTerms() const { return !terms_.empty(); }
    double coefficient(Symbol symbol) const;
    bool contains(Symbol symbol) const { return find(symbol) != kAbsent; }
    // The place of symbol's term (kNoPlace: none), trying `hint` first.
    std::uint32_t placeOf(Symbol symbol, std::uint32_t hint) const {
        if (hint < terms_.size() && terms_[hint].first == symbol) return hint;
        return find(symbol);
    }
    double coefficientAt(std::uint32_t place) const { return terms_[place].second; }
    // Starts loading what substituting definition for symbol (whose term is
    // at about hint) will touch: the symbol's term, the last term (which
    // takes its place) and the index's slots of the symbol and of the
    // definition's first terms, so that a walk through many long rows does
    // not wait on each in turn. (Inline in every caller: a function whose
    // only effect is a prefetch counts as one without effects, and g++ drops
    // calls of it.)
    [[gnu::always_inline]] void prefetch(std::uint32_t hint, Symbol symbol, const LayoutRow& definition) const {
        if (hint < terms_.size()) __builtin_prefetch(&terms_[hint]);
        if (terms_.empty()) return;
        __builtin_prefetch(&terms_.back());
        if (index_.capacity() == 0) return;
        index_.prefetch(symbol);
        const std::size_t terms = definition.terms_.size() < 4 ? definition.terms_.size() : 4;
        for (std::size_t i = 0; i < terms; ++i) index_.prefetch(definition.terms_[i].first);
    }

    // Adds coefficient·symbol to the row.
    void add(Symbol symbol, double coefficient);
    // Adds factor·other (its terms and its constant). The symbols the row did
    // not hold before are appended to *inserted. other must be another row.
    void addRow(const LayoutRow& other, double factor, std::vector<Placement>* inserted = nullptr,
                MergeTable* table = nullptr);
    void remove(Symbol symbol);
    void negate();

    // Read as the equation 0 = row, solves it for symbol (which must be in
    // the row): afterwards the row is symbol's definition, without symbol.
    void solveFor(Symbol symbol);
    // Read as the equation basic = row, solves it for symbol instead.
    void solveFor(Symbol basic, Symbol symbol);
    // Replaces symbol (whose term may be at hint) by its definition; answers
    // whether the row held it. The symbols the row did not hold before are
    // appended to *inserted, with their places.
    bool substitute(Symbol symbol, const LayoutRow& definition, std::vector<Placement>* inserted = nullptr,
                    std::uint32_t hint = kNoPlace, MergeTable* table = nullptr);

private:
    static constexpr std::uint32_t kAbsent = kNoPlace;

    // The place of symbol's term, or kAbsent.
    std::uint32_t find(Symbol symbol) const;
    // Appends a term for a symbol the row does not hold.
    void append(Symbol symbol, double coefficient);
    // Erases the term at place (the last term takes its place).
    void eraseAt(std::uint32_t place);
    // Adds `added` to the term at place, erasing it if the sum cancels.
    void addAt(std::uint32_t place, double added);

    // Builds the index afresh with room for `count` terms.
    void buildIndex(std::size_t count) const;
    // Adds factor·other to a row of at most kIndexedSize terms without an
    // index: a copy of the other's terms into which the few of this row are
    // folded.
    void addRowIntoCopy(const LayoutRow& other, double factor, std::vector<Placement>* inserted);
    // Adds factor·other when other is long: this row's places are spread
    // into the table by symbol, so each of the other's terms finds its match
    // without hashing; the row is then closed up and its index dropped.
    void addLongRow(const LayoutRow& other, double factor, std::vector<Placement>* inserted, MergeTable& table);

    Terms terms_;
    // Symbol → place (symbol 0, which no term has, marks a free slot): made
    // by a look-up (hence mutable), then kept up to date; none while it has
    // no room.
    mutable PlatformHashMap<Symbol, std::uint32_t, PlatformHashMapNumberKeys<Symbol, 0>> index_;
    // The terms look-ups have scanned while there was no index.
    mutable std::size_t scanned_ = 0;
    double constant_ = 0;
};
