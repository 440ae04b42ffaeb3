#pragma once
#include <map>
#include <optional>
#include <string>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailWebViewController.h"

class NSURL;

// The SDK's web login page: the microblog's OAuth page, the registration
// pages and the pages other screens link to. It turns the page's success
// callback ("coinrailjs://oauth/passmere/success?…" or
// "coinrailjs://oauth/weibo/success?…" with "id", "token",
// "display_username", "login_type" and, after a guest bind,
// "bind_user_id") into a saved, current login and ends the dialog (or hands
// the user info to the background-login delegate when one is set). Every
// "coinrailjs://" and "coinrail://" navigation is consumed, never loaded.
//
// A success callback counts only while the page on screen is one of the
// SDK's own: its origin (scheme, host, port) is the SDK server's, a
// configured QA game server's or a configured registration page's. A
// callback with an unknown login type, or without id, token or display
// name, stores nothing and finishes nothing.
//
// Main thread only.
class CorvaneCoinrailLoginWebViewController : public CorvaneCoinrailWebViewController {
public:
    bool dispatchURLRequest(const NSURLRequest& request) override;
    // The callback URL (percent escapes undone). Answers whether a login was made.
    bool handleLoginSuccess(const std::string& url);
    // The callback's query. Answers whether a login was made.
    bool loginUser(const std::map<std::string, std::string>& query);

    // "1" → "corvane", "2" → "guest", "3" → "sinaweibo"; none otherwise.
    static std::optional<std::string> accountTypeForLoginType(const std::string& loginType);
    // Whether a page at this address is one of the SDK's own pages: on one of
    // the SDK's servers (CorvaneCoinrailIsSDKServerURL) or the configured
    // registration pages.
    static bool isSDKServerPage(const std::optional<NSURL>& page);
    // Stores the login of a web login callback's query as the current one
    // (the guest binding reminder starts over after a bind) and answers the
    // new current login info; none, with nothing stored, for an unknown login
    // type or without id, token or display name.
    static std::optional<Json> saveWebLogin(const std::map<std::string, std::string>& query);
};
