#pragma once

// The domain and codes of AVFoundation's errors.
inline constexpr const char* AVFoundationErrorDomain = "AVFoundationErrorDomain";
enum : long {
    AVErrorUnknown = -11800,
    AVErrorFileFormatNotRecognized = -11828,
    AVErrorFailedToParse = -11853,
    AVErrorDecodeFailed = -11821,
    AVErrorOperationNotSupportedForAsset = -11838,
};
