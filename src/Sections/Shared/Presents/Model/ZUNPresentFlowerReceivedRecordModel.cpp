#include "Sections/Shared/Presents/Model/ZUNPresentFlowerReceivedRecordModel.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Support/Model/JSONAdapter.h"

namespace {

JSONTransformer<std::int64_t> typeTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::int64_t> {
                if (!value.is_string() || value.get<std::string>().empty())
                    return ZUNPresentFlowerReceivedRecordModel::kRanking;
                return value.get<std::string>() == "thread_rewarded"
                           ? ZUNPresentFlowerReceivedRecordModel::kThreadRewarded
                           : ZUNPresentFlowerReceivedRecordModel::kGift;
            },
            [](const std::int64_t& type, Json& out) {
                if (type == ZUNPresentFlowerReceivedRecordModel::kThreadRewarded)
                    out = "thread_rewarded";
                else if (type == ZUNPresentFlowerReceivedRecordModel::kGift)
                    out = "flower";
            }};
}

JSONTransformer<std::int64_t> wholeNumberTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::int64_t> {
                return value.is_number() ? JsonNumber::integerValue(value) : 0;
            },
            nullptr};
}

JSONTransformer<double> secondsTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<double> {
                return value.is_number() ? value.get<double>() : 0.0;
            },
            nullptr};
}

}  // namespace

const JSONModelClass& ZUNPresentFlowerReceivedRecordModel::modelClass() {
    using M = ZUNPresentFlowerReceivedRecordModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNPresentFlowerReceivedRecordModel", &ZUNBaseModel::modelClass())
            .property("user", &M::user, std::string("user"),
                      JSONTransformers::dictionaryTransformer<ZUNUserInfoModel>())
            .property("count", &M::count, std::string("count"), wholeNumberTransformer())
            .property("flowerCount", &M::flowerCount, std::string("flower_count"), wholeNumberTransformer())
            .property("time", &M::time, std::string("time"), secondsTransformer())
            .property("type", &M::type, std::string("type"), typeTransformer())
            .build();
    return cls;
}

std::vector<std::shared_ptr<ZUNPresentFlowerReceivedRecordModel>>
ZUNPresentFlowerReceivedRecordModel::modelsFromJSONArray(const Json& array) {
    std::vector<std::shared_ptr<ZUNPresentFlowerReceivedRecordModel>> records;
    if (!array.is_array()) return records;
    for (const auto& element : array) {
        if (!element.is_object()) continue;
        if (auto record = JSONAdapter::modelOfClass<ZUNPresentFlowerReceivedRecordModel>(element))
            records.push_back(std::move(record));
    }
    return records;
}
