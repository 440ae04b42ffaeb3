#pragma once
#include <memory>

#include "Platform/Foundation/NSJSONSerialization.h"
#include "Support/HTTP/HTTPRequestSerializer.h"

// Sends the parameters of the body-carrying methods as a JSON body,
// "application/json" unless the request already names a Content-Type. The
// methods of HTTPMethodsEncodingParametersInURI keep their parameters in the
// URL query as with the base serializer. Any JSON value the writer accepts
// (an object or an array at the top) may be sent; others give the writer's
// error.
class JSONRequestSerializer : public HTTPRequestSerializer {
public:
    JSONRequestSerializer() = default;
    static std::shared_ptr<JSONRequestSerializer> serializer();

    NSJSONWritingOptions writingOptions() const { return writingOptions_; }
    void setWritingOptions(NSJSONWritingOptions options) { writingOptions_ = options; }

    std::optional<NSURLRequest> requestBySerializingRequest(const NSURLRequest& request, const Json& parameters,
                                                            NSErrorPtr* error = nullptr) const override;

private:
    NSJSONWritingOptions writingOptions_ = 0;
};
