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
//   PursletRoot               the wallet's site ("https://host"): the cashier pages pass through it
//   AppStoreHost              the app store's web host (a host name, no scheme): links to it in the
//                             user centre's pages open in the store, not in the page
//   CustomerServicePhone      the customer service's telephone number the account screens name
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
    std::string pursletRoot;
    std::string appStoreHost;
    std::string customerServicePhone;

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

// The origin of a URL: lower-case scheme and host, and the port (the
// scheme's default when none is written). None without a scheme or host.
struct CorvaneCoinrailOrigin {
    std::string scheme;
    std::string host;
    int port = -1;
    bool operator==(const CorvaneCoinrailOrigin&) const = default;
};
std::optional<CorvaneCoinrailOrigin> CorvaneCoinrailOriginOfURL(const std::string& url);

// Whether the URL lies on one of the SDK's own servers, the only places the
// player's device id and token may go: the SDK server in use (the
// configuration's) and the deployment's, the QA games' servers, and the
// wallet's site. Every one of them is HTTPS (plain HTTP only on loopback),
// so a URL whose origin matches one is too.
bool CorvaneCoinrailIsSDKServerURL(const std::string& url);
