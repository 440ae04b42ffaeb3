#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"

class NSURLResponse;
class NSHTTPURLResponse;

// Errors of answer validation. Their user info carries
//   NSLocalizedDescriptionKey: "Request failed: not found (404)" or
//       "Request failed: unacceptable content-type: text/html";
//   NSURLErrorFailingURLErrorKey, NSURLErrorFailingURLStringErrorKey: the
//       answer's URL text;
//   HTTPOperationFailingURLResponseErrorKey: {"statusCode", "URL", "headers"};
//   HTTPOperationFailingURLResponseDataErrorKey: the body (a binary value).
// HTTPErrorFailingResponse / HTTPErrorFailingResponseData give the answer
// and the body of any error made by a response serializer (also the JSON
// reader's errors it passes on).
inline constexpr const char* HTTPResponseSerializationErrorDomain = "HTTPResponseSerializationErrorDomain";
enum : long {
    HTTPResponseSerializationErrorUnacceptableStatusCode = NSURLErrorBadServerResponse,
    HTTPResponseSerializationErrorUnacceptableContentType = NSURLErrorCannotDecodeContentData,
};
inline constexpr const char* HTTPOperationFailingURLResponseErrorKey = "HTTPOperationFailingURLResponseErrorKey";
inline constexpr const char* HTTPOperationFailingURLResponseDataErrorKey =
    "HTTPOperationFailingURLResponseDataErrorKey";

std::shared_ptr<const NSHTTPURLResponse> HTTPErrorFailingResponse(const NSErrorPtr& error);
std::optional<NSData> HTTPErrorFailingResponseData(const NSErrorPtr& error);
// A copy of the error (same domain, code and user info) that carries the
// answer and the body as above.
NSErrorPtr HTTPErrorWithFailingResponse(const NSError& error, const std::shared_ptr<const NSURLResponse>& response,
                                        const NSData& data);

// Checks an answer and turns its body into the response object.
//
// An HTTP answer is acceptable when its status code is one of
// acceptableStatusCodes (200-299 by default; none: any) and, when it has a
// body, its MIME type is one of acceptableContentTypes (none, the default:
// any). Answers that are not HTTP are not checked.
//
// The base serializer's object is the body itself, as a binary JSON value
// (see NSDataFromResponseObject).
class HTTPResponseSerializer : public NSObject {
public:
    HTTPResponseSerializer();
    ~HTTPResponseSerializer() override;
    static std::shared_ptr<HTTPResponseSerializer> serializer();

    const std::optional<std::set<int>>& acceptableStatusCodes() const { return acceptableStatusCodes_; }
    void setAcceptableStatusCodes(std::optional<std::set<int>> codes) { acceptableStatusCodes_ = std::move(codes); }
    // Lower-case "type/subtype" texts.
    const std::optional<std::set<std::string>>& acceptableContentTypes() const { return acceptableContentTypes_; }
    void setAcceptableContentTypes(std::optional<std::set<std::string>> types) {
        acceptableContentTypes_ = std::move(types);
    }

    // False, with an error of HTTPResponseSerializationErrorDomain, for an
    // unacceptable answer (the status code is reported first when both fail).
    virtual bool validateResponse(const std::shared_ptr<const NSURLResponse>& response, const NSData& data,
                                  NSErrorPtr* error = nullptr) const;
    // The object for the answer (null: none). An error means the answer
    // reaches the failure path; an object may come with it.
    virtual Json responseObjectForResponse(const std::shared_ptr<const NSURLResponse>& response, const NSData& data,
                                           NSErrorPtr* error = nullptr) const;

private:
    std::optional<std::set<int>> acceptableStatusCodes_;
    std::optional<std::set<std::string>> acceptableContentTypes_;
};

// The bytes of a base serializer's object (none for anything else).
std::optional<NSData> NSDataFromResponseObject(const Json& responseObject);
