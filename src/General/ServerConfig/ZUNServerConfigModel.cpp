/*
 * Builds configuration models from JSON files by trying the installed package's copy first, then
 * the bundle's copy, and at last a model filled from JSON null. The two loaders stop at parsed
 * JSON, while initWithPath also maps it to a class; both go through the same joining and parsing
 * helpers. Nothing is cached here, so each call reads the file again.
 */
#include "General/ServerConfig/ZUNServerConfigModel.h"

#include <nlohmann/json.hpp>

#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Support/Model/JSONAdapter.h"

namespace {

std::optional<Json> parseFile(const std::string& path) {
    const auto bytes = PlatformFileIO::read(path);
    if (!bytes) return std::nullopt;
    return NSJSONSerialization::JSONObjectWithData(std::string_view(*bytes), NSJSONReadingAllowFragments);
}

// Adds a slash only when relativePath does not start with one: with the folder "/pkg", both
// "config/a.json" and "/config/a.json" give "/pkg/config/a.json".
std::string joined(const std::string& folder, const std::string& relativePath) {
    if (!relativePath.empty() && relativePath.front() == '/') return folder + relativePath;
    return folder + "/" + relativePath;
}

// An object or array with at least one element.
bool isUsable(const std::optional<Json>& json) {
    return json && (json->is_object() || json->is_array()) && !json->empty();
}

std::shared_ptr<ZUNServerConfigModel> mapped(const JSONModelClass& cls, const std::optional<Json>& json) {
    if (!json || !json->is_object()) return nullptr;
    return std::dynamic_pointer_cast<ZUNServerConfigModel>(JSONAdapter::modelOfClass(cls, *json));
}

// A model whose every property holds its empty value, whatever the class's
// constructor put there.
std::shared_ptr<ZUNServerConfigModel> plainModel(const JSONModelClass& cls) {
    auto model = std::dynamic_pointer_cast<ZUNServerConfigModel>(cls.makeModel());
    if (!model) return nullptr;
    const Json null;
    for (const auto& property : cls.properties()) property->read(*model, null, nullptr);
    return model;
}

}  // namespace

ZUNServerConfigModel::~ZUNServerConfigModel() = default;

const JSONModelClass& ZUNServerConfigModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNServerConfigModel>("ZUNServerConfigModel", &ZUNBaseModel::modelClass()).build();
    return cls;
}

std::optional<Json> ZUNServerConfigModel::loadBundleConfigWithPath(const std::string& relativePath) {
    return parseFile(joined(ZUNStaticFilesManager::manager()->pathInBundle(), relativePath));
}

std::optional<Json> ZUNServerConfigModel::loadLocalConfigWithPath(const std::string& relativePath) {
    auto local = parseFile(joined(ZUNStaticFilesManager::manager()->path(), relativePath));
    if (isUsable(local)) return local;
    return loadBundleConfigWithPath(relativePath);
}

std::shared_ptr<ZUNServerConfigModel> ZUNServerConfigModel::initWithPath(const JSONModelClass& cls,
                                                                         const std::string& relativePath) {
    if (!cls.isSubclassOf(modelClass())) return nullptr;
    // The installed copy first; an object that does not map to the class
    // counts as broken, like a file that is not JSON.
    const auto local = parseFile(joined(ZUNStaticFilesManager::manager()->path(), relativePath));
    if (isUsable(local)) {
        // A non-empty array counts as a present configuration but has no keys to map, so it gives
        // a plain model without asking the bundle. [1] ends here, while [] and {} are not usable
        // and go on to the bundle's copy.
        if (!local->is_object()) return plainModel(cls);
        if (auto model = mapped(cls, local)) return model;
    }
    // mapped() turns away missing JSON and anything but an object, so a bundle file holding an
    // array also ends in the plain model.
    if (auto model = mapped(cls, loadBundleConfigWithPath(relativePath))) return model;
    return plainModel(cls);
}
