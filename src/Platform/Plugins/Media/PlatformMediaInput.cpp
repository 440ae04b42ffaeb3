#include "Platform/Plugins/Media/PlatformMediaInput.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {
// Small, so that a filled read (below) waits for few bytes past the ones the
// demuxer needs while a file is still arriving.
constexpr int kMediaInputBufferSize = 4 * 1024;

// Fills the whole request (short only at the end of the bytes): libavformat
// decides by what its buffer holds (whether a skip is made by reading on,
// which stops at the end, or by moving), so a reader that hands its bytes over
// in pieces, as they arrive, must give the same reads as one that has them
// all, or the same file opens with other tracks.
int mediaInputRead(void* opaque, std::uint8_t* buffer, int size) {
    auto* reader = static_cast<PlatformMediaByteReader*>(opaque);
    int filled = 0;
    while (filled < size) {
        const int n = reader->read(buffer + filled, size - filled);
        if (n < 0) return filled > 0 ? filled : AVERROR(EIO);
        if (n == 0) break;
        filled += n;
    }
    return filled > 0 ? filled : AVERROR_EOF;
}

// The containers the device plays: MPEG-4 and QuickTime (videos, voice
// recordings), CAF (the alert sound), WAV, ADTS AAC and MP3. Their demuxers
// read only the bytes they are handed; FFmpeg's others include manifests and
// lists (DASH, HLS, concat, image sequences) that open what they name.
constexpr const char* kMediaInputContainers = "mov,caf,wav,aac,mp3";

// Every open a demuxer asks for beside the bytes it was handed (a segment, a
// listed file, a data reference) is refused: the app's own loading fetched
// the file, with its certificate and redirect rules, and nothing a file names
// is fetched or read on its own.
int mediaInputRefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

// Why opening failed: a container the device does not play (refused by the
// list above, which FFmpeg reports as an invalid argument) is named.
std::string openFailure(AVIOContext* io, int rc) {
    if (rc == AVERROR(EINVAL) && avio_seek(io, 0, SEEK_SET) == 0) {
        const AVInputFormat* container = nullptr;
        if (av_probe_input_buffer2(io, &container, "", nullptr, 0, 0) >= 0 && container &&
            av_match_list(container->name, kMediaInputContainers, ',') <= 0) {
            return std::string("not a container the device plays (") + container->name + ")";
        }
    }
    return PlatformMediaInput::errorText(rc);
}

std::int64_t mediaInputSeek(void* opaque, std::int64_t offset, int whence) {
    auto* reader = static_cast<PlatformMediaByteReader*>(opaque);
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return reader->size();
    if (whence != SEEK_SET) return -1;  // libavformat asks absolute positions of custom inputs
    return reader->seek(offset);
}

}  // namespace

void PlatformMediaInput::quietLogs() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

std::string PlatformMediaInput::errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

std::unique_ptr<PlatformMediaInput> PlatformMediaInput::open(std::shared_ptr<PlatformMediaByteReader> reader,
                                                             std::string* why) {
    quietLogs();
    std::unique_ptr<PlatformMediaInput> input(new PlatformMediaInput());
    input->reader_ = std::move(reader);
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kMediaInputBufferSize));
    AVIOContext* io = buffer ? avio_alloc_context(buffer, kMediaInputBufferSize, 0, input->reader_.get(),
                                                  mediaInputRead, nullptr, mediaInputSeek)
                             : nullptr;
    if (!io) {
        av_free(buffer);
        if (why) *why = "out of memory";
        return nullptr;
    }
    input->io_ = io;
    input->format_ = avformat_alloc_context();
    if (!input->format_) {
        if (why) *why = "out of memory";
        return nullptr;
    }
    AVFormatContext* format = input->format_;
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = mediaInputRefuseOpen;
    // Also for the contexts a demuxer would make inside (they copy both):
    // no container but the device's, no protocol at all.
    format->format_whitelist = av_strdup(kMediaInputContainers);
    format->protocol_whitelist = av_strdup("");
    if (!format->format_whitelist || !format->protocol_whitelist) {
        if (why) *why = "out of memory";
        return nullptr;
    }
    int rc = avformat_open_input(&input->format_, nullptr, nullptr, nullptr);
    if (rc < 0) {
        // avformat_open_input frees the context on failure.
        input->format_ = nullptr;
        if (why) *why = "cannot open: " + openFailure(io, rc);
        return nullptr;
    }
    // Reading the streams' details opens their decoders: one thread each,
    // not a pool per stream (the app's media is small).
    std::vector<AVDictionary*> options(input->format_->nb_streams, nullptr);
    for (auto& o : options) av_dict_set(&o, "threads", "1", 0);
    rc = avformat_find_stream_info(input->format_, options.empty() ? nullptr : options.data());
    for (auto& o : options) av_dict_free(&o);
    if (rc < 0) {
        if (why) *why = "cannot read the streams: " + errorText(rc);
        return nullptr;
    }
    return input;
}

PlatformMediaInput::~PlatformMediaInput() {
    if (format_) avformat_close_input(&format_);
    if (io_) {
        auto* io = static_cast<AVIOContext*>(io_);
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
}
