/*
 * Simulates a microphone driven by the platform clock. The feed functions check and convert
 * samples and append them to one queue; capture() works out how many samples are due by the clock,
 * takes them from the queue, pads with silence and passes them to the listeners. The first
 * listener sets the clock origin and starts the timer, and the last one to leave stops it. All of
 * them share one unlocked state.
 */
#include "Platform/AudioToolbox/PlatformMicrophone.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "Platform/AudioToolbox/PlatformWAV.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformPlugin.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/Plugins/PlatformMediaPluginInterface.h"

namespace {
struct MicrophoneState {
    std::vector<float> queue;
    // Samples before this index have been heard. It never passes queue.size(), which the unsigned
    // subtractions below rely on.
    std::size_t queueHead = 0;
    std::map<std::uint64_t, PlatformMicrophone::Listener> listeners;
    std::uint64_t nextToken = 1;
    double listeningSince = 0;      // clock time when the current listening began
    std::uint64_t producedNow = 0;  // samples handed out since then
    std::uint64_t producedTotal = 0;
    std::shared_ptr<NSTimer> timer;
};

MicrophoneState& microphoneState() {
    static auto* state = new MicrophoneState();  // never destroyed: timers may outlive static destruction
    return *state;
}

// std::clamp would let NaN through, hence the finite test first.
float microphoneClean(float v) {
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

// NaN and negative lengths fail the first comparison. The small tolerance lets a feed fill the
// queue exactly despite rounding: with 299 s waiting, 1 s fits and 1.5 s does not.
bool microphoneHasRoom(double seconds) {
    const auto& s = microphoneState();
    const double queued = static_cast<double>(s.queue.size() - s.queueHead) / PlatformMicrophone::kSampleRate;
    return seconds >= 0 && queued + seconds <= PlatformMicrophone::kMaxQueuedSeconds + 1e-9;
}

void microphoneAppend(const float* mono, std::size_t count) {
    auto& s = microphoneState();
    // Heard samples are erased only once they are more than half of the vector, so the cost of
    // moving the rest is spread over many feeds: with 60 of 100 heard, 40 are moved.
    if (s.queueHead > 0 && s.queueHead * 2 > s.queue.size()) {
        s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(s.queueHead));
        s.queueHead = 0;
    }
    s.queue.reserve(s.queue.size() + count);
    for (std::size_t i = 0; i < count; ++i) s.queue.push_back(microphoneClean(mono[i]));
}
}  // namespace

bool PlatformMicrophone::feedSamples(const float* samples, std::size_t frames, double sampleRate, int channels) {
    ZUN_ASSERT_MAIN_THREAD();
    // The range test is negated so that a NaN rate is refused too.
    if (!(sampleRate >= 1 && sampleRate <= PlatformWAV::kMaxSampleRate) || channels < 1 ||
        channels > PlatformWAV::kMaxChannels || (frames > 0 && !samples)) {
        return false;
    }
    if (frames == 0) return true;
    // Checked before anything is appended, so a refused feed leaves the queue as it was.
    if (!microphoneHasRoom(static_cast<double>(frames) / sampleRate)) return false;
    std::vector<float> mono(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        // Each channel is cleaned before mixing, so a bad value does not spoil its frame: 0.5 and
        // NaN mix to 0.25.
        for (int c = 0; c < channels; ++c) sum += microphoneClean(samples[f * channels + c]);
        mono[f] = static_cast<float>(sum / channels);
    }
    // Only a rate of exactly 44100 skips the resampler; 44100.4 rounds to the same number but
    // fails the floor test.
    if (std::lround(sampleRate) == std::lround(kSampleRate) && sampleRate == std::floor(sampleRate)) {
        microphoneAppend(mono.data(), mono.size());
        return true;
    }
    // Resampled by FFmpeg's swresample, which takes whole rates: a
    // fractional rate is close enough rounded.
    const int inRate = std::max(1, static_cast<int>(std::lround(sampleRate)));
    auto out = PlatformPlugin::interface<PlatformMediaPluginInterface>().resampleMono(mono.data(), mono.size(), inRate,
                                                                                      static_cast<int>(kSampleRate));
    if (!out) return false;
    microphoneAppend(out->data(), out->size());
    return true;
}

bool PlatformMicrophone::feedWAV(const NSData& bytes, std::string* why) {
    ZUN_ASSERT_MAIN_THREAD();
    auto audio = PlatformWAV::read(bytes, why);
    if (!audio) return false;
    if (!feedSamples(audio->samples.data(), audio->frameCount(), audio->sampleRate, audio->channels)) {
        if (why) *why = "the samples cannot be taken";
        return false;
    }
    return true;
}

bool PlatformMicrophone::feedWAVFile(const std::string& path, std::string* why) {
    auto bytes = dataWithContentsOfFile(path);
    if (!bytes) {
        if (why) *why = "cannot read " + path;
        return false;
    }
    return feedWAV(*bytes, why);
}

bool PlatformMicrophone::feedTone(double frequency, double seconds, double levelDBFS) {
    ZUN_ASSERT_MAIN_THREAD();
    // Frequencies above half the sample rate cannot be represented and are refused, as are levels
    // above full scale.
    if (!microphoneHasRoom(seconds) || !(frequency >= 0 && frequency <= kSampleRate / 2) || std::isnan(levelDBFS) ||
        levelDBFS > 0) {
        return false;
    }
    // Negative infinity is allowed and means silence, which feedSilence uses; -20 gives 10^-1 =
    // 0.1.
    const double amplitude = std::isinf(levelDBFS) ? 0.0 : std::pow(10.0, levelDBFS / 20.0);
    const auto count = static_cast<std::size_t>(std::llround(seconds * kSampleRate));
    std::vector<float> tone(count);
    for (std::size_t i = 0; i < count; ++i) {
        tone[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / kSampleRate));
    }
    microphoneAppend(tone.data(), tone.size());
    return true;
}

bool PlatformMicrophone::feedSilence(double seconds) {
    return feedTone(0, seconds, -INFINITY);
}

double PlatformMicrophone::queuedDuration() {
    auto& s = microphoneState();
    return static_cast<double>(s.queue.size() - s.queueHead) / kSampleRate;
}

void PlatformMicrophone::clearQueue() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& s = microphoneState();
    s.queue.clear();
    s.queueHead = 0;
}

std::uint64_t PlatformMicrophone::addListener(Listener listener) {
    ZUN_ASSERT_MAIN_THREAD();
    auto& s = microphoneState();
    // Brings the present listeners up to now before the new one joins, so it does not hear time
    // from before it was added. Without listeners this returns at once.
    capture();
    if (s.listeners.empty()) {
        s.listeningSince = PlatformClock::now();
        s.producedNow = 0;
        s.timer = NSTimer::timerWithTimeInterval(kCaptureInterval, true, [](NSTimer&) { capture(); });
        NSRunLoop::mainRunLoop()->addTimer(s.timer, NSRunLoopCommonModes);
    }
    const std::uint64_t token = s.nextToken++;
    s.listeners.emplace(token, std::move(listener));
    return token;
}

void PlatformMicrophone::removeListener(std::uint64_t token) {
    ZUN_ASSERT_MAIN_THREAD();
    auto& s = microphoneState();
    if (!s.listeners.count(token)) return;
    // Must run before the erase, or the leaving listener would lose the samples since the last
    // capture.
    capture();
    s.listeners.erase(token);
    // The timer may already be gone here, when a listener called by capture() removed the last
    // entry itself.
    if (s.listeners.empty() && s.timer) {
        s.timer->invalidate();
        s.timer.reset();
    }
}

void PlatformMicrophone::capture() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& s = microphoneState();
    if (s.listeners.empty()) return;
    const double elapsed = std::max(0.0, PlatformClock::now() - s.listeningSince);
    // Counted from the origin rather than summed per interval, so rounding does not build up. At
    // 0.1 s 4410 samples are due; at 0.25 s the target is 11025, so 6615 new ones are handed out.
    const auto target = static_cast<std::uint64_t>(std::llround(elapsed * kSampleRate));
    if (target <= s.producedNow) return;
    const std::size_t count = static_cast<std::size_t>(target - s.producedNow);
    std::vector<float> heard(count, 0.0f);
    const std::size_t fromQueue = std::min(count, s.queue.size() - s.queueHead);
    std::copy_n(s.queue.begin() + static_cast<std::ptrdiff_t>(s.queueHead), fromQueue, heard.begin());
    s.queueHead += fromQueue;
    // The counters and queueHead move on before the listeners run, so a listener that calls
    // capture() gets no sample twice.
    s.producedNow = target;
    s.producedTotal += count;
    // A listener may remove itself (or others) while it hears.
    std::vector<Listener> listeners;
    // The functions are copied, so a listener removed by an earlier one in this round still hears
    // this batch.
    for (const auto& [token, listener] : s.listeners) listeners.push_back(listener);
    for (const auto& listener : listeners) listener(heard.data(), heard.size());
}

// Adds up all listening periods, as producedTotal is not reset when a new one begins.
double PlatformMicrophone::heardDuration() {
    return static_cast<double>(microphoneState().producedTotal) / kSampleRate;
}
