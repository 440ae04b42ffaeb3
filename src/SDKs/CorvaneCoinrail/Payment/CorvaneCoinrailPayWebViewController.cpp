#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPayWebViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UINavigationController.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailTracer.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayModel.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailAccountRechargeViewController.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPayChannelViewController.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPaymentLog.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginWebViewController.h"

namespace {

bool cashierStartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::string cashierQueryValue(const std::string& url, const char* key) {
    const auto query = CorvaneCoinrailUtils::parseQueryURLString(url);
    const auto it = query.find(key);
    return it == query.end() ? std::string() : it->second;
}

bool cashierSameOrigin(const std::string& url, const std::string& root) {
    if (root.empty()) return false;
    const auto origin = CorvaneCoinrailOriginOfURL(url);
    return origin && origin == CorvaneCoinrailOriginOfURL(root);
}

bool cashierUserIsGuest() {
    return CorvaneCoinrail_text(CorvaneCoinrailLoginModel::sharedModel()->getCurrentLoginUserInfo(), "userType") ==
           std::optional<std::string>("guest");
}

}  // namespace

void CorvaneCoinrailPayWebViewController::configureFromRoute(const std::string& nib, const Json& routeParams,
                                                             long type) {
    CorvaneCoinrailWebViewController::configureFromRoute(nib, routeParams, type);
    if (!routeParams.is_object()) return;
    if (const auto it = routeParams.find("orderInfo"); it != routeParams.end() && it->is_object()) orderInfo = *it;
    if (const auto it = routeParams.find("rechargeType"); it != routeParams.end() && it->is_string())
        rechargeType = it->get<std::string>();
}

void CorvaneCoinrailPayWebViewController::viewDidLoad() {
    masksIdInLogs = true;
    CorvaneCoinrailWebViewController::viewDidLoad();
    payResult = 2;
    tracer = CorvaneCoinrailTracer::sharedInstance();
    pageName = "cz_success";
    pursletURLFlag = false;
}

bool CorvaneCoinrailPayWebViewController::showsSDKPage() const {
    ZUN_ASSERT_MAIN_THREAD();
    return CorvaneCoinrailLoginWebViewController::isSDKServerPage(webview() ? webview()->documentURL() : std::nullopt);
}

bool CorvaneCoinrailPayWebViewController::dispatchURLRequest(const NSURLRequest& request) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string raw = request.URL() ? request.URL()->absoluteString() : std::string();
    const std::string address = stringByRemovingPercentEncoding(raw).value_or(raw);
    CorvaneCoinrailPaymentDebug("url is ", address);
    if (cashierStartsWith(address, "coinrailjs://") || cashierStartsWith(address, "coinrail://")) {
        // A page from elsewhere (a link followed off the SDK's sites, an ad)
        // must not report payments or end the order.
        if (showsSDKPage())
            handlePayResult(address);
        else
            CorvaneCoinrailLog::debug("payment callback refused: the page on screen is not the SDK's");
        return false;
    }
    const auto deployment = CorvaneCoinrailDeployment::current();
    if (pursletURLFlag && cashierSameOrigin(address, deployment.serverHost)) {
        // Back from the wallet's site: a deposit goes on to its result page.
        if (isKind("recharge")) {
            redirctRechargeResultView();
            return false;
        }
        return true;
    }
    if (cashierSameOrigin(address, deployment.pursletRoot)) pursletURLFlag = true;
    return true;
}

void CorvaneCoinrailPayWebViewController::tellOrderDidPay(std::uint64_t result) {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto host = delegate()) host->orderDidPay(result);
}

void CorvaneCoinrailPayWebViewController::markGuestPaid() {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailConfig::sharedInstance()->markGuestUserDidPay(cashierUserIsGuest());
}

void CorvaneCoinrailPayWebViewController::record(const std::string& button, const std::string& page) {
    ZUN_ASSERT_MAIN_THREAD();
    if (tracer) tracer->logMvnxMonitorWithPath(button, page, 1);
}

void CorvaneCoinrailPayWebViewController::handlePayResult(const std::string& address) {
    ZUN_ASSERT_MAIN_THREAD();
    if (cashierStartsWith(address, "coinrailjs://pay/")) {
        const bool recharge = isKind("recharge") || isKind("rechargeresult");
        if (recharge) record("cz_fhyx", pageName);
        if (cashierStartsWith(address, "coinrailjs://pay/success")) {
            tellOrderDidPay(0);
            markGuestPaid();
            if (recharge) {
                redirectPayChannelView();
            } else if (isKind("pay")) {
                record("zf_fhyx", "zf_success");
                dismiss();
            }
        } else if (cashierStartsWith(address, "coinrailjs://pay/failure")) {
            tellOrderDidPay(1);
            if (isKind("pay")) record("zf_fhyx", "zf_fail");
            handlePayFailureRedirect(address);
        } else if (cashierStartsWith(address, "coinrailjs://pay/unknown")) {
            tellOrderDidPay(2);
            if (isKind("pay")) record("zf_fhyx", "zf_weizhi");
            handlePayFailureRedirect(address);
        } else if (cashierStartsWith(address, "coinrailjs://pay/verify")) {
            const std::string success = cashierQueryValue(address, "success");
            if (success == "true") {
                if (orderInfo.is_null()) return;
                handleAlipay();
            } else if (success == "false" && cashierQueryValue(address, "redirect") == "purslet") {
                url = CorvaneCoinrailPayModel::sharedModel()->composePayURLStringFor(
                    "purslet", CorvaneCoinrail_text(orderInfo, "orderId").value_or(""));
                setTitle(std::string("澜庭宝支付"));
                urlType = "pay";
                loadRequest();
            }
        }
        return;
    }
    if (cashierStartsWith(address, "coinrailjs://errors/error_id_token")) {
        tellOrderDidPay(3);
        dismiss();
        return;
    }
    if (cashierStartsWith(address, "coinrailjs://nav/go_back")) {
        if (cashierQueryValue(address, "enable") == "false") disableGobackForPayment = true;
        return;
    }
    if (cashierStartsWith(address, "coinrailjs://silentpay")) {
        getPayResult = true;
        if (cashierStartsWith(address, "coinrailjs://silentpay/unknown")) {
            payResult = 2;
            pageName = "cz_weizhi";
        } else if (cashierStartsWith(address, "coinrailjs://silentpay/success")) {
            payResult = 0;
            pageName = "cz_success";
        } else if (cashierStartsWith(address, "coinrailjs://silentpay/failure")) {
            payResult = 1;
            pageName = "cz_fail";
        } else {
            return;
        }
        if (isKind("rechargeresult")) logLoginRechargeResultPage(pageName);
        return;
    }
    if (cashierStartsWith(address, "coinrailjs://redirect/recharge")) {
        record("cz_jxcz", pageName);
        redirectRechargeView();
    }
}

void CorvaneCoinrailPayWebViewController::handlePayFailureRedirect(const std::string& address) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string redirect = cashierQueryValue(address, "redirect");
    if (redirect.empty()) return;
    if (isKind("pay")) {
        if (redirect == "2") dismiss();
    } else if (isKind("recharge") || isKind("rechargeresult")) {
        if (redirect == "1")
            redirectRechargeView();
        else if (redirect == "2")
            returnFromRechargeResult();
    }
}

template <typename Screen>
void CorvaneCoinrailPayWebViewController::popToFirst() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto navigation = navigationController();
    if (navigation) {
        for (const auto& controller : navigation->viewControllers()) {
            if (std::dynamic_pointer_cast<Screen>(controller)) {
                navigation->popToViewController(controller, false);
                return;
            }
        }
    }
    dismiss();
}

void CorvaneCoinrailPayWebViewController::redirectPayChannelView() {
    ZUN_ASSERT_MAIN_THREAD();
    popToFirst<CorvaneCoinrailPayChannelViewController>();
}

void CorvaneCoinrailPayWebViewController::redirectRechargeView() {
    ZUN_ASSERT_MAIN_THREAD();
    popToFirst<CorvaneCoinrailAccountRechargeViewController>();
}

void CorvaneCoinrailPayWebViewController::redirctRechargeResultView() {
    ZUN_ASSERT_MAIN_THREAD();
    url = CorvaneCoinrailPayModel::sharedModel()->composePayResultURLString(CorvaneCoinrail_text(orderInfo, "id"));
    setTitle(std::string("订单支付结果"));
    urlType = "rechargeresult";
    loadRequest();
}

void CorvaneCoinrailPayWebViewController::returnFromRechargeResult() {
    ZUN_ASSERT_MAIN_THREAD();
    if (rechargeType == std::optional<std::string>("pay"))
        redirectPayChannelView();
    else if (rechargeType == std::optional<std::string>("game"))
        dismiss();
}

void CorvaneCoinrailPayWebViewController::logLoginRechargeResultPage(const std::string& page) {
    ZUN_ASSERT_MAIN_THREAD();
    if (hasLoggedRechargeResultLoginPage) return;
    if (!isKind("rechargeresult") && !isKind("recharge")) return;
    hasLoggedRechargeResultLoginPage = true;
    pageName = page;
    if (tracer) tracer->logLoginMvnxPageWithPath(page);
}

void CorvaneCoinrailPayWebViewController::handleAlipay() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto me = self<CorvaneCoinrailPayWebViewController>();
    // The model's answers keep the page until they have run: the result must
    // reach the host even after the page left the screen.
    CorvaneCoinrailPayModel::sharedModel()->prepareForAlipay(
        CorvaneCoinrail_text(orderInfo, "orderId").value_or(""),
        [me](const Json& reply) {
            const Json order = CorvaneCoinrail_member(reply, "order");
            CorvaneCoinrailPaymentDebug("order is ", CorvaneCoinrailUtils::queryStringFromDict(order).value_or(""));
            auto handOff = [me, params = CorvaneCoinrail_member(order, "alipay_params"),
                            from = CorvaneCoinrail_text(reply, "gameName").value_or("")] {
                CorvaneCoinrailPayModel::sharedModel()->payWithAlipay(params, from, [me](const std::string& result) {
                    CorvaneCoinrailLog::debug(
                        std::string("alipay result string is ") +
                        (result.empty() ? "(none)" : "(" + std::to_string(result.size()) + " bytes)"));
                    const auto model = CorvaneCoinrailPayModel::sharedModel();
                    if (CorvaneCoinrailPayModel::checkAlipayResult(result)) {
                        me->tellOrderDidPay(0);
                        me->markGuestPaid();
                        model->increaseAlipayCount();
                    } else {
                        me->tellOrderDidPay(1);
                    }
                    me->dismiss();
                });
            };
            if (UI_USER_INTERFACE_IDIOM() != UIUserInterfaceIdiomPad) {
                handOff();
                return;
            }
            auto root = std::dynamic_pointer_cast<UIViewController>(
                CorvaneCoinrailConfig::sharedInstance()->rootViewController.lock());
            if (!root) root = me;
            root->dismissViewControllerAnimated(true, [me, handOff] {
                if (const auto host = me->delegate()) host->userDialogDidFinish();
                handOff();
            });
        },
        [](const std::string& message) { CorvaneCoinrailLog::debug("prepare for alipay error:" + message); });
}

void CorvaneCoinrailPayWebViewController::goBack() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto web = webview();
    const bool canStepBack = web && web->canGoBack() && !disableGobackForPayment;
    if (canStepBack) {
        if (isKind("pay") && getPayResult) {
            static const char* const pages[] = {"zf_success", "zf_fail", "zf_weizhi"};
            if (payResult <= 2) record("zf_fhyx", pages[payResult]);
            tellOrderDidPay(payResult);
            dismiss();
        }
        web->goBack();
        return;
    }
    if (isKind("pay") && getPayResult) {
        tellOrderDidPay(payResult);
        dismiss();
    } else if (isKind("pay") || isKind("recharge")) {
        auto alert = std::make_shared<UIAlertView>(std::string("提示"), std::string("交易尚未完成,是否放弃?"),
                                                   std::dynamic_pointer_cast<UIAlertViewDelegate>(shared_from_this()),
                                                   std::string("确定"), std::vector<std::string>{"取消"});
        alert->show();
    } else if (isKind("rechargeresult")) {
        returnFromRechargeResult();
    }
}

void CorvaneCoinrailPayWebViewController::alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>&,
                                                                        long buttonIndex) {
    ZUN_ASSERT_MAIN_THREAD();
    if (buttonIndex != 0) return;
    tellOrderDidPay(payResult);
    if (isKind("pay"))
        dismiss();
    else if (isKind("recharge"))
        redirctRechargeResultView();
}
