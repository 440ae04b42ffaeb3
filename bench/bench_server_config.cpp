// Loading a configuration model from the static-files package: reading,
// parsing and mapping the largest kind of file the package carries (a game
// database of generals, each with skills and texts).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "BenchSandbox.h"
#include "General/ServerConfig/ZUNServerConfigModel.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/Validators/ZUNInputValidatorModel.h"
#include "Platform/Foundation/PlatformSandbox.h"

namespace fs = std::filesystem;

namespace {

struct Sandbox {
    fs::path root;
    Sandbox() : root(benchSandbox().root) {
        fs::create_directories(root / "bundle" / "static");
        PlatformSandbox::setBundlePath(root / "bundle");
    }
};
// Made on first use (not as a global), so that the platform's own statics
// exist before the bundle path is set.
const Sandbox& sandbox() {
    static const Sandbox instance;
    return instance;
}

class BenchGeneralModel : public ZUNBaseModel {
public:
    std::int64_t generalId = 0;
    std::string name;
    std::string camp;
    std::int64_t cost = 0;
    std::vector<std::string> skills;
    std::string description;
    static const JSONModelClass& modelClass() {
        static const JSONModelClass& cls =
            JSONModelClassBuilder<BenchGeneralModel>("BenchGeneralModel", &ZUNBaseModel::modelClass())
                .property("generalId", &BenchGeneralModel::generalId, "id")
                .property("name", &BenchGeneralModel::name)
                .property("camp", &BenchGeneralModel::camp)
                .property("cost", &BenchGeneralModel::cost)
                .property("skills", &BenchGeneralModel::skills)
                .property("description", &BenchGeneralModel::description, "desc")
                .build();
        return cls;
    }
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

class BenchGeneralDBModel : public ZUNServerConfigModelOf<BenchGeneralDBModel> {
public:
    std::int64_t version = 0;
    std::vector<std::shared_ptr<BenchGeneralModel>> generals;
    static std::optional<std::string> configFilePath() { return "u9-res/game/prxe/heroes.json"; }
    static const JSONModelClass& modelClass() {
        static const JSONModelClass& cls =
            JSONModelClassBuilder<BenchGeneralDBModel>("BenchGeneralDBModel", &ZUNServerConfigModel::modelClass())
                .property("version", &BenchGeneralDBModel::version)
                .property("generals", &BenchGeneralDBModel::generals, "heroes")
                .build();
        return cls;
    }
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// A generals database of `count` entries; about 400 bytes per general.
std::string generalsFile(long count) {
    static const char* const camps[] = {"魏", "蜀", "吴", "群"};
    Json heroes = Json::array();
    for (long i = 0; i < count; ++i) {
        heroes.push_back({{"id", 100000 + i},
                          {"name", "武将" + std::to_string(i)},
                          {"camp", camps[i % 4]},
                          {"cost", 3 + i % 5},
                          {"skills", {"skill_" + std::to_string(i), "skill_" + std::to_string(i + 1), "command"}},
                          {"desc", "统率" + std::to_string(60 + i % 40) + "，武力" + std::to_string(50 + i % 50) +
                                       "。战法：对敌军单体造成兵刃伤害，并使其进入混乱状态，持续1回合。"},
                          {"icon", "https://cdn.example.com/prxe/heroes/" + std::to_string(100000 + i) + ".png"}});
    }
    return Json{{"version", 42}, {"heroes", heroes}}.dump();
}

void writeFile(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

void BM_LoadInstalledGeneralsDB(benchmark::State& state) {
    sandbox();
    const std::string content = generalsFile(state.range(0));
    const fs::path installed = ZUNStaticFilesManager::manager()->path();
    writeFile(installed / BenchGeneralDBModel::configFilePath().value(), content);
    for (auto _ : state) {
        auto model = BenchGeneralDBModel::initWithPath(*BenchGeneralDBModel::configFilePath());
        if (!model || model->generals.size() != static_cast<std::size_t>(state.range(0))) {
            state.SkipWithError("the model did not load");
            break;
        }
        benchmark::DoNotOptimize(model);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(content.size()));
    state.counters["file_KiB"] = static_cast<double>(content.size()) / 1024.0;
    fs::remove(installed / BenchGeneralDBModel::configFilePath().value());
}
BENCHMARK(BM_LoadInstalledGeneralsDB)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The installed copy is broken (cut short), so the bundle copy is read too.
void BM_LoadGeneralsDBFallingBackToTheBundle(benchmark::State& state) {
    const fs::path bundle = ZUNStaticFilesManager::manager()->pathInBundle();
    if (bundle.string().rfind(sandbox().root.string(), 0) != 0) {
        state.SkipWithError("the bundle is not the benchmark's own folder");
        return;
    }
    const std::string content = generalsFile(state.range(0));
    const std::string path = *BenchGeneralDBModel::configFilePath();
    writeFile(fs::path(ZUNStaticFilesManager::manager()->path()) / path, content.substr(0, content.size() / 2));
    writeFile(fs::path(ZUNStaticFilesManager::manager()->pathInBundle()) / path, content);
    for (auto _ : state) {
        auto model = BenchGeneralDBModel::initWithPath(path);
        if (!model || model->generals.empty()) {
            state.SkipWithError("the model did not load");
            break;
        }
        benchmark::DoNotOptimize(model);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(content.size()));
}
BENCHMARK(BM_LoadGeneralsDBFallingBackToTheBundle)->Arg(2000)->Unit(benchmark::kMillisecond);

// A validators file like the shipped one, and the cached answer screens get afterwards.
void BM_ValidatorsFirstLoad(benchmark::State& state) {
    sandbox();
    Json validators = Json::object();
    for (const auto& [property, member] :
         ZUNInputValidatorModel::JSONKeyPathsByPropertyKeyForInputValidatorLimitationModel()) {
        validators[member] = {{"length", {{"min", 2}, {"max", 140}}}, {"regex", "^[\\p{Han}A-Za-z0-9_\\-]+$"}};
    }
    writeFile(fs::path(ZUNStaticFilesManager::manager()->path()) / "config/validators.json", validators.dump());
    for (auto _ : state) benchmark::DoNotOptimize(ZUNInputValidatorModel::initWithPath("config/validators.json"));
}
BENCHMARK(BM_ValidatorsFirstLoad)->Unit(benchmark::kMicrosecond);

void BM_CurrentModelCached(benchmark::State& state) {
    sandbox();
    ZUNInputValidatorModel::currentModel();
    for (auto _ : state) benchmark::DoNotOptimize(ZUNInputValidatorModel::currentModel());
}
BENCHMARK(BM_CurrentModelCached);

}  // namespace
