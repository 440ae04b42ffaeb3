// The app's own bridge commands of ZUNUIWebViewDelegate and its alerts.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "General/Base/HTTP/ZUNHTTPRequestOperationManager.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Configuration/ZUNConfigurationReader.h"
#include "General/Controls/UIViewController+ZUNFrontmostChildViewController.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Web/Bridge/ZUNUIWebViewDelegate.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UITextField.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr int kAppCommandsAlertKindAio = 1;
constexpr int kAppCommandsAlertKindCopy = 2;

std::function<std::optional<ZUNWebBridgeZoneGame>()>& appCommandsZoneGameProvider() {
    static std::function<std::optional<ZUNWebBridgeZoneGame>()> provider;
    return provider;
}

// A value of the data read as text; none when absent or of another type.
std::optional<std::string> appCommandsText(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// A value that names a page function: a non-empty text.
std::string appCommandsCallback(const Json& data, const char* key = "callback") {
    auto text = appCommandsText(data, key);
    return text && zun_isValidStringAsRemoteData(*text) ? *text : std::string();
}

const Json& appCommandsObject(const Json& object, const char* key) {
    static const Json none;
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : none;
}

bool appCommandsNonEmpty(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// The "checkers"."pattern" of a text field's description: the whole entered
// text, trimmed of spaces and tabs, must match.
bool appCommandsTextPasses(const std::string& pattern, const std::string& entered) {
    const auto first = entered.find_first_not_of(" \t");
    const std::string trimmed =
        first == std::string::npos ? std::string() : entered.substr(first, entered.find_last_not_of(" \t") - first + 1);
    auto expression = NSRegularExpression::regularExpressionWithPattern(pattern);
    if (!expression) return trimmed.empty();
    auto match = expression->firstMatchInString(trimmed);
    if (!match) return false;
    return match->range().location == 0 && match->range().length == utf16Length(trimmed);
}

}  // namespace

void ZUNUIWebViewDelegate::setZoneGameProvider(std::function<std::optional<ZUNWebBridgeZoneGame>()> provider) {
    appCommandsZoneGameProvider() = std::move(provider);
}

void ZUNUIWebViewDelegate::installAppCommands() {
    std::weak_ptr<ZUNUIWebViewDelegate> weak = self<ZUNUIWebViewDelegate>();
    auto bind = [&](const char* name, void (ZUNUIWebViewDelegate::*method)(const Json&)) {
        setOwnOperation(name, [weak, method](const Json& data) {
            if (auto object = weak.lock()) ((*object).*method)(data);
        });
    };
    bind("checkGameInstall", &ZUNUIWebViewDelegate::checkGameInstall);
    bind("getLoginInfo", &ZUNUIWebViewDelegate::getLoginInfo);
    bind("getUserLoginInfo", &ZUNUIWebViewDelegate::getUserLoginInfo);
    bind("showLogin", &ZUNUIWebViewDelegate::showLogin);
    bind("getHost", &ZUNUIWebViewDelegate::getHost);
    bind("getSignature", &ZUNUIWebViewDelegate::getSignature);
    bind("alert", &ZUNUIWebViewDelegate::alert);
    bind("copyDataWithAlert", &ZUNUIWebViewDelegate::copyDataWithAlert);
    bind("debug", &ZUNUIWebViewDelegate::debug);
    bind("apiCheck", &ZUNUIWebViewDelegate::apiCheck);
    // "specialarea/getinfo" has a route and no operation: swallowed.
}

Json ZUNUIWebViewDelegate::loginUserInfo() {
    if (!ZUNLoginManager::manager()->hasLogin()) return nullptr;
    auto profile = ZUNUserInfoManager::manager()->userInfo();
    if (!profile || !profile->nickname || !profile->avatarURL() || !profile->userId) return nullptr;
    return Json{{"nickname", *profile->nickname},
                {"avatar", profile->avatarURL()->absoluteString()},
                {"zun_uid", *profile->userId},
                {"status_cert", profile->personAuthenticationStatus.value_or("")}};
}

Json ZUNUIWebViewDelegate::loginInfo() {
    auto manager = ZUNLoginManager::manager();
    if (!manager->hasLogin()) return nullptr;
    Json info{{"has_login", true}};
    if (auto user = manager->currentUser();
        user && !user->userId.empty() && !user->deviceId.empty() && !user->token.empty()) {
        info["uid"] = user->userId;
        info["device_id"] = user->deviceId;
        info["token"] = user->token;
    }
    Json profile = loginUserInfo();
    if (profile.is_object()) info.update(profile);
    const auto& provider = appCommandsZoneGameProvider();
    if (!provider) {
        static const bool logged = [] {
            ZUNAppEventLog::shared().notAvailable("web", "login information: game and role",
                                                  "no zone game provider installed");
            return true;
        }();
        (void)logged;
    } else if (auto game = provider(); game && !game->code.empty()) {
        info["game"] = game->code;
        if (game->roleIdentifier) info["role"] = *game->roleIdentifier;
    }
    return info;
}

void ZUNUIWebViewDelegate::checkGameInstall(const Json& data) {
    auto identifier = appCommandsText(data, "identifier");
    if (!identifier || !zun_isValidStringAsRemoteData(*identifier)) return;
    auto url = NSURL::URLWithString(*identifier);
    const bool installed = url && UIApplication::sharedApplication()->canOpenURL(*url);
    callJSWithFunction(appCommandsCallback(data), Json{{"installed", installed}});
}

void ZUNUIWebViewDelegate::getLoginInfo(const Json& data) {
    if (!data.is_object()) return;
    callJSWithFunction(appCommandsCallback(data), loginInfo());
}

void ZUNUIWebViewDelegate::getUserLoginInfo(const Json& data) {
    if (!data.is_object()) return;
    callJSWithFunction(appCommandsCallback(data), loginUserInfo());
}

void ZUNUIWebViewDelegate::showLogin(const Json& data) {
    if (!data.is_object()) return;
    std::weak_ptr<ZUNUIWebViewDelegate> weak = self<ZUNUIWebViewDelegate>();
    // Named now, by the page that asks; answered when the pop-up closes.
    const auto callback = pageFunction(appCommandsCallback(data));
    const auto cancelCallback = pageFunction(appCommandsCallback(data, "cancel_callback"));
    ZUNLoginManager::manager()->presentLoginPopUpViewControllerFromViewController(
        zun_appFrontmostViewController(),
        [weak, callback](const std::shared_ptr<ZUNLoginUser>&, const std::shared_ptr<ZUNLoginUser>&) {
            if (auto object = weak.lock()) object->callJSWithFunction(callback, loginInfo());
        },
        [weak, cancelCallback] {
            if (auto object = weak.lock()) object->callJSWithFunction(cancelCallback, nullptr);
        });
}

void ZUNUIWebViewDelegate::getHost(const Json& data) {
    if (!data.is_object()) return;
    callJSWithFunction(appCommandsCallback(data),
                       Json{{"host", ZUNConfigurationReader::reader()->objectForKey(ZUNConfigurationHostKey)}});
}

void ZUNUIWebViewDelegate::getSignature(const Json& data) {
    if (!data.is_object()) return;
    callJSWithFunction(appCommandsCallback(data),
                       ZUNHTTPRequestOperationManager::manager()->calculateSignatureWithData(data));
}

void ZUNUIWebViewDelegate::alert(const Json& data) {
    if (!data.is_object()) return;
    std::string message;
    if (auto content = data.find("content");
        content != data.end() && content->is_array() && !content->empty() && content->front().is_string()) {
        message = content->front().get<std::string>();
    }
    auto cancelLabel = appCommandsText(appCommandsObject(data, "cancel_button"), "label");
    auto okLabel = appCommandsText(appCommandsObject(data, "ok_button"), "label");
    if (!appCommandsNonEmpty(cancelLabel)) cancelLabel.reset();
    if (!appCommandsNonEmpty(okLabel)) okLabel.reset();
    // An alert without buttons could never be closed: it gets a cancel
    // button of the platform's usual text.
    if (!cancelLabel && !okLabel) cancelLabel = "取消";
    std::vector<std::string> others;
    if (okLabel) others.push_back(*okLabel);
    auto view = std::make_shared<UIAlertView>(appCommandsText(data, "title"), message, self<ZUNUIWebViewDelegate>(),
                                              cancelLabel, others);
    if (auto input = data.find("input"); input != data.end() && input->is_array() && !input->empty()) {
        view->setAlertViewStyle(UIAlertViewStylePlainTextInput);
        const Json& field = input->front();
        if (auto textField = view->textFieldAtIndex(0)) {
            const auto type = appCommandsText(field, "type").value_or("");
            textField->setKeyboardType(type == "email"    ? UIKeyboardType::EmailAddress
                                       : type == "number" ? UIKeyboardType::NumberPad
                                                          : UIKeyboardType::Default);
            if (auto label = appCommandsText(field, "label")) textField->setPlaceholder(*label);
            if (auto value = appCommandsText(field, "init_value"); appCommandsNonEmpty(value))
                textField->setText(*value);
        }
    }
    std::erase_if(alerts_, [](const ShownAlert& shown) { return shown.alert.expired(); });
    alerts_.push_back({view, kAppCommandsAlertKindAio, data,
                       pageFunction(appCommandsCallback(appCommandsObject(data, "ok_button"))),
                       pageFunction(appCommandsCallback(appCommandsObject(data, "cancel_button")))});
    // Showing puts the text field (if any) in focus.
    view->show();
}

void ZUNUIWebViewDelegate::copyDataWithAlert(const Json& data) {
    if (!data.is_object()) return;
    auto view = std::make_shared<UIAlertView>(appCommandsText(data, "title"), appCommandsText(data, "data"),
                                              self<ZUNUIWebViewDelegate>(), "取消", std::vector<std::string>{"复制"});
    std::erase_if(alerts_, [](const ShownAlert& shown) { return shown.alert.expired(); });
    alerts_.push_back({view, kAppCommandsAlertKindCopy, data, std::nullopt, std::nullopt});
    view->show();
}

void ZUNUIWebViewDelegate::debug(const Json&) {}

void ZUNUIWebViewDelegate::apiCheck(const Json& data) {
    if (!data.is_object()) return;
    std::set<std::string> names;
    for (const Json* routes : {&selfBridge_->routines(), &delegateBridge_->routines()}) {
        for (const Json& route : *routes) {
            if (!route.is_array() || route.empty() || !route[0].is_string()) continue;
            const auto pattern = route[0].get<std::string>();
            if (pattern.size() < 12) continue;
            // Owners' commands are stored escaped; the name is the command.
            std::string name = pattern.substr(9, pattern.size() - 12);
            std::string unescaped;
            for (std::size_t i = 0; i < name.size(); ++i) {
                if (name[i] == '\\' && i + 1 < name.size()) ++i;
                unescaped += name[i];
            }
            names.insert(unescaped);
        }
    }
    Json answer = Json::object();
    if (auto apis = data.find("apis"); apis != data.end() && apis->is_array()) {
        for (const Json& name : *apis) {
            if (name.is_string()) answer[name.get<std::string>()] = names.count(name.get<std::string>()) > 0;
        }
    }
    callJSWithFunction(appCommandsCallback(data), answer);
}

const ZUNUIWebViewDelegate::ShownAlert* ZUNUIWebViewDelegate::shownAlert(
    const std::shared_ptr<UIAlertView>& alert) const {
    auto it = std::find_if(alerts_.begin(), alerts_.end(),
                           [&alert](const ShownAlert& shown) { return shown.alert.lock() == alert; });
    return it == alerts_.end() ? nullptr : &*it;
}

std::shared_ptr<UITextField> ZUNUIWebViewDelegate::getTextFieldFromAlertView(
    const std::shared_ptr<UIAlertView>& alert) const {
    if (!alert || alert->alertViewStyle() != UIAlertViewStylePlainTextInput) return nullptr;
    return alert->textFieldAtIndex(0);
}

bool ZUNUIWebViewDelegate::alertViewShouldEnableFirstOtherButton(const std::shared_ptr<UIAlertView>& alert) {
    const ShownAlert* shown = shownAlert(alert);
    if (!shown || shown->kind != kAppCommandsAlertKindAio) return true;
    auto field = getTextFieldFromAlertView(alert);
    if (!field) return true;
    const Json& input = shown->data["input"];
    auto pattern = appCommandsText(appCommandsObject(input.front(), "checkers"), "pattern");
    if (!pattern) return true;
    return appCommandsTextPasses(*pattern, field->text());
}

void ZUNUIWebViewDelegate::alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>& alert, long buttonIndex) {
    auto keepAlive = self<ZUNUIWebViewDelegate>();
    const ShownAlert* found = shownAlert(alert);
    if (!found) return;
    const ShownAlert shown = *found;
    std::erase_if(alerts_,
                  [&alert](const ShownAlert& each) { return each.alert.expired() || each.alert.lock() == alert; });
    const bool cancel = buttonIndex == alert->cancelButtonIndex();
    if (shown.kind == kAppCommandsAlertKindCopy) {
        if (cancel) return;
        UIPasteboard::generalPasteboard()->setString(appCommandsText(shown.data, "data"));
        ZUNProgressHUD::showSuccessWithStatus("复制成功");
        return;
    }
    if (cancel) {
        callJSWithFunction(shown.cancelCallback, nullptr);
        return;
    }
    auto field = getTextFieldFromAlertView(alert);
    if (!field) {
        callJSWithFunction(shown.okCallback, nullptr);
        return;
    }
    if (!shown.okCallback) return;
    // The entered text goes to the page as a string value, at once.
    if (auto view = webView()) ZUNCallPageFunction(*view, *shown.okCallback, {Json(field->text())});
}
