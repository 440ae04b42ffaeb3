/*
 * Keeps a process-wide table of system sounds and a log of their plays, both behind one mutex.
 * Creating a sound reads and decodes its file once, to validate it and learn its duration; the
 * path and that duration are kept, not the samples. Playing looks the id up and appends an event,
 * and the query calls answer from that log.
 */
#include "Platform/AudioToolbox/AudioServices.h"

#include <map>
#include <memory>
#include <mutex>

#include "Platform/AudioToolbox/PlatformAudioDecoding.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {
struct SystemSoundRecord {
    std::string path;
    double duration = 0;
};
struct SystemSoundsState {
    std::mutex mutex;  // creation and disposal may come from any thread
    std::map<SystemSoundID, SystemSoundRecord> sounds;
    SystemSoundID nextID = 4096;
    std::vector<PlatformSystemSoundEvent> events;
};
// Allocated once and not deleted, so calls made during static destruction still find a live mutex
// and table.
SystemSoundsState& systemSounds() {
    static auto* state = new SystemSoundsState();
    return *state;
}

void systemSoundPlay(SystemSoundID soundID, bool alert) {
    ZUN_ASSERT_MAIN_THREAD();
    auto& s = systemSounds();
    std::lock_guard<std::mutex> lock(s.mutex);
    PlatformSystemSoundEvent event;
    event.soundID = soundID;
    event.time = PlatformClock::now();
    if (soundID == kSystemSoundID_Vibrate) {
        event.kind = PlatformSystemSoundEvent::Kind::Vibration;
    } else {
        auto it = s.sounds.find(soundID);
        // An id without a record leaves before push_back, so the half-filled event is dropped.
        if (it == s.sounds.end()) return;
        event.kind = alert ? PlatformSystemSoundEvent::Kind::Alert : PlatformSystemSoundEvent::Kind::Sound;
        event.path = it->second.path;
        event.duration = it->second.duration;
    }
    s.events.push_back(std::move(event));
}
}  // namespace

OSStatus AudioServicesCreateSystemSoundID(const NSURL& url, SystemSoundID* outSoundID) {
    if (!outSoundID || !url.isFileURL()) return kAudioServicesBadSpecifierSizeError;
    const std::string path = url.path();
    auto bytes = dataWithContentsOfFile(path);
    if (!bytes) return kAudioServicesSystemSoundUnspecifiedError;
    auto decoded = PlatformAudioDecoding::decode(std::make_shared<const NSData>(std::move(*bytes)));
    // A file cut short still decodes, with failedAt set; it is refused here, as is a stream
    // without a single frame.
    if (!decoded || decoded->failedAt || decoded->frameCount() == 0) return kAudioServicesSystemSoundUnspecifiedError;
    if (decoded->decodedDuration() > kPlatformSystemSoundMaximumDuration) {
        return kAudioServicesSystemSoundExceededMaximumDurationError;
    }
    // The lock is taken only now, so reading and decoding a file do not hold up other threads.
    auto& s = systemSounds();
    std::lock_guard<std::mutex> lock(s.mutex);
    const SystemSoundID id = s.nextID++;
    s.sounds[id] = SystemSoundRecord{path, decoded->decodedDuration()};
    *outSoundID = id;
    return kAudioServicesNoError;
}

OSStatus AudioServicesDisposeSystemSoundID(SystemSoundID soundID) {
    auto& s = systemSounds();
    std::lock_guard<std::mutex> lock(s.mutex);
    // erase answers how many records went, so disposing of the same id twice reports an error the
    // second time. Logged events hold their own copy of the path and are unaffected.
    return s.sounds.erase(soundID) ? kAudioServicesNoError : kAudioServicesSystemSoundUnspecifiedError;
}

void AudioServicesPlaySystemSound(SystemSoundID soundID) {
    systemSoundPlay(soundID, false);
}

void AudioServicesPlayAlertSound(SystemSoundID soundID) {
    systemSoundPlay(soundID, true);
}

std::vector<PlatformSystemSoundEvent> PlatformSystemSounds::events() {
    auto& s = systemSounds();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.events;
}

void PlatformSystemSounds::clear() {
    auto& s = systemSounds();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.events.clear();
}

std::size_t PlatformSystemSounds::vibrationCount() {
    std::size_t n = 0;
    // events() takes the non-recursive mutex itself, so it must not be held here. One Sound, one
    // Alert and one Vibration count as 2.
    for (const auto& e : events()) {
        if (e.kind != PlatformSystemSoundEvent::Kind::Sound) ++n;
    }
    return n;
}
