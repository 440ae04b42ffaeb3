#pragma once
#include <memory>

#include "Platform/Foundation/NSJSONSerialization.h"
#include "Support/HTTP/HTTPResponseSerializer.h"

// Reads JSON answers. Acceptable content types: "application/json",
// "text/json" and "text/javascript".
//
// - An empty body, or one of a single space (what some servers send for "no
//   content"), gives no object and no error.
// - A body that is not JSON (with readingOptions: an object or an array at
//   the top unless fragments are allowed) gives the reader's error, carrying
//   the answer and the body (see HTTPErrorFailingResponse).
// - An unacceptable content type gives its error and no object; an
//   unacceptable status gives its error together with the object read from
//   the body when it is JSON.
class JSONResponseSerializer : public HTTPResponseSerializer {
public:
    JSONResponseSerializer();
    static std::shared_ptr<JSONResponseSerializer> serializer();

    NSJSONReadingOptions readingOptions() const { return readingOptions_; }
    void setReadingOptions(NSJSONReadingOptions options) { readingOptions_ = options; }

    Json responseObjectForResponse(const std::shared_ptr<const NSURLResponse>& response, const NSData& data,
                                   NSErrorPtr* error = nullptr) const override;

private:
    NSJSONReadingOptions readingOptions_ = 0;
};
