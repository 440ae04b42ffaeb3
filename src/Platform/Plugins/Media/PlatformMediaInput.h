#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Plugins/PlatformMediaPluginInterface.h"

struct AVFormatContext;

// Inside the media plugin: a media file opened with libavformat over a
// PlatformMediaByteReader, so that reading never touches the file system or
// the network by itself. Only the containers the device plays open (MPEG-4
// and QuickTime, CAF, WAV, ADTS AAC, MP3); a manifest or list that names other
// media (DASH, HLS, concat, …) is refused, and every open a demuxer asks for
// beside the bytes it was handed is refused too.
//
// An opened input: the format context with its stream information read.
// Not thread-safe: one thread at a time uses it.
class PlatformMediaInput {
public:
    // Null (with the reason in *why) when the bytes are no media file libavformat reads.
    static std::unique_ptr<PlatformMediaInput> open(std::shared_ptr<PlatformMediaByteReader> reader,
                                                    std::string* why = nullptr);
    ~PlatformMediaInput();
    PlatformMediaInput(const PlatformMediaInput&) = delete;
    PlatformMediaInput& operator=(const PlatformMediaInput&) = delete;

    AVFormatContext* format() const { return format_; }
    PlatformMediaByteReader& reader() const { return *reader_; }

    // Silences FFmpeg's own log lines (once per process): broken input is
    // expected here, and outcomes are reported through errors.
    static void quietLogs();
    // FFmpeg's text for an error code.
    static std::string errorText(int code);

private:
    PlatformMediaInput() = default;
    std::shared_ptr<PlatformMediaByteReader> reader_;
    AVFormatContext* format_ = nullptr;
    void* io_ = nullptr;  // the AVIOContext
};
