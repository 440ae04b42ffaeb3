#include "Platform/AutoLayout/LayoutRow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

// A tableau row keeps its terms unordered, with a hash index once it is long
// (made lazily, kept up to date through erasures that move the last term, and
// dropped by the merge of a long row through a merge table). Random operations on rows short and
// long, with symbols packed close together or spread out, are checked against
// a plain map that does the same arithmetic: every coefficient must be the
// same bits, every absent symbol absent.

namespace {

using Symbol = LayoutRow::Symbol;
using Reference = std::map<Symbol, double>;

struct Model {
    Reference terms;
    double constant = 0;

    void add(Symbol symbol, double added) {
        const auto it = terms.find(symbol);
        if (it == terms.end()) {
            if (!LayoutRow::cancels(added, 0)) terms.emplace(symbol, added);
            return;
        }
        const double scale = std::max(std::fabs(it->second), std::fabs(added));
        it->second += added;
        if (LayoutRow::cancels(it->second, scale)) terms.erase(it);
    }
    void addRow(const Model& other, double factor) {
        constant += other.constant * factor;
        for (const auto& [symbol, coefficient] : other.terms) add(symbol, coefficient * factor);
    }
    void solveFor(Symbol symbol) {
        const double factor = -1.0 / terms.at(symbol);
        terms.erase(symbol);
        constant *= factor;
        for (auto& [s, coefficient] : terms) coefficient *= factor;
    }
};

void expectSame(const LayoutRow& checked, const Model& model, Symbol symbols, const std::string& step) {
    // Look-ups may make the index; they go to a copy so that the row under
    // test keeps going without one as long as it would.
    const LayoutRow row = checked;
    ASSERT_EQ(row.terms().size(), model.terms.size()) << step;
    EXPECT_EQ(row.constant(), model.constant) << step;
    Reference held;
    for (const auto& term : row.terms()) {
        EXPECT_TRUE(held.emplace(term.first, term.second).second) << step << ": symbol " << term.first << " twice";
    }
    EXPECT_EQ(held, model.terms) << step;
    for (Symbol symbol = 1; symbol <= symbols; ++symbol) {
        const auto it = model.terms.find(symbol);
        EXPECT_EQ(row.contains(symbol), it != model.terms.end()) << step << ": symbol " << symbol;
        EXPECT_EQ(row.coefficient(symbol), it == model.terms.end() ? 0.0 : it->second) << step << ": symbol " << symbol;
    }
}

TEST(LayoutRowTests, RandomOperationsMatchAMapDoingTheSameArithmetic) {
    struct Case {
        const char* name;
        Symbol symbols;       // symbols 1 … symbols
        std::size_t longest;  // terms of an added row, at most
        int steps;
        unsigned seed;
        bool arena = false;  // the rows' long storage in an arena (half of the other rows too)
    };
    // Few symbols: rows fill up, terms cancel and come back, the index runs
    // nearly full between rebuilds. Many: long rows through merges of long
    // rows and substitutions of short definitions.
    const Case cases[] = {
        {"short rows, few symbols", 16, 4, 400, 1},          {"rows around the indexed size", 80, 40, 600, 2},
        {"long rows, close symbols", 300, 120, 400, 3},      {"long rows, spread symbols", 5000, 200, 300, 4},
        {"long rows in an arena", 6000, 1500, 120, 5, true},
    };
    static const double coefficients[] = {-2, -1, -0.5, 0.25, 1, 1, 3, 1e-13};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(c.seed);
        const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        const auto randomRow = [&](std::size_t longest, LayoutRow& row, Model& model) {
            const int count = pick(0, static_cast<int>(longest));
            row.setConstant(pick(-50, 50));
            model.constant = row.constant();
            for (int i = 0; i < count; ++i) {
                const auto symbol = static_cast<Symbol>(pick(1, static_cast<int>(c.symbols)));
                const double coefficient = coefficients[pick(0, 7)];
                row.add(symbol, coefficient);
                model.add(symbol, coefficient);
            }
        };
        LayoutRowArena arena;
        LayoutRowArena* const home = c.arena ? &arena : nullptr;
        const auto somewhere = [&]() { return pick(0, 1) ? home : nullptr; };
        LayoutRow row(home);
        Model model;
        // Shared by the merges, as a solver's is; half of them go without.
        LayoutRow::MergeTable table;
        const auto someTable = [&]() { return pick(0, 1) ? &table : nullptr; };
        for (int step = 0; step < c.steps; ++step) {
            const std::string label = "step " + std::to_string(step);
            const auto symbol = static_cast<Symbol>(pick(1, static_cast<int>(c.symbols)));
            switch (pick(0, 9)) {
                case 0:
                case 1: {
                    const double coefficient = coefficients[pick(0, 7)];
                    row.add(symbol, coefficient);
                    model.add(symbol, coefficient);
                    break;
                }
                case 2:
                case 3: {
                    // A short or a long row added, some of it cancelling.
                    LayoutRow other(somewhere());
                    Model otherModel;
                    randomRow(pick(0, 1) ? c.longest : 3, other, otherModel);
                    if (pick(0, 3) == 0) {
                        for (const auto& [s, coefficient] : model.terms) {
                            if (pick(0, 1)) {
                                other.add(s, -coefficient);
                                otherModel.add(s, -coefficient);
                            }
                        }
                    }
                    const double factor = pick(0, 1) ? 1.0 : -0.5;
                    std::vector<LayoutRow::Placement> inserted;
                    const Reference before = model.terms;
                    row.addRow(other, factor, &inserted, someTable());
                    model.addRow(otherModel, factor);
                    std::vector<Symbol> expected;
                    for (const auto& [s, coefficient] : model.terms) {
                        if (before.count(s) == 0) expected.push_back(s);
                    }
                    std::vector<Symbol> reported;
                    for (const auto& placement : inserted) {
                        reported.push_back(placement.symbol);
                        // A place is a hint: it must lead to the term, or to
                        // a look-up, never to another symbol's coefficient.
                        const std::uint32_t place = row.placeOf(placement.symbol, placement.place);
                        if (place != LayoutRow::kNoPlace) {
                            EXPECT_EQ(row.terms()[place].first, placement.symbol) << label;
                        }
                    }
                    std::sort(reported.begin(), reported.end());
                    // A symbol new to the row that a later term of the same
                    // merge cancels again is reported but no longer held.
                    for (const Symbol s : expected) {
                        EXPECT_TRUE(std::binary_search(reported.begin(), reported.end(), s)) << label << ": " << s;
                    }
                    break;
                }
                case 4:
                    row.remove(symbol);
                    model.terms.erase(symbol);
                    break;
                case 5:
                case 6: {
                    // A held symbol replaced by a definition (short, as a
                    // pivot's usually is, or long).
                    if (model.terms.empty()) break;
                    auto it = model.terms.begin();
                    std::advance(it, pick(0, static_cast<int>(model.terms.size()) - 1));
                    const Symbol held = it->first;
                    LayoutRow definition(somewhere());
                    Model definitionModel;
                    randomRow(pick(0, 3) == 0 ? c.longest : 3, definition, definitionModel);
                    definition.remove(held);
                    definitionModel.terms.erase(held);
                    const double coefficient = it->second;
                    ASSERT_TRUE(row.substitute(held, definition, nullptr, static_cast<std::uint32_t>(pick(0, 500)),
                                               someTable()))
                        << label;
                    model.terms.erase(held);
                    model.addRow(definitionModel, coefficient);
                    EXPECT_FALSE(row.substitute(held, definition)) << label;
                    break;
                }
                case 7: {
                    if (model.terms.empty()) break;
                    const Symbol held = model.terms.rbegin()->first;
                    row.solveFor(held);
                    model.solveFor(held);
                    break;
                }
                case 8: {
                    // Copies and moves carry the index (and the storage's
                    // arena) with them, also between rows of the arena and
                    // rows of the heap.
                    LayoutRow copy = row;
                    row = LayoutRow(somewhere());
                    row = std::move(copy);
                    LayoutRow other(somewhere());
                    other = row;
                    std::swap(row, other);
                    break;
                }
                default:
                    row.negate();
                    model.constant = -model.constant;
                    for (auto& [s, coefficient] : model.terms) coefficient = -coefficient;
                    break;
            }
            expectSame(row, model, c.symbols, label);
            if (::testing::Test::HasFatalFailure()) return;
        }
        if (c.arena) EXPECT_GT(arena.mappedBytes(), 0u) << "the rows never grew long enough for the arena";
    }
}

// Blocks of the sizes long rows take (and the odd ones a reserve asks for):
// each holds its bytes apart from every other, aligned, and blocks given back
// serve later requests, so a tableau that keeps changing its rows does not
// keep mapping memory.
TEST(LayoutRowArenaTests, BlocksAreDisjointAlignedAndReused) {
    const std::size_t sizes[] = {8192,  8193,        10240,   10241,         12289,   16384,   24576,
                                 65536, 100000,      1 << 20, (3 << 20) + 5, 5 << 20, 8 << 20, LayoutRowArena::kLargest,
                                 40000, 8192 * 3 + 1};
    for (const std::size_t size : sizes) {
        const std::size_t block = LayoutRowArena::blockSize(size);
        EXPECT_GE(block, size);
        EXPECT_LE(block, size + size / 8 + 512) << size;
    }
    LayoutRowArena arena;
    std::size_t mappedAfterFirst = 0;
    for (int round = 0; round < 4; ++round) {
        std::vector<std::pair<unsigned char*, std::size_t>> blocks;
        for (int copy = 0; copy < 3; ++copy) {
            for (const std::size_t size : sizes) {
                auto* block = static_cast<unsigned char*>(arena.allocate(size));
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0u);
                block[0] = block[size - 1] = 1;  // writable to its last byte
                blocks.emplace_back(block, size);
            }
        }
        auto byAddress = blocks;
        std::sort(byAddress.begin(), byAddress.end());
        for (std::size_t i = 1; i < byAddress.size(); ++i) {
            EXPECT_LE(byAddress[i - 1].first + byAddress[i - 1].second, byAddress[i].first)
                << byAddress[i - 1].second << " and " << byAddress[i].second << " bytes overlap, round " << round;
        }
        // Given back in another order than they were handed out.
        for (std::size_t i = 0; i < blocks.size(); i += 2) arena.deallocate(blocks[i].first, blocks[i].second);
        for (std::size_t i = 1; i < blocks.size(); i += 2) arena.deallocate(blocks[i].first, blocks[i].second);
        EXPECT_EQ(arena.mappedBytes() % (std::size_t{2} << 20), 0u);
        if (round == 0) mappedAfterFirst = arena.mappedBytes();
        EXPECT_EQ(arena.mappedBytes(), mappedAfterFirst) << "round " << round;
    }
}

}  // namespace
