#pragma once
#include <optional>
#include <string>

// Facts about the device, the system and the network for the analytics batch
// headers and the campaign activation. No state: every fact is computed
// afresh on each call; none where the device does not give it.
class DADeviceInfo {
public:
    // "1.5".
    static std::string sdkVersion();
    // A persistent identifier of 40 lower-case hexadecimal digits, the same on
    // every launch (kept in the user defaults once made).
    static std::string udid();
    // The advertising identifier (UUID text).
    static std::optional<std::string> adid();
    // The identifier for the vendor, or "" when the device answers none.
    static std::string idfv();
    // The system's model name ("iPhone").
    static std::string platform();
    // "iOS".
    static std::string os();
    static std::string osVersionOnlyNumber();
    // os() + " " + osVersionOnlyNumber().
    static std::string osVersion();
    // The hardware identifier ("hw.machine").
    static std::optional<std::string> model();
    // The link-layer address of "en0", "xx:xx:xx:xx:xx:xx"; none on failure.
    static std::optional<std::string> macAddr2();
    // The first Ethernet-type link-layer address; "" when there is none.
    static std::string macAddr();
    // Pixels: "%gx%g" of the screen bounds times the scale.
    static std::string resolution();
    // The cellular provider's name; none without one.
    static std::optional<std::string> carrier();
    // "unreachable", "wifi", "cellular", or none when unknown.
    static std::optional<std::string> networkType();
    // Display names, in the current locale, of the first preferred language
    // and of the current locale's country.
    static std::optional<std::string> localeLanguage();
    static std::optional<std::string> localeCountry();
    // The current Wi-Fi network's name and base station; "" without one.
    // Never logged.
    static std::string wifiSsid();
    static std::string wifiBssid();
};
