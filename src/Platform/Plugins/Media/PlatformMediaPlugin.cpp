#include "Platform/Plugins/Media/FFmpegMedia.h"

namespace {
constexpr PlatformMediaPluginInterface kInterface{ffmpegOpenDemuxer, ffmpegDecodeAudio, ffmpegAudioStreamDuration,
                                                  ffmpegResampleMono, ffmpegCreateAudioWriter};
}  // namespace

extern "C" __attribute__((visibility("default"))) const void* zun_plugin_entry(int version) {
    return version == PlatformMediaPluginInterface::kVersion ? &kInterface : nullptr;
}
