#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSData.h"
#include "Platform/Plugins/PlatformMediaPluginInterface.h"

// Internal to the audio stand-ins: the first audio stream of a media file
// decoded whole into float samples (FFmpeg in the media plugin,
// docs/platform-plugins.md; PlatformDecodedAudio says what comes back).
//
// A file that ends before its stream says it should (cut short), or whose
// packets stop decoding, is still answered: the samples decoded up to there,
// with failedAt set to where decoding stopped. Only bytes that are no audio
// file at all (unreadable header, no audio stream, no decoder) answer none.
class PlatformAudioDecoding {
public:
    [[nodiscard]] static std::optional<PlatformDecodedAudio> decode(std::shared_ptr<const NSData> bytes,
                                                                    std::string* why = nullptr);
    // Only the headers: the stream's duration in seconds (negative when they
    // do not say), or none when the bytes are no audio file.
    [[nodiscard]] static std::optional<double> streamDuration(std::shared_ptr<const NSData> bytes,
                                                              std::string* why = nullptr);
};
