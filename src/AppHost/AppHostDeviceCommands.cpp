// The app host's commands that feed the device's inputs: the microphone, the
// record permission, the proximity sensor, the volume, the headset, the
// network kind; and one that lists what the device played.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <stdexcept>

#include "AppHost/AppHost.h"
#include "Platform/AVFoundation/AVAudioSession.h"
#include "Platform/AudioToolbox/AudioServices.h"
#include "Platform/AudioToolbox/PlatformAudioOutput.h"
#include "Platform/AudioToolbox/PlatformMicrophone.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"

namespace {
using DeviceResult = AppHostCommands::Result;

DeviceResult deviceOk(std::string message = {}) {
    return DeviceResult{true, false, std::move(message)};
}

double deviceNumber(const std::vector<std::string>& args, std::size_t i, const char* what) {
    if (i >= args.size()) throw std::invalid_argument(std::string("expected ") + what);
    const auto value = PlatformNumberText::realFromText(args[i]);
    if (!value) throw std::invalid_argument(std::string(what) + " must be a number");
    return *value;
}

std::string deviceSeconds(double seconds) {
    std::ostringstream text;
    text.precision(3);
    text << std::fixed << seconds;
    return text.str();
}

void deviceSettle() {
    NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
}
}  // namespace

void AppHost::addDeviceCommands() {
    commands_.add(
        "microphone", "microphone tone FREQ SECONDS [DBFS] | microphone file WAV-PATH | microphone silence SECONDS",
        [this](const std::vector<std::string>& args) {
            if (args.empty()) throw std::invalid_argument("expected tone, file or silence");
            bool taken = false;
            std::string why = "the sound is not taken (too long, or out of range)";
            if (args[0] == "tone") {
                const double level = args.size() > 3 ? deviceNumber(args, 3, "the level") : -6;
                taken = PlatformMicrophone::feedTone(deviceNumber(args, 1, "the frequency"),
                                                     deviceNumber(args, 2, "the seconds"), level);
            } else if (args[0] == "file") {
                if (args.size() < 2) throw std::invalid_argument("expected a WAV file");
                taken = PlatformMicrophone::feedWAVFile(inputFile(args[1]), &why);
            } else if (args[0] == "silence") {
                taken = PlatformMicrophone::feedSilence(deviceNumber(args, 1, "the seconds"));
            } else {
                throw std::invalid_argument("expected tone, file or silence");
            }
            if (!taken) return DeviceResult{false, false, "microphone: " + why};
            return deviceOk("microphone: " + deviceSeconds(PlatformMicrophone::queuedDuration()) + " s queued");
        });

    commands_.add(
        "microphone-permission", "microphone-permission grant|deny", [](const std::vector<std::string>& args) {
            if (args.size() != 1 || (args[0] != "grant" && args[0] != "deny")) {
                throw std::invalid_argument("expected grant or deny");
            }
            const bool granted = args[0] == "grant";
            auto session = AVAudioSession::sharedInstance();
            // The answer to the question on screen, else the choice in the settings.
            const bool answered = session->simulateRecordPermissionAnswer(granted);
            if (!answered) {
                session->simulateRecordPermission(granted ? AVAudioSessionRecordPermissionGranted
                                                          : AVAudioSessionRecordPermissionDenied);
            }
            deviceSettle();
            return deviceOk(std::string(answered ? "answered: " : "set: ") + (granted ? "granted" : "denied"));
        });

    commands_.add("proximity", "proximity near|far", [](const std::vector<std::string>& args) {
        if (args.size() != 1 || (args[0] != "near" && args[0] != "far"))
            throw std::invalid_argument("expected near or far");
        auto device = UIDevice::currentDevice();
        device->simulateProximity(args[0] == "near");
        deviceSettle();
        return deviceOk(std::string("proximity state: ") + (device->proximityState() ? "near" : "far") +
                        (device->isProximityMonitoringEnabled() ? "" : " (not monitoring)"));
    });

    commands_.add("volume", "volume LEVEL (0 ... 1)", [](const std::vector<std::string>& args) {
        const double level = deviceNumber(args, 0, "the level");
        if (!(level >= 0 && level <= 1)) throw std::invalid_argument("the level must lie in 0 ... 1");
        auto session = AVAudioSession::sharedInstance();
        session->simulateOutputVolume(static_cast<float>(level));
        deviceSettle();
        return deviceOk("volume: " + deviceSeconds(session->outputVolume()));
    });

    commands_.add("headset", "headset in|out", [](const std::vector<std::string>& args) {
        if (args.size() != 1 || (args[0] != "in" && args[0] != "out"))
            throw std::invalid_argument("expected in or out");
        auto session = AVAudioSession::sharedInstance();
        session->simulateWiredHeadset(args[0] == "in");
        deviceSettle();
        const auto route = session->currentRoute();
        return deviceOk("output: " + (route.outputs.empty() ? std::string("none") : route.outputs.front().portType));
    });

    commands_.add("network", "network wifi|2g|3g|4g|none", [](const std::vector<std::string>& args) {
        const std::string kind = args.empty() ? "" : args[0];
        if (kind == "wifi") {
            PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWiFi);
        } else if (kind == "2g" || kind == "3g" || kind == "4g") {
            PlatformReachability::setCellularGeneration(kind == "2g"   ? PlatformDataNetworkType2G
                                                        : kind == "3g" ? PlatformDataNetworkType3G
                                                                       : PlatformDataNetworkType4G);
            PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWWAN);
        } else if (kind == "none") {
            PlatformReachability::setStatus(PlatformReachabilityStatusNotReachable);
        } else {
            throw std::invalid_argument("expected wifi, 2g, 3g, 4g or none");
        }
        deviceSettle();
        const std::string name = PlatformReachability::dataNetworkTypeName(PlatformReachability::dataNetworkType());
        return deviceOk("network: " + (name.empty() ? std::string("none") : name));
    });

    // Another app on the device, one that answers the URLs of a scheme (the
    // publisher's games are found this way).
    // The device's date and time (what the app's dates read; timers go on
    // by the monotonic clock), so that times the app shows come out the same
    // on every run.
    commands_.add("wall-clock", "wall-clock YYYY-MM-DDTHH:MM:SSZ", [](const std::vector<std::string>& args) {
        std::tm fields{};
        char zone = 0;
        int used = 0;
        if (args.size() != 1 ||
            std::sscanf(args[0].c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &fields.tm_year, &fields.tm_mon,
                        &fields.tm_mday, &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &zone, &used) != 7 ||
            zone != 'Z' || used != static_cast<int>(args[0].size()) || fields.tm_mon < 1 || fields.tm_mon > 12 ||
            fields.tm_mday < 1 || fields.tm_mday > 31 || fields.tm_hour > 23 || fields.tm_min > 59 ||
            fields.tm_sec > 60)
            throw std::invalid_argument("expected a UTC time like 2026-12-16T12:00:00Z");
        fields.tm_year -= 1900;
        fields.tm_mon -= 1;
        PlatformClock::setWallTime(static_cast<double>(timegm(&fields)));
        deviceSettle();
        return deviceOk();
    });

    commands_.add("app-install", "app-install SCHEME", [](const std::vector<std::string>& args) {
        if (args.size() != 1 || args[0].empty() || args[0].find(':') != std::string::npos)
            throw std::invalid_argument("expected a URL scheme (without \":\")");
        UIApplication::sharedApplication()->registerURLHandler(args[0], [](const NSURL&) { return true; });
        deviceSettle();
        return deviceOk("installed: an app for " + args[0] + ": URLs");
    });

    commands_.add("sounds", "sounds", [](const auto&) {
        std::ostringstream text;
        for (const auto& e : PlatformSystemSounds::events()) {
            static const char* const kinds[] = {"sound", "alert", "vibration"};
            text << kinds[static_cast<int>(e.kind)] << " " << e.soundID;
            if (!e.path.empty()) text << " " << e.path.substr(e.path.find_last_of('/') + 1);
            text << "\n";
        }
        for (const auto& p : PlatformAudioOutput::played()) {
            text << "played " << p.source << " " << deviceSeconds(p.mediaStart) << "-" << deviceSeconds(p.mediaEnd)
                 << " s on " << p.outputPort << "\n";
        }
        std::string out = text.str();
        if (out.empty()) return deviceOk("nothing played");
        out.pop_back();
        return deviceOk(out);
    });
}
