#pragma once

#include <memory>
#include <vector>

class ZUNExpertHelpModel;
class ZUNObjectViewCountDatabase;
class ZUNViewCountUpdateSignal;

// The view counts of expert areas through the local view-count store: each
// area is counted under "expert-help" and its identifier with its viewCount.
// Once the signal completes (main thread) each viewCount holds the larger of
// the server's and the stored count. Call on the main thread.
std::shared_ptr<ZUNViewCountUpdateSignal> updateForExpertHelpModels(
    ZUNObjectViewCountDatabase& database, const std::vector<std::shared_ptr<ZUNExpertHelpModel>>& models);
