extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Plugins/Media/FFmpegMedia.h"
#include "Platform/Plugins/Media/PlatformMediaInput.h"

namespace {
const char* audioWriterMuxerFor(const std::string& path) {
    const auto dot = path.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "mp4" || ext == "m4a" || ext == "mov") return "mp4";
    if (ext == "aac") return "adts";
    if (ext == "wav") return "wav";
    return "caf";
}
}  // namespace

// The audio file writer of the plugin: libswresample turns the mono float
// input into the encoder's format, a FIFO cuts it into the encoder's frames,
// and every packet is flushed to the file as it is made.
class FFmpegAudioFileWriter : public PlatformMediaPluginAudioWriter {
public:
    bool write(const float* samples, std::size_t count, std::string* why) override;
    bool finish(std::string* why) override;
    double inputDuration() const override;
    bool failed() const override { return failed_; }

    bool fail(std::string* why, std::string reason);
    bool encodeAvailable(bool flush, std::string* why);
    bool sendFrame(bool flush, std::string* why);

    PlatformAudioFileSettings settings;
    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int frameSize = 1024;
    std::int64_t nextPts = 0;
    std::uint64_t inputSamples = 0;
    bool headerWritten = false;
    std::vector<std::uint8_t*> planes;
    bool failed_ = false;
    bool finished_ = false;

    ~FFmpegAudioFileWriter() override {
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
        avcodec_free_context(&codec);
        swr_free(&resampler);
        if (fifo) av_audio_fifo_free(fifo);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
};

bool FFmpegAudioFileWriter::fail(std::string* why, std::string reason) {
    failed_ = true;
    if (why) *why = std::move(reason);
    return false;
}

std::unique_ptr<PlatformMediaPluginAudioWriter> ffmpegCreateAudioWriter(const std::string& path,
                                                                        const PlatformAudioFileSettings& settings,
                                                                        std::string* why) {
    PlatformMediaInput::quietLogs();
    auto writer = std::make_unique<FFmpegAudioFileWriter>();
    FFmpegAudioFileWriter& m = *writer;
    m.settings = settings;
    const auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    if (!(settings.sampleRate >= 8000 && settings.sampleRate <= 192000) || settings.channels < 1 ||
        settings.channels > 2 || !(settings.inputSampleRate >= 1000 && settings.inputSampleRate <= 384000)) {
        return refuse("unsupported sample rate or channel count");
    }
    const bool aac = settings.codec == PlatformAudioFileCodec::AAC;
    const AVCodec* encoder = avcodec_find_encoder(aac ? AV_CODEC_ID_AAC : AV_CODEC_ID_PCM_S16LE);
    if (!encoder) return refuse("no encoder");
    const char* muxer = audioWriterMuxerFor(path);
    if (!aac && std::string(muxer) == "adts") return refuse("linear PCM cannot go into an ADTS file");
    if (avformat_alloc_output_context2(&m.format, nullptr, muxer, path.c_str()) < 0 || !m.format) {
        return refuse("cannot make the container");
    }
    m.stream = avformat_new_stream(m.format, nullptr);
    m.codec = avcodec_alloc_context3(encoder);
    m.frame = av_frame_alloc();
    m.packet = av_packet_alloc();
    if (!m.stream || !m.codec || !m.frame || !m.packet) return refuse("out of memory");
    const int rate = static_cast<int>(std::lround(settings.sampleRate));
    m.codec->sample_rate = rate;
    av_channel_layout_default(&m.codec->ch_layout, settings.channels);
    m.codec->sample_fmt = aac ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
    if (aac) m.codec->bit_rate = settings.bitRate > 0 ? settings.bitRate : 64000 * settings.channels;
    m.codec->time_base = AVRational{1, rate};
    if (m.format->oformat->flags & AVFMT_GLOBALHEADER) m.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int rc = avcodec_open2(m.codec, encoder, nullptr);
    if (rc < 0) return refuse("cannot open the encoder: " + PlatformMediaInput::errorText(rc));
    m.frameSize = m.codec->frame_size > 0 ? m.codec->frame_size : 1024;
    if (avcodec_parameters_from_context(m.stream->codecpar, m.codec) < 0) return refuse("cannot set the stream");
    m.stream->time_base = m.codec->time_base;

    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    if (swr_alloc_set_opts2(&m.resampler, &m.codec->ch_layout, m.codec->sample_fmt, rate, &mono, AV_SAMPLE_FMT_FLT,
                            static_cast<int>(std::lround(settings.inputSampleRate)), 0, nullptr) < 0 ||
        swr_init(m.resampler) < 0) {
        return refuse("cannot set up the resampler");
    }
    m.fifo = av_audio_fifo_alloc(m.codec->sample_fmt, settings.channels, m.frameSize * 4);
    if (!m.fifo) return refuse("out of memory");

    rc = avio_open(&m.format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) return refuse("cannot create the file: " + PlatformMediaInput::errorText(rc));
    rc = avformat_write_header(m.format, nullptr);
    if (rc < 0) return refuse("cannot write the header: " + PlatformMediaInput::errorText(rc));
    m.headerWritten = true;
    avio_flush(m.format->pb);
    if (m.format->pb->error < 0)
        return refuse("cannot write the file: " + PlatformMediaInput::errorText(m.format->pb->error));
    return writer;
}

double FFmpegAudioFileWriter::inputDuration() const {
    return static_cast<double>(this->inputSamples) / this->settings.inputSampleRate;
}

bool FFmpegAudioFileWriter::write(const float* samples, std::size_t count, std::string* why) {
    if (failed_ || finished_) return fail(why, "the writer is closed");
    FFmpegAudioFileWriter& m = *this;
    std::size_t done = 0;
    while (done < count) {
        const int take = static_cast<int>(std::min<std::size_t>(count - done, 4096));
        const int room = swr_get_out_samples(m.resampler, take);
        std::vector<std::uint8_t*> planes(m.settings.channels, nullptr);
        if (av_samples_alloc(planes.data(), nullptr, m.settings.channels, room, m.codec->sample_fmt, 0) < 0) {
            return fail(why, "out of memory");
        }
        const auto* in = reinterpret_cast<const std::uint8_t*>(samples + done);
        const int converted = swr_convert(m.resampler, planes.data(), room, &in, take);
        bool ok = converted >= 0;
        if (ok && converted > 0) {
            ok = av_audio_fifo_write(m.fifo, reinterpret_cast<void**>(planes.data()), converted) == converted;
        }
        av_freep(&planes[0]);
        if (!ok) return fail(why, "cannot convert the samples");
        done += static_cast<std::size_t>(take);
        m.inputSamples += static_cast<std::uint64_t>(take);
        if (!encodeAvailable(false, why)) return false;
    }
    return true;
}

bool FFmpegAudioFileWriter::sendFrame(bool flush, std::string* why) {
    FFmpegAudioFileWriter& m = *this;
    int rc;
    if (flush) {
        rc = avcodec_send_frame(m.codec, nullptr);
    } else {
        const int n = std::min(av_audio_fifo_size(m.fifo), m.frameSize);
        av_frame_unref(m.frame);
        m.frame->nb_samples = n;
        m.frame->format = m.codec->sample_fmt;
        m.frame->sample_rate = m.codec->sample_rate;
        av_channel_layout_copy(&m.frame->ch_layout, &m.codec->ch_layout);
        if (av_frame_get_buffer(m.frame, 0) < 0 ||
            av_audio_fifo_read(m.fifo, reinterpret_cast<void**>(m.frame->data), n) != n) {
            return fail(why, "out of memory");
        }
        m.frame->pts = m.nextPts;
        m.nextPts += n;
        rc = avcodec_send_frame(m.codec, m.frame);
    }
    if (rc < 0) return fail(why, "encoding failed: " + PlatformMediaInput::errorText(rc));
    for (;;) {
        rc = avcodec_receive_packet(m.codec, m.packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) return fail(why, "encoding failed: " + PlatformMediaInput::errorText(rc));
        m.packet->stream_index = m.stream->index;
        av_packet_rescale_ts(m.packet, m.codec->time_base, m.stream->time_base);
        rc = av_write_frame(m.format, m.packet);
        av_packet_unref(m.packet);
        if (rc >= 0) {
            avio_flush(m.format->pb);
            rc = m.format->pb->error;
        }
        if (rc < 0) return fail(why, "cannot write the file: " + PlatformMediaInput::errorText(rc));
    }
}

bool FFmpegAudioFileWriter::encodeAvailable(bool flush, std::string* why) {
    FFmpegAudioFileWriter& m = *this;
    while (av_audio_fifo_size(m.fifo) >= m.frameSize || (flush && av_audio_fifo_size(m.fifo) > 0)) {
        if (!sendFrame(false, why)) return false;
    }
    return true;
}

bool FFmpegAudioFileWriter::finish(std::string* why) {
    if (failed_ || finished_) return fail(why, "the writer is closed");
    FFmpegAudioFileWriter& m = *this;
    // What the resampler still holds.
    const int room = swr_get_out_samples(m.resampler, 0);
    if (room > 0) {
        std::vector<std::uint8_t*> planes(m.settings.channels, nullptr);
        if (av_samples_alloc(planes.data(), nullptr, m.settings.channels, room, m.codec->sample_fmt, 0) < 0) {
            return fail(why, "out of memory");
        }
        const int converted = swr_convert(m.resampler, planes.data(), room, nullptr, 0);
        if (converted > 0) av_audio_fifo_write(m.fifo, reinterpret_cast<void**>(planes.data()), converted);
        av_freep(&planes[0]);
    }
    if (!encodeAvailable(true, why) || !sendFrame(true, why)) return false;
    finished_ = true;
    const int rc = av_write_trailer(m.format);
    if (rc < 0) return fail(why, "cannot complete the file: " + PlatformMediaInput::errorText(rc));
    avio_flush(m.format->pb);
    if (m.format->pb->error < 0) return fail(why, "cannot write the file");
    if (avio_closep(&m.format->pb) < 0) return fail(why, "cannot close the file");
    return true;
}
