#pragma once
#include "General/Web/Bridge/KWBUIWebViewJSBridge.h"

// The app's bridge: the data is the JSON value after the first "data=" of
// the URL (percent-decoded as UTF-8; "+" stays "+"); without one, the
// query's. The top level must be an object or an array; anything else is no
// data.
class ZUNUIWebViewJSBridge : public KWBUIWebViewJSBridge {
public:
    using KWBUIWebViewJSBridge::KWBUIWebViewJSBridge;

    std::optional<std::string> getQueryStringInURL(const std::string& url) const override;
    Json dictionaryFromQueryString(const std::optional<std::string>& text) const override;
    // Everything after the first "data=" up to the end; none without one.
    static std::optional<std::string> parseDataSegment(const std::string& text);
};
