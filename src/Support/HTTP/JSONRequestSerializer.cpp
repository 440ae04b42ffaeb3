#include "Support/HTTP/JSONRequestSerializer.h"

#include <nlohmann/json.hpp>

std::shared_ptr<JSONRequestSerializer> JSONRequestSerializer::serializer() {
    return std::make_shared<JSONRequestSerializer>();
}

std::optional<NSURLRequest> JSONRequestSerializer::requestBySerializingRequest(const NSURLRequest& request,
                                                                               const Json& parameters,
                                                                               NSErrorPtr* error) const {
    if (encodesParametersInURI(request.HTTPMethod())) {
        return HTTPRequestSerializer::requestBySerializingRequest(request, parameters, error);
    }
    NSURLRequest out = requestWithDefaultHeaders(request);
    if (parameters.is_null()) return out;
    auto body = NSJSONSerialization::dataWithJSONObject(parameters, writingOptions_, error);
    if (!body) return std::nullopt;
    if (!out.valueForHTTPHeaderField("Content-Type")) out.setValue("application/json", "Content-Type");
    out.setHTTPBody(std::move(body));
    return out;
}
