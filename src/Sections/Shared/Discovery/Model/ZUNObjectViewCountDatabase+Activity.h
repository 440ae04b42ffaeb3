#pragma once

#include <memory>
#include <vector>

class ZUNDiscoveryActivityModel;
class ZUNObjectViewCountDatabase;
class ZUNViewCountUpdateSignal;

// The view counts of activity lists through the local view-count store: each
// activity is counted under the type "activity" and its identifier with its
// server count (viewCount). Once the signal completes (main thread) each
// count holds the larger of the server's and the stored one; the models are
// set on the main thread. Call on the main thread.
std::shared_ptr<ZUNViewCountUpdateSignal> updateForDiscoveryActivityModels(
    ZUNObjectViewCountDatabase& database, const std::vector<std::shared_ptr<ZUNDiscoveryActivityModel>>& models);
