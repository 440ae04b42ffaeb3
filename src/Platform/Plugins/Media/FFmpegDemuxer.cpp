extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Platform/Plugins/Media/FFmpegMedia.h"
#include "Platform/Plugins/Media/PlatformMediaInput.h"

namespace {
// Going further ahead than this decodes from the key frame before the target.
constexpr double kDemuxerSeekAhead = 2.0;
// The row alignment of the scaler's output (FFmpeg aligns its own frames to 64 bytes at most).
constexpr std::size_t kDemuxerRowAlignment = 64;
}  // namespace

// The demuxer of the plugin: libavformat's index and libavcodec's video
// decoder, frames converted to RGBA with libswscale.
class FFmpegDemuxer : public PlatformMediaPluginDemuxer {
public:
    bool frameAtTime(double t, Frame& out, std::string* why) override;
    bool decodeUntil(double t, std::string* why);

    std::unique_ptr<PlatformMediaInput> input;
    int videoStream = -1;
    AVCodecContext* video = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFrame* shown = av_frame_alloc();  // the frame answered last
    double shownTime = -1;
    double nextTime = std::numeric_limits<double>::infinity();  // of the frame after it, once decoded
    bool ended = false;
    bool shownAnswered = false;  // the shown frame's pixels were handed out

    ~FFmpegDemuxer() override {
        avcodec_free_context(&video);
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        av_frame_free(&shown);
    }
};

std::unique_ptr<PlatformMediaPluginDemuxer> ffmpegOpenDemuxer(std::shared_ptr<PlatformMediaByteReader> reader,
                                                              std::string* why) {
    auto d = std::make_unique<FFmpegDemuxer>();
    d->input = PlatformMediaInput::open(std::move(reader), why);
    if (!d->input) return nullptr;
    AVFormatContext* format = d->input->format();
    d->duration = format->duration != AV_NOPTS_VALUE && format->duration > 0
                      ? static_cast<double>(format->duration) / AV_TIME_BASE
                      : 0;
    d->index.resize(format->nb_streams);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream* stream = format->streams[i];
        const AVCodecParameters* par = stream->codecpar;
        PlatformMediaPluginTrack track;
        track.trackID = static_cast<int>(i) + 1;
        track.mediaType = par->codec_type == AVMEDIA_TYPE_VIDEO   ? "vide"
                          : par->codec_type == AVMEDIA_TYPE_AUDIO ? "soun"
                                                                  : "";
        track.codecName = avcodec_get_name(par->codec_id);
        track.decodable = avcodec_find_decoder(par->codec_id) != nullptr;
        const double tb = av_q2d(stream->time_base);
        track.start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time * tb : 0;
        track.duration =
            stream->duration != AV_NOPTS_VALUE && stream->duration > 0 ? stream->duration * tb : d->duration;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
            track.width = par->width;
            track.height = par->height;
            const AVRational rate = av_guess_frame_rate(format, stream, nullptr);
            if (rate.num > 0 && rate.den > 0) track.nominalFrameRate = static_cast<float>(av_q2d(rate));
        }
        // The data rate: what the file says, else the bytes of its packets over its time.
        std::int64_t bytes = 0;
        const int entries = avformat_index_get_entries_count(stream);
        auto& packets = d->index[i];
        for (int e = 0; e < entries; ++e) {
            const AVIndexEntry* entry = avformat_index_get_entry(stream, e);
            bytes += entry->size;
            const double t = entry->timestamp * tb;
            packets.push_back({t, t, entry->pos, entry->pos + entry->size});
        }
        std::sort(packets.begin(), packets.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        // A packet lasts until the next one; the last one until the track's
        // end, unless its index entry lies past that end (a header that gives
        // the track less time than its index reaches): then it ends where it
        // starts, so that no time range runs backwards.
        for (std::size_t p = 0; p < packets.size(); ++p) {
            const double next = p + 1 < packets.size() ? packets[p + 1].time : track.start + track.duration;
            packets[p].end = std::max(packets[p].time, next);
        }
        track.estimatedDataRate = par->bit_rate > 0                 ? static_cast<float>(par->bit_rate)
                                  : track.duration > 0 && bytes > 0 ? static_cast<float>(bytes * 8 / track.duration)
                                                                    : 0;
        if (track.mediaType.empty()) packets.clear();
        d->tracks.push_back(track);
    }
    if (d->duration <= 0) {
        for (const auto& t : d->tracks) d->duration = std::max(d->duration, t.start + t.duration);
    }
    d->videoStream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    return d;
}

bool FFmpegDemuxer::decodeUntil(double t, std::string* why) {
    FFmpegDemuxer& m = *this;
    AVFormatContext* format = m.input->format();
    AVStream* stream = format->streams[m.videoStream];
    const double tb = av_q2d(stream->time_base);
    while (m.nextTime <= t + 1e-9) {
        // The frame decoded ahead becomes the shown one.
        if (m.frame->data[0]) {
            av_frame_unref(m.shown);
            av_frame_move_ref(m.shown, m.frame);
            m.shownTime = m.nextTime;
            m.shownAnswered = false;
        }
        m.nextTime = std::numeric_limits<double>::infinity();
        if (m.ended) break;
        // Decode the next frame.
        for (;;) {
            int rc = avcodec_receive_frame(m.video, m.frame);
            if (rc == 0) {
                const std::int64_t pts =
                    m.frame->best_effort_timestamp != AV_NOPTS_VALUE ? m.frame->best_effort_timestamp : m.frame->pts;
                m.nextTime = pts != AV_NOPTS_VALUE ? pts * tb : m.shownTime + 1.0 / 30;
                break;
            }
            if (rc == AVERROR_EOF) {
                m.ended = true;
                break;
            }
            if (rc != AVERROR(EAGAIN)) {
                if (why) *why = "decoding failed: " + PlatformMediaInput::errorText(rc);
                return false;
            }
            rc = av_read_frame(format, m.packet);
            if (rc == AVERROR_EOF) {
                avcodec_send_packet(m.video, nullptr);
                continue;
            }
            if (rc < 0) {
                if (why) *why = "reading failed: " + PlatformMediaInput::errorText(rc);
                return false;
            }
            if (m.packet->stream_index == m.videoStream) rc = avcodec_send_packet(m.video, m.packet);
            av_packet_unref(m.packet);
            if (rc < 0 && rc != AVERROR(EAGAIN)) {
                if (why) *why = "decoding failed: " + PlatformMediaInput::errorText(rc);
                return false;
            }
        }
    }
    return true;
}

bool FFmpegDemuxer::frameAtTime(double t, Frame& out, std::string* why) {
    FFmpegDemuxer& m = *this;
    if (m.videoStream < 0) {
        if (why) *why = "no video";
        return false;
    }
    AVFormatContext* format = m.input->format();
    AVStream* stream = format->streams[m.videoStream];
    if (!m.video) {
        const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
        m.video = decoder ? avcodec_alloc_context3(decoder) : nullptr;
        if (m.video) {
            m.video->thread_count = 1;  // the app's clips are small: no decoding threads to start
            // A stream that crops its coded pictures (H.264's frame cropping)
            // is cut exactly: by default the decoder keeps a left or top edge
            // it cannot cut on an aligned boundary, and frames come out wider
            // or taller than the track.
            m.video->flags |= AV_CODEC_FLAG_UNALIGNED;
        }
        if (!m.video || avcodec_parameters_to_context(m.video, stream->codecpar) < 0 ||
            avcodec_open2(m.video, decoder, nullptr) < 0) {
            avcodec_free_context(&m.video);
            if (why) *why = "no decoder for the video";
            return false;
        }
        m.nextTime = -std::numeric_limits<double>::infinity();
    }
    // Backwards, or far ahead: start again from the key frame before t.
    if ((m.shownTime >= 0 && t < m.shownTime - 1e-9) || (m.shownTime >= 0 && t > m.shownTime + kDemuxerSeekAhead)) {
        const auto ts = static_cast<std::int64_t>(t / av_q2d(stream->time_base));
        if (av_seek_frame(format, m.videoStream, ts, AVSEEK_FLAG_BACKWARD) < 0) {
            if (why) *why = "cannot seek";
            return false;
        }
        avcodec_flush_buffers(m.video);
        av_frame_unref(m.frame);
        av_frame_unref(m.shown);
        m.shownTime = -1;
        m.shownAnswered = false;
        m.ended = false;
        m.nextTime = -std::numeric_limits<double>::infinity();
    }
    if (!decodeUntil(t, why)) return false;
    if (!m.shown->data[0]) {
        if (why) *why = "no frame at that time";
        return false;
    }
    out.time = m.shownTime;
    out.changed = !m.shownAnswered;
    if (m.shownAnswered) return true;
    // Frames are answered at the track's natural size (what its headers say
    // and the decoder's first picture confirmed); a picture of another size
    // (a stream that changes size midway) is scaled to it.
    const int sourceWidth = m.shown->width, sourceHeight = m.shown->height;
    const AVCodecParameters* par = stream->codecpar;
    const bool sized = par->width > 0 && par->height > 0;
    const int w = sized ? par->width : sourceWidth;
    const int h = sized ? par->height : sourceHeight;
    m.scaler = sws_getCachedContext(m.scaler, sourceWidth, sourceHeight, static_cast<AVPixelFormat>(m.shown->format), w,
                                    h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m.scaler) {
        if (why) *why = "cannot convert the frame";
        return false;
    }
    // swscale's vector code writes whole blocks: past a row's end and past
    // the last row's (seen: 16 bytes beyond a tight buffer of an odd-sized
    // picture). It writes into rows aligned as FFmpeg's own buffers are, with
    // FFmpeg's padding after them; the rows are then copied out tight.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    const std::size_t stride = (row + kDemuxerRowAlignment - 1) / kDemuxerRowAlignment * kDemuxerRowAlignment;
    std::vector<std::uint8_t> scaled(stride * static_cast<std::size_t>(h) + AV_INPUT_BUFFER_PADDING_SIZE);
    std::uint8_t* planes[4] = {scaled.data(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(stride), 0, 0, 0};
    sws_scale(m.scaler, m.shown->data, m.shown->linesize, 0, sourceHeight, planes, strides);
    std::vector<std::uint8_t> rgba(row * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + row * static_cast<std::size_t>(y),
                    scaled.data() + stride * static_cast<std::size_t>(y), row);
    out.width = w;
    out.height = h;
    out.rgba = std::move(rgba);
    m.shownAnswered = true;
    return true;
}
