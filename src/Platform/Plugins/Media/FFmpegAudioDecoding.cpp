extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>

#include "Platform/Plugins/Media/FFmpegMedia.h"
#include "Platform/Plugins/Media/PlatformMediaInput.h"

namespace {
// A stream that ends this much before its headers say is cut short (a
// little more than two AAC frames at the lowest rate the app records).
constexpr double kAudioDecodingShortfall = 0.1;

struct AudioDecodingContexts {
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    ~AudioDecodingContexts() {
        avcodec_free_context(&codec);
        swr_free(&resampler);
        av_packet_free(&packet);
        av_frame_free(&frame);
    }
};

double audioStreamDuration(AVFormatContext* format, AVStream* stream) {
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        return stream->duration * av_q2d(stream->time_base);
    }
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        return static_cast<double>(format->duration) / AV_TIME_BASE;
    }
    return -1;
}

int audioFindStream(AVFormatContext* format, std::string* why) {
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0 && why) *why = "no audio stream";
    return index;
}

// Appends the frame's samples as interleaved floats.
bool audioAppendFrame(AudioDecodingContexts& c, PlatformDecodedAudio& out) {
    AVFrame* frame = c.frame;
    if (!c.resampler) {
        if (swr_alloc_set_opts2(&c.resampler, &frame->ch_layout, AV_SAMPLE_FMT_FLT, frame->sample_rate,
                                &frame->ch_layout, static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0,
                                nullptr) < 0 ||
            swr_init(c.resampler) < 0) {
            return false;
        }
    }
    const std::size_t start = out.samples.size();
    out.samples.resize(start + static_cast<std::size_t>(frame->nb_samples) * out.channels);
    auto* target = reinterpret_cast<std::uint8_t*>(out.samples.data() + start);
    const int converted = swr_convert(c.resampler, &target, frame->nb_samples,
                                      const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    if (converted < 0) {
        out.samples.resize(start);
        return false;
    }
    out.samples.resize(start + static_cast<std::size_t>(converted) * out.channels);
    for (std::size_t i = start; i < out.samples.size(); ++i) {
        float& v = out.samples[i];
        v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    return true;
}

// Receives every frame the decoder has ready; false on a decoding failure.
bool audioDrain(AudioDecodingContexts& c, PlatformDecodedAudio& out) {
    for (;;) {
        const int rc = avcodec_receive_frame(c.codec, c.frame);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) {
            out.failure = "decoding failed: " + PlatformMediaInput::errorText(rc);
            return false;
        }
        if (c.frame->ch_layout.nb_channels != out.channels || c.frame->sample_rate != out.sampleRate) {
            out.failure = "the stream changed its format";
            return false;
        }
        const bool ok = audioAppendFrame(c, out);
        av_frame_unref(c.frame);
        if (!ok) {
            out.failure = "cannot convert the samples";
            return false;
        }
    }
}
}  // namespace

std::optional<double> ffmpegAudioStreamDuration(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                std::string* why) {
    if (!bytes) return std::nullopt;
    auto input = PlatformMediaInput::open(std::make_shared<PlatformMemoryByteReader>(std::move(bytes)), why);
    if (!input) return std::nullopt;
    const int index = audioFindStream(input->format(), why);
    if (index < 0) return std::nullopt;
    return audioStreamDuration(input->format(), input->format()->streams[index]);
}

std::optional<PlatformDecodedAudio> ffmpegDecodeAudio(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                      std::string* why) {
    if (!bytes) return std::nullopt;
    auto input = PlatformMediaInput::open(std::make_shared<PlatformMemoryByteReader>(std::move(bytes)), why);
    if (!input) return std::nullopt;
    AVFormatContext* format = input->format();
    const int index = audioFindStream(format, why);
    if (index < 0) return std::nullopt;
    AVStream* stream = format->streams[index];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) {
        if (why) *why = "no decoder for the audio stream";
        return std::nullopt;
    }
    AudioDecodingContexts c;
    c.codec = avcodec_alloc_context3(decoder);
    c.packet = av_packet_alloc();
    c.frame = av_frame_alloc();
    if (c.codec) c.codec->thread_count = 1;
    if (!c.codec || !c.packet || !c.frame || avcodec_parameters_to_context(c.codec, stream->codecpar) < 0 ||
        avcodec_open2(c.codec, decoder, nullptr) < 0) {
        if (why) *why = "cannot open the audio decoder";
        return std::nullopt;
    }
    if (c.codec->sample_rate <= 0 || c.codec->ch_layout.nb_channels <= 0) {
        if (why) *why = "the audio stream has no sample rate or channels";
        return std::nullopt;
    }

    PlatformDecodedAudio out;
    out.sampleRate = c.codec->sample_rate;
    out.channels = c.codec->ch_layout.nb_channels;
    out.streamDuration = audioStreamDuration(format, stream);
    out.codecName = decoder->name;
    out.formatName = format->iformat ? format->iformat->name : "";

    bool failed = false;
    for (;;) {
        const int rc = av_read_frame(format, c.packet);
        if (rc == AVERROR_EOF) break;
        if (rc < 0) {
            out.failure = "reading failed: " + PlatformMediaInput::errorText(rc);
            failed = true;
            break;
        }
        if (c.packet->stream_index == index) {
            const int sent = avcodec_send_packet(c.codec, c.packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                out.failure = "decoding failed: " + PlatformMediaInput::errorText(sent);
                failed = true;
            }
        }
        av_packet_unref(c.packet);
        if (failed || !audioDrain(c, out)) {
            failed = true;
            break;
        }
    }
    if (!failed) {
        avcodec_send_packet(c.codec, nullptr);
        failed = !audioDrain(c, out);
    }
    // The encoder's padding after the last sample: the stream's own length
    // (an MPEG-4 file's edit list) says where the sound ends.
    if (out.streamDuration > 0 && out.decodedDuration() > out.streamDuration) {
        const auto frames = static_cast<std::size_t>(std::llround(out.streamDuration * out.sampleRate));
        out.samples.resize(std::min(out.samples.size(), frames * out.channels));
    }
    if (!failed && out.streamDuration > 0 && out.decodedDuration() < out.streamDuration - kAudioDecodingShortfall) {
        out.failure = "the file ends before its stream does";
        failed = true;
    }
    if (failed) out.failedAt = out.decodedDuration();
    return out;
}
