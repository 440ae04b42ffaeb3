#pragma once

#include <memory>
#include <vector>

class ZUNObjectViewCountDatabase;
class ZUNViewCountUpdateSignal;
class ZUNVideoItem;
class ZUNVideoModel;

// The view counts of video lists through the local view-count store: each
// video is counted under the type "video" and its id (ZUNVideoItem videoId,
// ZUNVideoModel identitfier) with its server count (watchedCount, a number or
// a text read as the device reads integers, below 0 or unreadable as 0;
// playCount). Once the signal
// completes (main thread) each count holds the larger of the server's and the
// stored one; the models are set on the main thread. Call on the main thread.
std::shared_ptr<ZUNViewCountUpdateSignal> updateForVideoItems(ZUNObjectViewCountDatabase& database,
                                                              const std::vector<std::shared_ptr<ZUNVideoItem>>& items);
std::shared_ptr<ZUNViewCountUpdateSignal> updateForVideoModels(
    ZUNObjectViewCountDatabase& database, const std::vector<std::shared_ptr<ZUNVideoModel>>& models);
