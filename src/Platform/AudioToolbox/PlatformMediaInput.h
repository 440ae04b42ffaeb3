#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Foundation/NSData.h"

struct AVFormatContext;

// Internal to the media stand-ins: a media file opened with libavformat over
// bytes that come from anywhere (memory, a file, the URL loading), so that the
// demuxer never touches the file system or the network by itself.
//
// The reader is called on the thread that opened the input and reads from it;
// it may block there (waiting for bytes still on their way).
class PlatformMediaByteReader {
public:
    virtual ~PlatformMediaByteReader() = default;
    // Up to size bytes at the current position: the count read, 0 at the end,
    // negative on a failure (the demuxer then stops with an error).
    virtual int read(std::uint8_t* buffer, int size) = 0;
    // Moves to an absolute position; answers it, or negative when impossible.
    virtual std::int64_t seek(std::int64_t offset) = 0;
    // The whole length in bytes, or negative while unknown.
    virtual std::int64_t size() = 0;
};

// Bytes in memory.
class PlatformMemoryByteReader : public PlatformMediaByteReader {
public:
    explicit PlatformMemoryByteReader(std::shared_ptr<const NSData> bytes) : bytes_(std::move(bytes)) {}
    int read(std::uint8_t* buffer, int size) override;
    std::int64_t seek(std::int64_t offset) override;
    std::int64_t size() override { return static_cast<std::int64_t>(bytes_->size()); }

private:
    std::shared_ptr<const NSData> bytes_;
    std::size_t position_ = 0;
};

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
