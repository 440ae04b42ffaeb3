// The login SDK's readings of the payment replies: an order's init reply
// (the order and its pay methods), the pay-methods reply with the e-card
// balance, and the Alipay client's result text. Properties: channel records
// come only from enabled "purslet" or "alipay" methods, each with a
// dimming flag of 0 or 1; a badge is a discount ("…折") or "推荐"; an Alipay
// result counts as paid only for "ResultStatus" "9000".
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayModel.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayRecords.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Json reply = CorvaneCoinrail_JSONObjectWithData(NSData(data, data + size));

    if (const auto order = CorvaneCoinrailOrderFromInitReply(reply)) {
        ZUN_FUZZ_CHECK(CorvaneCoinrail_member(reply, "order").is_object());
        for (const char* key : {"orderId", "goodsPrice", "discountPrice", "discountReason"})
            ZUN_FUZZ_CHECK(order->contains(key) && (*order)[key].is_string());
        const std::string price = (*order)["goodsPrice"].get<std::string>();
        for (const auto& record : CorvaneCoinrailPayChannelRecords((*order)["payMethods"])) {
            const std::string type = CorvaneCoinrail_text(record, "type").value_or("");
            ZUN_FUZZ_CHECK(type == "purslet" || type == "alipay");
            const auto dimmed = CorvaneCoinrail_integer(record, "enabled");
            ZUN_FUZZ_CHECK(dimmed == 0 || dimmed == 1);
            if (const auto badge = CorvaneCoinrailPayChannelBadge(record, price))
                ZUN_FUZZ_CHECK(*badge == "推荐" || endsWith(*badge, "折"));
        }
        (void)CorvaneCoinrailEcardBalanceSuffices(static_cast<long long>(size) * 7,
                                                  (*order)["discountPrice"].get<std::string>());
    }
    // The methods of any reply, an array or not.
    for (const auto& record : CorvaneCoinrailPayChannelRecords(CorvaneCoinrail_member(reply, "pay_methods")))
        ZUN_FUZZ_CHECK(record.is_object());
    const Json ecard = CorvaneCoinrail_member(CorvaneCoinrail_member(reply, "pay_methods"), "ecard");
    (void)CorvaneCoinrail_integer(ecard, "balance");
    (void)CorvaneCoinrail_bool(ecard, "enabled");
    (void)CorvaneCoinrailPayNumber(CorvaneCoinrail_member(CorvaneCoinrail_member(reply, "order"), "price"));

    if (CorvaneCoinrailPayModel::checkAlipayResult(text)) {
        ZUN_FUZZ_CHECK(reply.is_object());
        ZUN_FUZZ_CHECK(CorvaneCoinrail_member(reply, "ResultStatus") == Json("9000"));
    }
    return 0;
}
