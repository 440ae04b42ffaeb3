#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppHost/HTTPServer/FakeHTTPServer.h"

// The login SDK's two servers on 127.0.0.1 (the tests' fakes, kept with the
// app host so its demo can run them too). Both are strict: every request is checked the way the real server checks
// it, and a request that breaks a rule is answered 400 with "rejection" recorded (tests assert that rejections() is
// empty). Their cipher is written here from OpenSSL (AES-128-ECB, PKCS#7, upper-case hex), independent of the SDK's.

// One request as a fake server understood it.
struct FakeCoinrailCall {
    std::string method;
    std::string route;                         // the route's name, e.g. "devices", "by_guest", "login2"
    std::string path;                          // raw path
    std::map<std::string, std::string> query;  // decoded
    std::map<std::string, std::string> form;   // decoded
    nlohmann::json params;                     // the deciphered "params" (JSON object, or for the account
                                               // server the pairs of its plain text); null when none
    std::string plain;                         // the deciphered "params" text as sent
    std::string rejection;                     // empty when accepted
};

// The SDK server under "/coinrail/" (or the sandbox and test paths).
//
// Registration issues a device id, a random 16-byte device key (hex) and an
// account-system device id; later requests must name a device it issued, and
// their "params" must decipher under that device's key to exactly the fields
// the call sends. Every request must carry "cv" = "i1.14.0".
//
// Accounts: addMailAccount(name, password) makes a mail account; logins check
// the password's MD5. Guests are keyed by udid. Tokens are issued per login.
//
// Reacted error codes are scripted: failNext(route, code) makes the next
// request of that route answer {"code": code, "reason": ...} with HTTP 400.
//
// Payment. Orders (addOrder) belong to a game and carry their pay methods;
// the client's order requests ("order_init", "pay_methods",
// "alipay_prepare", "deposit") must name a registered device ("id") and the
// token of a logged-in user ("token"). The pages a web view loads (the
// cashier "cashier" at …/orders/<order>/payments with "pay_method" and
// "no_commit" = "1", the deposit's result page "result_page" at
// …/orders/<order>.html, the Alipay verification page "alipay_verify" at
// pages/alipay/verify) carry no "cv"; with a wrong device or token they
// navigate to "coinrailjs://errors/error_id_token". A page follows the
// callbacks scripted for its order (scriptPage), in order: sub-frame
// callbacks (silent payments) at once, the last main-frame one as the
// page's navigation; a paying callback marks the order paid (a deposit adds
// its points to the user's balance). The signed requests ("create_order",
// "query_order") carry no "cv" and no SDK User-Agent: their signature is
// recomputed with the game's app key (setAppKey) over the method, the
// "X-Coinrail-Timestamp" value, the body and the request's path exactly as
// sent. Path segments (game and order ids) are read percent-decoded.
class FakeCoinrailSDKServer {
public:
    explicit FakeCoinrailSDKServer(std::string basePath = "/coinrail/");
    ~FakeCoinrailSDKServer();

    std::string host() const;  // "http://127.0.0.1:<port>"
    FakeHTTPServer& http() { return http_; }

    void addMailAccount(const std::string& name, const std::string& password, const std::string& uid,
                        const std::string& nickname = "", const std::string& avatar = "");
    // A session of another game that the exchange accepts.
    void addOtherGameSession(const std::string& gameId, const std::string& deviceId, const std::string& token,
                             const nlohmann::json& user);
    // A mobile account known by its account-system user number.
    void addMobileAccount(const std::string& ssn, const std::string& passmereToken, const std::string& phone,
                          const std::string& uid);
    // A microblog account the single-sign-on exchange accepts (its user id and
    // access token), logging in as the SDK account uid named displayName.
    void addWeiboAccount(const std::string& weiboUid, const std::string& accessToken, const std::string& uid,
                         const std::string& displayName);
    // What the friend look-up answers for a microblog contact with an SDK
    // account ({"user_id", "display_username", "nickname", "avatar"}, any may
    // lack); other contacts are answered with their "sina_weibo_uid" alone.
    void setWeiboContactAccount(const std::string& weiboUid, nlohmann::json account);
    void setVerifyStatus(nlohmann::json status) { verifyStatus_ = std::move(status); }
    void setConfig(nlohmann::json config) { config_ = std::move(config); }
    void setCommonConfig(nlohmann::json config) { common_ = std::move(config); }
    void setOutgoing(const std::string& entry, const std::string& url) { outgoings_[entry] = url; }
    // Forgets every device (the server answers 1311 to unknown devices).
    void forgetDevices();
    void forgetGuest(const std::string& udid);
    void failNext(const std::string& route, int code, std::string reason = "refused");
    // Answer the next request of the route with a body that is not JSON, or
    // with the given body (status 200, sent as JSON).
    void garbageNext(const std::string& route, std::string body = "");
    // While set, every request of the route is read and its connection closed
    // without an answer (the client's own retry on a fresh connection meets
    // the same), as when the network goes away.
    void setOffline(const std::string& route, bool offline);

    // Payment (see above).
    struct Order {
        std::string game, id, price, discountPrice, discountReason;
        nlohmann::json payMethods = nlohmann::json::array();
        bool paid = false;
        bool deposit = false;
        std::string uid;  // the payer of a deposit
    };
    void addOrder(Order order);
    std::optional<Order> order(const std::string& id) const;
    void setEcard(const std::string& uid, long long balance, bool enabled);
    long long ecardBalance(const std::string& uid) const;
    void setAppKey(const std::string& game, const std::string& key);
    // The "vip_info" record of a user and the "credit", "avatar" and
    // "nickname" the VIP answer carries beside it.
    void setVipRecord(const std::string& uid, nlohmann::json vipInfo, nlohmann::json userFields = nullptr);
    struct PageStep {
        std::string callback;  // e.g. "coinrailjs://pay/success?redirect=2"
        bool inFrame = false;  // asked by a sub-frame (silent payment results)
    };
    // "cashier", "result_page" or "alipay_verify", for an order id ("*": any
    // order without steps of its own).
    void scriptPage(const std::string& page, const std::string& orderId, std::vector<PageStep> steps);
    // The Alipay parameters the preparation answers for an order.
    nlohmann::json alipayParamsFor(const std::string& orderId) const;

    std::vector<FakeCoinrailCall> calls() const;
    std::vector<FakeCoinrailCall> calls(const std::string& route) const;
    std::vector<std::string> rejections() const;

    // The key issued to a device (hex), and the account-system device id.
    std::optional<std::string> keyOfDevice(const std::string& devId) const;
    std::optional<std::string> keyOfPassmereDevice(const std::string& passmereDeviceId) const;
    std::string tokenOf(const std::string& uid) const;
    bool tokenRevoked(const std::string& token) const;
    std::string lastTicket() const;

    // The fake's cipher, for tests that check enciphered values.
    static std::string encipher(const std::string& plain, const std::string& keyHex);
    static std::optional<std::string> decipher(const std::string& hex, const std::string& keyHex);

private:
    struct State;
    FakeHTTPAnswer handle(const FakeHTTPRequest& request);
    // The payment routes; none when the request is not one of them.
    std::optional<FakeHTTPAnswer> handlePayment(const FakeHTTPRequest& request, const std::string& rel);
    FakeHTTPServer http_;
    std::string base_;
    std::unique_ptr<State> state_;
    nlohmann::json verifyStatus_ = {
        {"next_verify", 3600}, {"need_sms", false}, {"need_passwd", false}, {"need_email", false}};
    nlohmann::json config_;
    nlohmann::json common_ = nlohmann::json::object();
    std::map<std::string, std::string> outgoings_;
};

// The account server ("/interfaces/yd/*.do" and the ticket exchange). Every
// request carries exactly "id" (an account-system device id the SDK server
// issued) and "params" (a query text enciphered under that device's key);
// the plain text must hold exactly the method's keys, values percent-decoded.
// Replies are {"result": "201", ...} with "msg" enciphered where the method
// has one; scripted results per method (failNext(method, "413")).
class FakeCoinrailAccountServer {
public:
    explicit FakeCoinrailAccountServer(const FakeCoinrailSDKServer& sdk);
    ~FakeCoinrailAccountServer();

    std::string baseURL() const;
    FakeHTTPServer& http() { return http_; }

    // A mobile account: phone, user number, password (plain), token issued at login.
    void addAccount(const std::string& phone, const std::string& ssn, const std::string& password, bool passSet = true);
    std::string mobileDomain() const { return "m.fake.example"; }
    void setSmsCode(const std::string& code) { smsCode_ = code; }
    void failNext(const std::string& method, std::string result, nlohmann::json extra = nlohmann::json::object());
    void garbageNext(const std::string& method, std::string body = "");
    void setOffline(const std::string& method, bool offline);
    void setSecuEmail(const std::string& phone, const std::string& email, bool active);
    // Whether the account has a password, as the account's state answers it.
    void setPassSet(const std::string& phone, bool passSet);
    // Told of every login token issued (phone, user number, token), on the
    // server's thread, for a test that lets the SDK server know the account.
    using LoginObserver =
        std::function<void(const std::string& phone, const std::string& ssn, const std::string& token)>;
    void setLoginObserver(LoginObserver observer);

    std::vector<FakeCoinrailCall> calls() const;
    std::vector<FakeCoinrailCall> calls(const std::string& method) const;
    std::vector<std::string> rejections() const;
    std::string tokenOf(const std::string& phone) const;
    std::string ticketFor(const std::string& token) const { return "TICKET-" + token; }

private:
    struct State;
    FakeHTTPAnswer handle(const FakeHTTPRequest& request);
    const FakeCoinrailSDKServer& sdk_;
    FakeHTTPServer http_;
    std::unique_ptr<State> state_;
    std::string smsCode_ = "123456";
};
