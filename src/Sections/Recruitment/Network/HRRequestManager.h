#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Foundation/NSDate.h"
#include "Support/HTTP/HTTPRequestOperationManager.h"

class AppInfo;

// The identity the recruitment server reads from every request's headers, in
// the order they are sent: "appName", "recruitVersion" ("1.0.1"),
// "passportTime" (today, "yyyy-MM-dd" in the device's time zone, enciphered
// under the time key), "passportKey" (the day key: 8 characters derived from
// the account and the date), "passportName" (the account enciphered under the
// day key) and, in the "lockpip" host while a passport is bound,
// "nowPassport" (that passport under the day key). The account is lockpipSN
// in the "lockpip" host, passport otherwise. A value that cannot be
// enciphered (1 024 bytes or more) is left off. withRecruitHeaders false
// leaves off "recruitVersion" and "nowPassport" (the binding web page's set).
// Any thread.
using HRHeaderFields = std::vector<std::pair<std::string, std::string>>;
HRHeaderFields HRIdentityHeaders(const AppInfo& info, const NSDate& now, bool withRecruitHeaders = true);

// The day key of an account on a date text ("yyyy-MM-dd"): the lower-case
// MD5 of account + date enciphered under the date's last 8 characters with
// the hyphens replaced by the settings' digit; the first 8 characters of the
// Base64. None when the cipher fails.
std::optional<std::string> HRDayKey(const AppInfo& info, const std::string& account, const std::string& date);

// The recruitment sub-app's request manager: a fresh one per call
// (manager()), no base URL (callers pass whole URLs), form requests,
// HRJSONResponseSerializer, callbacks on the main queue.
//
// - Every request carries the identity headers above.
// - Requests go to https URLs only; plain http only to a loopback host
//   (127.0.0.1, ::1, localhost). Another URL is not sent: the failure block
//   gets NSURLErrorSecureConnectionFailed (a build error, not mapped).
// - Server certificates are verified as the platform verifies every TLS
//   connection (system roots plus added anchors, host name checked); a server
//   that asks for a client certificate gets none and the request fails.
// - Every failure of a sent request (no connection, certificate, status
//   outside 200-299, another content type, a body that is not JSON) reaches
//   the failure block as one error: domain "network error", code 9999,
//   description "发送请求失败，请稍后重试". A request that cannot be built
//   reaches it with the build error unchanged.
class HRRequestManager : public HTTPRequestOperationManager {
public:
    static constexpr const char* kFailureDomain = "network error";
    static constexpr long kFailureCode = 9999;
    static constexpr const char* kFailureText = "发送请求失败，请稍后重试";
    static constexpr const char* kRecruitVersion = "1.0.1";

    HRRequestManager();
    static std::shared_ptr<HRRequestManager> manager();

    // The one transport-failure error.
    static NSErrorPtr transportFailure();
    // Whether requests may go to the URL (https, or http to a loopback host).
    static bool isPermittedURL(const std::string& url);

    std::shared_ptr<HTTPRequestOperation> HTTPRequestOperationWithRequest(const NSURLRequest& request, Success success,
                                                                          Failure failure) override;

protected:
    std::optional<NSURLRequest> requestWithMethod(const std::string& method, const std::string& path,
                                                  const Json& parameters, NSErrorPtr* error) override;
};
