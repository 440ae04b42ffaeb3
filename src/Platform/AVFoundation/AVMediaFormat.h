#pragma once

// The kinds of media a track carries or a capture device records.
inline constexpr const char* AVMediaTypeVideo = "vide";
inline constexpr const char* AVMediaTypeAudio = "soun";
