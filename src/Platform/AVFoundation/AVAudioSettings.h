#pragma once
#include <cstdint>
#include <string>

#include "Platform/Foundation/NSError.h"

// Keys of a recorder's settings dictionary and the format ids they take.
inline constexpr const char* AVFormatIDKey = "AVFormatIDKey";
inline constexpr const char* AVSampleRateKey = "AVSampleRateKey";
inline constexpr const char* AVNumberOfChannelsKey = "AVNumberOfChannelsKey";
inline constexpr const char* AVEncoderBitRateKey = "AVEncoderBitRateKey";
inline constexpr const char* AVEncoderAudioQualityKey = "AVEncoderAudioQualityKey";

using AudioFormatID = std::uint32_t;
inline constexpr AudioFormatID kAudioFormatLinearPCM = 0x6c70636d;  // 'lpcm'
inline constexpr AudioFormatID kAudioFormatMPEG4AAC = 0x61616320;   // 'aac '

inline constexpr const char* NSOSStatusErrorDomain = "NSOSStatusErrorDomain";
// Codes of NSOSStatusErrorDomain the recorder and player report.
enum : long {
    kAudioFormatUnsupportedDataFormatError = 0x666d743f,  // 'fmt?'
    kAudioFileInvalidFileError = 0x6474613f,              // 'dta?'
    kAudioFileUnspecifiedError = 0x7768743f,              // 'wht?'
    kAudioFilePermissionsError = 0x70726d3f,              // 'prm?'
};

// An error of NSOSStatusErrorDomain with the code and a description.
NSErrorPtr PlatformOSStatusError(long code, const std::string& description);
