#include "Support/HTTP/HTTPResponseSerializer.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSURLResponse.h"

namespace {

const char kFailingResponseKey = 0;

std::set<int> successCodes() {
    std::set<int> codes;
    for (int code = 200; code < 300; ++code) codes.insert(code);
    return codes;
}

NSErrorPtr validationError(long code, const std::string& description,
                           const std::shared_ptr<const NSURLResponse>& response, const NSData& data) {
    const NSError error(HTTPResponseSerializationErrorDomain, code, Json{{NSLocalizedDescriptionKey, description}});
    return HTTPErrorWithFailingResponse(error, response, data);
}

}  // namespace

NSErrorPtr HTTPErrorWithFailingResponse(const NSError& error, const std::shared_ptr<const NSURLResponse>& response,
                                        const NSData& data) {
    Json userInfo = error.userInfo();
    if (!userInfo.is_object()) userInfo = Json::object();
    if (response && response->URL()) {
        userInfo[NSURLErrorFailingURLErrorKey] = response->URL()->absoluteString();
        userInfo[NSURLErrorFailingURLStringErrorKey] = response->URL()->absoluteString();
    }
    if (const auto http = std::dynamic_pointer_cast<const NSHTTPURLResponse>(response)) {
        Json headers = Json::object();
        for (const auto& [name, value] : http->allHeaderFields().fields()) headers[name] = value;
        userInfo[HTTPOperationFailingURLResponseErrorKey] = {
            {"statusCode", http->statusCode()},
            {"URL", http->URL() ? Json(http->URL()->absoluteString()) : Json()},
            {"headers", std::move(headers)}};
    }
    userInfo[HTTPOperationFailingURLResponseDataErrorKey] = Json::binary(data);
    auto out = NSError::errorWithDomain(error.domain(), error.code(), userInfo);
    if (response) out->setAssociatedObject(&kFailingResponseKey, response);
    return out;
}

std::shared_ptr<const NSHTTPURLResponse> HTTPErrorFailingResponse(const NSErrorPtr& error) {
    if (!error) return nullptr;
    const std::any value = error->associatedObject(&kFailingResponseKey);
    const auto* response = std::any_cast<std::shared_ptr<const NSURLResponse>>(&value);
    return response ? std::dynamic_pointer_cast<const NSHTTPURLResponse>(*response) : nullptr;
}

std::optional<NSData> HTTPErrorFailingResponseData(const NSErrorPtr& error) {
    if (!error) return std::nullopt;
    const Json& userInfo = error->userInfo();
    const auto it = userInfo.find(HTTPOperationFailingURLResponseDataErrorKey);
    if (it == userInfo.end() || !it->is_binary()) return std::nullopt;
    const auto& bytes = it->get_binary();
    return NSData(bytes.begin(), bytes.end());
}

std::optional<NSData> NSDataFromResponseObject(const Json& responseObject) {
    if (!responseObject.is_binary()) return std::nullopt;
    const auto& bytes = responseObject.get_binary();
    return NSData(bytes.begin(), bytes.end());
}

HTTPResponseSerializer::HTTPResponseSerializer() : acceptableStatusCodes_(successCodes()) {}

HTTPResponseSerializer::~HTTPResponseSerializer() = default;

std::shared_ptr<HTTPResponseSerializer> HTTPResponseSerializer::serializer() {
    return std::make_shared<HTTPResponseSerializer>();
}

bool HTTPResponseSerializer::validateResponse(const std::shared_ptr<const NSURLResponse>& response, const NSData& data,
                                              NSErrorPtr* error) const {
    const auto http = std::dynamic_pointer_cast<const NSHTTPURLResponse>(response);
    if (!http) return true;
    if (acceptableStatusCodes_ && !acceptableStatusCodes_->contains(http->statusCode())) {
        NSErrorAssign(error, validationError(HTTPResponseSerializationErrorUnacceptableStatusCode,
                                             "Request failed: " +
                                                 NSHTTPURLResponse::localizedStringForStatusCode(http->statusCode()) +
                                                 " (" + std::to_string(http->statusCode()) + ")",
                                             response, data));
        return false;
    }
    if (acceptableContentTypes_ && !data.empty() && !acceptableContentTypes_->contains(http->MIMEType())) {
        NSErrorAssign(
            error, validationError(HTTPResponseSerializationErrorUnacceptableContentType,
                                   "Request failed: unacceptable content-type: " + http->MIMEType(), response, data));
        return false;
    }
    return true;
}

Json HTTPResponseSerializer::responseObjectForResponse(const std::shared_ptr<const NSURLResponse>& response,
                                                       const NSData& data, NSErrorPtr* error) const {
    validateResponse(response, data, error);
    return Json::binary(data);
}
