// The filters of a ranking-list page from the application server
// ({"categories": [...], "current_category": …, "params": [...]}), loaded
// into a parameter manager. Property: whatever the page holds, the manager's
// request values and query text come out without a crash, every current
// display belongs to a choice, and the query text holds one "=" per pair.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "General/Lists/RemoteParameters/ZUNRankingListModel.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsManager.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Support/Model/JSONAdapter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    auto page = JSONAdapter::modelOfClass<ZUNRankingListModel>(*json);
    if (!page) return 0;
    for (const auto& item : page->params) {
        const NSIndexPath path = item->currentIndexPath();
        if (path.section == ZUNIndexNotFound) {
            ZUN_FUZZ_CHECK(!item->currentDisplay());
            continue;
        }
        ZUN_FUZZ_CHECK(static_cast<size_t>(path.section) < item->choices.size());
        const auto& choice = item->choices[static_cast<size_t>(path.section)];
        if (path.row != ZUNIndexNotFound) ZUN_FUZZ_CHECK(static_cast<size_t>(path.row) < choice->choices.size());
    }
    auto manager = std::make_shared<ZUNRemoteParamsManager>();
    manager->loadCategorys(page->categories, page->currentCategory, page->params);
    const std::string query = manager->currentParamsDescription();
    size_t pairs = 0;
    for (const auto& item : manager->params) pairs += item->current && !item->current->empty() ? 1 : 0;
    ZUN_FUZZ_CHECK(static_cast<size_t>(std::count(query.begin(), query.end(), '=')) == pairs);
    ZUN_FUZZ_CHECK(static_cast<size_t>(std::count(query.begin(), query.end(), '&')) == (pairs ? pairs - 1 : 0));
    (void)manager->currentParams();
    (void)manager->currentCategoryDisplay();
    return 0;
}
