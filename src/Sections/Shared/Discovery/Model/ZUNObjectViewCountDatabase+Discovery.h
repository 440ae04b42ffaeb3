#pragma once

#include <memory>
#include <vector>

class ZUNDiscoveryActivitySectionModel;
class ZUNDiscoveryGiftSectionModel;
class ZUNDiscoveryTreasureSectionModel;
class ZUNObjectViewCountDatabase;
class ZUNViewCountUpdateSignal;

// The view counts of the discovery page's gift, treasure and activity blocks
// through the local view-count store. Gifts and treasures are counted under
// the type and object id of their entry (the router's typeOfEntry and
// objectIdentifierOfEntry; the store's exception keys when the entry names
// none), activity items under "activity" and their identifier; the count is
// viewCount. Once the signal completes (main thread) each viewCount holds the
// larger of the server's and the stored count. Call on the main thread.
std::shared_ptr<ZUNViewCountUpdateSignal> updateForDiscoveryGiftSectionModels(
    ZUNObjectViewCountDatabase& database, const std::vector<std::shared_ptr<ZUNDiscoveryGiftSectionModel>>& models);
std::shared_ptr<ZUNViewCountUpdateSignal> updateForDiscoveryTreasureSectionModels(
    ZUNObjectViewCountDatabase& database, const std::vector<std::shared_ptr<ZUNDiscoveryTreasureSectionModel>>& models);
std::shared_ptr<ZUNViewCountUpdateSignal> updateForDiscoveryActivityModels(
    ZUNObjectViewCountDatabase& database, const std::vector<std::shared_ptr<ZUNDiscoveryActivitySectionModel>>& models);
