#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSComparisonResult.h"

// Facts about the (simulated) device. Every fact has a default and can be set
// by tests or the app host; set them before the code that reads them first
// runs (screens, for example, keep the width they saw first).
//
// Defaults: system version "9.3", model "iPhone", machine identifier
// "iPhone7,2", name "iPhone", screen 375 x 667 points at scale 2, preferred
// languages {"zh-Hans"}, and a vendor identifier (upper-case UUID text) made
// once per sandbox root and kept in <root>/Device/identifierForVendor.
class PlatformDevice {
public:
    static std::string systemVersion();
    static void setSystemVersion(std::string version);
    // compareVersions(systemVersion(), version): the system version against a
    // version text, numerically ("8.10" > "8.9").
    static NSComparisonResult compareSystemVersion(std::string_view version);

    static std::string model();
    static void setModel(std::string model);
    static std::string name();
    static void setName(std::string name);
    // The hardware machine name ("hw.machine").
    static std::string machineIdentifier();
    static void setMachineIdentifier(std::string identifier);

    // Whether the screen senses how firmly it is pressed (3D Touch). Unless
    // set, it follows the machine: the phones that have it ("iPhone8,1",
    // "iPhone8,2", "iPhone9,…", "iPhone10,…") on system 9.0 or later. The
    // default machine ("iPhone7,2") has none.
    static bool supportsForceTouch();
    static void setSupportsForceTouch(std::optional<bool> supports);

    // None: the device does not answer a vendor identifier.
    static std::optional<std::string> identifierForVendor();
    static void setIdentifierForVendor(std::optional<std::string> identifier);

    static CGRect screenBounds();
    static CGFloat screenScale();
    static void setScreen(CGSize size, CGFloat scale);

    // The advertising identifier (upper-case UUID text), made once per
    // sandbox root like the vendor identifier; settable.
    static std::string advertisingIdentifier();
    static void setAdvertisingIdentifier(std::string identifier);

    // The cellular provider's name; none (the default) without a SIM.
    static std::optional<std::string> carrierName();
    static void setCarrierName(std::optional<std::string> name);

    // The Wi-Fi network the device is joined to; none (the default) when it
    // is on none. The interface it is reported for is "en0".
    struct WiFiNetwork {
        std::string ssid;
        std::string bssid;  // "aa:bb:cc:dd:ee:ff"
    };
    static std::optional<WiFiNetwork> currentWiFiNetwork();
    static void setCurrentWiFiNetwork(std::optional<WiFiNetwork> network);

    // The link-layer address the system hands to apps for "en0": the fixed
    // value "02:00:00:00:00:00" (systems from 7.0 hide the real one), as the
    // six bytes.
    static std::vector<unsigned char> linkLayerAddress();

    static std::vector<std::string> preferredLanguages();
    static void setPreferredLanguages(std::vector<std::string> languages);
    // Whether the first preferred language is Chinese ("zh…"): the system's
    // own texts (its buttons, albums, prompts) then read in Chinese.
    static bool speaksChinese();

    // The system call by name for the keys the app reads ("hw.machine": the
    // machine identifier as NUL-terminated text). With oldp null, *oldlenp
    // receives the size needed. Answers 0, or -1 with errno (ENOENT unknown
    // name, ENOMEM buffer too small, EPERM when asked to set a value).
    static int sysctlbyname(const char* name, void* oldp, std::size_t* oldlenp, const void* newp, std::size_t newlen);
};
