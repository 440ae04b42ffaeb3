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

#include "Sections/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Zones/List/ZUNSpecialAreaListSearchDisplayController.h"

namespace {

constexpr int kZoneSearchGames = 2000;

struct Syllable {
    const char* hanzi;
    const char* pinyin;
};
constexpr Syllable kSyllables[] = {
    {"梦", "meng"},  {"幻", "huan"}, {"西", "xi"},   {"游", "you"},   {"天", "tian"}, {"刀", "dao"},  {"明", "ming"},
    {"月", "yue"},   {"大", "da"},   {"话", "hua"},  {"江", "jiang"}, {"湖", "hu"},   {"剑", "jian"}, {"侠", "xia"},
    {"传", "chuan"}, {"奇", "qi"},   {"神", "shen"}, {"龙", "long"},  {"仙", "xian"}, {"灵", "ling"},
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

const char* const kQueries[] = {"menghuanxiyou", "mhxy", "梦幻西游"};

void BM_ZoneSearchPerKeystroke(benchmark::State& state) {
    const Games games = zoneSearchGames();
    const auto typed = keystrokes(kQueries[state.range(0)]);
    std::size_t found = 0;
    for (auto _ : state) {
        ZUNSpecialAreaListSearchDisplayController::SearchNarrowing narrowing;
        for (const auto& text : typed) {
            auto results = ZUNSpecialAreaListSearchDisplayController::gamesMatchingSearchText(games, text, narrowing);
            found += results.size();
            benchmark::DoNotOptimize(results);
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(typed.size()));
    state.SetLabel(kQueries[state.range(0)]);
}
BENCHMARK(BM_ZoneSearchPerKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Every keystroke searching the whole list.
void BM_ZoneSearchWholeListPerKeystroke(benchmark::State& state) {
    const Games games = zoneSearchGames();
    const auto typed = keystrokes(kQueries[state.range(0)]);
    std::size_t found = 0;
    for (auto _ : state) {
        for (const auto& text : typed) {
            auto results = ZUNSpecialAreaListSearchDisplayController::gamesMatchingSearchText(games, text);
            found += results.size();
            benchmark::DoNotOptimize(results);
        }
    }
    benchmark::DoNotOptimize(found);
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
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(typed.size()));
    state.SetLabel(kQueries[state.range(0)]);
}
BENCHMARK(BM_ZoneSearchNameScanPerKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
