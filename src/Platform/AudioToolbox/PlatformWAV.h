#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSData.h"

// RIFF/WAVE files as the virtual microphone takes them and the test fixtures
// make them.
//
// The reader takes linear PCM (8-bit unsigned, 16-, 24- and 32-bit signed)
// and IEEE float (32- and 64-bit), plain or WAVE_FORMAT_EXTENSIBLE, 1 to 8
// channels at 1 Hz to 384 kHz. Chunks it does not know are skipped. A data
// chunk that claims more bytes than the file holds is read up to the last
// whole frame present (a recording cut short keeps what it has). Anything
// else is refused with a reason. Samples come back as floats in [-1, 1],
// interleaved; non-finite float samples read as 0.
struct PlatformWAVAudio {
    double sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, frames × channels
    std::size_t frameCount() const { return channels > 0 ? samples.size() / channels : 0; }
};

class PlatformWAV {
public:
    static constexpr int kMaxChannels = 8;
    static constexpr double kMaxSampleRate = 384000;

    [[nodiscard]] static std::optional<PlatformWAVAudio> read(const NSData& bytes, std::string* why = nullptr);

    enum class SampleFormat { Int16, Float32 };
    // A canonical file (a "fmt " chunk of 16 bytes, then "data"). Samples
    // outside [-1, 1] are clamped; NaN writes as 0. sampleRate is rounded to
    // a whole number of hertz.
    static NSData write(const PlatformWAVAudio& audio, SampleFormat format = SampleFormat::Int16);
};
