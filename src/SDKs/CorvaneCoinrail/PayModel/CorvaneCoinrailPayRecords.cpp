#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayRecords.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformNumberText.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"

double CorvaneCoinrailPayNumber(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return PlatformNumberText::doubleValue(value.get_ref<const std::string&>());
    return 0;
}

std::optional<std::pair<std::string, std::string>> CorvaneCoinrailPayChannelLook(const std::string& type) {
    if (type == "purslet") return std::make_pair(std::string("CorvaneCoinrail.bundle/payment_purslet.png"), "澜庭宝");
    if (type == "alipay") return std::make_pair(std::string("CorvaneCoinrail.bundle/payment_alipay.png"), "支付宝");
    return std::nullopt;
}

std::vector<Json> CorvaneCoinrailPayChannelRecords(const Json& payMethods) {
    std::vector<Json> records;
    if (!payMethods.is_array()) return records;
    for (const auto& method : payMethods) {
        if (!method.is_object() || !CorvaneCoinrail_bool(method, "enabled")) continue;
        const std::string type = CorvaneCoinrail_text(method, "key").value_or("");
        const auto look = type == "purslet" || type == "alipay" ? CorvaneCoinrailPayChannelLook(type) : std::nullopt;
        if (!look) continue;
        records.push_back(Json{{"type", type},
                               {"image", look->first},
                               {"title", look->second},
                               {"hot", CorvaneCoinrail_bool(method, "hot")},
                               {"discount_price", CorvaneCoinrail_text(method, "discount_price").value_or("")},
                               {"enabled", CorvaneCoinrail_integer(method, "status") == 2 ? 1 : 0}});
    }
    return records;
}

std::optional<std::string> CorvaneCoinrailPayChannelBadge(const Json& record, const std::string& orderPrice) {
    const double price = PlatformNumberText::doubleValue(orderPrice);
    const double discount = CorvaneCoinrailPayNumber(CorvaneCoinrail_member(record, "discount_price"));
    if (price > 0 && discount < price) {
        // Sized by a first pass: a far negative discount prints hundreds of
        // digits, and a fixed buffer would cut the text, even inside "折".
        const double value = discount * 10 / price;
        const int length = std::snprintf(nullptr, 0, "%0.1f折", value);
        if (length < 0) return std::nullopt;
        std::string text(static_cast<std::size_t>(length), '\0');
        std::snprintf(text.data(), text.size() + 1, "%0.1f折", value);
        return text;
    }
    if (CorvaneCoinrail_bool(record, "hot")) return std::string("推荐");
    return std::nullopt;
}

bool CorvaneCoinrailEcardBalanceSuffices(long long balance, const std::string& discountPrice) {
    return static_cast<double>(balance) >= PlatformNumberText::doubleValue(discountPrice) * 10;
}

std::optional<Json> CorvaneCoinrailOrderFromInitReply(const Json& reply) {
    const Json order = CorvaneCoinrail_member(reply, "order");
    if (!order.is_object()) return std::nullopt;
    const auto text = [&](const char* key) { return CorvaneCoinrail_text(order, key).value_or(""); };
    return Json{{"orderId", text("id")},
                {"goodsPrice", text("price")},
                {"discountPrice", text("discount_price")},
                {"discountReason", text("discount_reason")},
                {"payMethods", CorvaneCoinrail_member(reply, "pay_methods")}};
}

std::vector<Json> CorvaneCoinrailRechargeChannelRecords(const CorvaneCoinrailDepositStates& states) {
    std::vector<Json> records;
    const auto add = [&records](const std::string& type, bool hot, int enabled) {
        const auto look = CorvaneCoinrailPayChannelLook(type);
        records.push_back(Json{{"type", type},
                               {"image", look->first},
                               {"title", look->second},
                               {"hot", hot ? 1 : 0},
                               {"enabled", enabled}});
    };
    if (states.pursletDeposit == 0 || states.ecardDeposit == 1)
        add("purslet", states.pursletHot, states.pursletPayment);
    if (states.alipayDeposit == 0 || states.alipayDeposit == 1) add("alipay", states.alipayHot, states.alipayPayment);
    return records;
}
