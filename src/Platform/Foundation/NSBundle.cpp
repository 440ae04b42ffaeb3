#include "Platform/Foundation/NSBundle.h"

#include <sys/stat.h>
#include <filesystem>
#include <nlohmann/json.hpp>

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
    static const std::shared_ptr<NSBundle> bundle = std::make_shared<NSBundle>(PlatformSandbox::bundlePath().string());
    return bundle;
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
