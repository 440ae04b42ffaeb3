#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Json.h"

class UIWebView;

// A function of a page that the page named itself (the "callback" of a bridge
// command), and the document that named it.
//
// The name is an identifier path: identifiers joined by single dots ("done",
// "window.onLogin", "app.share.done"), each identifier an ASCII letter, "_" or
// "$", then letters, digits, "_" or "$". Nothing else is a name: no spaces,
// brackets, quotes, calls or operators, no empty part, no leading or trailing
// dot, no character outside ASCII. The function is looked up along that path
// and called with values (UIWebView::callFunction); the name is never run as
// script.
struct ZUNPageFunction {
    std::string name;               // as the page wrote it
    std::vector<std::string> path;  // its identifiers
    std::uint64_t document = 0;     // UIWebView::documentNumber of the page that named it
};

// The identifiers of a name; none when the text is not an identifier path.
std::optional<std::vector<std::string>> ZUNPageFunctionPath(std::string_view name);

// Calls the function with the arguments, at once, when its document is still
// the one on screen in the view; each argument goes to the page as a value
// (bytes that are not UTF-8 become U+FFFD). Otherwise nothing, with a line in
// the app event log ("web", step, failed, the reason). Answers whether the
// function was called. Main thread only.
bool ZUNCallPageFunction(UIWebView& view, const ZUNPageFunction& function, const std::vector<Json>& arguments,
                         const std::string& step = "callback");
