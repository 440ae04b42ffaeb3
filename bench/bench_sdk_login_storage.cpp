// The login SDK's account data: one saveData with 20 saved accounts, against
// one raw keychain write of the same item in the same run.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "BenchSandbox.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/PlatformKeychain.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailStorage.h"

namespace {

std::shared_ptr<CorvaneCoinrailAccountData> benchAccountDataWith20() {
    benchSandbox();
    static const auto data = [] {
        auto d = CorvaneCoinrailAccountData::sharedInstanceInEnv("Production");
        for (int i = 0; i < 20; ++i) {
            const std::string name = "player" + std::to_string(i) + "@mail.example";
            d->userInfos[name] = Json{{"uid", "U" + std::to_string(i)},
                                      {"token", std::string(40, 'a' + i % 26)},
                                      {"type", "corvane"},
                                      {"nickname", "Player " + std::to_string(i)},
                                      {"avatar", "https://img.example/avatars/" + std::to_string(i) + ".png"},
                                      {"originGuestUid", ""},
                                      {"extAccessToken", ""},
                                      {"lastLoginTime", 1700000000 + i}};
        }
        d->devId = "D1";
        d->encKey = std::string(32, 'F');
        d->saveData();
        return d;
    }();
    return data;
}

void BM_AccountDataSave20Accounts(benchmark::State& state) {
    auto data = benchAccountDataWith20();
    std::int64_t saved = 0;
    for (auto _ : state) {
        const bool ok = data->saveData();
        if (ok) ++saved;
        benchmark::DoNotOptimize(ok);
    }
    if (saved != static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("a save did not write the accounts");
}
BENCHMARK(BM_AccountDataSave20Accounts)->Unit(benchmark::kMicrosecond);

void BM_RawKeychainWriteOfTheSameItem(benchmark::State& state) {
    benchAccountDataWith20();
    const std::string text = CorvaneCoinrailStorage::sharedInstance()->contentInKeychain().dump();
    const std::string service = NSBundle::mainBundle()->bundleIdentifier();
    std::int64_t written = 0;
    for (auto _ : state) {
        const bool ok = PlatformKeychain::setString(text, service, CorvaneCoinrailStorage::kKeychainItem);
        if (ok) ++written;
        benchmark::DoNotOptimize(ok);
    }
    if (written != static_cast<std::int64_t>(state.iterations())) state.SkipWithError("a write did not store the item");
    state.counters["item bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_RawKeychainWriteOfTheSameItem)->Unit(benchmark::kMicrosecond);

}  // namespace
