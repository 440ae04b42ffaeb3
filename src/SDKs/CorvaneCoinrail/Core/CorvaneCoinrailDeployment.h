#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

// Deployment values of the login SDK: server roots, the account system's
// pages and domains, the counting service's app keys and the QA game ids.
// None is built into the code: they come from the app bundle's
// "configuration.plist" (dictionary "CorvaneCoinrail", keys below) or from the
// host's set-up call (setCurrent), which replaces them.
//
//   ServerHost                the SDK server's origin ("https://host", no trailing "/")
//   PassmereBaseURL           the account server's root
//   PassmereSecurityRoot      the account system's security pages root
//   PassmereSecureRoot        the account system's secure root ("/services/ticketlogin")
//   PassmereCookieDomain      the account system's cookie domain
//   PassmereMobileDomain      mail domain of mobile-account names ("phone@domain")
//   PassmereMobileRegister    the mobile registration page (with its query)
//   RulesPage                 the points rules page
//   TracerAppKeys             {"Production": key, "Sandbox": key, "Test": key}
//   QAGames                   [{"gameId": id, "host": root}], at most four
//   WeiboAPIBaseURL           the microblog open API's root, version 2 (ends in "/2/")
//
// Every URL must be HTTPS, except on the loopback host (127.0.0.1, localhost,
// [::1]) where plain HTTP is allowed for local servers. A URL that breaks this
// rule is dropped when the values are set: requests towards it then fail with
// a clear "not configured" message instead of going out in the clear.
struct CorvaneCoinrailDeployment {
    std::string serverHost;
    std::string passmereBaseURL;
    std::string passmereSecurityRoot;
    std::string passmereSecureRoot;
    std::string passmereCookieDomain;
    std::string passmereMobileDomain;
    std::string passmereMobileRegister;
    std::string rulesPage;
    std::map<std::string, std::string> tracerAppKeys;
    std::vector<std::pair<std::string, std::string>> qaGames;  // game id, server root
    std::string weiboAPIBaseURL;

    // The values in use: the bundle's at first use, or those set last.
    static CorvaneCoinrailDeployment current();
    // Replaces the values (URLs checked as above). Call before the SDK's first
    // server request.
    static void setCurrent(CorvaneCoinrailDeployment deployment);
    // The bundle's values.
    static CorvaneCoinrailDeployment fromBundle();

    // Whether the URL is allowed as a server root: HTTPS, or HTTP on loopback.
    static bool isAllowedURL(const std::string& url);
};
