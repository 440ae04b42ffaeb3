// The user centre's actions: its entries, bar buttons and header taps.
#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailTracer.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPaymentViews.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNavigationController.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailMavenViewController.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailUserCenterViews.h"
#include "Support/HUD/ZUNProgressHUD.h"

std::optional<std::string> CorvaneCoinrailMavenViewController::urlKindForEntry(const std::string& type) {
    if (type == "mall" || type == "task" || type == "points") return type;
    if (type == "share") return std::string("sharing");
    return std::nullopt;
}

std::optional<std::string> CorvaneCoinrailMavenViewController::webviewTitleForEntry(const std::string& type) {
    if (type == "mall") return std::string("礼包专区");
    if (type == "task") return std::string("积分任务");
    if (type == "share") return std::string("邀请好友");
    if (type == "points") return std::string("掌上弈星");
    return std::nullopt;
}

std::optional<std::string> CorvaneCoinrailMavenViewController::buttonCodeForEntry(const std::string& type) {
    static const std::pair<const char*, const char*> codes[] = {
        {"mall", "lbzq"}, {"share", "yqhy"}, {"task", "jfrw"},  {"points", "mvjf"},
        {"rule", "help"}, {"bind", "bd"},    {"forum", "yxlt"}, {"deposit", "zhcz"}};
    for (const auto& [entry, code] : codes)
        if (type == entry) return std::string(code);
    return std::nullopt;
}

void CorvaneCoinrailMavenViewController::recordMvnxEntryWithType(const std::string& type) {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto code = buttonCodeForEntry(type))
        CorvaneCoinrailTracer::sharedInstance()->logMvnxMonitor(*code, "user_index", 1);
}

void CorvaneCoinrailMavenViewController::ActionForType(const std::string& type) {
    ZUN_ASSERT_MAIN_THREAD();
    recordMvnxEntryWithType(type);
    if (urlKindForEntry(type)) {
        openWebEntry(type);
    } else if (type == "bind") {
        gotoBindViewController();
    } else if (type == "change") {
        changeUser();
    } else if (type == "forum") {
        const auto config = CorvaneCoinrailConfig::sharedInstance();
        pushMavenWebViewControllerWithURLString(config->forumURLString.value_or(""), config->forumTitleName,
                                                std::nullopt);
    } else if (type == "deposit") {
        const auto model = CorvaneCoinrailLoginModel::sharedModel();
        if (CorvaneCoinrail_text(model->getCurrentLoginUserInfo(), "userType") !=
            std::optional<std::string>("mobile")) {
            gotoRechargeViewController();
            return;
        }
        // A mobile account recharges once it has a password and a security e-mail.
        std::weak_ptr<CorvaneCoinrailMavenViewController> weak = self<CorvaneCoinrailMavenViewController>();
        model->mobileQueryAccountStats(
            model->currentUsername().value_or(""),
            [weak](const Json& state) {
                const auto strong = weak.lock();
                if (!strong) return;
                const bool passSet = CorvaneCoinrail_bool(state, "passSet");
                const bool emailBound = CorvaneCoinrail_bool(CorvaneCoinrail_member(state, "secuEmail"), "active");
                if (passSet && emailBound) {
                    strong->gotoRechargeViewController();
                    return;
                }
                strong->showCoverThen([weak, passSet] {
                    const auto screen = weak.lock();
                    if (!screen) return;
                    CorvaneCoinrailScheduler::sharedInstance()->baseViewController = screen;
                    if (passSet)
                        CorvaneCoinrailCommon::presentMobileBindEmailFromViewControllerInModal(screen, 3);
                    else
                        CorvaneCoinrailCommon::presentMobileSetPasswordFromViewControllerInModal(screen, 3);
                });
            },
            bindWeak(weak, &CorvaneCoinrailMavenViewController::showErrorMsgInHUD, "获取帐户信息失败"));
    } else if (type == "mobile_manager") {
        const bool lan = CorvaneCoinrailStatusBarIsLandscape() && !CorvaneCoinrailDeviceIsPad();
        CorvaneCoinrailPushScreen(self<CorvaneCoinrailBaseViewController>(),
                                  "CorvaneCoinrailMobileAccountManagerViewController",
                                  lan ? "CorvaneCoinrailMobileAccountManagerViewController-lan"
                                      : "CorvaneCoinrailMobileAccountManagerViewController",
                                  Json::object());
    } else {
        showAlertViewWithMessage("该服务正在维护中!");
    }
}

void CorvaneCoinrailMavenViewController::openWebEntry(const std::string& type) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto kind = urlKindForEntry(type);
    std::string prefetched;
    for (auto& entry : entrys) {
        if (CorvaneCoinrail_text(entry, "type") != type) continue;
        prefetched = CorvaneCoinrail_text(entry, "url").value_or("");
        entry["url"] = "";  // a prefetched URL serves one opening
        break;
    }
    if (!prefetched.empty()) {
        pushMavenWebViewControllerWithURLString(prefetched, std::nullopt, kind);
        return;
    }
    std::weak_ptr<CorvaneCoinrailMavenViewController> weak = self<CorvaneCoinrailMavenViewController>();
    fetchURLFromServerWithURLKind(kind, [weak, kind](const std::string& url) {
        if (const auto strong = weak.lock()) strong->pushMavenWebViewControllerWithURLString(url, std::nullopt, kind);
    });
}

void CorvaneCoinrailMavenViewController::fetchURLFromServerWithURLKind(
    const std::optional<std::string>& kind, std::function<void(const std::string&)> success) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
    std::weak_ptr<CorvaneCoinrailMavenViewController> weak = self<CorvaneCoinrailMavenViewController>();
    CorvaneCoinrailLoginModel::sharedModel()->fetchURLStringFromServer(
        kind,
        [success](const std::optional<std::string>& url) {
            ZUNProgressHUD::dismiss();
            if (success) success(url.value_or(""));
        },
        [weak](long code, const std::string& message) {
            ZUNProgressHUD::dismiss();
            if (code == 1306) {
                CorvaneCoinrailCommon::handleTokenInvalid();
                return;
            }
            if (const auto strong = weak.lock()) strong->showErrorMsgInHUD(message);
        });
}

void CorvaneCoinrailMavenViewController::loadURLFromServerWithURLKind(const std::optional<std::string>& kind,
                                                                      std::function<void(const std::string&)> success) {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailLoginModel::sharedModel()->fetchURLStringFromServer(
        kind,
        [success](const std::optional<std::string>& url) {
            if (success) success(url.value_or(""));
        },
        [](long, const std::string&) {});
}

void CorvaneCoinrailMavenViewController::fetchUrls() {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailLog::debug("fetch urls");
    std::weak_ptr<CorvaneCoinrailMavenViewController> weak = self<CorvaneCoinrailMavenViewController>();
    for (const auto& entry : entrys) {
        if (!CorvaneCoinrail_text(entry, "url").value_or("").empty()) continue;
        const std::string type = CorvaneCoinrail_text(entry, "type").value_or("");
        loadURLFromServerWithURLKind(urlKindForEntry(type), [weak, type](const std::string& url) {
            const auto strong = weak.lock();
            if (!strong) return;
            for (auto& stored : strong->entrys)
                if (CorvaneCoinrail_text(stored, "type") == type) stored["url"] = url;
        });
    }
}

void CorvaneCoinrailMavenViewController::showCoverThen(std::function<void()> present) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto navigation = navigationController();
    if (!navigation) return;
    coverView = CorvaneCoinrailMakeCoverView(self<UIViewController>());
    navigation->view()->addSubview(coverView);
    const auto cover = coverView;
    UIView::animateWithDuration(
        0.4, [cover] { cover->setAlpha(0.5); }, [present = std::move(present)](bool) { present(); });
}

void CorvaneCoinrailMavenViewController::gotoBindViewController() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string nib = CorvaneCoinrailStatusBarIsLandscape() ? "CorvaneCoinrailBindGuestUserViewController-lan"
                                                                  : "CorvaneCoinrailBindGuestUserViewController";
    const auto screen = CorvaneCoinrailScreenRegistry::make("CorvaneCoinrailBindGuestUserViewController", nib,
                                                            Json{{"hasBackButton", true}}, 1);
    if (!screen) return;
    if (const auto base = std::dynamic_pointer_cast<CorvaneCoinrailBaseViewController>(screen))
        base->setDelegate(delegate());
    const auto stack = CorvaneCoinrailNavigationController::initWithRootViewController(screen);
    stack->setNavigationBarHidden(true);
    std::weak_ptr<CorvaneCoinrailMavenViewController> weak = self<CorvaneCoinrailMavenViewController>();
    showCoverThen([weak, stack] {
        const auto strong = weak.lock();
        if (!strong) return;
        const auto navigation = strong->navigationController();
        CorvaneCoinrailViewControllerRouter::presentOverContext(
            stack, navigation ? std::static_pointer_cast<UIViewController>(navigation) : strong);
    });
}

void CorvaneCoinrailMavenViewController::accountButtonPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    if (isGuestUser)
        gotoBindViewController();
    else
        changeUser();
}

void CorvaneCoinrailMavenViewController::mavenPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    ActionForType("points");
}

void CorvaneCoinrailMavenViewController::changeUser() {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailSwitchAccount(self<CorvaneCoinrailBaseViewController>());
}

void CorvaneCoinrailMavenViewController::gotoRechargeViewController() {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailTracer::sharedInstance()->logMvnxMonitor("zhcz", "user_index", 1);
    CorvaneCoinrailPushScreen(self<CorvaneCoinrailBaseViewController>(), "CorvaneCoinrailAccountRechargeViewController",
                              CorvaneCoinrailStatusBarIsLandscape() ? "CorvaneCoinrailRechargeChannel-landscape"
                                                                    : "CorvaneCoinrailRechargeChannel",
                              Json{{"rechargeType", "game"}});
}

void CorvaneCoinrailMavenViewController::cancelAndDismiss() {
    ZUN_ASSERT_MAIN_THREAD();
    dismiss();
}

void CorvaneCoinrailMavenViewController::handleNotification() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!coverView) return;
    coverView->removeFromSuperview();
    coverView = nullptr;
}

void CorvaneCoinrailMavenViewController::handleNotification1() {
    ZUN_ASSERT_MAIN_THREAD();
    gotoRechargeViewController();
}
