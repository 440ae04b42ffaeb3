#pragma once
#include <cstddef>

// Levels in decibels relative to full scale, as the device's meters report
// them: 0 dB is full scale, and silence reads kPlatformAudioLevelFloor.
inline constexpr float kPlatformAudioLevelFloor = -160.0f;

// The root-mean-square level of the samples (a full-scale sine reads about
// -3 dB); the floor for none or silence.
float PlatformAudioAverageLevel(const float* samples, std::size_t count);
// The level of the largest magnitude.
float PlatformAudioPeakLevel(const float* samples, std::size_t count);
// 20·log10(amplitude), not below the floor.
float PlatformAudioLevelOfAmplitude(double amplitude);
