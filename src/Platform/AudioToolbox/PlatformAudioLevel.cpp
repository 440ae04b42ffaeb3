/*
 * Turns samples into decibels: each meter reduces them to one amplitude, root-mean-square or peak,
 * and both share one conversion that applies the floor.
 */
#include "Platform/AudioToolbox/PlatformAudioLevel.h"

#include <algorithm>
#include <cmath>

float PlatformAudioLevelOfAmplitude(double amplitude) {
    // Negated so that NaN is caught along with zero and negatives before log10. An amplitude of
    // 0.1 passes and gives -20 dB.
    if (!(amplitude > 0)) return kPlatformAudioLevelFloor;
    return std::max(kPlatformAudioLevelFloor, static_cast<float>(20.0 * std::log10(amplitude)));
}

float PlatformAudioAverageLevel(const float* samples, std::size_t count) {
    if (!samples || count == 0) return kPlatformAudioLevelFloor;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return PlatformAudioLevelOfAmplitude(std::sqrt(sum / count));
}

float PlatformAudioPeakLevel(const float* samples, std::size_t count) {
    double peak = 0;
    for (std::size_t i = 0; samples && i < count; ++i)
        peak = std::max(peak, std::fabs(static_cast<double>(samples[i])));
    return PlatformAudioLevelOfAmplitude(peak);
}
