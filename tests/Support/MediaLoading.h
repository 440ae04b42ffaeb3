#pragma once
// Waiting on the bytes of a media file that FakeHTTPMedia serves to a player
// item. Header only: its tests link AVFoundation.
#include <cstdint>

#include "FakeHTTPMedia.h"
#include "Platform/AVFoundation/AVAsset.h"
#include "Platform/AVFoundation/AVPlayerItem.h"
#include "Platform/AVFoundation/PlatformMediaResource.h"
#include "RunLoopPump.h"

// The bytes of its file that the item's loading has received.
inline std::uint64_t receivedMediaBytes(const AVPlayerItem& item) {
    const auto resource = item.asset()->resource();
    std::uint64_t received = 0;
    if (!resource) return received;
    for (const auto& [start, end] : resource->receivedRanges()) received += static_cast<std::uint64_t>(end - start);
    return received;
}

// Until the item knows its status (its ranges follow the bytes once it is
// ready) and every byte media has sent so far has reached the item's
// loading, then until the main loop is idle, so that the item's loaded ranges
// (and what follows them: its buffer state, the player's rate) have followed
// them. For a server held at its byte budget: the bytes in flight land, and
// what the item shows then is all it will show. False after timeoutSeconds.
[[nodiscard]] inline bool runUntilSentMediaBytesArrive(const AVPlayerItem& item, const FakeHTTPMedia& media,
                                                       double timeoutSeconds = 10) {
    const auto arrived = [&] {
        return item.status() != AVPlayerItemStatusUnknown && receivedMediaBytes(item) >= media.bytesSent();
    };
    if (!runUntil(arrived, timeoutSeconds)) return false;
    runUntilIdle();
    return true;
}
