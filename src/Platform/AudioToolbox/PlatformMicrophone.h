#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Platform/Foundation/NSData.h"

// The device's microphone: what it hears is fed by tests and the app host.
//
// Fed sound waits in a queue and is heard from the moment something listens
// (a recorder that records): from then on the microphone hands its listeners
// kSampleRate mono samples per second of the platform clock, queued sound
// first, silence when the queue is empty. Listeners hear the time up to now
// whenever capture() runs: the recorders call it when they are asked for
// their time or levels and when they stop, and the microphone runs it every
// kCaptureInterval seconds (a timer on the main run loop, common modes) while
// anyone listens. Under the manual clock the samples thus follow advance().
//
// Fed samples are mixed to mono, resampled to kSampleRate, and clamped to
// [-1, 1] (NaN and infinities are heard as 0).
//
// Main thread only.
class PlatformMicrophone {
public:
    static constexpr double kSampleRate = 44100;
    static constexpr double kCaptureInterval = 0.1;
    // At most this much fed sound waits (five minutes, 53 MB of samples); a
    // feed that would go past it is refused whole.
    static constexpr double kMaxQueuedSeconds = 300;

    // Interleaved samples, frames × channels, at sampleRate (1 Hz to 384 kHz,
    // 1 to 8 channels; other shapes are refused with false).
    static bool feedSamples(const float* samples, std::size_t frames, double sampleRate, int channels);
    // A RIFF/WAVE file (see PlatformWAV); false with the reason when refused.
    static bool feedWAV(const NSData& bytes, std::string* why = nullptr);
    static bool feedWAVFile(const std::string& path, std::string* why = nullptr);
    // A sine tone whose peak is levelDBFS (0: full scale; -20: a tenth of
    // it).
    static bool feedTone(double frequency, double seconds, double levelDBFS);
    static bool feedSilence(double seconds);
    // Seconds of fed sound not yet heard.
    static double queuedDuration();
    // Drops the queue.
    static void clearQueue();

    // Samples heard since the listener's previous call, in time order.
    using Listener = std::function<void(const float* samples, std::size_t count)>;
    static std::uint64_t addListener(Listener listener);
    // Hands the listener what it has not heard yet first.
    static void removeListener(std::uint64_t token);
    static void capture();
    // Total seconds the microphone has listened for (while anyone listened).
    static double heardDuration();
};
