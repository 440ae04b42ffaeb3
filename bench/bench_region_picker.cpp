// The region picker's districts file: loading it into the picker's lists (read,
// parsed, shape-checked, the user's province put first) against reading and
// parsing the same file with the JSON library alone (goal: within 1.3×). The
// file holds 34 provinces of 12 cities of 12 districts, about the size of the
// package's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "Sections/MySpace/Location/ZUNDistrictsFile.h"

namespace {

const std::filesystem::path& regionBenchFolder() {
    static const std::filesystem::path folder = [] {
        const auto root = std::filesystem::temp_directory_path() / "zun-bench-districts";
        const auto file = root / ZUNDistrictsFile::kRelativePath;
        std::filesystem::create_directories(file.parent_path());
        nlohmann::json provinces = nlohmann::json::array();
        for (int p = 0; p < 34; ++p) {
            nlohmann::json cities = nlohmann::json::array();
            for (int c = 0; c < 12; ++c) {
                nlohmann::json districts = nlohmann::json::array();
                for (int d = 0; d < 12; ++d) districts.push_back("区县" + std::to_string(p * 1000 + c * 20 + d));
                cities.push_back({{"name", "城市" + std::to_string(p * 100 + c)}, {"districts", districts}});
            }
            provinces.push_back({{"name", "省份" + std::to_string(p)}, {"cities", cities}});
        }
        std::ofstream(file, std::ios::binary) << nlohmann::json{{"provinces", provinces}}.dump();
        return root;
    }();
    return folder;
}

void BM_RegionPickerLoadsDistricts(benchmark::State& state) {
    const std::string folder = regionBenchFolder().string();
    const std::vector<std::string> region{"省份20", "城市2003"};
    std::size_t sectionCount = 0, provinces = 0;
    for (auto _ : state) {
        auto sections = ZUNDistrictsFile::pickerSections(folder, region);
        sectionCount = sections.size();
        provinces = sections.size() > 1 ? sections[1].size() : 0;
        benchmark::DoNotOptimize(sections);
    }
    // The location row, the 34 provinces and the overseas row: only the first when the file was not read.
    if (sectionCount != 3 || provinces != 34) state.SkipWithError("the picker's lists lack the file's provinces");
}
BENCHMARK(BM_RegionPickerLoadsDistricts)->Unit(benchmark::kMillisecond);

void BM_JSONLibraryParsesDistricts(benchmark::State& state) {
    const auto file = regionBenchFolder() / ZUNDistrictsFile::kRelativePath;
    std::size_t provinces = 0;
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto parsed = nlohmann::json::parse(text);
        provinces = parsed["provinces"].size();
        benchmark::DoNotOptimize(parsed);
    }
    if (provinces != 34) state.SkipWithError("the parse lacks the file's provinces");
}
BENCHMARK(BM_JSONLibraryParsesDistricts)->Unit(benchmark::kMillisecond);

}  // namespace
