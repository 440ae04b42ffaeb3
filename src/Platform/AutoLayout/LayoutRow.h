#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// One row of the layout solver's simplex tableau: constant + Σ coefficient·symbol,
// with the terms kept sorted by symbol id. Coefficients that cancel out are
// dropped (see kCancellation). Internal to LayoutSolver.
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

    LayoutRow() = default;
    explicit LayoutRow(double constant) : constant_(constant) {}

    double constant() const { return constant_; }
    void setConstant(double constant) { constant_ = constant; }
    void addToConstant(double delta) { constant_ += delta; }

    const std::vector<Term>& terms() const { return terms_; }
    void reserve(std::size_t count) { terms_.reserve(count); }
    bool hasTerms() const { return !terms_.empty(); }
    double coefficient(Symbol symbol) const;
    bool contains(Symbol symbol) const;

    // Adds coefficient·symbol to the row.
    void add(Symbol symbol, double coefficient);
    // Adds factor·other (its terms and its constant), merging in place.
    // The symbols the row did not hold before are appended to *inserted.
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
    std::vector<Term>::iterator find(Symbol symbol);
    std::vector<Term>::const_iterator find(Symbol symbol) const;

    std::vector<Term> terms_;
    double constant_ = 0;
};
