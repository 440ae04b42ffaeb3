#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURLRequest.h"

class HTTPMultipartFormData;

// Errors of request building.
inline constexpr const char* HTTPRequestSerializationErrorDomain = "HTTPRequestSerializationErrorDomain";
enum : long {
    HTTPRequestSerializationErrorBadURL = 1,             // the URL text is not a URL
    HTTPRequestSerializationErrorInvalidParameters = 2,  // parameters that cannot be encoded
    HTTPRequestSerializationErrorMethodWithoutBody = 3,  // a multipart GET or HEAD
};

// Parameter encoding shared by the URL query, form bodies and multipart
// fields.
//
// A parameters value is a JSON object (or null: no parameters). It is
// flattened into name-value pairs:
// - members in the byte order of their names (nlohmann objects are sorted);
// - a nested object gives "outer[inner]", an array "outer[]" per element, in
//   element order ("a[][b]" for objects inside an array);
// - texts stand as they are; numbers and booleans as JsonNumber::decimalText
//   writes them: integers in decimal, reals without fraction in the 64-bit
//   range as those integers (2.0 as "2"), other reals in their shortest
//   round-trip form ("0.5", "1e+20"), booleans as "1" and "0"; a real that is
//   not finite cannot be encoded;
// - null gives the name alone (no "=");
// - empty objects and arrays give nothing.
// Top-level values other than an object, and binary values, cannot be
// encoded.
struct HTTPQueryPair {
    std::string name;
    std::optional<std::string> value;  // none: null

    friend bool operator==(const HTTPQueryPair&, const HTTPQueryPair&) = default;
};
std::optional<std::vector<HTTPQueryPair>> HTTPQueryPairsFromParameters(const Json& parameters,
                                                                       NSErrorPtr* error = nullptr);

// Escapes every byte of the UTF-8 text except the unreserved characters of
// RFC 3986 (ASCII letters and digits, "-", ".", "_", "~") and the two
// delimiters a query may hold as data, "/" and "?". A space is "%20".
std::string HTTPPercentEscapedQueryString(std::string_view text);

// "name=value" pairs, escaped with HTTPPercentEscapedQueryString and joined
// with "&" (the form used both in URL queries and in form bodies).
std::optional<std::string> HTTPQueryStringFromParameters(const Json& parameters, NSErrorPtr* error = nullptr);

// Builds requests: URL, method, header fields, settings and the parameters.
//
// The base serializer puts the parameters of the methods in
// HTTPMethodsEncodingParametersInURI (GET, HEAD and DELETE, compared in upper
// case) into the URL query (appended to a query the URL already has, before a
// fragment) and those of every other method into a form body,
// "application/x-www-form-urlencoded; charset=utf-8" unless the request
// already names a Content-Type.
//
// Default header fields (set when the serializer is made, changeable):
//   "Accept-Language": the device's preferred languages, at most six, each
//       with a quality falling by 0.1 ("zh-Hans;q=1, en;q=0.9");
//   "User-Agent": "<executable>/<version> (<model>; iOS <system>; Scale/<scale>)",
//       the bundle's CFBundleExecutable (else CFBundleIdentifier) and
//       CFBundleShortVersionString (else CFBundleVersion), the device model,
//       system version and screen scale with two decimals.
// Every request gets the default fields it does not name itself.
//
// Subclasses change how parameters become a request by overriding
// requestBySerializingRequest (the JSON serializer does; the app adds its
// signing on top of it).
//
// Settings are made before requests are built; building may then run on any
// thread.
class HTTPRequestSerializer : public NSObject {
public:
    HTTPRequestSerializer();
    ~HTTPRequestSerializer() override;
    static std::shared_ptr<HTTPRequestSerializer> serializer();

    // Default header fields. An empty optional removes a field.
    NSHTTPHeaderFields HTTPRequestHeaders() const;
    std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;
    void setValue(const std::optional<std::string>& value, std::string_view field);

    // Request settings; unset ones keep NSURLRequest's defaults (protocol
    // cache policy, 60 s, cookies handled).
    std::optional<NSURLRequestCachePolicy> cachePolicy() const { return cachePolicy_; }
    void setCachePolicy(std::optional<NSURLRequestCachePolicy> policy) { cachePolicy_ = policy; }
    std::optional<double> timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(std::optional<double> seconds) { timeoutInterval_ = seconds; }
    std::optional<bool> HTTPShouldHandleCookies() const { return handleCookies_; }
    void setHTTPShouldHandleCookies(std::optional<bool> handle) { handleCookies_ = handle; }

    // Methods whose parameters go into the URL query (upper case).
    const std::set<std::string>& HTTPMethodsEncodingParametersInURI() const { return methodsInURI_; }
    void setHTTPMethodsEncodingParametersInURI(std::set<std::string> methods) { methodsInURI_ = std::move(methods); }
    // Whether the method (any case) carries its parameters in the URL.
    bool encodesParametersInURI(std::string_view method) const;

    // A request for the method and the absolute URL text, with the settings,
    // the default header fields and the parameters (through
    // requestBySerializingRequest). None, with an error, for a text that is
    // not a URL or parameters that cannot be encoded.
    std::optional<NSURLRequest> requestWithMethod(const std::string& method, const std::string& URLString,
                                                  const Json& parameters, NSErrorPtr* error = nullptr) const;

    // A multipart/form-data request: the parameters become text fields (in
    // the order of HTTPQueryPairsFromParameters, names unescaped), then block
    // appends its parts. The body is a stream; Content-Type names the
    // boundary and Content-Length the whole body. GET and HEAD cannot carry a
    // body and give an error.
    std::optional<NSURLRequest> multipartFormRequestWithMethod(const std::string& method, const std::string& URLString,
                                                               const Json& parameters,
                                                               const std::function<void(HTTPMultipartFormData&)>& block,
                                                               NSErrorPtr* error = nullptr) const;

    // The request-building step: the request with the default header fields
    // it lacks and the parameters applied (null parameters: none). Override
    // to encode parameters otherwise or to add fields computed per request.
    virtual std::optional<NSURLRequest> requestBySerializingRequest(const NSURLRequest& request, const Json& parameters,
                                                                    NSErrorPtr* error = nullptr) const;

protected:
    // The request with the default header fields it does not name itself.
    NSURLRequest requestWithDefaultHeaders(const NSURLRequest& request) const;
    // The request's URL with the query appended (empty query: unchanged).
    static std::optional<NSURLRequest> requestWithQuery(const NSURLRequest& request, const std::string& query,
                                                        NSErrorPtr* error);

private:
    mutable std::mutex mutex_;
    NSHTTPHeaderFields headers_;
    std::optional<NSURLRequestCachePolicy> cachePolicy_;
    std::optional<double> timeoutInterval_;
    std::optional<bool> handleCookies_;
    std::set<std::string> methodsInURI_{"GET", "HEAD", "DELETE"};
};

// Error helper of the request serializers.
NSErrorPtr HTTPRequestSerializationError(long code, const std::string& description);
