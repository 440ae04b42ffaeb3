#include "General/Web/Share/ZUNShareBaseModel.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "General/Web/Share/ZUNWrenletMessageEntryData.h"
#include "Support/Model/JSONAdapter.h"

const JSONModelClass& ZUNShareBaseModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNShareBaseModel>("ZUNShareBaseModel", &ZUNBaseModel::modelClass())
            .property("title", &ZUNShareBaseModel::title)
            .property("content", &ZUNShareBaseModel::content)
            .property("icon", &ZUNShareBaseModel::icon)
            .build();
    return cls;
}

std::optional<std::string> ZUNShareBaseModel::validText(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    auto text = value.get<std::string>();
    if (text.empty()) return std::nullopt;
    return text;
}

const JSONModelClass& ZUNWrenletMessageEntryData::modelClass() {
    static const JSONModelClass& cls = JSONModelClassBuilder<ZUNWrenletMessageEntryData>(
                                           "ZUNWrenletMessageEntryData", &ZUNShareBaseModel::modelClass())
                                           .property("style", &ZUNWrenletMessageEntryData::style)
                                           .property("entry", &ZUNWrenletMessageEntryData::entry)
                                           .build();
    return cls;
}

const JSONModelClass& ZUNShareWebPageModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNShareWebPageModel>("ZUNShareWebPageModel", &ZUNShareBaseModel::modelClass())
            .property("url", &ZUNShareWebPageModel::url)
            .property("allowedPlatforms", &ZUNShareWebPageModel::allowedPlatforms, std::string("allowed_platforms"))
            .property("entry", &ZUNShareWebPageModel::entry)
            .property("style", &ZUNShareWebPageModel::style)
            .property("from", &ZUNShareWebPageModel::from)
            .property("callback", &ZUNShareWebPageModel::callback)
            .property("brief", &ZUNShareWebPageModel::brief)
            .build();
    return cls;
}

std::shared_ptr<ZUNShareWebPageModel> ZUNShareWebPageModel::modelWithDictionary(const Json& dictionary) {
    NSErrorPtr error;
    auto model = JSONAdapter::modelOfClass<ZUNShareWebPageModel>(dictionary, &error);
    if (error) return nullptr;
    return model;
}

Json ZUNShareWebPageModel::JSONDictionary() const {
    return JSONAdapter::JSONDictionaryFromModel(*this);
}

std::optional<std::vector<std::string>> ZUNShareWebPageModel::sheetChannels() const {
    if (!allowedPlatforms.is_array() || allowedPlatforms.empty()) return std::nullopt;
    std::vector<std::string> keys;
    for (const auto& key : allowedPlatforms)
        if (key.is_string()) keys.push_back(key.get<std::string>());
    return keys;
}

bool ZUNShareWebPageModel::offersFriendTarget() const {
    const auto keys = sheetChannels();
    if (!keys) return true;
    return std::find(keys->begin(), keys->end(), ZUNShareChannelFriend) != keys->end();
}

std::shared_ptr<ZUNWrenletMessageEntryData> ZUNShareWebPageModel::transferToWrenletMessageEntryDataModel() const {
    NSErrorPtr error;
    auto entryData = JSONAdapter::modelOfClass<ZUNWrenletMessageEntryData>(JSONDictionary(), &error);
    return error ? nullptr : entryData;
}
