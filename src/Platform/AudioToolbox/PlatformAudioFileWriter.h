#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "Platform/Plugins/PlatformMediaPluginInterface.h"

// Internal to the audio stand-ins: encodes mono float samples into an audio
// file (FFmpeg in the media plugin, docs/platform-plugins.md). The container
// follows the path's extension: ".mp4", ".m4a", ".mov" an MPEG-4 file, ".aac"
// ADTS, ".wav" RIFF/WAVE, anything else CAF.
//
// Every packet is flushed to the file as it is made, so a failing write shows
// at once. Not thread-safe: one thread at a time uses a writer.
class PlatformAudioFileWriter {
public:
    using Codec = PlatformAudioFileCodec;
    using Settings = PlatformAudioFileSettings;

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
    bool failed() const;

private:
    explicit PlatformAudioFileWriter(std::unique_ptr<PlatformMediaPluginAudioWriter> file);

    std::unique_ptr<PlatformMediaPluginAudioWriter> file_;
};
