#pragma once
#include <string>
#include <vector>

// The device's audio output: a record of what was played through it, for
// tests and the app host. Players add one entry for each stretch they played
// without a break (from play to pause, stop, the end or an interruption).
struct PlatformPlayedAudio {
    std::string source;     // the player's file name, or "data"
    double clockStart = 0;  // PlatformClock::now() when the stretch began
    double clockEnd = 0;    // … and ended
    double mediaStart = 0;  // position in the sound, seconds
    double mediaEnd = 0;
    float volume = 1;           // the player's volume (0 … 1)
    double systemVolume = 1;    // the device's output volume at the start
    std::string outputPort;     // the route's output: "Speaker", "Receiver", "Headphones"
    float averageLevel = -160;  // dB of the samples played (before any volume)
};

// Main thread only.
class PlatformAudioOutput {
public:
    static void record(PlatformPlayedAudio played);
    static std::vector<PlatformPlayedAudio> played();
    static void clear();
};
