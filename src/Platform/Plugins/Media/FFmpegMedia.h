#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Plugins/PlatformMediaPluginInterface.h"

// The media plugin's entries (PlatformMediaPluginInterface), one file each.
std::unique_ptr<PlatformMediaPluginDemuxer> ffmpegOpenDemuxer(std::shared_ptr<PlatformMediaByteReader> reader,
                                                              std::string* why);
std::optional<PlatformDecodedAudio> ffmpegDecodeAudio(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                      std::string* why);
std::optional<double> ffmpegAudioStreamDuration(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                std::string* why);
std::optional<std::vector<float>> ffmpegResampleMono(const float* samples, std::size_t frames, int inRate, int outRate);
std::unique_ptr<PlatformMediaPluginAudioWriter> ffmpegCreateAudioWriter(const std::string& path,
                                                                        const PlatformAudioFileSettings& settings,
                                                                        std::string* why);
