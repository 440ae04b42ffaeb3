#include "Sections/Media/Player/ZUNMPMediaPlayer.h"

#include <nlohmann/json.hpp>

ZUNMPMediaPlayer::~ZUNMPMediaPlayer() = default;

bool ZUNMPMediaPlayer::loadURL(const std::string&) {
    return false;
}

void ZUNMPMediaPlayer::seekTime(double) {}

Json ZUNMPMediaPlayer::send(long event, const Json& argument) {
    if (!callback_) return false;
    auto callback = callback_;
    return callback(event, argument);
}
