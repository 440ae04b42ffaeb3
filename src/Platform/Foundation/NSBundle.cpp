#include "Platform/Foundation/NSBundle.h"

#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/Foundation/PropertyList.h"

namespace fs = std::filesystem;

namespace {

bool isRegularFile(const fs::path& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether the relative path stays inside its base (no absolute path, no "..").
bool staysInside(const fs::path& relative) {
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return false;
    for (const auto& part : relative.lexically_normal())
        if (part == "..") return false;
    return true;
}

}  // namespace

std::shared_ptr<NSBundle> NSBundle::mainBundle() {
    // Never destroyed: worker threads may still read it while the process exits.
    static const auto* bundle =
        new std::shared_ptr<NSBundle>(std::make_shared<NSBundle>(PlatformSandbox::bundlePath().string()));
    return *bundle;
}

std::shared_ptr<NSBundle> NSBundle::bundleWithPath(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    return std::make_shared<NSBundle>(path);
}

NSBundle::NSBundle(std::string path) : path_(std::move(path)) {}

NSBundle::~NSBundle() = default;

const Json& NSBundle::infoDictionary() const {
    std::call_once(infoOnce_, [this] {
        auto value = PropertyList::readFile((fs::path(path_) / "Info.plist").string());
        info_ = std::make_unique<Json>(value && value->asDictionary() ? value->toJson() : Json::object());
    });
    return *info_;
}

Json NSBundle::objectForInfoDictionaryKey(const std::string& key) const {
    const Json& info = infoDictionary();
    auto it = info.find(key);
    return it == info.end() ? Json() : *it;
}

std::string NSBundle::bundleIdentifier() const {
    const Json value = objectForInfoDictionaryKey("CFBundleIdentifier");
    return value.is_string() ? value.get<std::string>() : std::string();
}

Json NSBundle::URLTypes() const {
    Json types = objectForInfoDictionaryKey("CFBundleURLTypes");
    return types.is_array() ? types : Json::array();
}

std::optional<std::string> NSBundle::pathForResource(const std::string& name, const std::string& type) const {
    return pathForResource(name, type, std::string());
}

std::optional<std::string> NSBundle::pathForResource(const std::string& name, const std::string& type,
                                                     const std::string& subdirectory) const {
    if (name.empty()) return std::nullopt;
    std::string file = name;
    if (!type.empty()) file += (type.front() == '.' ? "" : ".") + type;
    const fs::path relative = fs::path(subdirectory) / file;
    if (!staysInside(relative)) return std::nullopt;
    const fs::path candidate = fs::path(path_) / relative.lexically_normal();
    if (!isRegularFile(candidate)) return std::nullopt;
    return candidate.string();
}

namespace {

// Lower case with "_" as "-", for comparing localization names.
std::string localizationKey(const std::string& name) {
    std::string key;
    for (const char c : name)
        key.push_back(c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return key;
}

std::string languageOf(const std::string& key) {
    return key.substr(0, key.find('-'));
}

}  // namespace

std::vector<std::string> NSBundle::localizations() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        if (entry.extension() != ".lproj" || !it->is_directory(ec)) continue;
        const std::string name = entry.stem().string();
        if (!name.empty() && name != "Base") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string NSBundle::localizedStringForKey(const std::string& key, const std::string& value,
                                            const std::string& table) const {
    const std::string file = (table.empty() ? std::string("Localizable") : table) + ".strings";
    std::vector<fs::path> places;
    for (const auto& name : preferredLocalizations()) places.push_back(fs::path(path_) / (name + ".lproj") / file);
    places.push_back(fs::path(path_) / file);
    for (const auto& place : places) {
        std::error_code error;
        if (!fs::is_regular_file(place, error)) continue;
        const auto strings = PropertyList::readFile(place.string());
        if (!strings || !strings->asDictionary()) continue;
        const Json texts = strings->toJson();
        const auto found = texts.find(key);
        if (found != texts.end() && found->is_string()) return found->get<std::string>();
    }
    return value.empty() ? key : value;
}

std::vector<std::string> NSBundle::preferredLocalizations() const {
    const auto names = localizations();
    const Json region = objectForInfoDictionaryKey("CFBundleDevelopmentRegion");
    const std::string development =
        region.is_string() && !region.get<std::string>().empty() ? region.get<std::string>() : "en";
    for (const auto& language : PlatformDevice::preferredLanguages()) {
        const std::string wanted = localizationKey(language);
        for (const auto& name : names)
            if (localizationKey(name) == wanted) return {name};
        for (const auto& name : names)
            if (languageOf(localizationKey(name)) == languageOf(wanted)) return {name};
    }
    if (names.empty()) return {development};
    for (const auto& name : names)
        if (localizationKey(name) == localizationKey(development)) return {name};
    return {names.front()};
}
