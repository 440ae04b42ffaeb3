#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/NSURL.h"

// One of the user's messages: what another user did to the user's content
// (an item of "items" of GET "/messages/mine/"). Values of the wrong kind are
// read as missing; an item whose "content" or "image" is not a dictionary
// makes no model.
class ZUNMyMessageModel : public ZUNBaseModel {
public:
    Json entry;                           // "entry", an entry dictionary (null otherwise)
    std::optional<std::string> who;       // "content.nickname"
    std::optional<std::string> avatar;    // "content.avatar"
    std::optional<std::string> tag;       // "content.tag"
    std::optional<std::string> whoId;     // "content.user_id"
    std::optional<std::string> behavior;  // "content.event"
    std::optional<std::string> identify;  // "_id"
    std::optional<std::string> title;     // "content.text"
    double timestamp = 0;                 // "time", seconds since 1970
    std::optional<NSURL> imageURL;        // "image.url"
    std::optional<std::string> type;      // "image.class"
    std::optional<std::string> detail;    // "detail"
    Json commentInfo;                     // "comment_info" (null unless a dictionary)
    Json images;                          // "content.images" (null unless an array)
    bool imagesPortrait = false;          // "content.image_portrait"
    Json targetImageCount;                // "image.count" (null unless a number)

    ZUNMyMessageModel() = default;
    ZUNMyMessageModel(const ZUNMyMessageModel&) = default;
    ~ZUNMyMessageModel() override;

    static std::shared_ptr<ZUNMyMessageModel> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);
    // None when the value is not an array or an element does not map.
    static std::optional<std::vector<std::shared_ptr<ZUNMyMessageModel>>> modelsFromJSONArray(const Json& array);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
