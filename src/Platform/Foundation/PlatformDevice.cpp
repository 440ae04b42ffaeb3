#include "Platform/Foundation/PlatformDevice.h"

#include "Platform/Foundation/NSStringCompare.h"

#include <uuid/uuid.h>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/Foundation/PlatformSandbox.h"

namespace {

struct Facts {
    std::string systemVersion = "9.3";
    std::string model = "iPhone";
    std::string name = "iPhone";
    std::string machine = "iPhone7,2";
    std::optional<bool> forceTouch;
    bool vendorSet = false;
    std::optional<std::string> vendor;
    std::vector<std::string> languages{"zh-Hans"};
    std::optional<std::string> advertising;
    std::optional<std::string> carrier;
    std::optional<PlatformDevice::WiFiNetwork> wifi;
};

std::mutex gDeviceMutex;
// The screen's scale, beside the other facts: read without the mutex (text
// measuring reads it for every text with inline images), written with the
// screen's size under it.
std::atomic<CGFloat> gScreenScale{2};
// The screen's size, read without the mutex as well (a list's cells read it
// at every reuse): written under the mutex between two steps of the sequence
// (odd while a write is on its way), read again when a write came between.
std::atomic<std::uint64_t> gScreenSequence{0};
std::atomic<CGFloat> gScreenWidth{375};
std::atomic<CGFloat> gScreenHeight{667};
// Never destroyed: queues read the device's facts while the process exits.
Facts& facts() {
    static auto* f = new Facts;
    return *f;
}

bool isUuidText(const std::string& text) {
    uuid_t parsed;
    return text.size() == 36 && uuid_parse(text.c_str(), parsed) == 0;
}

// The vendor identifier kept under the sandbox root, made on first use.
std::optional<std::string> storedVendorIdentifier() {
    const auto path = PlatformSandbox::root() / "Device" / "identifierForVendor";
    if (auto text = PlatformFileIO::read(path.string()); text && isUuidText(*text)) return *text;
    uuid_t id;
    uuid_generate_random(id);
    char text[37];
    uuid_unparse_upper(id, text);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    PlatformFileIO::writeAtomically(path.string(), text, std::nullopt);
    return std::string(text);
}

}  // namespace

std::string PlatformDevice::systemVersion() {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    return facts().systemVersion;
}

void PlatformDevice::setSystemVersion(std::string version) {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    facts().systemVersion = std::move(version);
}

NSComparisonResult PlatformDevice::compareSystemVersion(std::string_view version) {
    return compareVersions(systemVersion(), version);
}

std::string PlatformDevice::model() {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    return facts().model;
}

void PlatformDevice::setModel(std::string model) {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    facts().model = std::move(model);
}

std::string PlatformDevice::name() {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    return facts().name;
}

void PlatformDevice::setName(std::string name) {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    facts().name = std::move(name);
}

std::string PlatformDevice::machineIdentifier() {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    return facts().machine;
}

void PlatformDevice::setMachineIdentifier(std::string identifier) {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    facts().machine = std::move(identifier);
}

bool PlatformDevice::supportsForceTouch() {
    std::string machine;
    {
        std::lock_guard<std::mutex> lock(gDeviceMutex);
        if (facts().forceTouch) return *facts().forceTouch;
        machine = facts().machine;
    }
    if (compareSystemVersion("9.0") == NSOrderedAscending) return false;
    static const char* const kForceTouchPhones[] = {"iPhone8,1", "iPhone8,2", "iPhone9,", "iPhone10,"};
    for (const char* prefix : kForceTouchPhones) {
        if (machine.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

void PlatformDevice::setSupportsForceTouch(std::optional<bool> supports) {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    facts().forceTouch = supports;
}

std::optional<std::string> PlatformDevice::identifierForVendor() {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    Facts& f = facts();
    if (!f.vendorSet) {
        f.vendor = storedVendorIdentifier();
        f.vendorSet = true;
    }
    return f.vendor;
}

void PlatformDevice::setIdentifierForVendor(std::optional<std::string> identifier) {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    facts().vendor = std::move(identifier);
    facts().vendorSet = true;
}

CGRect PlatformDevice::screenBounds() {
    for (;;) {
        const std::uint64_t before = gScreenSequence.load(std::memory_order_acquire);
        const CGSize size{gScreenWidth.load(std::memory_order_relaxed), gScreenHeight.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        if ((before & 1) == 0 && gScreenSequence.load(std::memory_order_relaxed) == before) {
            return CGRect{CGPointZero, size};
        }
    }
}

CGFloat PlatformDevice::screenScale() {
    return gScreenScale.load(std::memory_order_relaxed);
}

void PlatformDevice::setScreen(CGSize size, CGFloat scale) {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    const std::uint64_t sequence = gScreenSequence.load(std::memory_order_relaxed);
    gScreenSequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    gScreenWidth.store(size.width, std::memory_order_relaxed);
    gScreenHeight.store(size.height, std::memory_order_relaxed);
    gScreenSequence.store(sequence + 2, std::memory_order_release);
    gScreenScale.store(scale, std::memory_order_relaxed);
}

std::string PlatformDevice::advertisingIdentifier() {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    if (!facts().advertising) {
        const auto path = PlatformSandbox::root() / "Device" / "advertisingIdentifier";
        if (auto text = PlatformFileIO::read(path.string()); text && isUuidText(*text)) {
            facts().advertising = *text;
        } else {
            uuid_t id;
            uuid_generate_random(id);
            char made[37];
            uuid_unparse_upper(id, made);
            std::error_code ec;
            std::filesystem::create_directories(path.parent_path(), ec);
            PlatformFileIO::writeAtomically(path.string(), made, std::nullopt);
            facts().advertising = std::string(made);
        }
    }
    return *facts().advertising;
}

void PlatformDevice::setAdvertisingIdentifier(std::string identifier) {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    facts().advertising = std::move(identifier);
}

std::optional<std::string> PlatformDevice::carrierName() {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    return facts().carrier;
}

void PlatformDevice::setCarrierName(std::optional<std::string> name) {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    facts().carrier = std::move(name);
}

std::optional<PlatformDevice::WiFiNetwork> PlatformDevice::currentWiFiNetwork() {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    return facts().wifi;
}

void PlatformDevice::setCurrentWiFiNetwork(std::optional<WiFiNetwork> network) {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    facts().wifi = std::move(network);
}

std::vector<unsigned char> PlatformDevice::linkLayerAddress() {
    return {0x02, 0x00, 0x00, 0x00, 0x00, 0x00};
}

std::vector<std::string> PlatformDevice::preferredLanguages() {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    return facts().languages;
}

void PlatformDevice::setPreferredLanguages(std::vector<std::string> languages) {
    std::lock_guard<std::mutex> lock(gDeviceMutex);
    facts().languages = std::move(languages);
}

bool PlatformDevice::speaksChinese() {
    const auto languages = preferredLanguages();
    return !languages.empty() && languages.front().rfind("zh", 0) == 0;
}

int PlatformDevice::sysctlbyname(const char* name, void* oldp, std::size_t* oldlenp, const void* newp,
                                 std::size_t newlen) {
    if (!name || std::strcmp(name, "hw.machine") != 0) {
        errno = ENOENT;
        return -1;
    }
    if (newp || newlen) {
        errno = EPERM;
        return -1;
    }
    const std::string value = machineIdentifier();
    const std::size_t needed = value.size() + 1;
    if (!oldlenp) {
        errno = EINVAL;
        return -1;
    }
    if (!oldp) {
        *oldlenp = needed;
        return 0;
    }
    if (*oldlenp < needed) {
        errno = ENOMEM;
        return -1;
    }
    std::memcpy(oldp, value.c_str(), needed);
    *oldlenp = needed;
    return 0;
}
