#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Foundation/NSURL.h"

// System sounds: short sounds made from a file and played by the system, and
// the vibration. Playing records an event (PlatformSystemSounds) with the
// platform clock's time, which is what tests and the app host look at.
using SystemSoundID = std::uint32_t;
using OSStatus = std::int32_t;

inline constexpr SystemSoundID kSystemSoundID_Vibrate = 4095;
inline constexpr OSStatus kAudioServicesNoError = 0;
inline constexpr OSStatus kAudioServicesSystemSoundUnspecifiedError = -1500;
inline constexpr OSStatus kAudioServicesSystemSoundExceededMaximumDurationError = -1502;
inline constexpr OSStatus kAudioServicesBadSpecifierSizeError = 0x21737063;  // '!spc': no URL or no out-parameter

// Sounds up to this long are taken.
inline constexpr double kPlatformSystemSoundMaximumDuration = 30;

// Reads and checks the file (a decodable sound of at most 30 s). On success
// *outSoundID receives a new id (from 4096 up; never 0 or the vibration's)
// and the answer is kAudioServicesNoError; otherwise *outSoundID is left as
// it was.
OSStatus AudioServicesCreateSystemSoundID(const NSURL& url, SystemSoundID* outSoundID);
// Ids that were never made or were disposed of: kAudioServicesSystemSoundUnspecifiedError.
OSStatus AudioServicesDisposeSystemSoundID(SystemSoundID soundID);
// Plays a sound made above, or vibrates for kSystemSoundID_Vibrate; other ids
// play nothing and record nothing.
void AudioServicesPlaySystemSound(SystemSoundID soundID);
// As PlaySystemSound, recorded as an alert (which also vibrates the device).
void AudioServicesPlayAlertSound(SystemSoundID soundID);

struct PlatformSystemSoundEvent {
    enum class Kind { Sound, Alert, Vibration };
    Kind kind = Kind::Sound;
    SystemSoundID soundID = 0;
    std::string path;  // the sound's file; empty for the vibration
    double duration = 0;
    double time = 0;  // PlatformClock::now()
};

// Main thread only.
class PlatformSystemSounds {
public:
    static std::vector<PlatformSystemSoundEvent> events();
    static void clear();
    // Number of vibrations recorded (alone or with an alert).
    static std::size_t vibrationCount();
};
