#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"

// The readings of the SDK server's payment replies that the payment screens
// share. Pure functions of their inputs (any JSON: replies are outside
// input); any thread.

// A number of a reply as the screens read it: a JSON number as it is, a
// text by its leading real ("9.50" 9.5; the device's floatValue), anything
// else 0.
double CorvaneCoinrailPayNumber(const Json& value);

// The pay channels the pay-channel screen offers for the order's
// "pay_methods" (an array; anything else gives none), in their order: one
// record per "purslet" or "alipay" method whose "enabled" is true, an object
// {"type", "image", "title", "hot" (boolean), "discount_price" (the method's,
// a text), "enabled" (1 when the method's "status" is 2: shown dimmed, else
// 0)}. Other keys ("ecard" pays through the pay button), disabled methods
// and entries that are not objects give no record.
std::vector<Json> CorvaneCoinrailPayChannelRecords(const Json& payMethods);

// The badge text of a channel cell: "%0.1f折" of discount price × 10 / price
// when the record's discount price is below the order's price (as reals),
// else "推荐" when the record is "hot", else none. A price of 0 or less
// gives no discount text.
std::optional<std::string> CorvaneCoinrailPayChannelBadge(const Json& record, const std::string& orderPrice);

// Whether an e-card balance (points) pays the discount price (yuan; 1 yuan
// is 10 points): balance >= price × 10, compared as reals.
bool CorvaneCoinrailEcardBalanceSuffices(long long balance, const std::string& discountPrice);

// The order of an order-init reply, as the pay-order entry hands it to the
// pay-channel screen: "orderId", "goodsPrice", "discountPrice",
// "discountReason" (texts of "order" → "id", "price", "discount_price",
// "discount_reason"; numbers written as text, missing ones empty) and
// "payMethods" (the reply's "pay_methods", null when missing). None when the
// reply has no "order" object.
std::optional<Json> CorvaneCoinrailOrderFromInitReply(const Json& reply);

// The deposit channels of the recharge channel screen, from the deposit and
// payment states of the configuration (CorvaneCoinrailConfig): the wallet
// when its deposit state is 0 or, otherwise, when the e-card's deposit
// state is 1; then Alipay when its deposit state is 0 or 1. Each an object
// {"type", "image", "title", "hot" (1 when the deposit entry of that type is
// "hot", else 0), "enabled" (the payment state of the type)}.
struct CorvaneCoinrailDepositStates {
    int pursletDeposit = 0, ecardDeposit = 0, alipayDeposit = 0;
    int pursletPayment = 0, alipayPayment = 0;
    bool pursletHot = false, alipayHot = false;
};
std::vector<Json> CorvaneCoinrailRechargeChannelRecords(const CorvaneCoinrailDepositStates& states);

// The image and title of a channel type ("purslet" → "澜庭宝", "alipay" →
// "支付宝"); none for another type.
std::optional<std::pair<std::string, std::string>> CorvaneCoinrailPayChannelLook(const std::string& type);
