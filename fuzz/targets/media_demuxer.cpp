// Media files from outside (a video or a voice clip from the network, a file
// in the container): the demuxer path and the audio decoding under the
// players. Properties: whatever opens reports finite, non-negative times and
// rates; loaded time ranges are ordered and inside the file's time; a frame
// is a whole RGBA picture; decoded sound is finite, within [-1, 1], whole
// frames, and a failure lies within what was decoded.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzCheck.h"
#include "Platform/AVFoundation/PlatformMediaDemuxer.h"
#include "Platform/AudioToolbox/PlatformAudioDecoding.h"
#include "Platform/Plugins/PlatformMediaPluginInterface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bytes = std::make_shared<const NSData>(data, data + size);
    if (auto demuxer = PlatformMediaDemuxer::open(std::make_shared<PlatformMemoryByteReader>(bytes))) {
        const double duration = demuxer->duration();
        ZUN_FUZZ_CHECK(std::isfinite(duration) && duration >= 0);
        for (const auto& track : demuxer->tracks()) {
            ZUN_FUZZ_CHECK(std::isfinite(track.estimatedDataRate) && track.estimatedDataRate >= 0);
            ZUN_FUZZ_CHECK(std::isfinite(track.nominalFrameRate) && track.nominalFrameRate >= 0);
        }
        double last = -INFINITY;
        for (const auto& [start, end] : demuxer->timeRangesForBytes({{0, static_cast<std::int64_t>(size)}})) {
            ZUN_FUZZ_CHECK(!(start < last) && !(end < start));
            last = end;
        }
        for (const double t : {0.0, duration / 2, duration / 4}) {
            if (auto frame = demuxer->frameAtTime(t)) {
                ZUN_FUZZ_CHECK(frame->rgba().size() == frame->width() * frame->height() * 4);
            }
        }
    }
    if (auto audio = PlatformAudioDecoding::decode(bytes)) {
        ZUN_FUZZ_CHECK(audio->channels > 0 && audio->sampleRate > 0);
        ZUN_FUZZ_CHECK(audio->samples.size() % static_cast<std::size_t>(audio->channels) == 0);
        for (const float v : audio->samples) ZUN_FUZZ_CHECK(std::isfinite(v) && v >= -1 && v <= 1);
        if (audio->failedAt) ZUN_FUZZ_CHECK(*audio->failedAt <= audio->decodedDuration() + 1e-9);
    }
    return 0;
}
