// Writes the demo's skill clip (resources/demo-server/pictures/skill-demo.mp4,
// or the file named on the command line): 3 s of an arena at dusk, 640 x 360
// at 10 frames a second, where a hero on the left gathers light, throws it
// across the arena and it bursts into rings on a rock on the right, over a
// rising tone. H.264 (libx264, one thread, a key frame a second, no B-frames,
// so frames are stored in the order they show) and AAC (FFmpeg's own encoder,
// 44.1 kHz stereo) in an MPEG-4 file written bit-exact: the same libraries and
// compiler write the same bytes. The frames are drawn here in RGB and turned
// into YUV 4:2:0 (BT.601, limited range) with whole numbers. Built and run by
// scripts/make-demo-clip.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 360, kFps = 10, kFrames = 30, kRate = 44100;

struct RGB {
    int r, g, b;
};

RGB mix(RGB a, RGB b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {static_cast<int>(std::lround(a.r + (b.r - a.r) * t)), static_cast<int>(std::lround(a.g + (b.g - a.g) * t)),
            static_cast<int>(std::lround(a.b + (b.b - a.b) * t))};
}

class Canvas {
public:
    Canvas() : pixels_(kWidth * kHeight) {}
    RGB& at(int x, int y) { return pixels_[y * kWidth + x]; }
    const RGB& at(int x, int y) const { return pixels_[y * kWidth + x]; }

    // Paints `colour` over every pixel whose coverage (0 … 1, from the
    // pixel's centre) the function gives, at `alpha`.
    template <typename Cover>
    void paint(int x0, int y0, int x1, int y1, RGB colour, double alpha, Cover cover) {
        for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) {
                const double c = cover(x + 0.5, y + 0.5) * alpha;
                if (c > 0) at(x, y) = mix(at(x, y), colour, c);
            }
    }

    void disc(double cx, double cy, double r, RGB colour, double alpha = 1) {
        paint(static_cast<int>(cx - r - 1), static_cast<int>(cy - r - 1), static_cast<int>(cx + r + 2),
              static_cast<int>(cy + r + 2), colour, alpha,
              [&](double x, double y) { return std::clamp(r - std::hypot(x - cx, y - cy) + 0.5, 0.0, 1.0); });
    }

    void ring(double cx, double cy, double r, double width, RGB colour, double alpha) {
        paint(static_cast<int>(cx - r - 1), static_cast<int>(cy - r - 1), static_cast<int>(cx + r + 2),
              static_cast<int>(cy + r + 2), colour, alpha, [&](double x, double y) {
                  const double d = std::abs(std::hypot(x - cx, y - cy) - (r - width / 2));
                  return std::clamp(width / 2 - d + 0.5, 0.0, 1.0);
              });
    }

    // A soft glow: full at the centre, fading to nothing at r.
    void glow(double cx, double cy, double r, RGB colour, double alpha) {
        paint(static_cast<int>(cx - r), static_cast<int>(cy - r), static_cast<int>(cx + r + 1),
              static_cast<int>(cy + r + 1), colour, alpha, [&](double x, double y) {
                  const double d = std::hypot(x - cx, y - cy) / r;
                  return d >= 1 ? 0.0 : (1 - d) * (1 - d);
              });
    }

    void box(int x0, int y0, int x1, int y1, RGB colour, double alpha = 1) {
        paint(x0, y0, x1, y1, colour, alpha, [](double, double) { return 1.0; });
    }

    // The frame as Y, U and V planes (BT.601, limited range; chroma from
    // each 2 x 2 block's mean).
    void toYUV(AVFrame* frame) const {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const RGB& p = at(x, y);
                frame->data[0][y * frame->linesize[0] + x] =
                    static_cast<uint8_t>((66 * p.r + 129 * p.g + 25 * p.b + 128) / 256 + 16);
            }
        for (int y = 0; y < kHeight / 2; ++y)
            for (int x = 0; x < kWidth / 2; ++x) {
                int r = 0, g = 0, b = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const RGB& p = at(2 * x + dx, 2 * y + dy);
                        r += p.r, g += p.g, b += p.b;
                    }
                r /= 4, g /= 4, b /= 4;
                frame->data[1][y * frame->linesize[1] + x] =
                    static_cast<uint8_t>((-38 * r - 74 * g + 112 * b + 128) / 256 + 128);
                frame->data[2][y * frame->linesize[2] + x] =
                    static_cast<uint8_t>((112 * r - 94 * g - 18 * b + 128) / 256 + 128);
            }
    }

private:
    std::vector<RGB> pixels_;
};

// Frame i of the clip: the sky darkens from dusk, the hero gathers light
// (frames 0-9), throws it (10-19) and it bursts on the rock (20-29).
void drawFrame(Canvas& canvas, int i) {
    const double t = i / static_cast<double>(kFrames - 1);
    const RGB skyTop = mix({46, 64, 128}, {24, 30, 78}, t), skyBottom = mix({236, 142, 96}, {168, 88, 110}, t);
    const int horizon = 250;
    for (int y = 0; y < kHeight; ++y) {
        const RGB row = y < horizon ? mix(skyTop, skyBottom, y / static_cast<double>(horizon))
                                    : mix({92, 70, 58}, {52, 40, 36}, (y - horizon) / 110.0);
        for (int x = 0; x < kWidth; ++x) canvas.at(x, y) = row;
    }
    // The sun going down behind the far hills.
    canvas.disc(470, 190 + 40 * t, 34, {255, 214, 150});
    for (int x = 0; x < kWidth; ++x) {
        const int top = horizon - static_cast<int>(std::lround(28 + 18 * std::sin(x / 61.0) + 10 * std::sin(x / 23.0)));
        canvas.box(x, top, x + 1, horizon, {70, 58, 92});
    }
    // Stars coming out.
    for (int s = 0; s < 24; ++s) {
        const double sx = (s * 151) % kWidth, sy = 12 + (s * 67) % 150;
        canvas.disc(sx, sy, 1.2, {255, 255, 240}, std::clamp(t * 1.6 - (s % 5) * 0.15, 0.0, 1.0));
    }
    // The arena's flagstones.
    for (int k = 0; k < 9; ++k)
        canvas.box(k * 80 - 20 + (k % 2) * 40, 300, k * 80 + 40 + (k % 2) * 40, 304, {40, 30, 28});

    // The rock on the right.
    const double rockX = 540, rockY = 268;
    canvas.paint(480, 220, 600, 305, {96, 90, 104}, 1, [&](double x, double y) {
        const double dx = (x - rockX) / 56, dy = (y - rockY) / 42;
        return dy > 0.8 ? 0.0 : std::clamp((1 - dx * dx - dy * dy) * 20, 0.0, 1.0);
    });

    // The hero: cloak, head, a raised arm with a staff.
    const double heroX = 110, lift = i < 10 ? i * 1.5 : 15;
    canvas.paint(80, 200, 142, 302, {150, 36, 48}, 1, [&](double x, double y) {
        const double half = 8 + (y - 206) * 0.22;
        return (y > 206 && y < 300 && std::abs(x - heroX) < half) ? 1.0 : 0.0;
    });
    canvas.disc(heroX, 196, 13, {244, 206, 170});
    canvas.box(static_cast<int>(heroX) + 14, static_cast<int>(170 - lift), static_cast<int>(heroX) + 19, 262,
               {120, 84, 48});

    const double tipX = heroX + 16, tipY = 166 - lift;
    if (i < 10) {
        // Gathering: a growing glow on the staff's tip, sparks drawn in.
        const double r = 6 + i * 2.2;
        canvas.glow(tipX, tipY, r * 3, {255, 236, 160}, 0.8);
        canvas.disc(tipX, tipY, r * 0.6, {255, 250, 225});
        for (int s = 0; s < 6; ++s) {
            const double a = s * M_PI / 3 + i * 0.4, d = 60 - i * 5.5;
            canvas.disc(tipX + d * std::cos(a), tipY + d * std::sin(a), 2.5, {255, 230, 140});
        }
    } else if (i < 20) {
        // The throw: the orb flies in an arc to the rock, its trail behind it.
        for (int k = 4; k >= 0; --k) {
            const double u = std::max(0.0, (i - 10 - k * 0.6) / 9.0);
            const double ox = tipX + (rockX - tipX) * u, oy = tipY + (rockY - 20 - tipY) * u - 70 * std::sin(M_PI * u);
            canvas.glow(ox, oy, 48 - k * 7, {255, 200, 120}, 0.7 - k * 0.12);
            if (k == 0) canvas.disc(ox, oy, 13, {255, 252, 230});
        }
    } else {
        // The burst: rings spreading from the rock, fading as they go.
        const double u = (i - 20) / 9.0;
        canvas.glow(rockX, rockY - 20, 140 * (1 - u) + 30, {255, 220, 150}, 0.9 * (1 - u));
        for (int k = 0; k < 3; ++k) {
            const double r = 20 + (u * 170) - k * 40;
            if (r > 4) canvas.ring(rockX, rockY - 20, r, 6, {255, 244, 200}, std::clamp(1 - u * 0.9, 0.0, 1.0));
        }
    }
    // The clip's progress along the bottom.
    canvas.box(0, kHeight - 6, kWidth, kHeight, {20, 16, 24});
    canvas.box(0, kHeight - 6, static_cast<int>(kWidth * (i + 1) / kFrames), kHeight, {255, 196, 64});
}

// The tone: a fifth rising over the throw, softly in and out.
float sample(int n, int channel) {
    const double s = n / static_cast<double>(kRate), duration = kFrames / static_cast<double>(kFps);
    const double f = 220 + 110 * std::min(1.0, s / 2.0);
    const double envelope = std::min(1.0, s / 0.05) * std::min(1.0, (duration - s) / 0.3);
    const double pan = channel == 0 ? 1.0 - 0.3 * s / duration : 0.7 + 0.3 * s / duration;
    return static_cast<float>(0.2 * envelope * pan * std::sin(2 * M_PI * f * s + 0.3 * std::sin(2 * M_PI * 3 * s)));
}

[[noreturn]] void fail(const std::string& what, int code = 0) {
    char text[256] = "";
    if (code) av_strerror(code, text, sizeof text);
    std::fprintf(stderr, "make-demo-clip: %s%s%s\n", what.c_str(), code ? ": " : "", text);
    std::exit(1);
}

void check(int code, const std::string& what) {
    if (code < 0) fail(what, code);
}

struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVPacket* packet = av_packet_alloc();

    // Sends a frame (or the end, with none) and writes what comes out.
    void encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
        check(avcodec_send_frame(codec, frame), "send a frame");
        for (;;) {
            const int got = avcodec_receive_packet(codec, packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
            check(got, "encode");
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(format, packet), "write a packet");
        }
    }
};

AVCodecContext* openEncoder(const char* name, Output& out, AVStream** stream) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) fail(std::string("no encoder ") + name);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    *stream = avformat_new_stream(out.format, nullptr);
    if (!context || !*stream) fail("out of memory");
    context->thread_count = 1;
    context->flags |= AV_CODEC_FLAG_BITEXACT;
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return context;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "resources/demo-server/pictures/skill-demo.mp4";
    av_log_set_level(AV_LOG_ERROR);
    Output out;
    check(avformat_alloc_output_context2(&out.format, nullptr, "mp4", path.c_str()), "make the MPEG-4 muxer");
    out.format->flags |= AVFMT_FLAG_BITEXACT;

    out.video = openEncoder("libx264", out, &out.videoStream);
    out.video->width = kWidth;
    out.video->height = kHeight;
    out.video->pix_fmt = AV_PIX_FMT_YUV420P;
    out.video->time_base = {1, kFps};
    out.video->framerate = {kFps, 1};
    out.video->gop_size = kFps;
    av_opt_set(out.video->priv_data, "preset", "medium", 0);
    av_opt_set(out.video->priv_data, "crf", "26", 0);
    av_opt_set(out.video->priv_data, "x264-params", "threads=1:lookahead-threads=1:sliced-threads=0:bframes=0", 0);
    check(avcodec_open2(out.video, nullptr, nullptr), "open the video encoder");
    check(avcodec_parameters_from_context(out.videoStream->codecpar, out.video), "video parameters");
    out.videoStream->time_base = out.video->time_base;

    out.audio = openEncoder("aac", out, &out.audioStream);
    out.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    out.audio->sample_rate = kRate;
    out.audio->bit_rate = 96000;
    av_channel_layout_default(&out.audio->ch_layout, 2);
    out.audio->time_base = {1, kRate};
    check(avcodec_open2(out.audio, nullptr, nullptr), "open the audio encoder");
    check(avcodec_parameters_from_context(out.audioStream->codecpar, out.audio), "audio parameters");
    out.audioStream->time_base = out.audio->time_base;

    check(avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE), "open " + path);
    check(avformat_write_header(out.format, nullptr), "write the header");

    AVFrame* picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = kWidth;
    picture->height = kHeight;
    check(av_frame_get_buffer(picture, 0), "a picture");
    AVFrame* sound = av_frame_alloc();
    sound->format = AV_SAMPLE_FMT_FLTP;
    sound->sample_rate = kRate;
    sound->nb_samples = out.audio->frame_size;
    check(av_channel_layout_copy(&sound->ch_layout, &out.audio->ch_layout), "a sound layout");
    check(av_frame_get_buffer(sound, 0), "a sound buffer");

    const int totalSamples = kRate * kFrames / kFps;
    int nextSample = 0;
    Canvas canvas;
    for (int i = 0; i < kFrames; ++i) {
        drawFrame(canvas, i);
        check(av_frame_make_writable(picture), "a writable picture");
        canvas.toYUV(picture);
        picture->pts = i;
        out.encode(out.video, out.videoStream, picture);
        // The sound up to the end of this frame's time.
        while (nextSample < std::min(totalSamples, (i + 1) * kRate / kFps)) {
            check(av_frame_make_writable(sound), "a writable sound");
            const int count = std::min(out.audio->frame_size, totalSamples - nextSample);
            sound->nb_samples = count;
            for (int c = 0; c < 2; ++c) {
                auto* data = reinterpret_cast<float*>(sound->data[c]);
                for (int n = 0; n < count; ++n) data[n] = sample(nextSample + n, c);
            }
            sound->pts = nextSample;
            nextSample += count;
            out.encode(out.audio, out.audioStream, sound);
        }
    }
    out.encode(out.video, out.videoStream, nullptr);
    out.encode(out.audio, out.audioStream, nullptr);
    check(av_write_trailer(out.format), "write the index");
    avio_closep(&out.format->pb);
    av_frame_free(&picture);
    av_frame_free(&sound);
    av_packet_free(&out.packet);
    avcodec_free_context(&out.video);
    avcodec_free_context(&out.audio);
    avformat_free_context(out.format);
    return 0;
}
