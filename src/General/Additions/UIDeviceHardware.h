#pragma once

#include <string>

// The device's hardware model.
class UIDeviceHardware {
public:
    UIDeviceHardware() = delete;

    // The machine identifier ("hw.machine"), for example "iPhone7,2"; empty
    // when the system does not answer it.
    static std::string platform();

    // The model name for platform() ("iPhone 6"); "Simulator" for "i386" and
    // "x86_64"; an identifier the table does not know comes back unchanged.
    static std::string platformString();

    // The model name for a given identifier, by the same table.
    static std::string platformStringForIdentifier(const std::string& identifier);
};
