// Sound fed to the virtual microphone (a WAV file the app host or a test
// hands over, or raw samples). Properties: a WAV file that reads has whole
// frames of finite samples within [-1, 1]; written as 32-bit float and read
// back it is the same sound bit for bit; the microphone takes it exactly
// when it reads. Raw samples (the input read as floats, with a rate and a
// channel count from its first bytes) queue only finite, clamped sound.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzCheck.h"
#include "Platform/AudioToolbox/PlatformMicrophone.h"
#include "Platform/AudioToolbox/PlatformWAV.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const NSData bytes(data, data + size);
    const auto audio = PlatformWAV::read(bytes);
    if (audio) {
        ZUN_FUZZ_CHECK(audio->channels >= 1 && audio->channels <= PlatformWAV::kMaxChannels);
        ZUN_FUZZ_CHECK(audio->samples.size() % static_cast<std::size_t>(audio->channels) == 0);
        for (const float v : audio->samples) ZUN_FUZZ_CHECK(std::isfinite(v) && v >= -1 && v <= 1);
        const auto back = PlatformWAV::read(PlatformWAV::write(*audio, PlatformWAV::SampleFormat::Float32));
        ZUN_FUZZ_CHECK(back && back->channels == audio->channels && back->sampleRate == audio->sampleRate);
        ZUN_FUZZ_CHECK(back->samples.size() == audio->samples.size());
        ZUN_FUZZ_CHECK(audio->samples.empty() ||
                       std::memcmp(back->samples.data(), audio->samples.data(), audio->samples.size() * 4) == 0);
    }
    const bool fitsQueue =
        !audio || static_cast<double>(audio->frameCount()) / audio->sampleRate <= PlatformMicrophone::kMaxQueuedSeconds;
    ZUN_FUZZ_CHECK(PlatformMicrophone::feedWAV(bytes) == (audio.has_value() && fitsQueue));
    PlatformMicrophone::clearQueue();

    if (size >= 3) {
        const double rate = 1 + (data[0] | (data[1] << 8)) * 6;  // 1 Hz … 393 kHz
        const int channels = 1 + data[2] % 9;                    // 9 is refused
        std::vector<float> samples((size - 3) / 4);
        if (!samples.empty()) std::memcpy(samples.data(), data + 3, samples.size() * 4);
        std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
        // At most two seconds of sound: long feeds only cost time here.
        frames = std::min(frames, static_cast<std::size_t>(rate * 2));
        const bool taken = PlatformMicrophone::feedSamples(samples.data(), frames, rate, channels);
        if (channels > PlatformWAV::kMaxChannels || rate > PlatformWAV::kMaxSampleRate) ZUN_FUZZ_CHECK(!taken);
        if (taken && frames > 0) {
            // Resampled, about as long as fed (a few samples of filter delay aside).
            ZUN_FUZZ_CHECK(PlatformMicrophone::queuedDuration() <= static_cast<double>(frames) / rate + 0.01);
            std::vector<float> heard;
            const auto token = PlatformMicrophone::addListener(
                [&](const float* s, std::size_t n) { heard.insert(heard.end(), s, s + n); });
            PlatformMicrophone::removeListener(token);
            for (const float v : heard) ZUN_FUZZ_CHECK(std::isfinite(v) && v >= -1 && v <= 1);
        }
        PlatformMicrophone::clearQueue();
    }
    return 0;
}
