#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSError.h"

class NSRegularExpression;
class NSURLRequest;

inline constexpr const char* KWBUIWebViewJSBridgeErrorDomain = "KWBUIWebViewJSBridgeErrorDomain";

// What a bridge calls: operations by name, each taking one JSON value (null
// when the URL carried no usable data).
class KWBUIWebViewJSBridgeHandler {
public:
    using Operation = std::function<void(const Json& data)>;
    virtual ~KWBUIWebViewJSBridgeHandler() = default;
    // The operation of that name (without a trailing colon); empty when the
    // handler has none.
    virtual Operation bridgeOperation(const std::string& name) = 0;
    // Names the handler in error texts.
    virtual std::string bridgeHandlerClassName() const = 0;
};

// Whether text holds a character that "." does not match (without
// NSRegularExpressionDotMatchesLineSeparators): U+000A-U+000D, U+0085,
// U+2028, U+2029, read as the platform's expressions read UTF-8.
bool KWBTextHasLineSeparator(std::string_view text);

// A router of page-to-app URLs: an ordered table of routes, each a JSON array
// of two texts [pattern, operation name]; a route takes a URL when its
// pattern matches the whole absolute URL text. The last matching route wins.
// Patterns are compiled once, when the table is set.
//
// A route of the common form "^<literal>.*$" (a command: plain ASCII
// characters and escaped punctuation, then anything) is looked up by its
// literal prefix, without running its expression; only other routes run
// theirs, on the URL's text, newest first.
//
// Errors: domain KWBUIWebViewJSBridgeErrorDomain, code 1, the message as
// the localized description. Main thread only.
class KWBUIWebViewJSBridge {
public:
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    explicit KWBUIWebViewJSBridge(std::weak_ptr<KWBUIWebViewJSBridgeHandler> handler);
    virtual ~KWBUIWebViewJSBridge();
    KWBUIWebViewJSBridge(const KWBUIWebViewJSBridge&) = delete;
    KWBUIWebViewJSBridge& operator=(const KWBUIWebViewJSBridge&) = delete;

    const Json& routines() const;
    void setRoutines(Json routines);
    std::shared_ptr<KWBUIWebViewJSBridgeHandler> handler() const { return handler_.lock(); }
    void setHandler(std::weak_ptr<KWBUIWebViewJSBridgeHandler> handler) { handler_ = std::move(handler); }

    bool canHandleRequest(const NSURLRequest& request, NSErrorPtr* error) const;
    // The index of the last matching route, or kNotFound.
    std::size_t findMatchIndexOfURLScheme(const std::string& url, NSErrorPtr* error) const;
    // The text the data is read from: here the URL's query.
    virtual std::optional<std::string> getQueryStringInURL(const std::string& url) const;
    // The data handed to the operation: here the query's pairs as an object
    // (values percent-decoded), null for none. A pair without "=" is a key
    // with an empty value.
    virtual Json dictionaryFromQueryString(const std::optional<std::string>& text) const;
    // Routes the request and calls the operation synchronously. False with
    // the error set when nothing was called.
    bool handleRequest(const NSURLRequest& request, NSErrorPtr* error);
    // The same for a URL text whose route was found already
    // (findMatchIndexOfURLScheme): reads its data and calls the operation.
    bool handleURLWithRoute(const std::string& url, std::size_t index, NSErrorPtr* error);

    // Our own: the error of this domain with a message.
    static NSErrorPtr bridgeError(const std::string& message);

private:
    std::unique_ptr<Json> routines_;                              // an array
    std::vector<std::shared_ptr<NSRegularExpression>> compiled_;  // per route; none when it does not compile
    // Routes before the first malformed one (an error names it; later routes
    // are never tried), by kind: literal prefix -> the last route of that
    // prefix, and the others' indexes, newest first.
    std::size_t triedRoutes_ = 0;
    std::string malformedRouteMessage_;
    std::map<std::string, std::size_t, std::less<>> prefixRoutes_;
    std::vector<std::size_t> expressionRoutes_;
    std::weak_ptr<KWBUIWebViewJSBridgeHandler> handler_;
};
