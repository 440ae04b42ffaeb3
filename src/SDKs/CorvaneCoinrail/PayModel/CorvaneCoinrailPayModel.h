#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class HTTPRequestOperationManager;

// The login SDK's payment model: every request the payment screens make to
// the SDK server about orders, the cashier and result addresses, the Alipay
// verification rule and counter, and the hand-off to the Alipay client.
//
// It keeps no state of its own but the Alipay counter (user defaults
// "CorvaneCoinrailAlipayCount", an integer, 0 when missing). Each call reads
// the configuration (server host, environment, game id, "payments") and the
// current login (device id, token) afresh.
//
// Where things may go: the device id and the token are sent to the SDK's own
// servers only (CorvaneCoinrailIsSDKServerURL: HTTPS, plain HTTP only on
// loopback). Game and order ids are written into paths as single segments
// (CorvaneCoinrail_pathSegment), so an id cannot change the path.
//
// Callbacks: success as named per call; every failure gets the message to
// show. The four client requests without a login, and the signed requests
// with a missing argument, send nothing and call neither callback (their
// callers only ask after a login). Debug lines never carry the token, the
// device id or the order's Alipay parameters.
//
// Main thread only; callbacks arrive on the main queue.
class CorvaneCoinrailPayModel : public NSObject {
public:
    using ReplySuccess = std::function<void(const Json& reply)>;
    using MessageFailure = std::function<void(const std::string& message)>;
    using BalanceSuccess = std::function<void(long long balance, bool enabled)>;
    using ResultCallback = std::function<void(const std::string& resultText)>;

    static constexpr const char* kAlipayCountKey = "CorvaneCoinrailAlipayCount";

    static std::shared_ptr<CorvaneCoinrailPayModel> sharedModel();
    CorvaneCoinrailPayModel();
    ~CorvaneCoinrailPayModel() override;

    // GET games/<game>/orders/<order>/init ("id", "token"): the reply object
    // ("order", "pay_methods").
    void fetchOrderInfo(const std::string& orderId, ReplySuccess success, MessageFailure failure);
    // GET games/<game>/pay_methods ("id", "token", "price"): "pay_methods" →
    // "ecard" → "balance" and "enabled" (0 and false when missing).
    void getUserEcardBalance(const std::string& price, BalanceSuccess success, MessageFailure failure);
    // GET games/<game>/orders/<order>/payments ("id", "token", "pay_method" =
    // "alipay"): the reply object.
    void prepareForAlipay(const std::string& orderId, ReplySuccess success, MessageFailure failure);
    // POST games/<game>/deposit/orders ("id", "token", "price"): the reply's
    // "order" object (null when the reply has none).
    void accountRechargeWithPrice(const std::string& price, ReplySuccess success, MessageFailure failure);

    // The wallet's cashier for an order ("purslet" or "ecard"; none for any
    // other method, without a login or without a server): the order's
    // payments address with "id", "token", "pay_method", "no_commit" = "1".
    std::optional<std::string> composePayURLStringFor(const std::string& method, const std::string& orderId) const;
    // The order's result page ("….html" with "id" and "token"); none for no
    // order id, without a login or without a server.
    std::optional<std::string> composePayResultURLString(const std::optional<std::string>& orderId) const;

    // Decides at once whether an Alipay payment of the amount (yuan) must
    // pass the verification page. success(): no verification (no "alipay"
    // entry in the payments, or a counter at most "limit_time" and an amount
    // at most "limit_amount"). failure(address): the verification page, with
    // "id", "token", "oid", "gid" and "cv" added when it lies on one of the
    // SDK's own servers and a player is logged in; anywhere else it is handed
    // over unchanged (the token never goes to another host).
    void verifyAlipayWithOrderId(const std::string& orderId, double money, std::function<void()> success,
                                 std::function<void(const std::string& verifyURL)> failure);
    // Adds one to the Alipay counter and writes the defaults at once.
    void increaseAlipayCount();
    long long alipayCount() const;
    // True only for a JSON object whose "ResultStatus" is the text "9000".
    static bool checkAlipayResult(const std::optional<std::string>& resultText);
    // Hands the order's Alipay parameters to the Alipay client; its result
    // text reaches callBack. Without the client (not on the device) the
    // callback gets the empty text on the next turn (a failed payment) and
    // the log says so.
    void payWithAlipay(const Json& alipayParams, const std::string& from, ResultCallback callBack);

    // The signed order requests (the caller supplies the app key). POST
    // games/<game>/orders with the body of "uid", "goods_name" and "price";
    // GET games/<game>/orders/<order>. Headers "Content-Type",
    // "X-Coinrail-Timestamp" and "Authorization" ("COINRAIL :" + signature),
    // no "cv", none of the client's headers. success gets the parsed body
    // (null when it is not JSON); failure the error's description.
    void createOrderWithUid(const std::optional<std::string>& uid, const std::optional<std::string>& goodName,
                            const std::optional<std::string>& price, const std::optional<std::string>& gameId,
                            const std::optional<std::string>& appKey, ReplySuccess success, MessageFailure failure);
    void queryOrder(const std::optional<std::string>& orderId, const std::optional<std::string>& gameId,
                    const std::optional<std::string>& appKey, ReplySuccess success, MessageFailure failure);
    // "<method>\n<timestamp>\n<body>\n<path>", the text a signature covers.
    static std::string signedText(const std::string& method, const std::string& timestamp, const std::string& body,
                                  const std::string& path);

private:
    void sendSigned(const std::string& method, const std::string& gameId, const std::string& signedPath,
                    const std::string& body, const std::string& appKey, ReplySuccess success, MessageFailure failure);
    std::shared_ptr<HTTPRequestOperationManager> signedRequests_;
};
