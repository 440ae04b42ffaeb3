#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// One row of the layout solver's simplex tableau: constant + Σ coefficient·symbol.
// Coefficients that cancel out are dropped (see kCancellation). Internal to
// LayoutSolver.
//
// The terms are kept in no particular order (an erased term's place is taken
// by the last one), so that a change to one term costs the same in a row of
// three terms as in one of thousands: a row longer than kIndexedSize keeps a
// hash index (symbol → place) beside its terms. Whoever needs an order (the
// pivoting rules break ties by the lowest symbol) applies it itself.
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
    // Rows up to this many terms are searched term by term; longer ones keep
    // the index.
    static constexpr std::size_t kIndexedSize = 12;

    LayoutRow() = default;
    explicit LayoutRow(double constant) : constant_(constant) {}

    double constant() const { return constant_; }
    void setConstant(double constant) { constant_ = constant; }
    void addToConstant(double delta) { constant_ += delta; }

    // In no particular order.
    const std::vector<Term>& terms() const { return terms_; }
    void reserve(std::size_t count) { terms_.reserve(count); }
    bool hasTerms() const { return !terms_.empty(); }
    double coefficient(Symbol symbol) const;
    bool contains(Symbol symbol) const { return find(symbol) != kAbsent; }

    // Adds coefficient·symbol to the row.
    void add(Symbol symbol, double coefficient);
    // Adds factor·other (its terms and its constant). The symbols the row did
    // not hold before are appended to *inserted. other must be another row.
    void addRow(const LayoutRow& other, double factor, std::vector<Symbol>* inserted = nullptr);
    void remove(Symbol symbol);
    void negate();

    // Read as the equation 0 = row, solves it for symbol (which must be in
    // the row): afterwards the row is symbol's definition, without symbol.
    void solveFor(Symbol symbol);
    // Read as the equation basic = row, solves it for symbol instead.
    void solveFor(Symbol basic, Symbol symbol);
    // Replaces symbol by its definition; answers whether the row held it.
    // The symbols the row did not hold before are appended to *inserted.
    bool substitute(Symbol symbol, const LayoutRow& definition, std::vector<Symbol>* inserted = nullptr);

private:
    static constexpr std::uint32_t kAbsent = ~std::uint32_t{0};
    // A slot of the index: symbol 0 (which no term has) marks a free slot.
    struct Slot {
        Symbol symbol;
        std::uint32_t place;
    };

    // The place of symbol's term, or kAbsent.
    std::uint32_t find(Symbol symbol) const;
    // Appends a term for a symbol the row does not hold.
    void append(Symbol symbol, double coefficient);
    // Erases the term at place (the last term takes its place).
    void eraseAt(std::uint32_t place);
    // Adds `added` to the term at place, erasing it if the sum cancels.
    void addAt(std::uint32_t place, double added);

    std::size_t slotOf(Symbol symbol) const;
    void indexInsert(Symbol symbol, std::uint32_t place);
    void indexErase(Symbol symbol);
    void indexMove(Symbol symbol, std::uint32_t place);
    // Makes sure the index exists and has room for `count` terms when the row
    // will be longer than kIndexedSize.
    void prepareFor(std::size_t count);

    std::vector<Term> terms_;
    std::vector<Slot> index_;  // empty, or a power of two at most half full
    double constant_ = 0;
};
