/*
 * Keeps the played stretches in one process-wide vector without a lock, which is why each entry
 * point asserts the main thread; played() hands out a copy that later records do not change.
 */
#include "Platform/AudioToolbox/PlatformAudioOutput.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {
std::vector<PlatformPlayedAudio>& audioOutputLog() {
    static auto* log = new std::vector<PlatformPlayedAudio>();
    return *log;
}
}  // namespace

void PlatformAudioOutput::record(PlatformPlayedAudio played) {
    ZUN_ASSERT_MAIN_THREAD();
    audioOutputLog().push_back(std::move(played));
}

std::vector<PlatformPlayedAudio> PlatformAudioOutput::played() {
    ZUN_ASSERT_MAIN_THREAD();
    return audioOutputLog();
}

void PlatformAudioOutput::clear() {
    ZUN_ASSERT_MAIN_THREAD();
    audioOutputLog().clear();
}
