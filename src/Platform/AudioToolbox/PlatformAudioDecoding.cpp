/*
 * Forwards decoding and duration queries to the media plugin, which is looked up on each call;
 * null bytes are answered with none before the plugin is reached.
 */
#include "Platform/AudioToolbox/PlatformAudioDecoding.h"

#include "Platform/Foundation/PlatformPlugin.h"

std::optional<PlatformDecodedAudio> PlatformAudioDecoding::decode(std::shared_ptr<const NSData> bytes,
                                                                  std::string* why) {
    // *why is left unwritten on this path.
    if (!bytes) return std::nullopt;
    return PlatformPlugin::interface<PlatformMediaPluginInterface>().decodeAudio(std::move(bytes), why);
}

std::optional<double> PlatformAudioDecoding::streamDuration(std::shared_ptr<const NSData> bytes, std::string* why) {
    if (!bytes) return std::nullopt;
    return PlatformPlugin::interface<PlatformMediaPluginInterface>().audioStreamDuration(std::move(bytes), why);
}
