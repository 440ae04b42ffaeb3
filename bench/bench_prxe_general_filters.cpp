// The PRXE general database as the player narrows it: 600 invented generals
// (five star levels, four camps, four arms, costs from 1.5 to 4.0 in halves,
// two-character to four-character names), filtered by all four dropdowns and
// searched by a name typed one character at a time, as the grid and its
// search do. The reference is a plain scan of the same records with the same
// four tests and a case-sensitive substring of the name; the goal is at most
// twice its time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSupport.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralDBViewController.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"

namespace {

constexpr int kPRXEBenchGenerals = 600;
constexpr const char* kPRXEBenchCamps[] = {"蜀", "魏", "吴", "群"};
constexpr const char* kPRXEBenchArms[] = {"骑", "弓", "步", "器"};
constexpr const char* kPRXEBenchSyllables[] = {"张", "赵", "孙", "曹", "关", "马", "黄", "周", "司马", "诸葛",
                                               "云", "飞", "权", "操", "羽", "超", "忠", "瑜", "懿",   "亮"};

using Generals = ZUNPRXEGeneralDBViewController::Generals;

Generals prxeBenchGenerals() {
    Generals generals;
    for (int i = 0; i < kPRXEBenchGenerals; ++i) {
        auto general = std::make_shared<ZUNPRXEGeneralModel>();
        general->identifier = i + 1;
        general->name = std::string(kPRXEBenchSyllables[i % 10]) + kPRXEBenchSyllables[10 + (i / 10) % 10] +
                        (i % 3 == 0 ? kPRXEBenchSyllables[10 + (i / 100) % 10] : "");
        general->quality = 1 + i % 5;
        general->country = std::string(kPRXEBenchCamps[(i / 5) % 4]);
        general->type = std::string(kPRXEBenchArms[(i / 7) % 4]);
        general->cost = 1.5 + 0.5 * ((i / 3) % 6);
        generals.push_back(general);
    }
    return generals;
}

// The four chosen filters and the keystrokes of the name.
const ZUNPRXEGeneralFilters::Chosen kPRXEBenchChosen{std::string("4"), std::string("蜀"), std::string("骑"),
                                                     std::string("3")};
const std::vector<std::string> kPRXEBenchKeystrokes = {"司", "司马", "司马懿"};

void BM_PRXEGeneralGridFilterAndSearch(benchmark::State& state) {
    const auto generals = prxeBenchGenerals();
    std::size_t shownCount = 0, foundCount = 0;
    for (auto _ : state) {
        for (const auto& text : kPRXEBenchKeystrokes) {
            auto shown = ZUNPRXEGeneralFilters::apply(generals, kPRXEBenchChosen);
            auto found = ZUNPRXESearchByName(generals, text);
            shownCount = shown.size();
            foundCount = found.size();
            benchmark::DoNotOptimize(shown);
            benchmark::DoNotOptimize(found);
        }
    }
    // One invented general passes the four filters; the names with 司马 then 懿 are found.
    if (shownCount == 0 || foundCount == 0) state.SkipWithError("the filters or the search found no general");
}
BENCHMARK(BM_PRXEGeneralGridFilterAndSearch);

void BM_PRXEGeneralPlainScan(benchmark::State& state) {
    const auto generals = prxeBenchGenerals();
    for (auto _ : state) {
        for (const auto& text : kPRXEBenchKeystrokes) {
            Generals shown;
            Generals found;
            for (const auto& general : generals) {
                if (general->quality == 4 && general->country == "蜀" && general->type == "骑" &&
                    std::fabs(general->cost - 3) < 0.001)
                    shown.push_back(general);
                if (general->name && general->name->find(text) != std::string::npos) found.push_back(general);
            }
            benchmark::DoNotOptimize(shown);
            benchmark::DoNotOptimize(found);
        }
    }
}
BENCHMARK(BM_PRXEGeneralPlainScan);

}  // namespace
