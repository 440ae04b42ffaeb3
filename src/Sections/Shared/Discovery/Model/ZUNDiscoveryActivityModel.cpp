#include "Sections/Shared/Discovery/Model/ZUNDiscoveryActivityModel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// A server time: the device's integerValue, never below 0.
JSONTransformer<std::uint64_t> serverTimeTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::uint64_t> {
                return static_cast<std::uint64_t>(std::max<std::int64_t>(0, JsonNumber::integerValue(value)));
            },
            nullptr};
}

}  // namespace

void ZUNDiscoveryActivityModel::activity(const std::string& activityId, const std::string& visitedFrom) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNHTTPInterfaceManager::manager()->activity(
        activityId, visitedFrom,
        [activityId](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            const Json count = response->objectForKey("view_count");
            if (!zun_isValidNumberAsRemoteData(count)) return;
            ZUNObjectViewCountDatabase::database()->updateForDiscoveryActivityModel(activityId,
                                                                                    JsonNumber::integerValue(count));
        },
        [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {});
}

const JSONModelClass& ZUNDiscoveryActivityModel::modelClass() {
    using M = ZUNDiscoveryActivityModel;
    using JSONTransformers::countTransformer;
    using JSONTransformers::textTransformer;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNDiscoveryActivityModel", &ZUNBaseModel::modelClass())
            .property("banner", &M::banner, std::string("banner_url"), textTransformer())
            .property("icon", &M::icon, std::string("icon_url"), textTransformer())
            .property("title", &M::title, std::string("title"), textTransformer())
            .property("identifier", &M::identifier, std::string("_id"), textTransformer())
            .property("type", &M::type, std::string("type"), textTransformer())
            .property("entry", &M::entry, std::string("entry"), JSONTransformers::objectValueTransformer())
            .property("viewCount", &M::viewCount, std::string("view_count"), countTransformer())
            .property("beginTime", &M::beginTime, std::string("begin_time"), serverTimeTransformer())
            .property("endTime", &M::endTime, std::string("end_time"), serverTimeTransformer())
            .property("nowTime", &M::nowTime, std::string("nowTime"), serverTimeTransformer())
            .build();
    return cls;
}
