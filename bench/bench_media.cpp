// Media: decoding and scaling 100 frames of an MP4 through the platform's
// demuxer (what the player layer shows) against calling FFmpeg directly on
// the same bytes; recording 60 s of fed audio through AVAudioRecorder (the
// voice clips' settings: AAC, 22,050 Hz, mono, into an MPEG-4 file) against
// encoding the same samples with FFmpeg directly. Goal: the platform within
// 1.2× of FFmpeg alone.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <filesystem>
#include <numbers>

#include "BenchSandbox.h"
#include "MediaFixtures.h"
#include "Platform/AVFoundation/AVAudioRecorder.h"
#include "Platform/AVFoundation/AVAudioSession.h"
#include "Platform/AVFoundation/PlatformMediaDemuxer.h"
#include "Platform/AudioToolbox/PlatformMicrophone.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Plugins/Media/PlatformMediaInput.h"

namespace {

constexpr int kBenchFrames = 100;
constexpr double kBenchRecordSeconds = 60;

const NSData& benchMovie() {
    static const NSData movie = [] {
        MediaFixtures::Movie m;
        m.seconds = 4;
        m.width = 640;
        m.height = 360;
        m.framesPerSecond = 30;
        m.keyFrameInterval = 30;
        return MediaFixtures::movie(m);
    }();
    return movie;
}

void BM_DecodeAndScale100Frames_Platform(benchmark::State& state) {
    auto bytes = std::make_shared<const NSData>(benchMovie());
    for (auto _ : state) {
        auto demuxer = PlatformMediaDemuxer::open(std::make_shared<PlatformMemoryByteReader>(bytes));
        if (!demuxer) state.SkipWithError("cannot open the movie");
        for (int i = 0; demuxer && i < kBenchFrames; ++i) {
            auto frame = demuxer->frameAtTime(i / 30.0);
            benchmark::DoNotOptimize(frame);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBenchFrames);
}
BENCHMARK(BM_DecodeAndScale100Frames_Platform)->Unit(benchmark::kMillisecond);

void BM_DecodeAndScale100Frames_FFmpegDirect(benchmark::State& state) {
    auto bytes = std::make_shared<const NSData>(benchMovie());
    for (auto _ : state) {
        auto input = PlatformMediaInput::open(std::make_shared<PlatformMemoryByteReader>(bytes));
        AVFormatContext* format = input->format();
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* decoder = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
        AVCodecContext* codec = avcodec_alloc_context3(decoder);
        codec->thread_count = 1;  // as the platform decodes
        avcodec_parameters_to_context(codec, format->streams[index]->codecpar);
        avcodec_open2(codec, decoder, nullptr);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        SwsContext* scaler = nullptr;
        std::vector<std::uint8_t> rgba;
        int frames = 0;
        while (frames < kBenchFrames && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index) avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
            while (frames < kBenchFrames && avcodec_receive_frame(codec, frame) == 0) {
                scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                              static_cast<AVPixelFormat>(frame->format), frame->width, frame->height,
                                              AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
                rgba.resize(static_cast<std::size_t>(frame->width) * frame->height * 4);
                std::uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
                int strides[4] = {frame->width * 4, 0, 0, 0};
                sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
                benchmark::DoNotOptimize(rgba.data());
                ++frames;
            }
        }
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }
    state.SetItemsProcessed(state.iterations() * kBenchFrames);
}
BENCHMARK(BM_DecodeAndScale100Frames_FFmpegDirect)->Unit(benchmark::kMillisecond);

std::vector<float> benchTone() {
    std::vector<float> tone(static_cast<std::size_t>(kBenchRecordSeconds * 44100));
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(2 * std::numbers::pi * 440 * i / 44100);
    return tone;
}

void BM_Record60Seconds_Platform(benchmark::State& state) {
    benchSandbox();
    PlatformClock::useManualClock();
    auto session = AVAudioSession::sharedInstance();
    session->setCategory(AVAudioSessionCategoryPlayAndRecord, 0x13);
    session->simulateRecordPermission(AVAudioSessionRecordPermissionGranted);
    const std::vector<float> tone = benchTone();
    const std::string path = NSTemporaryDirectory() + "voice.mp4";
    const Json settings{{AVSampleRateKey, 22050.0}, {AVFormatIDKey, kAudioFormatMPEG4AAC}, {AVNumberOfChannelsKey, 1}};
    for (auto _ : state) {
        state.PauseTiming();
        PlatformMicrophone::feedSamples(tone.data(), tone.size(), 44100, 1);
        state.ResumeTiming();
        auto recorder = AVAudioRecorder::initWithURL(NSURL::fileURLWithPath(path), settings);
        recorder->record();
        PlatformClock::advance(kBenchRecordSeconds);
        recorder->stop();
    }
    state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
}
BENCHMARK(BM_Record60Seconds_Platform)->Unit(benchmark::kMillisecond);

void BM_Record60Seconds_FFmpegDirect(benchmark::State& state) {
    const std::vector<float> tone = benchTone();
    const std::string path = (std::filesystem::temp_directory_path() / "zun-bench-voice.mp4").string();
    for (auto _ : state) {
        AVFormatContext* format = nullptr;
        avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str());
        const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
        AVCodecContext* codec = avcodec_alloc_context3(encoder);
        codec->sample_rate = 22050;
        av_channel_layout_default(&codec->ch_layout, 1);
        codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
        codec->bit_rate = 64000;
        codec->time_base = AVRational{1, 22050};
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        avcodec_open2(codec, encoder, nullptr);
        AVStream* stream = avformat_new_stream(format, nullptr);
        avcodec_parameters_from_context(stream->codecpar, codec);
        stream->time_base = codec->time_base;
        avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE);
        if (avformat_write_header(format, nullptr) < 0) {
            avio_closep(&format->pb);
            avformat_free_context(format);
            avcodec_free_context(&codec);
            state.SkipWithError("the MP4 header cannot be written");
            break;
        }
        SwrContext* swr = nullptr;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_FLTP, 22050, &mono, AV_SAMPLE_FMT_FLT, 44100, 0, nullptr);
        swr_init(swr);
        // Resampled in pieces, as samples arrive from a microphone.
        std::vector<float> resampled(tone.size() / 2 + 8192);
        int made = 0;
        for (std::size_t at = 0; at < tone.size(); at += 4096) {
            auto* out = reinterpret_cast<std::uint8_t*>(resampled.data() + made);
            const auto* in = reinterpret_cast<const std::uint8_t*>(tone.data() + at);
            const int n = static_cast<int>(std::min<std::size_t>(4096, tone.size() - at));
            made += swr_convert(swr, &out, static_cast<int>(resampled.size()) - made, &in, n);
        }
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        const auto drain = [&] {
            while (avcodec_receive_packet(codec, packet) == 0) {
                packet->stream_index = 0;
                av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
                av_write_frame(format, packet);
                av_packet_unref(packet);
            }
        };
        for (int at = 0; at < made; at += codec->frame_size) {
            av_frame_unref(frame);
            frame->nb_samples = std::min(codec->frame_size, made - at);
            frame->format = AV_SAMPLE_FMT_FLTP;
            frame->sample_rate = 22050;
            av_channel_layout_default(&frame->ch_layout, 1);
            av_frame_get_buffer(frame, 0);
            std::copy_n(resampled.data() + at, frame->nb_samples, reinterpret_cast<float*>(frame->data[0]));
            frame->pts = at;
            avcodec_send_frame(codec, frame);
            drain();
        }
        avcodec_send_frame(codec, nullptr);
        drain();
        av_write_trailer(format);
        state.counters["file_kB"] = static_cast<double>(avio_tell(format->pb)) / 1024;
        avio_closep(&format->pb);
        avformat_free_context(format);
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&swr);
        avcodec_free_context(&codec);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_Record60Seconds_FFmpegDirect)->Unit(benchmark::kMillisecond);

}  // namespace
