#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class LoginUser;
class UIViewController;

// The recruitment sub-app's settings: the server, the host-app variant, the
// account the requests identify, the token-app binding, the session and the
// cipher settings shared with the server. One instance per process (share()),
// made on first use from any thread; nothing of it is saved.
//
// Threads: every accessor may be called from any thread; texts and lists are
// read and written as whole values (a getter answers a copy).
//
// Configuration: host(), fileServiceHost() and the cipher settings start from
// the build's defaults (RecruitmentKeys, kDefaultHost); the host app replaces
// them before it opens the sub-app when it talks to another server. Requests
// go to https addresses only, except to a loopback server (HRRequestManager).
class AppInfo : public NSObject {
public:
    // The host-app variants the sub-app tells apart.
    static constexpr const char* kAppNameCorvaneGame = "corvaneGame";
    static constexpr const char* kAppNameLockpip = "lockpip";
    // The recruitment server's base and the file service's base when nothing
    // replaced them.
    static constexpr const char* kDefaultHost = "https://recruit.example.com/appPortals";
    static constexpr const char* kDefaultFileServiceHost = "https://recruit-files.example.com";

    static std::shared_ptr<AppInfo> share();

    // Server base URL ("<origin>/appPortals"); read by every interface at call time.
    std::string host() const;
    void setHost(std::string host);
    // The file service's base (attachment images).
    std::string fileServiceHost() const;
    void setFileServiceHost(std::string host);

    // The sub-app's session; made empty on first read and kept.
    std::shared_ptr<LoginUser> loginUser();
    void setLoginUser(std::shared_ptr<LoginUser> user);

    // "corvaneGame" or "lockpip"; empty until the host sets it. Sent as the
    // header "appName".
    std::string appName() const;
    void setAppName(std::string name);
    bool isLockpip() const;
    bool isCorvaneGame() const;

    // Client id made at creation: 32 lower-case hexadecimal digits.
    std::string cri() const;

    // Hairline width: 1.0 below system version 8 (read as a number), else 0.5.
    double borderWidth() const;
    void setBorderWidth(double width);

    // The resume list screen while it exists (held weakly).
    std::shared_ptr<UIViewController> resumesVC() const;
    void setResumesVC(const std::shared_ptr<UIViewController>& screen);

    // The passport (account name): the request account in the "corvaneGame" host.
    std::string passport() const;
    void setPassport(std::string passport);
    // Passports the token-app account may be bound to.
    std::vector<std::string> userPassports() const;
    void setUserPassports(std::vector<std::string> passports);
    // The passport bound to the token-app account ("nowPassport" in the "lockpip" host).
    std::string bindedPassport() const;
    void setBindedPassport(std::string passport);
    // The token-app account: the request account in the "lockpip" host.
    std::string lockpipSN() const;
    void setLockpipSN(std::string sn);
    // 0 not yet known, 1 not bound, 2 bound.
    static constexpr std::int32_t kBindingUnknown = 0;
    static constexpr std::int32_t kNotBound = 1;
    static constexpr std::int32_t kBound = 2;
    std::int32_t lockpipBindingState() const;
    void setLockpipBindingState(std::int32_t state);
    std::string deviceId() const;
    void setDeviceId(std::string deviceId);

    // The account the request headers carry: lockpipSN() in the "lockpip"
    // host, passport() otherwise.
    std::string requestAccount() const;

    // Cipher settings shared with the server. Keys and vector are 8
    // characters (used as their first 8 bytes); the digit is one character.
    std::string timeKey() const;
    void setTimeKey(std::string key);
    std::string identifierKey() const;
    void setIdentifierKey(std::string key);
    std::string desVector() const;
    void setDesVector(std::string vector);
    std::string dateDigit() const;
    void setDateDigit(std::string digit);

    // cri, the MD5 of T (lower-case hex) and T enciphered under the
    // identifier key, joined; T is the current time in whole seconds × 1000.
    // None when the encipherment fails.
    std::optional<std::string> requestIdentifier() const;

    AppInfo();

private:
    mutable std::mutex mutex_;
    std::string host_;
    std::string fileServiceHost_;
    std::shared_ptr<LoginUser> loginUser_;
    std::string appName_;
    std::string cri_;
    double borderWidth_ = 0.5;
    std::weak_ptr<UIViewController> resumesVC_;
    std::string passport_;
    std::vector<std::string> userPassports_;
    std::string bindedPassport_;
    std::string lockpipSN_;
    std::int32_t lockpipBindingState_ = 0;
    std::string deviceId_;
    std::string timeKey_;
    std::string identifierKey_;
    std::string desVector_;
    std::string dateDigit_;
};
