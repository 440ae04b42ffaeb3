#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

class CorvaneCoinrailAccountData;
class CorvaneCoinrailUser;

// The SDK's one model for logins and accounts: every call to the SDK server
// and to the account server goes through it, and it keeps the saved accounts
// in the account data.
//
// Conventions:
// - Main thread only; every callback arrives on the main queue. A callback
//   that is not given is not called.
// - Operations that need a registered device register it first when
//   isInit() is false (POST "games/<game>/devices").
// - Failures carry a message, or a code and a message (the server's code,
//   the HTTP status, 0 or -1 for local refusals).
// - The account data is saved once at the end of every operation that
//   changes it.
// - Nothing secret is logged, in debug mode either.
class CorvaneCoinrailLoginModel : public NSObject {
public:
    using Done = std::function<void()>;
    using MessageFailure = std::function<void(const std::string& message)>;
    using CodeFailure = std::function<void(long code, const std::string& message)>;
    using UserSuccess = std::function<void(const std::shared_ptr<CorvaneCoinrailUser>& user)>;
    using MobileLoginSuccess = std::function<void(const std::shared_ptr<CorvaneCoinrailUser>& user, bool needSDKLogin)>;
    using TextSuccess = std::function<void(const std::optional<std::string>& text)>;
    using JsonSuccess = std::function<void(const Json& value)>;
    using BoolSuccess = std::function<void(bool value)>;

    static std::shared_ptr<CorvaneCoinrailLoginModel> sharedModel();
    CorvaneCoinrailLoginModel();

    // State, device registration, records.
    std::shared_ptr<CorvaneCoinrailAccountData> accountData() const { return accountData_; }
    void setAccountData(std::shared_ptr<CorvaneCoinrailAccountData> data) { accountData_ = std::move(data); }
    std::optional<std::string> currentUsername() const;
    void loadData();
    void fetchSDKConfFromServer(JsonSuccess success, MessageFailure failure);
    bool saveData();
    void resetData();
    bool isInit() const;
    void logout();
    bool isInLogin() const;
    Json getAllUserLoginInfo() const;
    // The ten-key dictionary of the current login; null when logged out.
    Json getCurrentLoginUserInfo() const;
    static std::shared_ptr<CorvaneCoinrailUser> coinrailUserFromUserInfo(const Json& info);
    std::string encrypt(const std::string& text) const;
    // The text the hex cipher text deciphers to under the device key; none
    // when it does not decipher or the result is not UTF-8 text.
    std::optional<std::string> decrypt(const std::string& hex) const;
    void initFromServer(Done success, MessageFailure failure);
    void updateGameId(const std::string& gameId, const std::string& devId, const std::string& uid);
    void updateTokens(const std::optional<std::string>& token, const std::string& uid);
    void updateAvatar(const Json& avatar, const Json& nickname, const std::string& uid);
    // Writes the record of a login answer. Fields the answer does not carry
    // keep their earlier values (a new record gets empty texts for them).
    void updateUser(const std::string& accountName, const Json& response);
    static std::string loginTypeStringFromInteger(long long type);

    // Guest login and binding.
    void guestLoginFromServer(const Json& unused, UserSuccess success, MessageFailure failure);
    void guestLoginAndInitFromServer(const Json& unused, UserSuccess success, MessageFailure failure);
    void guestLogin(UserSuccess success, MessageFailure failure);
    void bindGuestUser(const std::string& username, const std::string& password, UserSuccess success,
                       MessageFailure failure);

    // Mail-account login, saved-account login, game tokens.
    void login(const std::string& username, const std::string& password, UserSuccess success, MessageFailure failure);
    void safeLoginAndInitFromServer(const std::string& username, const std::string& password, UserSuccess success,
                                    MessageFailure failure);
    void safeLoginFromServer(const std::string& username, const std::string& password, UserSuccess success,
                             MessageFailure failure);
    void exchangeGameToken(const std::optional<std::string>& gameId, const std::optional<std::string>& uid,
                           const std::optional<std::string>& deviceId, const std::optional<std::string>& token,
                           UserSuccess success, CodeFailure failure);
    void exchangeGameTokenIntern(const std::optional<std::string>& gameId, const std::optional<std::string>& uid,
                                 const std::optional<std::string>& deviceId, const std::optional<std::string>& token,
                                 UserSuccess success, CodeFailure failure);
    void getUserVIPInfo(const std::string& username, JsonSuccess success, CodeFailure failure);
    void checkTokenFromServer(const std::string& username, UserSuccess success, CodeFailure failure);
    void getUserAvatarAndNickname(const std::string& username, const std::string& uid, const std::string& token,
                                  JsonSuccess success, CodeFailure failure);

    // Web OAuth login, revocation, outgoing URLs, tickets.
    void getOauthLoginURLString(long loginType, TextSuccess success, MessageFailure failure);
    void saveOauthLoginInfo(const std::optional<std::string>& uid, const std::optional<std::string>& token,
                            const std::optional<std::string>& displayName, const std::optional<std::string>& loginType,
                            const std::optional<std::string>& bindUserUid);
    void removeTokenFromServer(const std::string& username);
    void removeLogin(const std::string& username);
    void fetchURLStringFromServer(const std::optional<std::string>& entry, TextSuccess success, CodeFailure failure);
    void getUserTicket(TextSuccess success, CodeFailure failure);
    // A session failure as hosts see it: (2, "网络不给力喔") without network,
    // (1, "用户登录失效") for code 1306, else (3, "未知异常").
    static void reportSessionFailure(const CodeFailure& failure, long code, const std::string& message);

    // Registration URLs and third-party login.
    void getRegisterURLString(bool forBindGuest, bool forMobile, TextSuccess success, MessageFailure failure);
    std::optional<std::string> composeRegistserURLString(const std::string& base, bool forBindGuest,
                                                         bool forMobile) const;
    void thirdpartyLoginFromServer(const std::optional<std::string>& channelId, const std::optional<std::string>& uid,
                                   const std::optional<std::string>& displayName, UserSuccess success,
                                   MessageFailure failure);

    // Microblog login (the token exchange) and friends (see
    // CorvaneCoinrailLoginModel+Weibo.cpp).
    void exchangeWeiboTokenFromServer(const std::optional<std::string>& weiboUid,
                                      const std::optional<std::string>& token, UserSuccess success,
                                      MessageFailure failure);
    void exchangeWeiboTokenFromServerIntern(const std::optional<std::string>& weiboUid,
                                            const std::optional<std::string>& token, UserSuccess success,
                                            MessageFailure failure);
    // One batch of request items: the server answers which contacts have SDK
    // accounts ("friend_suggestions").
    void getWeiboFriendsList(const std::optional<std::string>& uid, const std::optional<std::string>& token,
                             const Json& friendInfos, std::function<void(const Json& answers)> success,
                             MessageFailure failure);

    // Mobile login to the SDK server, verify status, common configuration.
    void mobileLoginSDKServer(const std::string& accountName, UserSuccess success, CodeFailure failure);
    void mobileFetchGuideInfo(const std::string& accountName, Done success, CodeFailure failure);
    void fetchCommonConfigFromSDKServer(JsonSuccess success, MessageFailure failure);

    // The account server (see CorvaneCoinrailLoginModel+Passmere.cpp).
    std::optional<Json> decryptMsgFromPassmereServer(const std::optional<std::string>& hex) const;
    // The pairs of a deciphered reply message ("k=v&k=v"); pieces without "="
    // are skipped, a value ends at a second "=", a later key replaces an
    // earlier one; none when any byte of the text (a skipped piece or a cut
    // value included) is not well-formed UTF-8.
    static std::optional<Json> pairsFromReplyMessage(const std::string& text);
    void mobileAccountRegisterWithPhoneNumber(
        const std::string& phone, Done success,
        std::function<void(const std::string& code, const std::string& number)> needUpSms, CodeFailure failure);
    void mobileAccountCheckAuthCodeWithPhoneNumber(const std::string& phone, const std::string& smscode,
                                                   MobileLoginSuccess success, CodeFailure failure);
    void mobilePasswordLoginWithPhoneNumber(const std::string& phone, const std::string& password,
                                            MobileLoginSuccess success, CodeFailure failure);
    void mobileSetPassword(const std::string& password, const std::string& accountName, const std::string& ticket,
                           Done success, CodeFailure failure);
    void replaceOldMobileAccount(const std::string& accountName, const std::string& ssn);
    void mobileCheckToken(const std::string& accountName, MobileLoginSuccess success, CodeFailure failure);
    void mobileQueryAccountStats(const std::string& accountName, JsonSuccess success, CodeFailure failure);
    void mobileCheckIfBindEmail(const std::string& accountName, const std::string& email, BoolSuccess success,
                                CodeFailure failure);
    void mobileCheckIfAccountExist(const std::string& phone, BoolSuccess success, CodeFailure failure);
    void mobileCheckStatusForPhoneNumber(const std::string& phone, JsonSuccess success, CodeFailure failure);
    void mobileAddSecuEmail(const std::string& email, const std::string& accountName, bool force, Done success,
                            CodeFailure failure);
    void mobileExchangeTicketByToken(const std::string& token, TextSuccess success, CodeFailure failure);
    void fetchURLStringForMobileWebEntry(const std::optional<std::string>& module,
                                         const std::optional<std::string>& accountName, TextSuccess success,
                                         CodeFailure failure);
    static std::string composeURLStringForMobileWebEntry(const std::string& module);

    // One account-server request (used by the operations above): the plain
    // text is enciphered under the device key and sent with "id".
    struct PassmereCall {
        std::string path;
        std::string plain;
        int methodNumber = -1;  // -1: no error table (ticket exchange)
        bool post = false;
        bool readsResult = true;
        bool traceTransportTwice = false;
    };
    void sendPassmereRequest(const PassmereCall& call, std::function<void(const Json& reply)> onResult201,
                             std::function<bool(const Json& reply)> onOtherResult, CodeFailure failure);
    // A value put into an account-server plain text: "%", "&", "=", "+" and
    // control characters percent-escaped, so typed values cannot add pairs.
    static std::string passmereValue(const std::string& value);

private:
    void afterRegistration(std::function<void()> next, std::function<void(const std::string&)> failed);
    void guestLoginAttempt(bool mayRetry, UserSuccess success, MessageFailure failure);
    std::shared_ptr<CorvaneCoinrailUser> currentUser() const;
    // Stores a login answer as the account of that name, makes it the current
    // one, saves, and answers the user record built from it.
    std::shared_ptr<CorvaneCoinrailUser> storeServerLogin(const std::string& accountName, const Json& answer);
    // A refusal with code 1311 (the server no longer knows the device) resets
    // the account data so that the next call registers again.
    void resetOnUnknownDevice(long code);
    void finishMobileLogin(const Json& message, MobileLoginSuccess success, CodeFailure failure);
    // The verify status of a mobile answer: kept in the account's mobile
    // record (made when missing and makeRecord is set) and due again after its
    // "next_verify" seconds; the account data is saved.
    void storeVerifyStatus(const std::string& accountName, const Json& answer, bool makeRecord);
    // A failed mobile-session call: the verify status is due again at once and
    // only the server's own refusal (a non-zero code) ends the login.
    void mobileSessionFailed(long code, const std::string& message, const CodeFailure& failure);

    std::shared_ptr<CorvaneCoinrailAccountData> accountData_;
};
