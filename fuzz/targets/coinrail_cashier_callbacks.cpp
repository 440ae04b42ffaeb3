// The cashier page's callback addresses ("coinrailjs://pay/…",
// "…/silentpay/…", "…/nav/go_back", "…/redirect/recharge", "…/errors/…"),
// met on a page of each kind ("pay", "recharge", "rechargeresult").
// Properties: the host hears at most one result, a code from 0 to 3; the
// silent-pay result stays 0 to 2; the page's kind stays one of the three;
// an address outside "coinrailjs://" changes nothing; and a callback from a
// page that is not on one of the SDK's sites (here: no page on screen) is
// cancelled without any effect.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailUser.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPayWebViewController.h"

namespace {

class CashierFuzzHost : public CorvaneCoinrailDelegate {
public:
    void userDidLogin(const std::shared_ptr<CorvaneCoinrailUser>&) override {}
    void userDidLogout(const std::optional<std::string>&) override {}
    void userDialogDidFinish() override {}
    void guestUserDidBind(const std::shared_ptr<CorvaneCoinrailUser>&) override {}
    void loginWithLumo() override {}
    void orderDidPay(unsigned long result) override { results.push_back(result); }
    std::vector<unsigned long> results;
};

struct CashierFuzzState {
    std::uint64_t payResult;
    bool getPayResult, disableGoback;
    std::optional<std::string> urlType;
    bool operator==(const CashierFuzzState&) const = default;
};

CashierFuzzState cashierFuzzState(const CorvaneCoinrailPayWebViewController& page) {
    return {page.payResult, page.getPayResult, page.disableGobackForPayment, page.urlType};
}

std::shared_ptr<CorvaneCoinrailPayWebViewController> cashierFuzzPage(const char* kind,
                                                                     const std::shared_ptr<CashierFuzzHost>& host) {
    auto page = std::make_shared<CorvaneCoinrailPayWebViewController>();
    page->urlType = kind;
    page->orderInfo = Json{{"orderId", "O1"}, {"id", "D1"}};
    page->rechargeType = "game";
    page->setDelegate(host);
    return page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string address(reinterpret_cast<const char*>(data), size);
    for (const char* kind : {"pay", "recharge", "rechargeresult"}) {
        const auto host = std::make_shared<CashierFuzzHost>();
        const auto page = cashierFuzzPage(kind, host);
        const auto before = cashierFuzzState(*page);
        page->handlePayResult(address);
        ZUN_FUZZ_CHECK(host->results.size() <= 1);
        for (const auto result : host->results) ZUN_FUZZ_CHECK(result <= 3);
        ZUN_FUZZ_CHECK(page->payResult <= 2);
        ZUN_FUZZ_CHECK(page->urlType == std::optional<std::string>("pay") ||
                       page->urlType == std::optional<std::string>("recharge") ||
                       page->urlType == std::optional<std::string>("rechargeresult"));
        if (address.rfind("coinrailjs://", 0) != 0) {
            ZUN_FUZZ_CHECK(host->results.empty());
            ZUN_FUZZ_CHECK(cashierFuzzState(*page) == before);
        }

        // The same address asked for by a page that is not the SDK's.
        if (const auto url = NSURL::URLWithString(address)) {
            const auto foreignHost = std::make_shared<CashierFuzzHost>();
            const auto foreign = cashierFuzzPage(kind, foreignHost);
            const auto untouched = cashierFuzzState(*foreign);
            const bool loads = foreign->dispatchURLRequest(NSURLRequest::requestWithURL(*url));
            const std::string scheme = url->scheme().value_or("");
            if (scheme == "coinrailjs" || scheme == "coinrail") ZUN_FUZZ_CHECK(!loads);
            ZUN_FUZZ_CHECK(foreignHost->results.empty());
            ZUN_FUZZ_CHECK(cashierFuzzState(*foreign) == untouched);
        }
    }
    return 0;
}
