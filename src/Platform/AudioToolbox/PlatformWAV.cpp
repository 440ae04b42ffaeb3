/*
 * Converts between RIFF/WAVE bytes and interleaved float samples. Reading walks the chunks,
 * remembers the format chunk and decodes at the first data chunk, returning right there, so later
 * chunks are not looked at. Writing puts out a fixed 44-byte header and then the samples as 16-bit
 * integers or 32-bit floats. Both directions pass samples through the same clamp to [-1, 1].
 */
#include "Platform/AudioToolbox/PlatformWAV.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
std::uint32_t wavLE32(const std::uint8_t* p) {
    // The top byte is made unsigned before the shift, since 128 or more shifted by 24 does not fit
    // an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t wavLE16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
void wavPut32(NSData& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// The array type takes four characters and the terminating NUL, which is not written; a literal of
// another length does not compile.
void wavPutTag(NSData& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
void wavPut16(NSData& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
bool wavRefuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}
float wavClampSample(double v) {
    if (!std::isfinite(v)) return 0.0f;
    return static_cast<float>(std::clamp(v, -1.0, 1.0));
}

constexpr std::uint16_t kWAVFormatPCM = 1;
constexpr std::uint16_t kWAVFormatFloat = 3;
constexpr std::uint16_t kWAVFormatExtensible = 0xFFFE;
}  // namespace

std::optional<PlatformWAVAudio> PlatformWAV::read(const NSData& bytes, std::string* why) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        wavRefuse(why, "not a RIFF/WAVE file");
        return std::nullopt;
    }
    // The RIFF size may be wrong in files cut short; the chunks are walked
    // within the bytes present.
    std::size_t at = 12;
    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0;
    // Fewer than 8 bytes cannot hold a chunk header and end the walk. The condition also keeps the
    // subtraction for available from wrapping.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t size = wavLE32(chunk + 4);
        const std::size_t bodyAt = at + 8;
        const std::size_t available = bytes.size() - bodyAt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Both the declared size and the bytes really present must cover the 16 bytes read
            // below.
            if (size < 16 || available < 16) {
                wavRefuse(why, "format chunk too short");
                return std::nullopt;
            }
            const std::uint8_t* f = bytes.data() + bodyAt;
            format = wavLE16(f);
            channels = wavLE16(f + 2);
            rate = wavLE32(f + 4);
            blockAlign = wavLE16(f + 12);
            bits = wavLE16(f + 14);
            if (format == kWAVFormatExtensible) {
                // The sub-format GUID takes 16 bytes from offset 24 of the body, hence 40.
                if (size < 40 || available < 40) {
                    wavRefuse(why, "extensible format chunk too short");
                    return std::nullopt;
                }
                // The sub-format GUID starts with the plain format code.
                format = wavLE16(f + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The samples cannot be interpreted without the format, so the order of the two chunks
            // matters.
            if (!haveFormat) {
                wavRefuse(why, "data chunk before the format chunk");
                return std::nullopt;
            }
            const bool isInt = format == kWAVFormatPCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool isFloat = format == kWAVFormatFloat && (bits == 32 || bits == 64);
            if (!isInt && !isFloat) {
                wavRefuse(why, "unsupported sample format");
                return std::nullopt;
            }
            if (channels < 1 || channels > kMaxChannels) {
                wavRefuse(why, "unsupported channel count");
                return std::nullopt;
            }
            if (rate < 1 || rate > kMaxSampleRate) {
                wavRefuse(why, "unsupported sample rate");
                return std::nullopt;
            }
            const std::size_t bytesPerSample = bits / 8;
            // 16-bit stereo must say 4. As channels and bytes per sample are at least 1 by now, a
            // match also rules out a zero divisor for the frame count.
            if (blockAlign != bytesPerSample * channels) {
                wavRefuse(why, "block alignment does not match the format");
                return std::nullopt;
            }
            // A data chunk cut short yields its whole frames: 1000 bytes declared and 402 present
            // in 16-bit stereo give 402 / 4 = 100 frames, and the last 2 bytes are dropped.
            const std::size_t dataBytes = std::min<std::size_t>(size, available);
            const std::size_t frames = dataBytes / blockAlign;
            PlatformWAVAudio audio;
            audio.sampleRate = rate;
            audio.channels = channels;
            audio.samples.resize(frames * channels);
            const std::uint8_t* p = bytes.data() + bodyAt;
            for (std::size_t i = 0; i < audio.samples.size(); ++i, p += bytesPerSample) {
                double v = 0;
                if (isFloat && bits == 32) {
                    float f;
                    std::memcpy(&f, p, 4);
                    v = f;
                } else if (isFloat) {
                    double d;
                    std::memcpy(&d, p, 8);
                    v = d;
                } else if (bits == 8) {
                    // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 becomes
                    // 127 / 128.
                    v = (static_cast<int>(p[0]) - 128) / 128.0;
                } else if (bits == 16) {
                    v = static_cast<std::int16_t>(wavLE16(p)) / 32768.0;
                } else if (bits == 24) {
                    std::int32_t s = p[0] | (p[1] << 8) | (p[2] << 16);
                    // Extends the sign of a 24-bit value by hand: 0xFFFFFF is 16777215, less
                    // 16777216 gives -1.
                    if (s & 0x800000) s -= 0x1000000;
                    v = s / 8388608.0;
                } else {
                    v = static_cast<std::int32_t>(wavLE32(p)) / 2147483648.0;
                }
                audio.samples[i] = wavClampSample(v);
            }
            return audio;
        }
        // RIFF chunks are padded to an even size.
        const std::size_t next = bodyAt + static_cast<std::size_t>(size) + (size & 1);
        // Where std::size_t has 32 bits, a huge size can wrap the sum around; stopping there keeps
        // the walk moving forward. Normally a 5-byte body at 20 leads to 26, past its pad byte.
        if (next <= at) break;
        at = next;
    }
    wavRefuse(why, haveFormat ? "no data chunk" : "no format chunk");
    return std::nullopt;
}

NSData PlatformWAV::write(const PlatformWAVAudio& audio, SampleFormat format) {
    const int channels = std::max(1, audio.channels);
    // Only whole frames are written: 5 samples on 2 channels make 2 frames, and the fifth is left
    // out.
    const std::size_t frames = audio.samples.size() / channels;
    const std::uint16_t bits = format == SampleFormat::Int16 ? 16 : 32;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * (bits / 8));
    const auto rate = static_cast<std::uint32_t>(std::lround(audio.sampleRate));
    NSData out;
    out.reserve(44 + dataBytes);
    wavPutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 are 36.
    wavPut32(out, 36 + dataBytes);
    wavPutTag(out, "WAVE");
    wavPutTag(out, "fmt ");
    wavPut32(out, 16);
    wavPut16(out, format == SampleFormat::Int16 ? kWAVFormatPCM : kWAVFormatFloat);
    wavPut16(out, static_cast<std::uint16_t>(channels));
    wavPut32(out, rate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 gives 176400 and 4.
    wavPut32(out, rate * channels * (bits / 8));
    wavPut16(out, static_cast<std::uint16_t>(channels * (bits / 8)));
    wavPut16(out, bits);
    wavPutTag(out, "data");
    wavPut32(out, dataBytes);
    for (std::size_t i = 0; i < frames * channels; ++i) {
        const float v = wavClampSample(audio.samples[i]);
        if (format == SampleFormat::Int16) {
            // Scaling by 32767 keeps +1 within the 16-bit range; -1 becomes -32767, so -32768 is
            // not produced.
            const long s = std::lround(v * 32767.0);
            wavPut16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
        } else {
            std::uint32_t raw;
            // Copies the bit pattern into an integer, so wavPut32 sets the byte order whatever the
            // host's is.
            std::memcpy(&raw, &v, 4);
            wavPut32(out, raw);
        }
    }
    return out;
}
