#include "General/Web/Bridge/ZUNNativeCallWhiteListModel.h"

#include <algorithm>
#include <cctype>

#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSURL.h"
#include "Support/Model/JSONAdapter.h"

namespace {

std::string whiteListLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool whiteListIsHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

bool whiteListIsPathCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

std::shared_ptr<NSRegularExpression> whiteListExpression(const Json& value) {
    if (!value.is_string()) return nullptr;
    return NSRegularExpression::regularExpressionWithPattern(value.get<std::string>());
}

std::optional<ZUNNativeCallSitePattern> whiteListSite(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return ZUNNativeCallSitePattern::compile(value.get<std::string>());
}

}  // namespace

ZUNNativeCallSitePattern ZUNNativeCallSitePattern::compile(const std::string& text) {
    ZUNNativeCallSitePattern site;
    site.pattern_ = text;
    // The host form: strip the anchors and escapes a pattern may carry.
    std::string literal = text;
    if (!literal.empty() && literal.front() == '^') literal.erase(0, 1);
    if (!literal.empty() && literal.back() == '$' && (literal.size() < 2 || literal[literal.size() - 2] != '\\'))
        literal.pop_back();
    if (literal.size() >= 2 && literal.compare(literal.size() - 2, 2, ".*") == 0) literal.resize(literal.size() - 2);
    std::string unescaped;
    bool plain = true;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\') {
            if (i + 1 < literal.size() && (literal[i + 1] == '.' || literal[i + 1] == '/')) {
                unescaped += literal[++i];
                continue;
            }
            plain = false;
            break;
        }
        unescaped += literal[i];
    }
    if (plain) {
        std::string rest = unescaped;
        std::optional<std::string> scheme;
        bool anyHTTP = false;
        if (const auto colon = rest.find("://"); colon != std::string::npos) {
            scheme = whiteListLower(rest.substr(0, colon));
            rest.erase(0, colon + 3);
            if (scheme == "https?") {
                anyHTTP = true;
                scheme.reset();
            } else if (scheme->empty() || !std::isalpha(static_cast<unsigned char>((*scheme)[0])) ||
                       !std::all_of(scheme->begin(), scheme->end(), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                       })) {
                plain = false;
            }
        }
        if (rest.rfind("*.", 0) == 0) rest.erase(0, 2);
        const auto slash = rest.find('/');
        std::string host = rest.substr(0, slash);
        std::string path = slash == std::string::npos ? std::string() : rest.substr(slash);
        if (plain && !host.empty() && host.front() != '.' && host.back() != '.' &&
            std::all_of(host.begin(), host.end(), whiteListIsHostCharacter) &&
            std::all_of(path.begin(), path.end(), whiteListIsPathCharacter)) {
            site.isHost_ = true;
            site.scheme_ = scheme;
            site.anyHTTPScheme_ = anyHTTP || !scheme;
            site.host_ = whiteListLower(host);
            site.pathPrefix_ = path == "/" ? std::string() : path;
            return site;
        }
    }
    site.expression_ = NSRegularExpression::regularExpressionWithPattern(text);
    return site;
}

bool ZUNNativeCallSitePattern::matchesURL(const NSURL& url) const {
    const std::string scheme = whiteListLower(url.scheme().value_or(""));
    const std::string host = whiteListLower(url.host().value_or(""));
    if (scheme.empty()) return false;
    if (isHost_) {
        if (anyHTTPScheme_ ? (scheme != "http" && scheme != "https") : scheme != *scheme_) return false;
        if (host != host_ &&
            !(host.size() > host_.size() && host.compare(host.size() - host_.size(), host_.size(), host_) == 0 &&
              host[host.size() - host_.size() - 1] == '.'))
            return false;
        // The path the server resolves: "/app/../other" is not under "/app".
        return pathPrefix_.empty() || url.standardizedURL().percentEncodedPath().rfind(pathPrefix_, 0) == 0;
    }
    if (!expression_) return false;
    std::string text = scheme + "://" + host;
    if (url.port()) text += ":" + std::to_string(*url.port());
    return expression_->numberOfMatchesInString(text) > 0;
}

struct ZUNNativeCallWhiteListModel::Compiled {
    std::vector<ZUNNativeCallHTTPWhiteListModel> httpWhiteList;
    std::vector<ZUNNativeCallSitePattern> tickets;
    std::vector<ZUNNativeCallLaunchEntryWhiteListModel> launchEntry;
};

ZUNNativeCallWhiteListModel::ZUNNativeCallWhiteListModel(const ZUNNativeCallWhiteListModel& other)
    : ZUNServerConfigModelOf<ZUNNativeCallWhiteListModel>(other),
      openAppWithCommonEntryTypesJSON(other.openAppWithCommonEntryTypesJSON),
      httpWhiteListJSON(other.httpWhiteListJSON),
      acquireCoinrailTicketJSON(other.acquireCoinrailTicketJSON),
      launchEntryJSON(other.launchEntryJSON) {}

ZUNNativeCallWhiteListModel::~ZUNNativeCallWhiteListModel() = default;

const JSONModelClass& ZUNNativeCallWhiteListModel::modelClass() {
    static const JSONModelClass& cls = []() -> const JSONModelClass& {
        using M = ZUNNativeCallWhiteListModel;
        JSONModelClassBuilder<M> builder("ZUNNativeCallWhiteListModel", &ZUNServerConfigModel::modelClass());
        builder.property("openAppWithCommonEntryTypes", &M::openAppWithCommonEntryTypesJSON,
                         std::string("open_app_with_common_entry_types"));
        builder.property("httpWhiteList", &M::httpWhiteListJSON, std::string("whitelist.http"));
        builder.property("acquireCoinrailTicket", &M::acquireCoinrailTicketJSON,
                         std::string("acquire_coinrail_ticket"));
        builder.property("launchEntry", &M::launchEntryJSON, std::string("launch_entry"));
        return builder.build();
    }();
    return cls;
}

std::shared_ptr<ZUNNativeCallWhiteListModel> ZUNNativeCallWhiteListModel::modelWithJSON(const Json& json) {
    auto model = std::make_shared<ZUNNativeCallWhiteListModel>();
    if (!json.is_object()) return model;
    auto member = [&json](const char* key) { return json.contains(key) ? json[key] : Json(nullptr); };
    model->openAppWithCommonEntryTypesJSON = member("open_app_with_common_entry_types");
    if (json.contains("whitelist") && json["whitelist"].is_object() && json["whitelist"].contains("http"))
        model->httpWhiteListJSON = json["whitelist"]["http"];
    model->acquireCoinrailTicketJSON = member("acquire_coinrail_ticket");
    model->launchEntryJSON = member("launch_entry");
    return model;
}

const ZUNNativeCallWhiteListModel::Compiled& ZUNNativeCallWhiteListModel::compiled() const {
    std::call_once(compileOnce_, [this] {
        auto compiled = std::make_shared<Compiled>();
        if (httpWhiteListJSON.is_array()) {
            for (const Json& element : httpWhiteListJSON) {
                if (!element.is_object()) continue;
                ZUNNativeCallHTTPWhiteListModel model;
                model.site = whiteListSite(element.value("site", Json(nullptr)));
                model.apis = whiteListExpression(element.value("apis", Json(nullptr)));
                const Json scheme = element.value("namespace", Json(nullptr));
                model.urlScheme = scheme.is_string() ? scheme.get<std::string>() : std::string();
                compiled->httpWhiteList.push_back(std::move(model));
            }
        }
        if (acquireCoinrailTicketJSON.is_array()) {
            for (const Json& pattern : acquireCoinrailTicketJSON) {
                if (auto site = whiteListSite(pattern)) compiled->tickets.push_back(std::move(*site));
            }
        }
        if (launchEntryJSON.is_array()) {
            for (const Json& element : launchEntryJSON) {
                if (!element.is_object()) continue;
                ZUNNativeCallLaunchEntryWhiteListModel model;
                model.sites = whiteListExpression(element.value("sites", Json(nullptr)));
                const Json types = element.value("types", Json(nullptr));
                if (types.is_array()) {
                    for (const Json& type : types) {
                        if (type.is_string()) model.entryTypes.push_back(type.get<std::string>());
                    }
                }
                compiled->launchEntry.push_back(std::move(model));
            }
        }
        compiled_ = std::move(compiled);
    });
    return *compiled_;
}

std::vector<std::string> ZUNNativeCallWhiteListModel::openAppWithCommonEntryTypes() const {
    std::vector<std::string> types;
    if (openAppWithCommonEntryTypesJSON.is_array()) {
        for (const Json& type : openAppWithCommonEntryTypesJSON) {
            if (type.is_string()) types.push_back(type.get<std::string>());
        }
    }
    return types;
}

const std::vector<ZUNNativeCallHTTPWhiteListModel>& ZUNNativeCallWhiteListModel::httpWhiteList() const {
    return compiled().httpWhiteList;
}

const std::vector<ZUNNativeCallSitePattern>& ZUNNativeCallWhiteListModel::acquireCoinrailTicket() const {
    return compiled().tickets;
}

const std::vector<ZUNNativeCallLaunchEntryWhiteListModel>& ZUNNativeCallWhiteListModel::launchEntry() const {
    return compiled().launchEntry;
}

std::vector<std::string> ZUNNativeCallWhiteListModel::launchEntryTypes() const {
    std::vector<std::string> types;
    for (const auto& element : launchEntry()) {
        for (const auto& type : element.entryTypes) {
            if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
        }
    }
    return types;
}

bool ZUNNativeCallWhiteListModel::needsCoinrailTicket(const NSURL& url) const {
    return std::any_of(acquireCoinrailTicket().begin(), acquireCoinrailTicket().end(),
                       [&url](const ZUNNativeCallSitePattern& site) { return site.matchesURL(url); });
}

bool ZUNNativeCallWhiteListModel::trustsWebPage(const NSURL& url) const {
    if (url.scheme() != "http" && url.scheme() != "https") return false;
    return std::any_of(httpWhiteList().begin(), httpWhiteList().end(),
                       [&url](const ZUNNativeCallHTTPWhiteListModel& element) {
                           return element.site && element.site->matchesURL(url);
                       });
}

std::function<bool(const NSURL&)> ZUNNativeCallWhiteListModel::webHostTrustPolicy() {
    return [](const NSURL& url) {
        auto model = currentModel();
        return model && model->trustsWebPage(url);
    };
}
