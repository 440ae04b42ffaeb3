// The login SDK's microblog friend merge: 2,000 contacts from the two lists
// (1,600 followed, 400 mutual followers of whom 200 are also followed) merged
// without repeats and added to a cache of 1,000 entries: one hash look-up per
// entry, so the time grows linearly with the contacts.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboManager.h"

namespace {

Json benchWeiboEntry(long id, int fansType) {
    const std::string text = std::to_string(id);
    return Json{{"weibo_uid", text},
                {"weibo_avatar", "https://img.example/" + text + ".png"},
                {"weibo_nickname", "contact " + text},
                {"fans_type", fansType},
                {"status", "0"},
                {"uid", ""},
                {"display_username", ""},
                {"nickname", ""},
                {"avatar", ""}};
}

Json benchWeiboList(long first, long count, int fansType) {
    Json list = Json::array();
    for (long i = 0; i < count; ++i) list.push_back(benchWeiboEntry(first + i, fansType));
    return list;
}

void BM_WeiboMergeOfContacts(benchmark::State& state) {
    const long follows = state.range(0) * 4 / 5;
    const long mutuals = state.range(0) - follows;
    const Json friends = benchWeiboList(1, follows, 1);
    // Half the mutual followers are followed too; the other half are new.
    const Json bilateral = benchWeiboList(follows - mutuals / 2 + 1, mutuals, 3);
    const Json cache = benchWeiboList(1'000'000, 1000, 1);
    std::size_t mergedCount = 0, cachedCount = 0;
    for (auto _ : state) {
        const Json merged = CorvaneCoinrailWeiboManager::mergedWeiboLists(bilateral, friends);
        const Json cached = CorvaneCoinrailWeiboManager::cacheWithMergedEntries(cache, merged, 1'000'000);
        mergedCount = merged.size();
        cachedCount = cached.size();
        benchmark::DoNotOptimize(cached);
    }
    // The followed mutuals come once: the contacts less half the mutuals, all added to the 1,000 cached.
    const auto unique = static_cast<std::size_t>(follows + mutuals - mutuals / 2);
    if (mergedCount != unique || cachedCount != 1000 + unique)
        state.SkipWithError("the merge did not keep each contact once or the cache lacks them");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WeiboMergeOfContacts)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity(benchmark::oN);

}  // namespace
