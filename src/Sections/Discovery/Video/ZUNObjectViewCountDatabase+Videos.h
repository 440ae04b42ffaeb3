#pragma once
#include <memory>
#include <vector>

class ZUNObjectViewCountDatabase;
class ZUNViewCountUpdateSignal;
class ZUNVideoItem;
class ZUNVideoModel;

// The view counts of video lists, kept under the object type "video": each
// video ends up with the larger of its server count and the stored one (a
// larger server count is stored and announced). Video records are keyed by
// videoId and count watchedCount (an absent or non-numeric count counts as 0
// and is replaced by the number kept); discovery video items by identitfier
// and playCount. The signal completes on the main thread once every model was
// set. Call on the main thread.
std::shared_ptr<ZUNViewCountUpdateSignal> updateForVideoItems(ZUNObjectViewCountDatabase& database,
                                                              const std::vector<std::shared_ptr<ZUNVideoItem>>& items);
std::shared_ptr<ZUNViewCountUpdateSignal> updateForVideoModels(
    ZUNObjectViewCountDatabase& database, const std::vector<std::shared_ptr<ZUNVideoModel>>& models);
