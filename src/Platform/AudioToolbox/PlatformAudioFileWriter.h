#pragma once
#include <cstddef>
#include <memory>
#include <string>

// Internal to the audio stand-ins: encodes mono float samples into an audio
// file (libavcodec, libswresample and libavformat underneath). The container
// follows the path's extension: ".mp4", ".m4a", ".mov" an MPEG-4 file, ".aac"
// ADTS, ".wav" RIFF/WAVE, anything else CAF.
//
// Every packet is flushed to the file as it is made, so a failing write shows
// at once. Not thread-safe: one thread at a time uses a writer.
class PlatformAudioFileWriter {
public:
    enum class Codec { AAC, LinearPCM16 };
    struct Settings {
        Codec codec = Codec::AAC;
        double sampleRate = 44100;  // of the file
        int channels = 1;           // of the file; the mono input is copied to each
        int bitRate = 0;            // AAC only; 0: 64 kbit/s per channel
        double inputSampleRate = 44100;
    };

    // Null (with the reason) when the file or the encoder cannot be made.
    static std::unique_ptr<PlatformAudioFileWriter> create(const std::string& path, const Settings& settings,
                                                           std::string* why = nullptr);
    ~PlatformAudioFileWriter();
    PlatformAudioFileWriter(const PlatformAudioFileWriter&) = delete;
    PlatformAudioFileWriter& operator=(const PlatformAudioFileWriter&) = delete;

    // Takes count mono samples at the input rate. False when encoding or
    // writing failed; the writer takes nothing more afterwards.
    [[nodiscard]] bool write(const float* samples, std::size_t count, std::string* why = nullptr);
    // Encodes what is left and completes the file. False when that failed.
    [[nodiscard]] bool finish(std::string* why = nullptr);

    // Seconds of input taken so far.
    double inputDuration() const;
    bool failed() const { return failed_; }

private:
    struct Impl;
    PlatformAudioFileWriter();
    bool fail(std::string* why, std::string reason);
    bool encodeAvailable(bool flush, std::string* why);
    bool sendFrame(bool flush, std::string* why);

    std::unique_ptr<Impl> impl_;
    bool failed_ = false;
    bool finished_ = false;
};
