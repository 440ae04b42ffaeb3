#include "MediaFixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <numbers>
#include <tuple>

#include "Platform/AudioToolbox/PlatformWAV.h"

namespace {
struct MediaFixtureMaker {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::string failure;

    ~MediaFixtureMaker() {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        av_packet_free(&packet);
        av_frame_free(&frame);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    bool write(AVCodecContext* codec, AVStream* stream, AVFrame* input) {
        if (avcodec_send_frame(codec, input) < 0) return false;
        for (;;) {
            const int rc = avcodec_receive_packet(codec, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return false;
            packet->stream_index = stream->index;
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            if (av_interleaved_write_frame(format, packet) < 0) return false;
        }
    }

    bool make(const MediaFixtures::Movie& m, const std::string& path) {
        if (avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()) < 0) return fail("container");
        if (m.video) {
            const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
            if (!encoder) encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
            video = avcodec_alloc_context3(encoder);
            video->width = m.width;
            video->height = m.height;
            video->pix_fmt = AV_PIX_FMT_YUV420P;
            video->time_base = AVRational{1, m.framesPerSecond};
            video->framerate = AVRational{m.framesPerSecond, 1};
            video->gop_size = m.keyFrameInterval;
            video->max_b_frames = 0;
            video->bit_rate = 200000;
            if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            AVDictionary* options = nullptr;
            if (std::string(encoder->name) == "libx264") {
                av_dict_set(&options, "preset", "ultrafast", 0);
                std::string params = "log=-1";
                if (m.cropLeft || m.cropTop) {
                    params += ":crop-rect=" + std::to_string(m.cropLeft) + "," + std::to_string(m.cropTop) + ",0,0";
                }
                av_dict_set(&options, "x264-params", params.c_str(), 0);
            }
            const int rc = avcodec_open2(video, encoder, &options);
            av_dict_free(&options);
            if (rc < 0) return fail("video encoder");
            videoStream = avformat_new_stream(format, nullptr);
            avcodec_parameters_from_context(videoStream->codecpar, video);
            videoStream->time_base = video->time_base;
        }
        if (m.audio) {
            const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
            audio = avcodec_alloc_context3(encoder);
            audio->sample_rate = m.audioSampleRate;
            av_channel_layout_default(&audio->ch_layout, 1);
            audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
            audio->bit_rate = 64000;
            audio->time_base = AVRational{1, m.audioSampleRate};
            if (format->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            if (avcodec_open2(audio, encoder, nullptr) < 0) return fail("audio encoder");
            audioStream = avformat_new_stream(format, nullptr);
            avcodec_parameters_from_context(audioStream->codecpar, audio);
            audioStream->time_base = audio->time_base;
        }
        if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return fail("file");
        AVDictionary* muxOptions = nullptr;
        if (m.fastStart) av_dict_set(&muxOptions, "movflags", "+faststart", 0);
        const int rc = avformat_write_header(format, &muxOptions);
        av_dict_free(&muxOptions);
        if (rc < 0) return fail("header");

        const int frames = m.video ? static_cast<int>(std::lround(m.seconds * m.framesPerSecond)) : 0;
        const long samples = m.audio ? std::lround(m.seconds * m.audioSampleRate) : 0;
        const double amplitude = std::pow(10.0, m.toneLevelDBFS / 20.0);
        int nextFrame = 0;
        long nextSample = 0;
        // Interleave by time so the file is laid out as a recorder would.
        while (nextFrame < frames || nextSample < samples) {
            const double videoTime = nextFrame < frames ? static_cast<double>(nextFrame) / m.framesPerSecond : 1e18;
            const double audioTime = nextSample < samples ? static_cast<double>(nextSample) / m.audioSampleRate : 1e18;
            if (videoTime <= audioTime) {
                av_frame_unref(frame);
                frame->format = AV_PIX_FMT_YUV420P;
                frame->width = m.width;
                frame->height = m.height;
                if (av_frame_get_buffer(frame, 0) < 0) return fail("frame");
                const int grey = MediaFixtures::frameGrey(nextFrame);
                for (int y = 0; y < m.height; ++y) std::fill_n(frame->data[0] + y * frame->linesize[0], m.width, grey);
                for (int p = 1; p < 3; ++p) {
                    for (int y = 0; y < m.height / 2; ++y) {
                        std::fill_n(frame->data[p] + y * frame->linesize[p], m.width / 2, 128);
                    }
                }
                frame->pts = nextFrame++;
                if (!write(video, videoStream, frame)) return fail("video encoding");
            } else {
                const int n = static_cast<int>(std::min<long>(audio->frame_size, samples - nextSample));
                av_frame_unref(frame);
                frame->format = AV_SAMPLE_FMT_FLTP;
                frame->nb_samples = n;
                frame->sample_rate = m.audioSampleRate;
                av_channel_layout_default(&frame->ch_layout, 1);
                if (av_frame_get_buffer(frame, 0) < 0) return fail("audio frame");
                auto* out = reinterpret_cast<float*>(frame->data[0]);
                for (int i = 0; i < n; ++i) {
                    out[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * m.toneFrequency *
                                                                     (nextSample + i) / m.audioSampleRate));
                }
                frame->pts = nextSample;
                nextSample += n;
                if (!write(audio, audioStream, frame)) return fail("audio encoding");
            }
        }
        if ((video && !write(video, videoStream, nullptr)) || (audio && !write(audio, audioStream, nullptr))) {
            return fail("flush");
        }
        if (av_write_trailer(format) < 0) return fail("trailer");
        return true;
    }

    bool fail(const char* what) {
        failure = what;
        return false;
    }
};

NSData mediaFixtureReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return NSData((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

NSData MediaFixtures::toneWAV(double frequency, double seconds, double levelDBFS, int sampleRate) {
    PlatformWAVAudio audio;
    audio.sampleRate = sampleRate;
    audio.channels = 1;
    const auto count = static_cast<std::size_t>(std::llround(seconds * sampleRate));
    const double amplitude = std::isinf(levelDBFS) ? 0 : std::pow(10.0, levelDBFS / 20.0);
    audio.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        audio.samples[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / sampleRate));
    }
    return PlatformWAV::write(audio);
}

NSData MediaFixtures::movie(const Movie& m) {
    static std::mutex mutex;
    static std::map<std::string, NSData> made;
    const std::string key = std::to_string(m.seconds) + "/" + std::to_string(m.video) + std::to_string(m.audio) + "/" +
                            std::to_string(m.width) + "x" + std::to_string(m.height) + "@" +
                            std::to_string(m.framesPerSecond) + "/" + std::to_string(m.keyFrameInterval) + "/" +
                            std::to_string(m.audioSampleRate) + "/" + std::to_string(m.toneFrequency) + "/" +
                            std::to_string(m.toneLevelDBFS) + "/" + std::to_string(m.fastStart) + "/" +
                            std::to_string(m.cropLeft) + "," + std::to_string(m.cropTop);
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = made.find(key); it != made.end()) return it->second;
    av_log_set_level(AV_LOG_QUIET);
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("zun-media-fixture-" + std::to_string(::getpid()) + "-" + std::to_string(made.size()) + ".mp4"))
            .string();
    MediaFixtureMaker maker;
    const bool ok = maker.make(m, path);
    if (maker.format && maker.format->pb) avio_closep(&maker.format->pb);
    NSData bytes = ok ? mediaFixtureReadFile(path) : NSData();
    std::filesystem::remove(path);
    if (ok) made[key] = bytes;
    return bytes;
}

NSData MediaFixtures::aacClip(double seconds, double frequency, double levelDBFS) {
    Movie m;
    m.seconds = seconds;
    m.video = false;
    m.toneFrequency = frequency;
    m.toneLevelDBFS = levelDBFS;
    return movie(m);
}

NSData MediaFixtures::corrupted(const NSData& original, std::size_t offset, std::size_t length) {
    NSData copy = original;
    for (std::size_t i = offset; i < offset + length && i < copy.size(); ++i) {
        copy[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 131));
    }
    return copy;
}

NSData MediaFixtures::truncated(const NSData& original, double fraction) {
    const auto n = static_cast<std::size_t>(original.size() * std::clamp(fraction, 0.0, 1.0));
    return NSData(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(n));
}

std::string MediaFixtures::writeFile(const std::string& directory, const std::string& name, const NSData& bytes) {
    std::filesystem::create_directories(directory);
    const std::string path = (std::filesystem::path(directory) / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}
