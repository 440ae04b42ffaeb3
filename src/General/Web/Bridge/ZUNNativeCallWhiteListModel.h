#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "General/ServerConfig/ZUNServerConfigModel.h"
#include "Platform/Foundation/Json.h"

class NSRegularExpression;
class NSURL;

// A site entry of the white-list file, matched on the parsed URL, never on
// the URL's text as a whole (so "https://attacker/?x=trusted.host" is not
// "trusted.host").
//
// Two forms:
// - a host, optionally with a scheme ("https://", or "https?://" for either
//   of http and https), a leading "*." and a path prefix; "^" and "$" around
//   it, a trailing ".*" and escaped dots and slashes are allowed, as in
//   "^https?://m\.example\.com/". It matches a URL of that scheme (http or
//   https when none is named) whose host is that host or one of its
//   subdomains (compared without regard to case) and whose path starts with
//   the prefix;
// - anything else is a regular expression (the platform's syntax, no
//   options), searched in the URL's origin "scheme://host[:port]". The path,
//   the query and the fragment are never looked at.
// Paths are compared as the server resolves them: dot segments removed,
// plain or percent-encoded (NSURL::standardizedURL), so that
// "https://host/app/../other/" is not under the prefix "/app".
// A pattern that does not compile matches nothing.
class ZUNNativeCallSitePattern {
public:
    static ZUNNativeCallSitePattern compile(const std::string& text);
    bool matchesURL(const NSURL& url) const;
    const std::string& pattern() const { return pattern_; }

private:
    std::string pattern_;
    // host form
    bool isHost_ = false;
    std::optional<std::string> scheme_;  // none: http or https
    bool anyHTTPScheme_ = false;
    std::string host_;
    std::string pathPrefix_;
    // expression form
    std::shared_ptr<NSRegularExpression> expression_;
};

// An element of "whitelist"."http".
struct ZUNNativeCallHTTPWhiteListModel {
    std::optional<ZUNNativeCallSitePattern> site;  // "site"
    std::shared_ptr<NSRegularExpression> apis;     // "apis", searched in the command text
    std::string urlScheme;                         // "namespace"
};

// An element of "launch_entry".
struct ZUNNativeCallLaunchEntryWhiteListModel {
    // "sites": searched in the whole text of the bridge URL, as the page
    // wrote it (the router dispatches on that text).
    std::shared_ptr<NSRegularExpression> sites;
    std::vector<std::string> entryTypes;  // "types"
};

// The white lists of "config/switches/white-list.json": which pages may call
// the app's bridge commands, which bridge URLs any page may send to the
// owner's commands, which pages get the login ticket and which entry types
// other apps and "launch/entry" may open. Read as JSON values; the patterns
// are compiled once per model, on first use (the model is immutable, and a
// new file brings a new model).
class ZUNNativeCallWhiteListModel : public ZUNServerConfigModelOf<ZUNNativeCallWhiteListModel> {
public:
    ZUNNativeCallWhiteListModel() = default;
    ZUNNativeCallWhiteListModel(const ZUNNativeCallWhiteListModel& other);
    ~ZUNNativeCallWhiteListModel() override;

    static std::optional<std::string> configFilePath() { return "config/switches/white-list.json"; }
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // A model of a JSON value (tests, benchmarks); any value is accepted.
    static std::shared_ptr<ZUNNativeCallWhiteListModel> modelWithJSON(const Json& json);

    // The file's values as read.
    Json openAppWithCommonEntryTypesJSON;  // "open_app_with_common_entry_types"
    Json httpWhiteListJSON;                // "whitelist"."http"
    Json acquireCoinrailTicketJSON;        // "acquire_coinrail_ticket"
    Json launchEntryJSON;                  // "launch_entry"

    std::vector<std::string> openAppWithCommonEntryTypes() const;
    const std::vector<ZUNNativeCallHTTPWhiteListModel>& httpWhiteList() const;
    const std::vector<ZUNNativeCallSitePattern>& acquireCoinrailTicket() const;
    const std::vector<ZUNNativeCallLaunchEntryWhiteListModel>& launchEntry() const;

    // The union of the launch entries' types.
    std::vector<std::string> launchEntryTypes() const;
    // Whether a page at url gets the login ticket.
    bool needsCoinrailTicket(const NSURL& url) const;
    // Whether url is a web page ("http" or "https") on a site of the
    // "whitelist"."http" list.
    bool trustsWebPage(const NSURL& url) const;

    // The trust policy of outside entries' web addresses: trustsWebPage of
    // the current model at each call.
    static std::function<bool(const NSURL&)> webHostTrustPolicy();

private:
    struct Compiled;
    const Compiled& compiled() const;
    mutable std::once_flag compileOnce_;
    mutable std::shared_ptr<Compiled> compiled_;
};
