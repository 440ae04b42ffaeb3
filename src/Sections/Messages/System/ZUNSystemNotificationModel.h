#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/NSURL.h"

// One system notification (an item of "items" of GET
// "/messages/notifications/"). Values of the wrong kind are read as missing.
class ZUNSystemNotificationModel : public ZUNBaseModel {
public:
    std::optional<std::string> identify;  // "_id"
    std::optional<std::string> title;     // "content"
    std::optional<std::string> detail;    // "detail"
    double timestamp = 0;                 // "time", seconds since 1970
    std::optional<NSURL> imageURL;        // "image.url"
    std::optional<std::string> type;      // "image.class"
    Json entry;                           // "entry" (null unless a dictionary)

    ZUNSystemNotificationModel() = default;
    ZUNSystemNotificationModel(const ZUNSystemNotificationModel&) = default;
    ~ZUNSystemNotificationModel() override;

    static std::shared_ptr<ZUNSystemNotificationModel> modelFromJSON(const Json& dictionary,
                                                                     NSErrorPtr* error = nullptr);
    static std::optional<std::vector<std::shared_ptr<ZUNSystemNotificationModel>>> modelsFromJSONArray(
        const Json& array);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
