// The zone list's search as the player types: a list of 2,000 games, each
// with a Chinese name, its pinyin and short pinyin, searched once per
// keystroke of a pinyin, a short-pinyin and a name query (the texts as they
// grow one character at a time), each keystroke narrowing the last one's
// results as the search page does. The reference is a plain substring scan of
// the names alone over the same keystrokes; the goal is at most twice its
// time and under 1 ms a keystroke. The whole-list search of every keystroke
// is measured too.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Zones/List/ZUNSpecialAreaListSearchDisplayController.h"

namespace {

constexpr int kZoneSearchGames = 2000;

struct Syllable {
    const char* hanzi;
    const char* pinyin;
};
constexpr Syllable kSyllables[] = {
    {"琉", "liu"},    {"璃", "li"},    {"云", "yun"},  {"舟", "zhou"}, {"青", "qing"}, {"岚", "lan"},  {"明", "ming"},
    {"月", "yue"},    {"长", "chang"}, {"风", "feng"}, {"星", "xing"}, {"河", "he"},   {"墨", "mo"},   {"竹", "zhu"},
    {"霜", "shuang"}, {"岭", "ling"},  {"雁", "yan"},  {"归", "gui"},  {"溪", "xi"},   {"桥", "qiao"},
};
constexpr int kSyllableCount = static_cast<int>(sizeof kSyllables / sizeof kSyllables[0]);

using Games = ZUNSpecialAreaListSearchDisplayController::Games;

// Four-syllable names, different for every game (the game's number in base
// 20), like a publisher's catalogue.
Games zoneSearchGames() {
    Games games;
    for (int i = 0; i < kZoneSearchGames; ++i) {
        auto game = std::make_shared<ZUNBaseGameModel>();
        std::string name, pinyin, initials;
        for (int n = i, k = 0; k < 4; ++k, n /= kSyllableCount) {
            const Syllable& s = kSyllables[(n + k * 7) % kSyllableCount];
            name += s.hanzi;
            pinyin += s.pinyin;
            initials += s.pinyin[0];
        }
        game->code = "g" + std::to_string(i);
        game->name = name;
        game->namePinyin = pinyin;
        game->namePinyinShort = initials;
        games.push_back(game);
    }
    return games;
}

// Each prefix of the text, one character (one UTF-8 sequence) longer each time.
std::vector<std::string> keystrokes(const std::string& text) {
    std::vector<std::string> typed;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) ++length;
        i += length;
        typed.push_back(text.substr(0, i));
    }
    return typed;
}

const char* const kQueries[] = {"liuliyunzhou", "llyz", "琉璃云舟"};

void BM_ZoneSearchPerKeystroke(benchmark::State& state) {
    const Games games = zoneSearchGames();
    const auto typed = keystrokes(kQueries[state.range(0)]);
    std::size_t found = 0;
    std::size_t emptyFirstKeystrokes = 0;
    for (auto _ : state) {
        ZUNSpecialAreaListSearchDisplayController::SearchNarrowing narrowing;
        for (const auto& text : typed) {
            auto results = ZUNSpecialAreaListSearchDisplayController::gamesMatchingSearchText(games, text, narrowing);
            found += results.size();
            if (&text == &typed.front() && results.empty()) ++emptyFirstKeystrokes;
            benchmark::DoNotOptimize(results);
        }
    }
    benchmark::DoNotOptimize(found);
    // The first character of every query ("l", "琉") is in many games' names or pinyin.
    if (emptyFirstKeystrokes != 0 || found == 0) state.SkipWithError("the first keystroke found no game");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(typed.size()));
    state.SetLabel(kQueries[state.range(0)]);
}
BENCHMARK(BM_ZoneSearchPerKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Every keystroke searching the whole list.
void BM_ZoneSearchWholeListPerKeystroke(benchmark::State& state) {
    const Games games = zoneSearchGames();
    const auto typed = keystrokes(kQueries[state.range(0)]);
    std::size_t found = 0;
    std::size_t emptyFirstKeystrokes = 0;
    for (auto _ : state) {
        for (const auto& text : typed) {
            auto results = ZUNSpecialAreaListSearchDisplayController::gamesMatchingSearchText(games, text);
            found += results.size();
            if (&text == &typed.front() && results.empty()) ++emptyFirstKeystrokes;
            benchmark::DoNotOptimize(results);
        }
    }
    benchmark::DoNotOptimize(found);
    if (emptyFirstKeystrokes != 0 || found == 0) state.SkipWithError("the first keystroke found no game");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(typed.size()));
    state.SetLabel(kQueries[state.range(0)]);
}
BENCHMARK(BM_ZoneSearchWholeListPerKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The reference: each keystroke scans the names alone.
void BM_ZoneSearchNameScanPerKeystroke(benchmark::State& state) {
    const Games games = zoneSearchGames();
    const auto typed = keystrokes(kQueries[state.range(0)]);
    std::size_t found = 0;
    for (auto _ : state) {
        for (const auto& text : typed) {
            Games results;
            for (const auto& game : games) {
                if (game->name && game->name->find(text) != std::string::npos) results.push_back(game);
            }
            found += results.size();
            benchmark::DoNotOptimize(results);
        }
    }
    benchmark::DoNotOptimize(found);
    // Only the name query (argument 2) is in the names; the pinyin ones find nothing there.
    if (state.range(0) == 2 && found == 0) state.SkipWithError("the name query found no game");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(typed.size()));
    state.SetLabel(kQueries[state.range(0)]);
}
BENCHMARK(BM_ZoneSearchNameScanPerKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
