#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"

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

    // The application server's address ("HOST") as a URL, only when it is an
    // https URL or plain http to the loopback host (the rule every SDK keeps,
    // PlatformIsHTTPSOrLoopbackURL): every request, the static-files package
    // and the templates in it come from there. None when it is missing, not a
    // URL or refused; a refused address is said on stderr once per run.
    std::optional<NSURL> applicationServerURL() const;

private:
    std::unique_ptr<Json> config_;
};
