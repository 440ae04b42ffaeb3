#include "Support/HTTP/JSONResponseSerializer.h"

#include <nlohmann/json.hpp>

JSONResponseSerializer::JSONResponseSerializer() {
    setAcceptableContentTypes(std::set<std::string>{"application/json", "text/json", "text/javascript"});
}

std::shared_ptr<JSONResponseSerializer> JSONResponseSerializer::serializer() {
    return std::make_shared<JSONResponseSerializer>();
}

Json JSONResponseSerializer::responseObjectForResponse(const std::shared_ptr<const NSURLResponse>& response,
                                                       const NSData& data, NSErrorPtr* error) const {
    NSErrorPtr validation;
    if (!validateResponse(response, data, &validation) && !validation) {
        // A subclass refused the answer without saying why: still a failure.
        validation = HTTPErrorWithFailingResponse(
            NSError(HTTPResponseSerializationErrorDomain, HTTPResponseSerializationErrorUnacceptableStatusCode,
                    Json{{NSLocalizedDescriptionKey, "Request failed: unacceptable response"}}),
            response, data);
    }
    if (validation && validation->domain() == HTTPResponseSerializationErrorDomain &&
        validation->code() == HTTPResponseSerializationErrorUnacceptableContentType) {
        NSErrorAssign(error, validation);
        return nullptr;
    }
    NSErrorAssign(error, validation);
    if (data.empty() || (data.size() == 1 && data[0] == ' ')) return nullptr;
    NSErrorPtr readError;
    auto object = NSJSONSerialization::JSONObjectWithData(data, readingOptions_, &readError);
    if (!object) {
        if (!validation) NSErrorAssign(error, HTTPErrorWithFailingResponse(*readError, response, data));
        return nullptr;
    }
    return std::move(*object);
}
