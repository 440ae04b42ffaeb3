#include "General/Base/HTTP/ZUNHTTPInterfaceResponseObject.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/NSJSONSerialization+Enhanced.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Support/Model/JSONModel.h"

ZUNHTTPInterfaceResponseObject::ZUNHTTPInterfaceResponseObject(std::shared_ptr<HTTPRequestOperation> operation)
    : responseObject_(std::make_unique<Json>(nullptr)), operation_(std::move(operation)) {}

ZUNHTTPInterfaceResponseObject::~ZUNHTTPInterfaceResponseObject() = default;

std::shared_ptr<ZUNHTTPInterfaceResponseObject> ZUNHTTPInterfaceResponseObject::responseObjectWithOperation(
    std::shared_ptr<HTTPRequestOperation> operation, const Json& responseObject) {
    if (!responseObject.is_object()) {
        // Only an object is an envelope; anything else is a failed call.
        auto failure = std::make_shared<ZUNHTTPInterfaceFailureResponseObject>(std::move(operation));
        failure->setStatus(ZUNHTTPInterfaceServerErrorStatus);
        return failure;
    }
    const auto status = responseObject.find("status");
    const bool success = status != responseObject.end() && status->is_string() && status->get<std::string>() == "ok";
    std::shared_ptr<ZUNHTTPInterfaceResponseObject> object;
    if (success) {
        object = std::make_shared<ZUNHTTPInterfaceSuccessResponseObject>(std::move(operation));
    } else {
        object = std::make_shared<ZUNHTTPInterfaceFailureResponseObject>(std::move(operation));
    }
    Json envelope = responseObject;
    if (const auto marker = envelope.find(ZUNHTTPResponseFromPermanentURLCacheKey); marker != envelope.end()) {
        bool fromCache = false;
        if (!marker->is_null()) JSONCoding::decode(*marker, fromCache, nullptr);
        object->setFromPermanentURLCache(fromCache);
        envelope.erase(marker);
    }
    const auto text = [&envelope](const char* key) -> std::optional<std::string> {
        const auto it = envelope.find(key);
        if (it == envelope.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    object->setStatus(text("status"));
    object->setMessage(text("message"));
    object->setResponseObject(std::move(envelope));
    return object;
}

const Json& ZUNHTTPInterfaceResponseObject::responseObject() const {
    return *responseObject_;
}

void ZUNHTTPInterfaceResponseObject::setResponseObject(Json responseObject) {
    *responseObject_ = std::move(responseObject);
}

Json ZUNHTTPInterfaceResponseObject::objectForKey(const std::string& key) const {
    if (!responseObject_->is_object()) return nullptr;
    const auto it = responseObject_->find(key);
    return it == responseObject_->end() ? Json() : *it;
}

std::string ZUNHTTPInterfaceResponseObject::debugQuickLookObject() const {
    return stringWithJSONObject(*responseObject_, NSJSONWritingPrettyPrinted).value_or(std::string());
}

std::string ZUNHTTPInterfaceResponseObject::description() const {
    return responseObject_->dump();
}
