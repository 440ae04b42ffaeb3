#include "Platform/AVFoundation/PlatformMediaDemuxer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/Foundation/PlatformPlugin.h"
#include "Platform/Plugins/PlatformMediaPluginInterface.h"

PlatformMediaDemuxer::PlatformMediaDemuxer(std::unique_ptr<PlatformMediaPluginDemuxer> file) : file_(std::move(file)) {
    duration_ = file_->duration;
    for (const auto& track : file_->tracks) {
        PlatformMediaTrackInfo info;
        info.trackID = track.trackID;
        info.mediaType = track.mediaType;
        info.codecName = track.codecName;
        info.decodable = track.decodable;
        info.start = track.start;
        info.duration = track.duration;
        info.estimatedDataRate = track.estimatedDataRate;
        info.naturalSize = CGSizeMake(track.width, track.height);
        info.nominalFrameRate = track.nominalFrameRate;
        tracks_.push_back(std::move(info));
    }
}

PlatformMediaDemuxer::~PlatformMediaDemuxer() = default;

std::unique_ptr<PlatformMediaDemuxer> PlatformMediaDemuxer::open(std::shared_ptr<PlatformMediaByteReader> reader,
                                                                 std::string* why) {
    auto file = PlatformPlugin::interface<PlatformMediaPluginInterface>().openDemuxer(std::move(reader), why);
    if (!file) return nullptr;
    return std::unique_ptr<PlatformMediaDemuxer>(new PlatformMediaDemuxer(std::move(file)));
}

bool PlatformMediaDemuxer::playable() const {
    return std::any_of(tracks_.begin(), tracks_.end(),
                       [](const auto& t) { return !t.mediaType.empty() && t.decodable; });
}

std::vector<std::pair<double, double>> PlatformMediaDemuxer::timeRangesForBytes(
    const std::vector<std::pair<std::int64_t, std::int64_t>>& bytes) const {
    const auto have = [&](std::int64_t pos, std::int64_t end) {
        auto it =
            std::upper_bound(bytes.begin(), bytes.end(), std::make_pair(pos, std::numeric_limits<std::int64_t>::max()));
        if (it == bytes.begin()) return false;
        --it;
        return it->first <= pos && end <= it->second;
    };
    std::vector<std::pair<double, double>> result;
    bool first = true;
    for (const auto& packets : file_->index) {
        if (packets.empty()) continue;
        // The runs of consecutive packets of this track that are all present.
        std::vector<std::pair<double, double>> runs;
        for (const auto& p : packets) {
            if (!have(p.pos, p.posEnd)) continue;
            if (!runs.empty() && std::fabs(runs.back().second - p.time) < 1e-9) {
                runs.back().second = p.end;
            } else {
                runs.emplace_back(p.time, p.end);
            }
        }
        if (first) {
            result = runs;
            first = false;
            continue;
        }
        // Intersect with what the other tracks have.
        std::vector<std::pair<double, double>> both;
        for (const auto& a : result) {
            for (const auto& b : runs) {
                const double s = std::max(a.first, b.first), e = std::min(a.second, b.second);
                if (e > s) both.emplace_back(s, e);
            }
        }
        result = std::move(both);
    }
    return result;
}

CGImageRef PlatformMediaDemuxer::frameAtTime(double t, std::string* why) {
    PlatformMediaPluginDemuxer::Frame frame;
    if (!file_->frameAtTime(t, frame, why)) return nullptr;
    lastFrameTime_ = frame.time;
    if (frame.changed) {
        shownImage_ = CGImage::create(static_cast<std::size_t>(frame.width), static_cast<std::size_t>(frame.height),
                                      std::move(frame.rgba), false);
    } else if (!shownImage_) {
        if (why) *why = "no frame at that time";
        return nullptr;
    }
    return shownImage_;
}
