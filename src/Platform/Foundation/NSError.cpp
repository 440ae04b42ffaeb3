#include "Platform/Foundation/NSError.h"

#include <nlohmann/json.hpp>

NSError::NSError(std::string domain, long code) : NSError(std::move(domain), code, Json::object()) {}

NSError::NSError(std::string domain, long code, const Json& userInfo)
    : domain_(std::move(domain)),
      code_(code),
      userInfo_(std::make_unique<Json>(userInfo.is_object() ? userInfo : Json::object())) {}

NSError::~NSError() = default;

std::shared_ptr<NSError> NSError::errorWithDomain(std::string domain, long code) {
    return std::make_shared<NSError>(std::move(domain), code);
}

std::shared_ptr<NSError> NSError::errorWithDomain(std::string domain, long code, const Json& userInfo) {
    return std::make_shared<NSError>(std::move(domain), code, userInfo);
}

const Json& NSError::userInfo() const {
    return *userInfo_;
}

std::string NSError::localizedDescription() const {
    auto it = userInfo_->find(NSLocalizedDescriptionKey);
    if (it != userInfo_->end() && it->is_string()) return it->get<std::string>();
    return "The operation couldn't be completed. (" + domain_ + " error " + std::to_string(code_) + ".)";
}
