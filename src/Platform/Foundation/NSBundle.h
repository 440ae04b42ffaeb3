#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

// A read-only folder of resources with an Info.plist (XML) at its root. The
// main bundle is PlatformSandbox::bundlePath() (resources/ by default), taken
// at first use.
class NSBundle : public NSObject {
public:
    static std::shared_ptr<NSBundle> mainBundle();
    // A bundle over any folder (none when it is not a folder).
    static std::shared_ptr<NSBundle> bundleWithPath(const std::string& path);

    explicit NSBundle(std::string path);
    ~NSBundle() override;

    const std::string& bundlePath() const { return path_; }
    const std::string& resourcePath() const { return path_; }

    // Info.plist as a JSON object (see PlistValue for the mapping), read once;
    // an empty object when it is missing or is not a dictionary property list.
    const Json& infoDictionary() const;
    // The Info.plist value, or null when absent.
    Json objectForInfoDictionaryKey(const std::string& key) const;
    // "CFBundleIdentifier"; empty when absent.
    std::string bundleIdentifier() const;
    // "CFBundleURLTypes": an array of dictionaries (empty when absent).
    Json URLTypes() const;

    // The path of the regular file <name>.<type> (type may be empty, or given
    // as part of the name) at the bundle root or in the subdirectory; none
    // when no such file exists. Names never leave the bundle.
    std::optional<std::string> pathForResource(const std::string& name, const std::string& type) const;
    std::optional<std::string> pathForResource(const std::string& name, const std::string& type,
                                               const std::string& subdirectory) const;

    // The names of the bundle's "<name>.lproj" folders, "Base" left out,
    // sorted.
    std::vector<std::string> localizations() const;
    // The localization to use, as a one-element list: the first of the
    // device's preferred languages that the bundle has (the same name with
    // "-" and "_" alike and case ignored, else the same language before the
    // first "-" or "_"); else the development region
    // ("CFBundleDevelopmentRegion", "en" without one) when the bundle has it
    // or has no localizations at all; else the first localization.
    std::vector<std::string> preferredLocalizations() const;

    // The text for key in the strings table "<table>.strings" (table empty:
    // "Localizable") of the preferred localization's "<name>.lproj" folder,
    // else of the bundle root; tables are XML property lists of texts (the
    // old-style text format is not read). A key without a text answers value,
    // or the key itself when value is empty, as the device does.
    std::string localizedStringForKey(const std::string& key, const std::string& value, const std::string& table) const;

private:
    const std::string path_;
    mutable std::once_flag infoOnce_;
    mutable std::unique_ptr<Json> info_;
};
