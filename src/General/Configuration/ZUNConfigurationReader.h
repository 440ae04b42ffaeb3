#pragma once

#include <memory>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

// Keys of the bundle configuration that its readers share.
inline constexpr const char* ZUNConfigurationHostKey = "HOST";
inline constexpr const char* ZUNConfigurationFilePickerIsProductionEnvironmentKey = "FilePickerIsProductionEnvironment";
inline constexpr const char* ZUNConfigurationFilePickerProjectNameKey = "FilePickerProjectName";

// The read-only deployment settings shipped in the bundle resource
// "configuration.plist", read once per run.
class ZUNConfigurationReader : public NSObject {
public:
    // The shared reader, created once (thread-safe); it loads the list when made.
    static std::shared_ptr<ZUNConfigurationReader> reader();

    ZUNConfigurationReader();
    ~ZUNConfigurationReader() override;

    // Reads the bundle resource "configuration" of type "plist" into config();
    // leaves config() null when it is missing or not a dictionary list.
    void loadConfig();

    // The dictionary read, or null.
    const Json& config() const;

    // The value for the key, or null (also when there is no config).
    Json objectForKey(const std::string& key) const;
    Json operator[](const std::string& key) const { return objectForKey(key); }

    // A value read as the platform's BOOL: a boolean, a non-zero number, or a
    // text that starts (after blanks and an optional sign and zeros) with a
    // non-zero digit or with "Y", "y", "T" or "t". Absent or anything else is NO.
    bool boolForKey(const std::string& key) const;

private:
    std::unique_ptr<Json> config_;
};
