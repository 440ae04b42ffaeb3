#include "General/StartupConfig/ZUNStartupModel.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSBundle.h"
#include "Support/ImageCache/ZUNImagePrefetcher.h"
#include "Support/Model/JSONAdapter.h"

namespace {

JSONTransformer<Json> startupPlainJSONTransformer() {
    return JSONTransformers::reversibleTransformer([](const Json& value) { return value; });
}

}  // namespace

ZUNStartupTabItemModel::~ZUNStartupTabItemModel() = default;
ZUNStartupModel::~ZUNStartupModel() = default;
ZUNScoreModel::~ZUNScoreModel() = default;
ZUNApplicationVersionModel::~ZUNApplicationVersionModel() = default;

const JSONModelClass& ZUNStartupTabItemModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNStartupTabItemModel>("ZUNStartupTabItemModel", &ZUNBaseModel::modelClass())
            .property("entry", &ZUNStartupTabItemModel::entry, "entry", startupPlainJSONTransformer())
            .property("iconURL", &ZUNStartupTabItemModel::iconURL, "icon", JSONTransformers::URLTransformer())
            .property("text", &ZUNStartupTabItemModel::text, "text")
            .build();
    return cls;
}

std::string ZUNStartupModel::keyForIOS(const std::string& key) {
    return "iOS." + key;
}

const JSONModelClass& ZUNStartupModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNStartupModel>("ZUNStartupModel", &ZUNServerConfigModel::modelClass())
            .property("tabs", &ZUNStartupModel::tabs, keyForIOS("tabs"), startupPlainJSONTransformer())
            .property("showLockpip", &ZUNStartupModel::showLockpip, keyForIOS("show_lockpip"),
                      JSONTransformers::booleanTransformer())
            .property("myFuncs", &ZUNStartupModel::myFuncsJSON, keyForIOS("funcs.my"), startupPlainJSONTransformer())
            .property("serviceFuncs", &ZUNStartupModel::serviceFuncsJSON, keyForIOS("funcs.service"),
                      startupPlainJSONTransformer())
            .build();
    return cls;
}

ZUNStartupModel::ItemGroups ZUNStartupModel::itemGroups(const Json& groups) {
    ItemGroups result;
    if (!groups.is_array()) return result;
    for (const auto& group : groups) {
        auto items = JSONAdapter::modelsOfClass<ZUNStartupTabItemModel>(group);
        result.push_back(items ? std::move(*items) : std::vector<std::shared_ptr<ZUNStartupTabItemModel>>{});
    }
    return result;
}

bool ZUNStartupModel::isItemAvaliable(const std::string& text) const {
    for (const auto& group : myFuncs()) {
        for (const auto& item : group) {
            if (item && item->text == text) return true;
        }
    }
    return false;
}

std::vector<NSURL> ZUNStartupModel::myFuncsIconURLs() const {
    std::vector<NSURL> urls;
    for (const auto& group : myFuncs()) {
        for (const auto& item : group) {
            if (item && item->iconURL) urls.push_back(*item->iconURL);
        }
    }
    return urls;
}

void ZUNStartupModel::preloadIconImage() const {
    auto urls = myFuncsIconURLs();
    dispatch_async(dispatch_get_main_queue(), [urls = std::move(urls)]() mutable {
        ZUNImagePrefetcher::sharedImagePrefetcher()->prefetchURLs(std::move(urls));
    });
}

const JSONModelClass& ZUNScoreModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNScoreModel>("ZUNScoreModel", &ZUNServerConfigModel::modelClass())
            .property("enabled", &ZUNScoreModel::enabled, "enabled", JSONTransformers::booleanTransformer())
            .property("url", &ZUNScoreModel::url, "url")
            .property("title", &ZUNScoreModel::title, "title")
            .build();
    return cls;
}

const JSONModelClass& ZUNApplicationVersionModel::modelClass() {
    using M = ZUNApplicationVersionModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNApplicationVersionModel", &ZUNServerConfigModel::modelClass())
            .property("newestVersion", &M::newestVersion, "iOS.cur_version")
            .property("minimumVersion", &M::minimumVersion, "iOS.min_version")
            .property("downloadUrl", &M::downloadUrl, "iOS.download_url")
            .property("compulsiveUpdating", &M::compulsiveUpdating, "iOS.check", JSONTransformers::booleanTransformer())
            .property("name", &M::name, "iOS.name")
            .property("desc", &M::desc, "iOS.desc")
            .build();
    return cls;
}

std::optional<std::string> ZUNApplicationVersionModel::currentVersion() const {
    const auto value = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString");
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

bool ZUNApplicationVersionModel::valid() const {
    return minimumVersion && !minimumVersion->empty() && newestVersion && !newestVersion->empty();
}
