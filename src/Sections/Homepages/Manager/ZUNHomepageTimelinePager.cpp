#include "Sections/Homepages/Manager/ZUNHomepageTimelinePager.h"

#include <algorithm>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Homepages/Model/ZUNPostCellModel.h"

ZUNHomepageTimelinePager::ZUNHomepageTimelinePager() = default;

ZUNHomepageTimelinePager::~ZUNHomepageTimelinePager() = default;

void ZUNHomepageTimelinePager::setOwnerId(const std::string& ownerId) {
    ZUN_ASSERT_MAIN_THREAD();
    ownerId_ = ownerId;
}

ZUNHomepageTimelinePager::Items ZUNHomepageTimelinePager::itemsOfTimeline(const Json& timeline) {
    return ZUNPostCellModel::modelsFromJSONArrayLeavingOutFailures(timeline);
}

ZUNHomepageTimelinePager::Items ZUNHomepageTimelinePager::itemsOfAnswer(const Json& answer) {
    if (!answer.is_object()) return {};
    auto timeline = answer.find("timeline");
    return timeline == answer.end() ? Items() : itemsOfTimeline(*timeline);
}

bool ZUNHomepageTimelinePager::mergeItems(const Items& items) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!appendNew(items, true)) return false;
    sortItems();
    return true;
}

bool ZUNHomepageTimelinePager::appendNew(const Items& items, bool atFront) {
    std::set<std::string> listed;
    for (const auto& item : items_)
        if (item && item->identifier) listed.insert(*item->identifier);
    Items fresh;
    for (const auto& item : items) {
        if (!item) continue;
        if (item->identifier && !listed.insert(*item->identifier).second) continue;
        fresh.push_back(item);
    }
    if (fresh.empty()) return false;
    items_.insert(atFront ? items_.begin() : items_.end(), fresh.begin(), fresh.end());
    return true;
}

void ZUNHomepageTimelinePager::sortItems() {
    std::stable_sort(items_.begin(), items_.end(),
                     [](const auto& a, const auto& b) { return a->timestamp > b->timestamp; });
}

void ZUNHomepageTimelinePager::loadNextPage() {
    ZUN_ASSERT_MAIN_THREAD();
    std::optional<std::string> lastId;
    if (!items_.empty()) lastId = items_.back()->identifier;
    std::weak_ptr<ZUNHomepageTimelinePager> weak = self<ZUNHomepageTimelinePager>();
    ZUNHTTPInterfaceManager::manager()->otherHomepageTimeline(
        ownerId_, lastId, kPageSpan,
        [weak](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            if (auto pager = weak.lock())
                pager->handlePage(itemsOfAnswer(response ? response->responseObject() : Json()));
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            auto pager = weak.lock();
            if (pager && pager->pageFailed) pager->pageFailed();
        });
}

void ZUNHomepageTimelinePager::handlePage(const Items& items) {
    ZUN_ASSERT_MAIN_THREAD();
    hasMore_ = !items.empty();
    if (!hasMore_) {
        if (reachedEnd) reachedEnd();
        return;
    }
    const bool added = appendNew(items, false);
    if (added) sortItems();
    if (pageLoaded) pageLoaded(added);
}

std::size_t ZUNHomepageTimelinePager::removeItemsOfRecord(std::string_view recordId) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto removed =
        std::erase_if(items_, [&](const auto& item) { return item->holdsRecordWithIdentifier(recordId); });
    return static_cast<std::size_t>(removed);
}
