#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The media plugin (FFmpeg's libavformat, libavcodec, libswresample and
// libswscale): media files read from bytes that come from anywhere, video
// frames decoded, audio decoded whole and audio files written. The platform's
// media classes (PlatformMediaDemuxer, PlatformAudioDecoding,
// PlatformAudioFileWriter) stand on it. Everything that crosses is declared
// here, complete: standard types, abstract classes called through their
// virtual functions, and inline code.

// Bytes of a media file from anywhere (memory, a file, the URL loading), so
// that the plugin never touches the file system or the network by itself.
// The reader is called on the thread that opened the input and reads from it;
// it may block there (waiting for bytes still on their way).
class PlatformMediaByteReader {
public:
    virtual ~PlatformMediaByteReader() = default;
    // Up to size bytes at the current position: the count read, 0 at the end,
    // negative on a failure (reading then stops with an error).
    virtual int read(std::uint8_t* buffer, int size) = 0;
    // Moves to an absolute position; answers it, or negative when impossible.
    virtual std::int64_t seek(std::int64_t offset) = 0;
    // The whole length in bytes, or negative while unknown.
    virtual std::int64_t size() = 0;
};

// Bytes in memory.
class PlatformMemoryByteReader : public PlatformMediaByteReader {
public:
    explicit PlatformMemoryByteReader(std::shared_ptr<const std::vector<std::uint8_t>> bytes)
        : bytes_(std::move(bytes)) {}
    int read(std::uint8_t* buffer, int size) override {
        if (size <= 0 || position_ >= bytes_->size()) return 0;
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), bytes_->size() - position_);
        std::memcpy(buffer, bytes_->data() + position_, n);
        position_ += n;
        return static_cast<int>(n);
    }
    std::int64_t seek(std::int64_t offset) override {
        if (offset < 0) return -1;
        position_ = static_cast<std::size_t>(std::min<std::int64_t>(offset, static_cast<std::int64_t>(bytes_->size())));
        return offset;
    }
    std::int64_t size() override { return static_cast<std::int64_t>(bytes_->size()); }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    std::size_t position_ = 0;
};

// The first audio stream of a media file decoded whole into float samples.
// A file that ends before its stream says it should (cut short), or whose
// packets stop decoding, is still answered: the samples decoded up to there,
// with failedAt set to where decoding stopped. Samples past the stream's own
// length (the encoder's padding after the end) are dropped.
struct PlatformDecodedAudio {
    double sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, clamped to [-1, 1]
    // From the file's headers (seconds); negative when they do not say.
    double streamDuration = -1;
    // Where decoding failed (seconds of decoded audio), none when it ran to the end.
    std::optional<double> failedAt;
    std::string failure;
    std::string codecName;
    std::string formatName;

    std::size_t frameCount() const { return channels > 0 ? samples.size() / channels : 0; }
    double decodedDuration() const { return sampleRate > 0 ? frameCount() / sampleRate : 0; }
};

enum class PlatformAudioFileCodec { AAC, LinearPCM16 };
struct PlatformAudioFileSettings {
    PlatformAudioFileCodec codec = PlatformAudioFileCodec::AAC;
    double sampleRate = 44100;  // of the file
    int channels = 1;           // of the file; the mono input is copied to each
    int bitRate = 0;            // AAC only; 0: 64 kbit/s per channel
    double inputSampleRate = 44100;
};

// An audio file being written (PlatformAudioFileWriter says how).
class PlatformMediaPluginAudioWriter {
public:
    virtual ~PlatformMediaPluginAudioWriter() = default;
    virtual bool write(const float* samples, std::size_t count, std::string* why) = 0;
    virtual bool finish(std::string* why) = 0;
    virtual double inputDuration() const = 0;
    virtual bool failed() const = 0;
};

// A track as the file's headers describe it.
struct PlatformMediaPluginTrack {
    int trackID = 0;        // 1, 2, … in the file's order
    std::string mediaType;  // "vide", "soun", or "" for others
    std::string codecName;
    bool decodable = false;
    double start = 0;     // seconds
    double duration = 0;  // seconds
    float estimatedDataRate = 0;
    double width = 0, height = 0;  // video
    float nominalFrameRate = 0;    // video
};

// A packet of the file's index: its time span and byte span.
struct PlatformMediaPluginPacket {
    double time, end;
    std::int64_t pos, posEnd;
};

// An opened media file: what open() read of it, and its video decoded on
// request. One thread at a time uses it.
class PlatformMediaPluginDemuxer {
public:
    virtual ~PlatformMediaPluginDemuxer() = default;

    double duration = 0;
    std::vector<PlatformMediaPluginTrack> tracks;
    std::vector<std::vector<PlatformMediaPluginPacket>> index;  // per track, by time

    struct Frame {
        double time = -1;      // of the frame shown at the time asked
        bool changed = false;  // false: the same frame as answered before (no pixels)
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;  // rows of width × 4 bytes, when changed
    };
    // The video frame shown at t (seconds). False, with the reason, when
    // there is no video, no decoder, no frame at that time or reading failed.
    virtual bool frameAtTime(double t, Frame& frame, std::string* why) = 0;
};

struct PlatformMediaPluginInterface {
    static constexpr const char* kPluginName = "PlatformMediaPlugin";
    static constexpr int kVersion = 1;

    // Null (with the reason) when the bytes are no media file.
    std::unique_ptr<PlatformMediaPluginDemuxer> (*openDemuxer)(std::shared_ptr<PlatformMediaByteReader> reader,
                                                               std::string* why);
    // None when the bytes are no audio file at all (unreadable header, no
    // audio stream, no decoder).
    std::optional<PlatformDecodedAudio> (*decodeAudio)(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                       std::string* why);
    // Only the headers: the stream's duration in seconds (negative when they
    // do not say), or none when the bytes are no audio file.
    std::optional<double> (*audioStreamDuration)(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                 std::string* why);
    // Mono float samples at inRate resampled to outRate (whole rates, at
    // least 1); none when the resampler cannot be set up or fails.
    std::optional<std::vector<float>> (*resampleMono)(const float* samples, std::size_t frames, int inRate,
                                                      int outRate);
    // Null (with the reason) when the file or the encoder cannot be made.
    std::unique_ptr<PlatformMediaPluginAudioWriter> (*createAudioWriter)(const std::string& path,
                                                                         const PlatformAudioFileSettings& settings,
                                                                         std::string* why);
};
