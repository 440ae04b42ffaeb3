extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include "Platform/Plugins/Media/FFmpegMedia.h"

std::optional<std::vector<float>> ffmpegResampleMono(const float* samples, std::size_t frames, int inRate,
                                                     int outRate) {
    if (inRate < 1 || outRate < 1) return std::nullopt;
    SwrContext* swr = nullptr;
    AVChannelLayout layout = AV_CHANNEL_LAYOUT_MONO;
    if (swr_alloc_set_opts2(&swr, &layout, AV_SAMPLE_FMT_FLT, outRate, &layout, AV_SAMPLE_FMT_FLT, inRate, 0, nullptr) <
            0 ||
        swr_init(swr) < 0) {
        swr_free(&swr);
        return std::nullopt;
    }
    const int room = swr_get_out_samples(swr, static_cast<int>(frames)) + 64;
    std::vector<float> out(static_cast<std::size_t>(room));
    auto* outPtr = reinterpret_cast<std::uint8_t*>(out.data());
    const auto* inPtr = reinterpret_cast<const std::uint8_t*>(samples);
    int made = swr_convert(swr, &outPtr, room, &inPtr, static_cast<int>(frames));
    if (made >= 0) {
        outPtr = reinterpret_cast<std::uint8_t*>(out.data() + made);
        const int tail = swr_convert(swr, &outPtr, room - made, nullptr, 0);
        if (tail > 0) made += tail;
    }
    swr_free(&swr);
    if (made < 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(made));
    return out;
}
