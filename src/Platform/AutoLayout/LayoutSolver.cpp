#include "Platform/AutoLayout/LayoutSolver.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Platform/AutoLayout/LayoutRow.h"

// The tableau keeps every basic symbol's row, basic = constant + Σ a·p over
// parametric symbols p (whose value is 0), so a basic symbol's value is its
// row's constant. Symbols are:
//   external   the caller's variables; unrestricted in sign;
//   slack      s ≥ 0 turning an inequality into an equation;
//   error      e ≥ 0 measuring how far an optional constraint is missed;
//   dummy      d = 0, the marker of a required equality;
//   artificial a ≥ 0, used while adding a constraint without an easy subject.
// Only external symbols are unrestricted; rows of restricted basic symbols
// and the objective mention restricted symbols only.
//
// The objective is lexicographic: one row per optional priority in use,
// highest first, each summing the error symbols of its constraints. A
// symbol's reduced cost is the vector of its coefficients in those rows, and
// the simplex steps compare such vectors lexicographically.

namespace {

using Symbol = LayoutRow::Symbol;
constexpr Symbol kNoSymbol = 0;
constexpr double kEpsilon = LayoutRow::kEpsilon;
// Objective coefficients are compared more loosely: rounding noise there
// would otherwise look like a possible gain at a higher priority and block
// (or misdirect) the steps that settle the lower ones.
constexpr double kCostEpsilon = 1e-7;

// Retired: a symbol of a removed constraint or a forgotten variable that no
// row, column or objective mentions any more, waiting to be handed out again.
enum class SymbolKind : unsigned char { External, Slack, Error, Dummy, Artificial, Retired };

// Retired symbols are handed out again in batches of at least this many (or
// an eighth of the tables, whichever is more): each batch first sweeps the
// columns of the entries that name a retired symbol's row.
constexpr std::size_t kMinRetiredBatch = 64;

// Far beyond what the pivoting rules need; turns a numerical cycle into a
// reported error instead of a hang.
constexpr std::size_t kMaxPivotsPerRow = 1000;

// The variables that more than one solver knows, and how often a variable
// became or stopped being one of them. A solver writes in updateVariables
// only the values that differ from what it wrote last, which is exact while
// no other solver can have written them: when none of its variables is
// shared, and none was since it last wrote them all.
std::atomic<std::size_t> sharedVariables{0};
std::atomic<std::uint64_t> sharingChanges{0};

}  // namespace

struct LayoutSolver::Impl {
    struct VariableRecord {
        Symbol symbol = kNoSymbol;
        int uses = 0;
        std::uint32_t place = 0;  // in `placed`
    };
    // The variables the solver knows, side by side, for updateVariables (a
    // walk through the map's nodes cost more than the values it wrote).
    struct Placed {
        LayoutVariable::State* state;
        Symbol symbol;
        bool written = false;    // whether `bits` is what this solver last wrote
        VariableRecord* record;  // the map's nodes stay where they are
        std::uint64_t bits = 0;
    };

    struct ConstraintRecord {
        std::vector<LayoutVariable> variables;  // distinct, as registered
        double priority = LayoutPriorityRequired;
        double constant = 0;
        // The marker identifies the constraint's equation in the tableau: the
        // slack of an inequality, the dummy of a required equality, the
        // positive error of an optional one. `other` is the second error
        // symbol of an optional constraint.
        Symbol marker = kNoSymbol;
        Symbol other = kNoSymbol;
        // The marker's coefficient in the constraint's own equation
        // (lhs − rhs + markerCoefficient·marker + … = 0).
        double markerCoefficient = -1;
        bool required() const { return priority >= LayoutPriorityRequired; }
    };

    struct Level {
        double priority = 0;
        LayoutRow row;
        int uses = 0;
    };

    // The basic symbols' rows, by symbol (symbols are small numbers; those
    // of removed constraints are handed out again), so finding a row costs
    // one index.
    // Beside the rows, their constants (a basic symbol's value; 0 for a
    // parametric one) side by side: updateVariables and a constant's shift
    // read and write one dense array instead of a row header each. Whoever
    // changes a row's constant in the table says so (noteConstant,
    // addToConstant).
    class RowTable {
    public:
        LayoutRow* find(Symbol symbol) { return basic_[symbol] ? &rows_[symbol].row : nullptr; }
        const LayoutRow* find(Symbol symbol) const { return basic_[symbol] ? &rows_[symbol].row : nullptr; }
        bool contains(Symbol symbol) const { return basic_[symbol]; }
        void prefetch(Symbol symbol) const { __builtin_prefetch(&rows_[symbol].row); }
        std::size_t size() const { return count_; }
        // The constant of symbol's row, 0 when it is not basic.
        double value(Symbol symbol) const {
            assert(std::bit_cast<std::uint64_t>(values_[symbol]) ==
                   std::bit_cast<std::uint64_t>(basic_[symbol] ? rows_[symbol].row.constant() : 0.0));
            return values_[symbol];
        }
        // Room for the rows of symbols below `symbols`.
        void grow(std::size_t symbols) {
            rows_.resize(symbols);
            basic_.resize(symbols, false);
            values_.resize(symbols, 0.0);
        }
        void set(Symbol symbol, LayoutRow row) {
            if (!basic_[symbol]) ++count_;
            basic_[symbol] = true;
            values_[symbol] = row.constant();
            rows_[symbol].row = std::move(row);
        }
        // After basic's row (in the table) changed its constant.
        void noteConstant(Symbol basic) { values_[basic] = rows_[basic].row.constant(); }
        void addToConstant(Symbol basic, LayoutRow& row, double delta) {
            row.addToConstant(delta);
            values_[basic] = row.constant();
        }
        // Takes the row out of the table (an empty row if there was none).
        LayoutRow take(Symbol symbol) {
            LayoutRow row;
            if (!basic_[symbol]) return row;
            --count_;
            basic_[symbol] = false;
            values_[symbol] = 0.0;
            std::swap(row, rows_[symbol].row);
            return row;
        }
        bool erase(Symbol symbol) {
            if (!basic_[symbol]) return false;
            take(symbol);
            return true;
        }
        // Calls f(basic, row) for every row, in no particular order.
        template <typename F>
        void forEach(F&& f) const {
            for (std::size_t symbol = 0; symbol < rows_.size(); ++symbol) {
                if (basic_[symbol]) f(static_cast<Symbol>(symbol), rows_[symbol].row);
            }
        }

    private:
        // A row's header on one cache line of its own (a walk through many
        // rows reads one line of each, not two).
        struct alignas(64) Held {
            LayoutRow row;
        };
        static_assert(sizeof(Held) == 64, "a row's header fills one cache line");
        std::vector<Held> rows_;
        std::vector<bool> basic_;
        std::vector<double> values_;
        std::size_t count_ = 0;
    };

    // Where the long rows keep their terms and indexes (first, so that it
    // outlives every row).
    mutable LayoutRowArena arena;
    std::vector<SymbolKind> kinds{SymbolKind::External};  // index 0: no symbol
    // Every symbol's age: how many symbols were made before it, itself
    // included (0: no symbol). Symbols are reused, ages never: wherever the
    // solver breaks a tie by "the lowest symbol" it means the oldest one, so
    // the choices do not depend on which numbers happened to be free.
    std::vector<std::uint64_t> ages{0};
    std::uint64_t lastAge = 0;
    // Retired symbols (see SymbolKind::Retired) not yet swept out of the
    // columns, and those free to be handed out again.
    std::vector<Symbol> retiring;
    std::vector<Symbol> freeSymbols;
    RowTable rows;
    // The column index: for each symbol, the basic symbols whose rows hold
    // it, so a substitution or a ratio test visits only those rows. An entry
    // is added whenever a row gains a symbol and is not removed at once when
    // the row loses it or leaves the tableau, so a column may hold stale or
    // repeated entries but never misses a row; forEachRowWith drops the
    // stale ones as it goes, and a substitution empties the column.
    // Each entry also notes where the symbol's term stood in the row when the
    // entry was made or last visited (checked before use).
    struct ColumnEntry {
        Symbol basic;
        std::uint32_t place;
    };
    mutable std::vector<std::vector<ColumnEntry>> columns{1};
    mutable std::vector<std::uint32_t> columnStamps;
    mutable std::uint32_t columnEpoch = 0;
    std::vector<LayoutRow::Placement> insertedSymbols;  // scratch of substituteEverywhere
    mutable LayoutRow::MergeTable mergeTable;           // scratch of the merges of long rows
    // How far ahead the walks through a column start loading rows: their
    // headers first, then (once a header is in, and only where the row is
    // substituted into) the terms and index slots the substitution will
    // touch. A visit reads one term of each row, at its noted place; loading
    // it ahead cost more instructions than the waits it saved.
    static constexpr std::size_t kRowLookAhead = 16;
    static constexpr std::size_t kTermLookAhead = 8;
    // The terms are loaded ahead once the long rows' storage outgrows the
    // last-level cache; below that the rows are mostly there, and loading
    // them ahead only costs its instructions (9 % of a change that
    // substitutes into 250 rows of up to 500 terms).
    static constexpr std::size_t kLoadAheadStorage = std::size_t{32} << 20;
    // While a phase one runs: the rows as they were before it first changed
    // them, so that a refused add puts back only what it touched instead of
    // copying the whole tableau up front (an empty optional stands for a row
    // that did not exist); and the substitutions it made, in order, which
    // the objective rows get only once it succeeded (nothing reads them
    // meanwhile; they hold an error symbol for every optional constraint, so
    // copying them for a refusal cost more than the phase itself).
    // (The rows are keyed by their symbols' ages, so that restoring them
    // goes in an order that does not depend on the symbols' numbers.)
    struct Journal {
        std::unordered_map<std::uint64_t, std::pair<Symbol, std::optional<LayoutRow>>> rows;
        std::vector<std::pair<Symbol, LayoutRow>> levelSubstitutions;
    };
    Journal* journal = nullptr;
    std::vector<Level> levels;  // optional priorities in use, highest first
    // The symbols whose objective coefficients (in any level) may have
    // changed since the primal simplex last found nothing to enter, each
    // once (flagged in costNoted). No other symbol can enter, so the search
    // for an entering symbol looks at these only instead of every term of
    // every objective row (which hold an error symbol for each optional
    // constraint of the tableau). costsUnknown: look at all of them.
    std::vector<Symbol> costChanged;
    std::vector<bool> costNoted{false};
    bool costsUnknown = false;
    LayoutRow* artificialObjective = nullptr;
    std::vector<Symbol> infeasible;
    std::vector<LayoutRow::Term> candidates;  // scratch of dualOptimize
    // Scratch of add: the definition's terms merged by variable (pointing
    // into the definition), and their symbols.
    struct MergedTerm {
        const LayoutVariable* variable;
        double coefficient;
    };
    std::vector<MergedTerm> mergedScratch;
    std::vector<LayoutRow::Term> termsScratch;
    std::unordered_map<LayoutVariable, VariableRecord> variables;
    std::vector<Placed> placed;
    // sharingChanges when updateVariables last wrote every value, if none
    // of them was shared then.
    std::optional<std::uint64_t> writtenAllAt;

    // Never the same for two solvers of the process.
    const std::uint64_t id = [] {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }();
    std::unordered_map<std::uint64_t, ConstraintRecord> constraints;
    std::unordered_map<LayoutVariable, LayoutConstraintHandle> edits;
    std::uint64_t nextId = 1;

    // Count the solvers that know a variable (see sharedVariables).
    static void noteSolverGained(LayoutVariable::State& state) {
        if (++state.solvers == 2) {
            sharedVariables.fetch_add(1, std::memory_order_relaxed);
            sharingChanges.fetch_add(1, std::memory_order_relaxed);
        }
    }
    static void noteSolverLost(LayoutVariable::State& state) {
        if (state.solvers-- == 2) {
            sharedVariables.fetch_sub(1, std::memory_order_relaxed);
            sharingChanges.fetch_add(1, std::memory_order_relaxed);
        }
    }

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        for (const Placed& variable : placed) noteSolverLost(*variable.state);
    }

    // ---- symbols and levels

    Symbol newSymbol(SymbolKind kind) {
        const std::uint64_t age = ++lastAge;
        if (!freeSymbols.empty()) {
            const Symbol symbol = freeSymbols.back();
            freeSymbols.pop_back();
            kinds[symbol] = kind;
            ages[symbol] = age;
            return symbol;
        }
        kinds.push_back(kind);
        ages.push_back(age);
        columns.emplace_back();
        costNoted.push_back(false);
        rows.grow(kinds.size());
        return static_cast<Symbol>(kinds.size() - 1);
    }

    // Whether a was made before b (what "the lower symbol" means in the
    // pivoting rules).
    bool older(Symbol a, Symbol b) const { return ages[a] < ages[b]; }

    // Gives up a symbol that nothing in the tableau mentions any more (not
    // basic, in no row, in no objective). Columns may still hold entries for
    // its row from when it was basic: it is handed out again only once a
    // sweep dropped them, so that no entry of its old row reads as one of a
    // new row.
    void retire(Symbol symbol) {
        assert(kindOf(symbol) != SymbolKind::Retired && !rows.contains(symbol));
        kinds[symbol] = SymbolKind::Retired;
        columns[symbol].clear();
        retiring.push_back(symbol);
        if (retiring.size() >= std::max(kMinRetiredBatch, kinds.size() / 8)) sweepRetired();
    }

    // Drops the column entries of retired symbols' rows (keeping the order of
    // the others) and frees the retired symbols.
    void sweepRetired() {
        const auto retired = [&](Symbol symbol) { return kindOf(symbol) == SymbolKind::Retired; };
        for (auto& column : columns) {
            std::erase_if(column, [&](const ColumnEntry& entry) { return retired(entry.basic); });
        }
        // A retired symbol noted there would be looked at as the new one.
        std::erase_if(costChanged, retired);
#ifndef NDEBUG
        rows.forEach([&](Symbol, const LayoutRow& row) {
            for (const auto& term : row.terms()) assert(!retired(term.first));
        });
        for (const Level& level : levels) {
            for (const auto& term : level.row.terms()) assert(!retired(term.first));
        }
#endif
        for (const Symbol symbol : retiring) {
            costNoted[symbol] = false;
            freeSymbols.push_back(symbol);
        }
        retiring.clear();
    }

    // Notes that symbol's reduced cost may have changed.
    void noteCost(Symbol symbol) {
        if (costNoted[symbol] || !canEnter(symbol)) return;
        costNoted[symbol] = true;
        costChanged.push_back(symbol);
    }
    void noteCosts(const LayoutRow& row) {
        for (const auto& term : row.terms()) noteCost(term.first);
    }

    // ---- the column index

    // Records that basic's (new) row holds each of its symbols.
    void indexRow(Symbol basic, const LayoutRow& row) {
        const auto& terms = row.terms();
        for (std::size_t place = 0; place < terms.size(); ++place) {
            columns[terms[place].first].push_back({basic, static_cast<std::uint32_t>(place)});
        }
    }

    // Calls f(basic, row, coefficient) once for every row of the tableau that
    // holds symbol, dropping the column's stale and repeated entries. f may
    // change the rows' constants and terms but must not add or remove rows
    // or symbols.
    template <typename Table, typename F>
    void visitColumn(Symbol symbol, F&& f, Table& table) const {
        auto& column = columns[symbol];
        if (column.empty()) return;
        if (columnStamps.size() < kinds.size()) columnStamps.resize(kinds.size() + kinds.size() / 2, 0);
        if (++columnEpoch == 0) {
            std::fill(columnStamps.begin(), columnStamps.end(), 0);
            columnEpoch = 1;
        }
        std::size_t keep = 0;
        const std::size_t size = column.size();
        for (std::size_t e = 0; e < size; ++e) {
            if (e + kRowLookAhead < size) table.prefetch(column[e + kRowLookAhead].basic);
            const Symbol basic = column[e].basic;
            if (columnStamps[basic] == columnEpoch) continue;
            auto* row = table.find(basic);
            if (!row) continue;
            const std::uint32_t place = row->placeOf(symbol, column[e].place);
            if (place == LayoutRow::kNoPlace) continue;
            const double coefficient = row->coefficientAt(place);
            columnStamps[basic] = columnEpoch;
            column[keep++] = {basic, place};
            f(basic, *row, coefficient);
        }
        column.resize(keep);
    }

    template <typename F>
    void forEachRowWith(Symbol symbol, F&& f) {
        visitColumn(symbol, std::forward<F>(f), rows);
    }

    template <typename F>
    void forEachRowWith(Symbol symbol, F&& f) const {
        visitColumn(symbol, std::forward<F>(f), rows);
    }

    SymbolKind kindOf(Symbol symbol) const {
        return kinds[symbol];
    }

    bool canEnter(Symbol symbol) const {
        const SymbolKind kind = kindOf(symbol);
        return kind == SymbolKind::Slack || kind == SymbolKind::Error;
    }

    Level* findLevel(double priority) {
        for (Level& level : levels) {
            if (level.priority == priority) return &level;
        }
        return nullptr;
    }

    Level& levelFor(double priority) {
        if (Level* level = findLevel(priority)) return *level;
        auto it = levels.begin();
        while (it != levels.end() && it->priority > priority) ++it;
        Level level;
        level.priority = priority;
        level.row = LayoutRow(&arena);
        return *levels.insert(it, std::move(level));
    }

    void dropLevelIfUnused(double priority) {
        for (auto it = levels.begin(); it != levels.end(); ++it) {
            if (it->priority == priority) {
                if (it->uses == 0) {
                    // What is left there (rounding) no longer holds the
                    // lower levels back.
                    noteCosts(it->row);
                    levels.erase(it);
                }
                return;
            }
        }
    }

    // ---- variables

    Symbol useVariable(const LayoutVariable& variable) {
        VariableRecord& record = variables[variable];
        if (record.symbol == kNoSymbol) {
            record.symbol = newSymbol(SymbolKind::External);
            record.place = static_cast<std::uint32_t>(placed.size());
            placed.push_back({variable.state_.get(), record.symbol, false, &record});
            noteSolverGained(*variable.state_);
        }
        ++record.uses;
        remember(variable, record.symbol);
        return record.symbol;
    }

    void releaseVariable(const LayoutVariable& variable) {
        const auto it = variables.find(variable);
        if (it == variables.end() || --it->second.uses > 0) return;
        eliminate(it->second.symbol);
        retire(it->second.symbol);
        const std::uint32_t place = it->second.place;
        placed[place] = placed.back();
        placed[place].record->place = place;
        placed.pop_back();
        variables.erase(it);
        LayoutVariable::State& state = *variable.state_;
        noteSolverLost(state);
        if (state.solver == id) state.solver = 0;
    }

    // The variable's symbol here, kept on the variable (see State).
    void remember(const LayoutVariable& variable, Symbol symbol) const {
        LayoutVariable::State& state = *variable.state_;
        state.solver = id;
        state.symbol = symbol;
    }
    // The variable's symbol here (kNoSymbol: not here).
    Symbol symbolOf(const LayoutVariable& variable) const {
        const LayoutVariable::State& state = *variable.state_;
        if (state.solver == id) return state.symbol;
        const auto it = variables.find(variable);
        if (it == variables.end()) return kNoSymbol;
        remember(variable, it->second.symbol);
        return it->second.symbol;
    }

    // Takes a free symbol out of the tableau: one that no remaining equation
    // needs (a forgotten variable, or what is left of a removed constraint).
    // Its row, after pivoting it into the basis if needed (with the
    // removal ratio test, so every row stays feasible), only defines it and
    // can go.
    void eliminate(Symbol symbol) {
        if (rows.erase(symbol)) return;
        const Symbol leaving = markerLeavingRow(symbol);
        if (leaving == kNoSymbol) {
            // In no row, or only with rounding-size coefficients: as good as 0.
            forEachRowWith(symbol, [&](Symbol, LayoutRow& row, double) { row.remove(symbol); });
            columns[symbol].clear();
            for (Level& level : levels) level.row.remove(symbol);
            noteCost(symbol);
            return;
        }
        LayoutRow definition = rows.take(leaving);
        definition.solveFor(leaving, symbol);
        substituteEverywhere(symbol, definition);
    }

    double valueOf(Symbol symbol) const {
        return rows.value(symbol);
    }

    // ---- tableau operations

    // Records basic's row (or its absence) before its first change in a
    // journaled phase.
    void journalRow(Symbol basic) {
        if (!journal || journal->rows.count(ages[basic]) > 0) return;
        const LayoutRow* row = rows.find(basic);
        journal->rows.emplace(ages[basic], std::pair(basic, row ? std::optional<LayoutRow>(*row) : std::nullopt));
    }

    // Replaces symbol by its definition in the objective rows.
    void substituteInLevels(Symbol symbol, const LayoutRow& definition) {
        bool costsMoved = false;
        for (Level& level : levels) {
            costsMoved |= level.row.substitute(symbol, definition, nullptr, LayoutRow::kNoPlace, &mergeTable);
        }
        if (costsMoved) noteCosts(definition);
    }

    // Replaces symbol by its definition in every row that holds it (only
    // those, found through the column index) and in the objectives.
    void substituteEverywhere(Symbol symbol, const LayoutRow& definition) {
        std::vector<ColumnEntry> users;
        users.swap(columns[symbol]);  // afterwards no row holds the symbol
        const std::size_t size = users.size();
        const bool loadAhead = arena.mappedBytes() >= kLoadAheadStorage;
        for (std::size_t e = 0; e < size; ++e) {
            if (e + kRowLookAhead < size) rows.prefetch(users[e + kRowLookAhead].basic);
            if (loadAhead && e + kTermLookAhead < size) {
                const ColumnEntry ahead = users[e + kTermLookAhead];
                if (const LayoutRow* row = rows.find(ahead.basic)) row->prefetch(ahead.place, symbol, definition);
            }
            const auto [basic, place] = users[e];
            LayoutRow* found = rows.find(basic);
            if (!found) continue;
            insertedSymbols.clear();
            LayoutRow& row = *found;
            if (journal && row.contains(symbol)) journalRow(basic);
            if (!row.substitute(symbol, definition, &insertedSymbols, place, &mergeTable))
                continue;  // stale or repeated
            rows.noteConstant(basic);
            for (const auto& added : insertedSymbols) columns[added.symbol].push_back({basic, added.place});
            if (kindOf(basic) != SymbolKind::External && row.constant() < 0) infeasible.push_back(basic);
        }
        if (journal) {
            journal->levelSubstitutions.emplace_back(symbol, definition);
        } else {
            substituteInLevels(symbol, definition);
        }
        if (artificialObjective) {
            artificialObjective->substitute(symbol, definition, nullptr, LayoutRow::kNoPlace, &mergeTable);
        }
    }

    // Makes `entering` basic in place of `leaving`.
    void pivot(Symbol leaving, Symbol entering) {
        journalRow(leaving);
        journalRow(entering);
        LayoutRow row = rows.take(leaving);
        row.solveFor(leaving, entering);
        substituteEverywhere(entering, row);
        indexRow(entering, row);
        rows.set(entering, std::move(row));
    }

    // The row constant + Σ coefficient·symbol with the basic symbols replaced
    // by their rows. Room for two more terms (the new constraint's markers).
    LayoutRow rowFor(const std::vector<LayoutRow::Term>& terms, double constant) const {
        LayoutRow row(&arena, constant);
        std::size_t size = 2;
        for (const auto& [symbol, coefficient] : terms) {
            const LayoutRow* basic = rows.find(symbol);
            size += basic ? basic->terms().size() : 1;
        }
        row.reserve(size);
        for (const auto& [symbol, coefficient] : terms) {
            if (const LayoutRow* basic = rows.find(symbol)) {
                row.addRow(*basic, coefficient, nullptr, &mergeTable);
            } else {
                row.add(symbol, coefficient);
            }
        }
        return row;
    }

    // The symbol of `row` accepted by `accept` with the largest coefficient
    // (by size, above kEpsilon: smaller pivots would blow rounding errors up);
    // of equal ones, the lowest symbol.
    template <typename Accept>
    Symbol largestTerm(const LayoutRow& row, Accept accept) const {
        Symbol best = kNoSymbol;
        double bestSize = kEpsilon;
        for (const auto& [symbol, coefficient] : row.terms()) {
            const double size = std::fabs(coefficient);
            if ((size > bestSize || (size == bestSize && best != kNoSymbol && older(symbol, best))) && accept(symbol)) {
                best = symbol;
                bestSize = size;
            }
        }
        return best;
    }

    // A symbol to make basic for a new row without disturbing feasibility:
    // an external variable (the one with the largest coefficient), or a new
    // slack or error symbol with a negative coefficient (the row's constant
    // being non-negative).
    Symbol chooseSubject(const LayoutRow& row, const ConstraintRecord& record) const {
        if (const Symbol external = largestTerm(row, [&](Symbol s) { return kindOf(s) == SymbolKind::External; });
            external != kNoSymbol) {
            return external;
        }
        if (canEnter(record.marker) && row.coefficient(record.marker) < 0) return record.marker;
        if (record.other != kNoSymbol && row.coefficient(record.other) < 0) return record.other;
        return kNoSymbol;
    }

    bool onlyDummies(const LayoutRow& row) const {
        for (const auto& [symbol, coefficient] : row.terms()) {
            if (kindOf(symbol) != SymbolKind::Dummy) return false;
        }
        return true;
    }

    // The restricted row that first reaches 0 as `symbol` grows (rows where
    // its coefficient is negative) or shrinks (positive); on a tie the lowest
    // symbol, which with the entering rule keeps degenerate steps from
    // cycling (Bland's rule).
    Symbol ratioTest(Symbol symbol, bool growing) const {
        Symbol chosen = kNoSymbol;
        double chosenRatio = std::numeric_limits<double>::infinity();
        forEachRowWith(symbol, [&](Symbol basic, const LayoutRow& row, double held) {
            if (kindOf(basic) == SymbolKind::External) return;
            const double coefficient = growing ? -held : held;
            if (coefficient <= kEpsilon) return;
            const double ratio = row.constant() / coefficient;
            if (ratio < chosenRatio || (ratio == chosenRatio && older(basic, chosen))) {
                chosen = basic;
                chosenRatio = ratio;
            }
        });
        return chosen;
    }

    // Primal simplex: minimises the objectives lexicographically (the first
    // one first), keeping every restricted basic symbol non-negative.
    LayoutSolverError optimize(const std::vector<const LayoutRow*>& objectives) {
        const std::size_t limit = kMaxPivotsPerRow * (rows.size() + 10);
        for (std::size_t pivots = 0;; ++pivots) {
            if (pivots > limit) return LayoutSolverError::InternalError;
            const Symbol entering = enteringSymbol(objectives);
            if (entering == kNoSymbol) return LayoutSolverError::None;
            const Symbol leaving = ratioTest(entering, true);
            if (leaving == kNoSymbol) return LayoutSolverError::InternalError;
            pivot(leaving, entering);
        }
    }

    // The same over the levels, with the entering symbol sought among the
    // symbols whose costs changed (the same choice as a search of every
    // objective term).
    LayoutSolverError optimize() {
        const std::size_t limit = kMaxPivotsPerRow * (rows.size() + 10);
        for (std::size_t pivots = 0;; ++pivots) {
            if (pivots > limit) return costLost(LayoutSolverError::InternalError);
            const Symbol entering = enteringSymbolOfLevels();
            if (entering == kNoSymbol) return LayoutSolverError::None;
            const Symbol leaving = ratioTest(entering, true);
            if (leaving == kNoSymbol) return costLost(LayoutSolverError::InternalError);
            pivot(leaving, entering);
        }
    }

    LayoutSolverError costLost(LayoutSolverError error) {
        costsUnknown = true;
        return error;
    }

    // The level at which symbol's reduced cost is lexicographically negative
    // (zero in every higher level, negative there), or levels.size().
    std::size_t enteringLevel(Symbol symbol) const {
        for (std::size_t level = 0; level < levels.size(); ++level) {
            const double cost = levels[level].row.coefficient(symbol);
            if (std::fabs(cost) <= kCostEpsilon) continue;
            return cost < -kCostEpsilon ? level : levels.size();
        }
        return levels.size();
    }

    // enteringSymbol over the levels, among the noted symbols: those that
    // cannot enter now are forgotten (they stay unable to until their costs
    // change again), those that can are kept for the next search.
    Symbol enteringSymbolOfLevels() {
        if (costsUnknown) {
            costsUnknown = false;
            for (const Level& level : levels) noteCosts(level.row);
        }
        Symbol best = kNoSymbol;
        std::size_t bestLevel = levels.size();
        std::size_t keep = 0;
        for (const Symbol symbol : costChanged) {
            const std::size_t level = enteringLevel(symbol);
            if (level == levels.size()) {
                costNoted[symbol] = false;
                continue;
            }
            costChanged[keep++] = symbol;
            if (level < bestLevel || (level == bestLevel && older(symbol, best))) {
                best = symbol;
                bestLevel = level;
            }
        }
        costChanged.resize(keep);
        return best;
    }

    // The lowest-numbered symbol whose reduced cost is lexicographically
    // negative: zero in every higher objective, negative in this one.
    Symbol enteringSymbol(const std::vector<const LayoutRow*>& objectives) const {
        for (std::size_t level = 0; level < objectives.size(); ++level) {
            Symbol lowest = kNoSymbol;
            for (const auto& [symbol, coefficient] : objectives[level]->terms()) {
                if (coefficient >= -kCostEpsilon || !canEnter(symbol)) continue;
                if (lowest != kNoSymbol && older(lowest, symbol)) continue;
                bool settledAbove = true;
                for (std::size_t higher = 0; higher < level && settledAbove; ++higher) {
                    settledAbove = std::fabs(objectives[higher]->coefficient(symbol)) <= kCostEpsilon;
                }
                if (settledAbove) lowest = symbol;
            }
            if (lowest != kNoSymbol) return lowest;
        }
        return kNoSymbol;
    }

    // Whether a's reduced-cost ratio vector (objective coefficients ÷ row
    // coefficient) is lexicographically below b's; on a tie, whether a is
    // the lower symbol.
    bool ratioBelow(Symbol a, double rowA, Symbol b, double rowB) const {
        for (const Level& level : levels) {
            const double ratioA = level.row.coefficient(a) / rowA;
            const double ratioB = level.row.coefficient(b) / rowB;
            if (ratioA < ratioB - kCostEpsilon) return true;
            if (ratioA > ratioB + kCostEpsilon) return false;
        }
        return older(a, b);
    }

    // Dual simplex: restores non-negative restricted rows after constants
    // moved, keeping the objective optimal. UnsatisfiableConstraint when a
    // row cannot be made non-negative.
    LayoutSolverError dualOptimize() {
        const std::size_t limit = kMaxPivotsPerRow * (rows.size() + 10);
        std::size_t pivots = 0;
        while (!infeasible.empty()) {
            const Symbol leaving = infeasible.back();
            infeasible.pop_back();
            const LayoutRow* row = rows.find(leaving);
            if (!row || kindOf(leaving) == SymbolKind::External || row->constant() >= -kEpsilon) continue;
            if (kindOf(leaving) == SymbolKind::Dummy) return LayoutSolverError::UnsatisfiableConstraint;
            Symbol entering = kNoSymbol;
            double enteringCoefficient = 0;
            // The candidates in symbol order: the comparison allows for
            // rounding, so the order decides between near ties.
            candidates.clear();
            for (const auto& term : row->terms()) {
                if (term.second > kEpsilon && canEnter(term.first)) candidates.push_back(term);
            }
            std::sort(candidates.begin(), candidates.end(),
                      [&](const LayoutRow::Term& a, const LayoutRow::Term& b) { return older(a.first, b.first); });
            for (const auto& [symbol, coefficient] : candidates) {
                if (entering == kNoSymbol || ratioBelow(symbol, coefficient, entering, enteringCoefficient)) {
                    entering = symbol;
                    enteringCoefficient = coefficient;
                }
            }
            if (entering == kNoSymbol) return LayoutSolverError::UnsatisfiableConstraint;
            if (++pivots > limit) return LayoutSolverError::InternalError;
            pivot(leaving, entering);
        }
        return LayoutSolverError::None;
    }

    // Puts back the rows a phase one changed (it left the objective rows
    // alone). The columns may keep entries of rows that changed or went
    // (they are checked on every visit); the restored rows are indexed
    // again, so none is missed.
    void restore(Journal& saved) {
        for (auto& [age, entry] : saved.rows) {
            auto& [basic, original] = entry;
            if (!original) {
                rows.erase(basic);
                continue;
            }
            indexRow(basic, *original);
            rows.set(basic, std::move(*original));
        }
    }

    void markAllInfeasibleRows() {
        infeasible.clear();
        rows.forEach([&](Symbol basic, const LayoutRow& row) {
            if (kindOf(basic) != SymbolKind::External && row.constant() < 0) infeasible.push_back(basic);
        });
        std::sort(infeasible.begin(), infeasible.end(), [&](Symbol a, Symbol b) { return older(a, b); });
    }

    // Adds `row` (read as 0 = row, constant ≥ 0) through an artificial
    // variable: minimise it; the constraint can hold iff it reaches 0. On
    // failure the tableau is restored to what it was.
    LayoutSolverError addWithArtificialVariable(const LayoutRow& row) {
        Journal saved;
        journal = &saved;

        const Symbol artificial = newSymbol(SymbolKind::Artificial);
        journalRow(artificial);
        indexRow(artificial, row);
        rows.set(artificial, row);
        LayoutRow objective = row;
        artificialObjective = &objective;
        const LayoutSolverError error = optimize({&objective});
        artificialObjective = nullptr;
        journal = nullptr;

        if (error != LayoutSolverError::None || !LayoutRow::nearZero(objective.constant())) {
            restore(saved);
            infeasible.clear();
            retire(artificial);
            return error != LayoutSolverError::None ? error : LayoutSolverError::UnsatisfiableConstraint;
        }
        for (const auto& [symbol, definition] : saved.levelSubstitutions) substituteInLevels(symbol, definition);

        // The artificial variable is 0; take it out of the basis (if there)
        // and then out of every row.
        if (rows.contains(artificial)) {
            LayoutRow definition = rows.take(artificial);
            // Its constant is 0 up to rounding; pivot on the largest
            // coefficient. A row without a usable one says nothing the other
            // rows do not already say.
            definition.setConstant(0);
            Symbol entering = largestTerm(definition, [&](Symbol s) { return canEnter(s); });
            if (entering == kNoSymbol) {
                entering = largestTerm(definition, [&](Symbol s) { return kindOf(s) == SymbolKind::Dummy; });
            }
            if (entering != kNoSymbol) {
                definition.solveFor(artificial, entering);
                substituteEverywhere(entering, definition);
                indexRow(entering, definition);
                rows.set(entering, std::move(definition));
            }
        }
        forEachRowWith(artificial, [&](Symbol, LayoutRow& r, double) { r.remove(artificial); });
        for (Level& level : levels) level.row.remove(artificial);
        retire(artificial);
        return LayoutSolverError::None;
    }

    // The row in which to make a symbol that is leaving the tableau (such as
    // a removed constraint's marker) basic. A dummy row holding it comes
    // first: dummy rows must stay exactly 0, and pivoting there moves
    // nothing. Then the ratio test over restricted rows (for the symbol
    // growing, else shrinking), else any row that holds it. Rows where it has
    // only a rounding-size coefficient do not count.
    Symbol markerLeavingRow(Symbol marker) const {
        const auto largest = [&](auto accept) {
            Symbol best = kNoSymbol;
            double bestSize = kEpsilon;
            forEachRowWith(marker, [&](Symbol basic, const LayoutRow&, double coefficient) {
                const double size = std::fabs(coefficient);
                if ((size > bestSize || (size == bestSize && older(basic, best))) && size > kEpsilon && accept(basic)) {
                    best = basic;
                    bestSize = size;
                }
            });
            return best;
        };
        if (const Symbol dummy = largest([&](Symbol basic) { return kindOf(basic) == SymbolKind::Dummy; });
            dummy != kNoSymbol) {
            return dummy;
        }
        if (const Symbol growing = ratioTest(marker, true); growing != kNoSymbol) return growing;
        if (const Symbol shrinking = ratioTest(marker, false); shrinking != kNoSymbol) return shrinking;
        return largest([](Symbol) { return true; });
    }

    // Moves a constraint's constant: with t = δ / m (δ the change of the
    // constant of its equation, m the marker's coefficient there), the new
    // equation is the old one with marker + t for marker, so every row
    // mentioning the marker shifts by its coefficient·t and the marker's own
    // row by −t. Answers false when a dummy row would become non-zero (a
    // redundant required equality changed to a conflicting one).
    bool shiftMarker(Symbol marker, double t) {
        bool consistent = true;
        const auto note = [&](Symbol basic, const LayoutRow& row) {
            const SymbolKind kind = kindOf(basic);
            if (kind == SymbolKind::Dummy && !LayoutRow::nearZero(row.constant())) {
                consistent = false;
            } else if (kind != SymbolKind::External && row.constant() < 0) {
                infeasible.push_back(basic);
            }
        };
        if (LayoutRow* own = rows.find(marker)) {
            rows.addToConstant(marker, *own, -t);
            note(marker, *own);
        }
        forEachRowWith(marker, [&](Symbol basic, LayoutRow& row, double coefficient) {
            rows.addToConstant(basic, row, coefficient * t);
            note(basic, row);
        });
        for (Level& level : levels) level.row.addToConstant(level.row.coefficient(marker) * t);
        return consistent;
    }

    void releaseVariables(const ConstraintRecord& record) {
        for (const LayoutVariable& variable : record.variables) releaseVariable(variable);
    }

    // Forgets a refused required constraint, whose symbols never made it
    // into the tableau.
    void refuse(const ConstraintRecord& record) {
        releaseVariables(record);
        retire(record.marker);
        if (record.other != kNoSymbol) retire(record.other);
    }

    // Writes every variable's value, reading them side by side (the
    // constants of the rows, see RowTable); a value this solver wrote last
    // time is left alone unless another solver may have written since (see
    // sharedVariables).
    void updateVariables() {
        const std::uint64_t changes = sharingChanges.load(std::memory_order_relaxed);
        const bool trusted = writtenAllAt == changes;
        for (Placed& variable : placed) {
            const double value = valueOf(variable.symbol);
            const auto bits = std::bit_cast<std::uint64_t>(value);
            if (trusted && variable.written && variable.bits == bits) continue;
            variable.state->value = value;
            variable.bits = bits;
            variable.written = true;
        }
        if (sharedVariables.load(std::memory_order_relaxed) == 0) {
            writtenAllAt = changes;
        } else {
            writtenAllAt.reset();
        }
    }

    // ---- operations

    // The priority is checked by the caller: a constraint's is 1 … 1000, an
    // edit's above 0 and below 1000.
    LayoutAddResult add(const LayoutConstraintDefinition& spec) {
        LayoutAddResult result;

        // lhs − rhs, with repeated variables merged.
        std::vector<MergedTerm>& merged = mergedScratch;
        merged.clear();
        bool finite = std::isfinite(spec.lhs.constant()) && std::isfinite(spec.rhs.constant());
        const auto gather = [&](const LayoutExpression& expression, double sign) {
            for (const LayoutTerm& term : expression.terms()) {
                finite = finite && std::isfinite(term.coefficient);
                bool found = false;
                for (MergedTerm& existing : merged) {
                    if (*existing.variable == term.variable) {
                        existing.coefficient += sign * term.coefficient;
                        found = true;
                        break;
                    }
                }
                if (!found) merged.push_back({&term.variable, sign * term.coefficient});
            }
        };
        gather(spec.lhs, 1);
        gather(spec.rhs, -1);
        if (!finite) {
            result.error = LayoutSolverError::InvalidValue;
            return result;
        }

        ConstraintRecord record;
        record.priority = spec.priority;
        record.constant = spec.rhs.constant() - spec.lhs.constant();
        std::vector<LayoutRow::Term>& terms = termsScratch;
        terms.clear();
        for (const MergedTerm& term : merged) {
            if (term.coefficient == 0) continue;
            terms.emplace_back(useVariable(*term.variable), term.coefficient);
            record.variables.push_back(*term.variable);
        }

        LayoutRow row = rowFor(terms, -record.constant);
        Level* level = record.required() ? nullptr : &levelFor(record.priority);
        if (spec.relation == LayoutRelation::Equal) {
            if (level) {
                record.marker = newSymbol(SymbolKind::Error);
                record.other = newSymbol(SymbolKind::Error);
                row.add(record.marker, -1);
                row.add(record.other, 1);
                level->row.add(record.marker, 1);
                level->row.add(record.other, 1);
                noteCost(record.marker);
                noteCost(record.other);
            } else {
                record.marker = newSymbol(SymbolKind::Dummy);
                row.add(record.marker, -1);
            }
            record.markerCoefficient = -1;
        } else {
            // lhs − rhs − s = 0 for ≥, lhs − rhs + s = 0 for ≤; an optional
            // one absorbs its shortfall in e (weighted in the objective).
            const double sign = spec.relation == LayoutRelation::GreaterThanOrEqual ? -1 : 1;
            record.marker = newSymbol(SymbolKind::Slack);
            record.markerCoefficient = sign;
            row.add(record.marker, sign);
            if (level) {
                record.other = newSymbol(SymbolKind::Error);
                row.add(record.other, -sign);
                level->row.add(record.other, 1);
                noteCost(record.other);
            }
        }
        if (level) ++level->uses;

        if (row.constant() < 0) row.negate();
        Symbol subject = chooseSubject(row, record);
        if (subject == kNoSymbol && onlyDummies(row)) {
            if (!LayoutRow::nearZero(row.constant())) {
                refuse(record);
                result.error = LayoutSolverError::UnsatisfiableConstraint;
                return result;
            }
            subject = record.marker;  // redundant: it holds whatever the others do
        }
        if (subject != kNoSymbol) {
            row.solveFor(subject);
            substituteEverywhere(subject, row);
            indexRow(subject, row);
            rows.set(subject, std::move(row));
        } else if (const LayoutSolverError error = addWithArtificialVariable(row); error != LayoutSolverError::None) {
            // Only required constraints get here: they have no errors in the
            // objective.
            refuse(record);
            result.error = error;
            return result;
        }

        const std::uint64_t id = nextId++;
        constraints.emplace(id, std::move(record));
        result.handle = LayoutConstraintHandle(id);
        result.error = optimize();
        infeasible.clear();
        return result;
    }

    LayoutSolverError remove(std::uint64_t id) {
        const auto it = constraints.find(id);
        if (it == constraints.end()) return LayoutSolverError::UnknownConstraint;
        const ConstraintRecord record = std::move(it->second);
        constraints.erase(it);

        // Take the constraint's errors out of the objective first, while
        // they still mean what they measured.
        if (Level* level = record.required() ? nullptr : findLevel(record.priority)) {
            for (const Symbol error : {record.marker, record.other}) {
                if (error == kNoSymbol || kindOf(error) != SymbolKind::Error) continue;
                if (const LayoutRow* row = rows.find(error)) {
                    level->row.addRow(*row, -1, nullptr, &mergeTable);
                    noteCosts(*row);
                } else {
                    level->row.add(error, -1);
                    noteCost(error);
                }
            }
            --level->uses;
        }

        // Drop the constraint's equation: the marker's row, once the marker
        // is basic. What is left of the other error symbol is then free and
        // goes too.
        eliminate(record.marker);
        retire(record.marker);
        if (record.other != kNoSymbol) {
            eliminate(record.other);
            retire(record.other);
        }

        if (!record.required()) dropLevelIfUnused(record.priority);
        releaseVariables(record);
        const LayoutSolverError error = optimize();
        infeasible.clear();
        return error;
    }

    LayoutSolverError setConstant(std::uint64_t id, double constant) {
        const auto it = constraints.find(id);
        if (it == constraints.end()) return LayoutSolverError::UnknownConstraint;
        if (!std::isfinite(constant)) return LayoutSolverError::InvalidValue;
        ConstraintRecord& record = it->second;
        const double previous = record.constant;
        if (constant == previous) return LayoutSolverError::None;

        // The equation's constant is −constant.
        const double t = (previous - constant) / record.markerCoefficient;
        infeasible.clear();
        record.constant = constant;
        LayoutSolverError error =
            shiftMarker(record.marker, t) ? dualOptimize() : LayoutSolverError::UnsatisfiableConstraint;
        if (error != LayoutSolverError::None) {
            // Put the old constant back and restore feasibility.
            record.constant = previous;
            infeasible.clear();
            shiftMarker(record.marker, -t);
            markAllInfeasibleRows();
            if (dualOptimize() != LayoutSolverError::None) error = LayoutSolverError::InternalError;
        }
        infeasible.clear();
        return error;
    }
};

const char* LayoutSolverErrorDescription(LayoutSolverError error) {
    switch (error) {
        case LayoutSolverError::None:
            return "no error";
        case LayoutSolverError::UnsatisfiableConstraint:
            return "unable to satisfy the required constraints together; the change was refused";
        case LayoutSolverError::InvalidPriority:
            return "priority out of range";
        case LayoutSolverError::InvalidValue:
            return "value is not a finite number";
        case LayoutSolverError::UnknownConstraint:
            return "unknown constraint";
        case LayoutSolverError::DuplicateEditVariable:
            return "variable is already editable";
        case LayoutSolverError::UnknownEditVariable:
            return "variable is not editable";
        case LayoutSolverError::InternalError:
            return "internal solver error";
    }
    return "unknown error";
}

LayoutSolver::LayoutSolver() : impl_(std::make_unique<Impl>()) {}
LayoutSolver::~LayoutSolver() = default;
LayoutSolver::LayoutSolver(LayoutSolver&&) noexcept = default;
LayoutSolver& LayoutSolver::operator=(LayoutSolver&&) noexcept = default;

LayoutAddResult LayoutSolver::addConstraint(const LayoutConstraintDefinition& spec) {
    if (!std::isfinite(spec.priority) || spec.priority < 1 || spec.priority > LayoutPriorityRequired) {
        return {{}, LayoutSolverError::InvalidPriority};
    }
    ++revision_;
    return impl_->add(spec);
}

LayoutSolverError LayoutSolver::removeConstraint(LayoutConstraintHandle handle) {
    ++revision_;
    for (const auto& [variable, edit] : impl_->edits) {
        if (edit == handle) return LayoutSolverError::UnknownConstraint;  // removed through removeEditVariable
    }
    return impl_->remove(handle.id_);
}

bool LayoutSolver::hasConstraint(LayoutConstraintHandle handle) const {
    return impl_->constraints.count(handle.id_) > 0;
}

std::size_t LayoutSolver::constraintCount() const {
    return impl_->constraints.size() - impl_->edits.size();
}

LayoutSolverError LayoutSolver::setConstant(LayoutConstraintHandle handle, double constant) {
    ++revision_;
    return impl_->setConstant(handle.id_, constant);
}

double LayoutSolver::constant(LayoutConstraintHandle handle) const {
    const auto it = impl_->constraints.find(handle.id_);
    return it == impl_->constraints.end() ? 0.0 : it->second.constant;
}

LayoutSolverError LayoutSolver::addEditVariable(const LayoutVariable& variable, double priority) {
    if (!std::isfinite(priority) || priority <= 0 || priority >= LayoutPriorityRequired) {
        return LayoutSolverError::InvalidPriority;
    }
    if (impl_->edits.count(variable) > 0) return LayoutSolverError::DuplicateEditVariable;
    ++revision_;
    const LayoutAddResult result = impl_->add({variable, LayoutRelation::Equal, value(variable), priority});
    if (result.handle.isValid()) impl_->edits.emplace(variable, result.handle);
    return result.error;
}

LayoutSolverError LayoutSolver::removeEditVariable(const LayoutVariable& variable) {
    const auto it = impl_->edits.find(variable);
    if (it == impl_->edits.end()) return LayoutSolverError::UnknownEditVariable;
    const LayoutConstraintHandle handle = it->second;
    impl_->edits.erase(it);
    ++revision_;
    return impl_->remove(handle.id_);
}

bool LayoutSolver::hasEditVariable(const LayoutVariable& variable) const {
    return impl_->edits.count(variable) > 0;
}

LayoutSolverError LayoutSolver::suggestValue(const LayoutVariable& variable, double value) {
    const auto it = impl_->edits.find(variable);
    if (it == impl_->edits.end()) return LayoutSolverError::UnknownEditVariable;
    ++revision_;
    return impl_->setConstant(it->second.id_, value);
}

double LayoutSolver::value(const LayoutVariable& variable) const {
    const Symbol symbol = impl_->symbolOf(variable);
    return symbol == kNoSymbol ? 0.0 : impl_->valueOf(symbol);
}

void LayoutSolver::updateVariables() {
    impl_->updateVariables();
}

std::size_t LayoutSolver::symbolTableSize() const {
    return impl_->kinds.size();
}
