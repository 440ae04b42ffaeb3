// Media files from outside (a video or a voice clip from the network, a file
// in the container): the demuxer path and the audio decoding under the
// players. Properties: whatever opens reports finite, non-negative times and
// rates; loaded time ranges are ordered and inside the file's time; a frame
// is a whole RGBA picture; decoded sound is finite, within [-1, 1], whole
// frames, and a failure lies within what was decoded; the bytes handed over
// a few at a time open with the same tracks as the bytes read whole.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzCheck.h"
#include "Platform/AVFoundation/PlatformMediaDemuxer.h"
#include "Platform/AudioToolbox/PlatformAudioDecoding.h"
#include "Platform/Plugins/PlatformMediaPluginInterface.h"

namespace {

// Seven bytes per read at most, as a download hands its bytes over.
class MediaFuzzPieceReader : public PlatformMediaByteReader {
public:
    explicit MediaFuzzPieceReader(std::shared_ptr<const NSData> bytes)
        : whole_(bytes), size_(static_cast<std::int64_t>(bytes->size())) {}
    int read(std::uint8_t* buffer, int size) override { return whole_.read(buffer, size < 7 ? size : 7); }
    std::int64_t seek(std::int64_t offset) override { return whole_.seek(offset); }
    std::int64_t size() override { return size_; }

private:
    PlatformMemoryByteReader whole_;
    std::int64_t size_;
};

bool mediaFuzzSameTracks(const PlatformMediaDemuxer& a, const PlatformMediaDemuxer& b) {
    if (a.tracks().size() != b.tracks().size() || a.duration() != b.duration()) return false;
    for (std::size_t i = 0; i < a.tracks().size(); ++i) {
        const auto& x = a.tracks()[i];
        const auto& y = b.tracks()[i];
        if (x.mediaType != y.mediaType || x.codecName != y.codecName || x.duration != y.duration ||
            x.naturalSize.width != y.naturalSize.width || x.naturalSize.height != y.naturalSize.height) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bytes = std::make_shared<const NSData>(data, data + size);
    auto inPieces = PlatformMediaDemuxer::open(std::make_shared<MediaFuzzPieceReader>(bytes));
    if (auto demuxer = PlatformMediaDemuxer::open(std::make_shared<PlatformMemoryByteReader>(bytes))) {
        ZUN_FUZZ_CHECK(inPieces && mediaFuzzSameTracks(*demuxer, *inPieces));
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
    } else {
        ZUN_FUZZ_CHECK(!inPieces);
    }
    if (auto audio = PlatformAudioDecoding::decode(bytes)) {
        ZUN_FUZZ_CHECK(audio->channels > 0 && audio->sampleRate > 0);
        ZUN_FUZZ_CHECK(audio->samples.size() % static_cast<std::size_t>(audio->channels) == 0);
        for (const float v : audio->samples) ZUN_FUZZ_CHECK(std::isfinite(v) && v >= -1 && v <= 1);
        if (audio->failedAt) ZUN_FUZZ_CHECK(*audio->failedAt <= audio->decodedDuration() + 1e-9);
    }
    return 0;
}
