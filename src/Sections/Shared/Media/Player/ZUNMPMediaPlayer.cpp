#include "Sections/Shared/Media/Player/ZUNMPMediaPlayer.h"

#include <nlohmann/json.hpp>
#include "Platform/Foundation/PlatformThreadCheck.h"

ZUNMPMediaPlayer::~ZUNMPMediaPlayer() = default;

bool ZUNMPMediaPlayer::loadURL(const std::string&) {
    ZUN_ASSERT_MAIN_THREAD();
    return false;
}

void ZUNMPMediaPlayer::seekTime(double) {}

Json ZUNMPMediaPlayer::send(long event, const Json& argument) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!callback_) return false;
    auto callback = callback_;
    return callback(event, argument);
}
