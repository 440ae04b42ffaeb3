#include "General/Web/Bridge/ZUNPageFunction.h"

#include <nlohmann/json.hpp>

#include "General/Router/ZUNAppEventLog.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/WebKit/UIWebView.h"

namespace {

bool pageFunctionStartsIdentifier(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

bool pageFunctionContinuesIdentifier(char c) {
    return pageFunctionStartsIdentifier(c) || (c >= '0' && c <= '9');
}

}  // namespace

std::optional<std::vector<std::string>> ZUNPageFunctionPath(std::string_view name) {
    std::vector<std::string> path;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = name.find('.', start);
        const std::string_view part = name.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (part.empty() || !pageFunctionStartsIdentifier(part.front())) return std::nullopt;
        for (const char c : part) {
            if (!pageFunctionContinuesIdentifier(c)) return std::nullopt;
        }
        path.emplace_back(part);
        if (dot == std::string_view::npos) return path;
        start = dot + 1;
    }
}

bool ZUNCallPageFunction(UIWebView& view, const ZUNPageFunction& function, const std::vector<Json>& arguments,
                         const std::string& step) {
    ZUN_ASSERT_MAIN_THREAD();
    if (view.documentNumber() != function.document) {
        ZUNAppEventLog::shared().record("web", step, ZUNAppEventLog::Status::Failed,
                                        "not called: the page that named it is no longer shown");
        return false;
    }
    std::vector<std::string> texts;
    texts.reserve(arguments.size());
    for (const Json& argument : arguments)
        texts.push_back(argument.dump(-1, ' ', true, Json::error_handler_t::replace));
    return view.callFunction(function.path, texts);
}
