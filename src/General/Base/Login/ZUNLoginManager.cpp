#include "General/Base/Login/ZUNLoginManager.h"

#include <nlohmann/json.hpp>

#include "General/Base/Cache/ZUNPermanentURLCache.h"
#include "General/Base/Login/ZUNLoginEventListenObject.h"
#include "General/Base/Login/ZUNLoginFlowServices.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailManager.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailThemeConfig.h"

namespace {

constexpr const char* kLoginManagerOkStatus = "ok";
constexpr const char* kLoginManagerCaptchaStatus = "need captcha verification";

std::optional<std::string> loginManagerText(const Json& dictionary, const char* key) {
    if (!dictionary.is_object()) return std::nullopt;
    const auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

bool loginManagerSameUser(const std::shared_ptr<ZUNLoginUser>& a, const std::shared_ptr<ZUNLoginUser>& b) {
    return a == b || (a && b && a->isEqualToUser(*b));
}

}  // namespace

ZUNLoginManager::ZUNLoginManager()
    : currentUser_(ZUNLoginUser::lastLoginUserFormKeyChain()),
      flowServices_(std::make_shared<ZUNLoginFlowServices>()) {}

ZUNLoginManager::~ZUNLoginManager() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<ZUNLoginManager> ZUNLoginManager::manager() {
    static const std::shared_ptr<ZUNLoginManager> shared = [] {
        auto created = std::make_shared<ZUNLoginManager>();
        created->setupCoinrailManager();
        NSNotificationCenter::defaultCenter()->addObserver(created, &ZUNLoginManager::captchaNotification,
                                                           kCaptchaNotification);
        return created;
    }();
    return shared;
}

void ZUNLoginManager::setupCoinrailManager() {
    const auto self = std::static_pointer_cast<ZUNLoginManager>(shared_from_this());
    const auto sdk = CorvaneCoinrailManager::sharedManagerWithGameId(kCoinrailGameId);
    sdk->setDelegate(self);
    sdk->setBackgroundLoginDelegate(self);
    sdk->setEnvironment("Production");
    // Mobile-number login only (bit 2); Weibo (bit 1) stays off.
    sdk->setLoginOption(2);
    auto theme = std::make_shared<CorvaneCoinrailThemeConfig>();
    theme->isLightModeForNavigationbar = false;
    // The app's lighter text colour: white.
    theme->fontColorForNavigationBar = CorvaneCoinrailThemeConfig::Colour{1, 1, 1, 1};
    theme->disableSplitLineUnderNavigationBar = true;
    sdk->setThemeConfig(theme);
    coinrailManager_ = sdk;
}

bool ZUNLoginManager::hasLogin() const {
    std::lock_guard lock(mutex_);
    return currentUser_ != nullptr;
}

std::shared_ptr<ZUNLoginUser> ZUNLoginManager::currentUser() const {
    std::lock_guard lock(mutex_);
    return currentUser_;
}

void ZUNLoginManager::setCurrentUser(std::shared_ptr<ZUNLoginUser> user) {
    std::lock_guard lock(mutex_);
    currentUser_ = std::move(user);
}

ZUNLoginManager::LoginUserBlock ZUNLoginManager::success() const {
    return presentation_ ? presentation_->success : nullptr;
}

ZUNLoginManager::CancelBlock ZUNLoginManager::cancelBlock() const {
    return presentation_ ? presentation_->cancel : nullptr;
}

void ZUNLoginManager::setFlowServices(std::shared_ptr<ZUNLoginFlowServices> services) {
    ZUN_ASSERT_MAIN_THREAD();
    flowServices_ = services ? std::move(services) : std::make_shared<ZUNLoginFlowServices>();
}

// --- Presenting the login ---

void ZUNLoginManager::presentLoginPopUpViewControllerFromViewController(const std::shared_ptr<UIViewController>& from,
                                                                        LoginUserBlock success, CancelBlock cancel) {
    presentLoginPopUpViewControllerWithHintInfo(std::nullopt, from, std::move(success), std::move(cancel));
}

void ZUNLoginManager::presentLoginPopUpViewControllerWithHintInfo(const std::optional<std::string>& /*hint*/,
                                                                  const std::shared_ptr<UIViewController>& from,
                                                                  LoginUserBlock success, CancelBlock cancel) {
    ZUN_ASSERT_MAIN_THREAD();
    // The state is set first: the SDK may answer at once.
    viewController_ = from;
    const std::uint64_t serial = ++presentationSerial_;
    presentation_ = Presentation{serial, std::move(success), std::move(cancel)};
    isInLoginView_ = true;
    std::weak_ptr<ZUNLoginManager> weak = std::static_pointer_cast<ZUNLoginManager>(shared_from_this());
    coinrailManager_->authenticateUserFromViewController(from, [weak, serial](CorvaneCoinrailRouteResult result) {
        if (result == CorvaneCoinrailRouteResult::Opened) return;
        const auto self = weak.lock();
        if (!self || !self->presentation_ || self->presentation_->serial != serial) return;
        // The login could not be shown (screens not available, no presenter,
        // configuration refused): the presentation ends as cancelled.
        if (result == CorvaneCoinrailRouteResult::NotAvailable)
            ZUNLoginFlowServices::logNotAvailable("the login screen");
        self->endPresentation(true);
    });
}

void ZUNLoginManager::checkLoginBeforeExecuteBlock(std::function<void()> block,
                                                   const std::shared_ptr<UIViewController>& from) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!block) return;
    if (hasLogin()) {
        block();
        return;
    }
    presentLoginPopUpViewControllerFromViewController(
        from, [block](const std::shared_ptr<ZUNLoginUser>&, const std::shared_ptr<ZUNLoginUser>&) { block(); },
        nullptr);
}

void ZUNLoginManager::endPresentation(bool cancelled) {
    auto ended = std::move(presentation_);
    presentation_.reset();
    isInLoginView_ = false;
    if (cancelled && ended && ended->cancel) ended->cancel();
}

// --- Listeners and login changes ---

void ZUNLoginManager::addLoginUserDidChangeForTarget(const std::shared_ptr<NSObject>& target,
                                                     LoginUserBlock actionBlock) {
    ZUN_ASSERT_MAIN_THREAD();
    eventListenObjectArray_.push_back(std::make_shared<ZUNLoginEventListenObject>(target, std::move(actionBlock)));
}

void ZUNLoginManager::announceChange(const std::shared_ptr<ZUNLoginUser>& oldUser,
                                     const std::shared_ptr<ZUNLoginUser>& newUser) {
    std::weak_ptr<ZUNLoginManager> weak = std::static_pointer_cast<ZUNLoginManager>(shared_from_this());
    dispatch_async(dispatch_get_main_queue(), [weak, oldUser, newUser] {
        const auto self = weak.lock();
        if (!self) return;
        auto& listeners = self->eventListenObjectArray_;
        std::erase_if(listeners, [](const auto& listener) { return !listener->isAvailable(); });
        // A listener added by a block hears the next change, not this one.
        const auto snapshot = listeners;
        for (const auto& listener : snapshot) listener->triggerWithOldUser(oldUser, newUser);
    });
}

void ZUNLoginManager::loginDidFinishWithUser(const std::shared_ptr<ZUNLoginUser>& user) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto old = currentUser();
    if (loginManagerSameUser(old, user)) {
        // No change: the record is stored again, nobody is told twice.
        if (user) user->saveToKeychain();
        setCurrentUser(user);
        return;
    }
    if (const auto shared = NSURLCache::sharedURLCache()) shared->removeAllCachedResponses();
    ZUNPermanentURLCache::sharedCache()->removeAllCachedResponses();
    if (user) {
        user->saveToKeychain();
    } else {
        ZUNLoginUser::clearKeychain();
    }
    setCurrentUser(user);
    flowServices_->reportPushToken();
    announceChange(old, user);
}

void ZUNLoginManager::logout() {
    ZUN_ASSERT_MAIN_THREAD();
    coinrailManager_->logoutCurrentUser();
    // A login still in progress ends here.
    attempt_.reset();
    captchaPending_ = false;
    captchaPage_.reset();
    NSNotificationCenter::defaultCenter()->postNotificationName(kUserInfoHasGetFromLoginNotification,
                                                                shared_from_this());
    loginDidFinishWithUser(nullptr);
}

void ZUNLoginManager::clear() {
    ZUN_ASSERT_MAIN_THREAD();
    coinrailManager_->logoutCurrentUser();
    const auto user = currentUser();
    setCurrentUser(nullptr);
    ZUNLoginUser::clearKeychain();
    if (user && !user->displayName.empty()) flowServices_->removeCachedUserInfo(user->displayName);
}

void ZUNLoginManager::getUserTicketSuccess(TicketSuccess success, TicketFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNLoginManager> weak = std::static_pointer_cast<ZUNLoginManager>(shared_from_this());
    coinrailManager_->getUserTicket(
        [success](const std::optional<std::string>& ticket) {
            if (success) success(ticket);
        },
        [weak, failure](long code, const std::string& message) {
            const long mapped = code == 1 ? 1 : code == 2 ? 2 : 3;
            if (code == 1) {
                if (const auto self = weak.lock()) self->logout();
            }
            if (failure) failure(mapped, message);
        });
}

// --- The login flow ---

void ZUNLoginManager::beginLoginAttempt(const std::shared_ptr<ZUNLoginUser>& user) {
    // The presentation's success block belongs to this login only.
    attempt_ = LoginAttempt{user, presentation_ ? presentation_->success : nullptr};
    presentation_.reset();
    ++loginSerial_;
    captchaPending_ = false;
    captchaPage_.reset();
}

std::shared_ptr<ZUNLoginUser> ZUNLoginManager::loginFlowUser() const {
    return attempt_ ? attempt_->user : currentUser();
}

void ZUNLoginManager::openFirstTimeLoginControllerIfNeededForUser(const std::shared_ptr<ZUNLoginUser>& user,
                                                                  bool isFromRegist, UserInfoBlock firstTimeLoginBlock,
                                                                  UserInfoBlock notFirstTimeLoginBlock,
                                                                  CaptchaBlock needCaptchaBlock, FailureBlock failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto services = flowServices_;
    services->requestUserInfo(
        user, isFromRegist,
        [services, firstTimeLoginBlock, notFirstTimeLoginBlock, needCaptchaBlock, failure](
            const std::shared_ptr<HTTPRequestOperation>& operation, const Json& answer) {
            const auto status = loginManagerText(answer, "status").value_or("");
            if (status == kLoginManagerOkStatus) {
                const auto model = services->userInfoModelFromJSON(answer);
                if (!model) {
                    if (failure) failure(operation, kLoginFailedMessage);
                } else if (services->shouldOpenFirstTimeLogin(*model)) {
                    if (firstTimeLoginBlock) firstTimeLoginBlock(model);
                } else if (notFirstTimeLoginBlock) {
                    notFirstTimeLoginBlock(model);
                }
            } else if (status == kLoginManagerCaptchaStatus) {
                if (needCaptchaBlock) needCaptchaBlock(answer.value("entry", Json()));
            } else if (failure) {
                // An answer without a message still says that the login failed.
                auto message = loginManagerText(answer, "message");
                failure(operation, message && !message->empty() ? *message : kLoginFailedMessage);
            }
        },
        [failure](const std::shared_ptr<HTTPRequestOperation>& operation, const NSErrorPtr&) {
            if (failure) failure(operation, kLoginFailedMessage);
        });
}

void ZUNLoginManager::runProfileDecision(const std::shared_ptr<ZUNLoginUser>& user, bool isFromRegist,
                                         bool checkNetwork) {
    std::weak_ptr<ZUNLoginManager> weak = std::static_pointer_cast<ZUNLoginManager>(shared_from_this());
    const std::uint64_t serial = loginSerial_;
    openFirstTimeLoginControllerIfNeededForUser(
        user, isFromRegist, bindWeak(weak, &ZUNLoginManager::openFirstTimeLoginControllerWithUserInfo),
        bindWeak(weak, &ZUNLoginManager::postLoginNotificationAndInvokeFinishBlockWithUserInfo),
        bindWeak(weak, &ZUNLoginManager::openCaptchaViewControllerWithEntry),
        [weak, checkNetwork, serial](const std::shared_ptr<HTTPRequestOperation>&, const std::string& message) {
            const auto self = weak.lock();
            if (!self) return;
            if (!checkNetwork || !self->flowServices_->checkAndShowNetworkFailure())
                self->flowServices_->showErrorMessage(message);
            // The flow stops here; the login view is over.
            if (self->loginSerial_ == serial) {
                self->attempt_.reset();
                self->isInLoginView_ = false;
            }
        });
}

void ZUNLoginManager::openFirstTimeLoginControllerWithUserInfo(const std::shared_ptr<ZUNUserInfoModel>& userInfo) {
    const auto user = loginFlowUser();
    openFirstTimeLoginControllerWithUser(user, userInfo, getFinishBlockWithLoginUser(user));
}

void ZUNLoginManager::openFirstTimeLoginControllerWithUser(const std::shared_ptr<ZUNLoginUser>& user,
                                                           const std::shared_ptr<ZUNUserInfoModel>& userInfo,
                                                           FinishBlock finishBlock) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNLoginManager> weak = std::static_pointer_cast<ZUNLoginManager>(shared_from_this());
    auto ran = std::make_shared<bool>(false);
    auto wrapped = [weak, finishBlock, ran] {
        // The screen may commit twice; the login finishes once.
        if (*ran) return;
        *ran = true;
        const auto self = weak.lock();
        if (self) self->returnToPresentingScreen();
        if (finishBlock) finishBlock();
        if (self) self->isInLoginView_ = false;
    };
    const auto controller = flowServices_->firstTimeLoginController(user, userInfo, std::move(wrapped));
    const auto presenter = viewController();
    const auto navigation = presenter ? presenter->navigationController() : nullptr;
    if (!controller || !navigation) {
        flowServices_->showErrorMessage(kLoginFailedMessage);
        attempt_.reset();
        isInLoginView_ = false;
        return;
    }
    navigation->pushViewController(controller, true);
}

void ZUNLoginManager::postLoginNotificationAndInvokeFinishBlockWithUserInfo(
    const std::shared_ptr<ZUNUserInfoModel>& userInfo) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!userInfo) return;
    const auto user = loginFlowUser();
    Json info = Json::object();
    info[kUserInfoKey] = flowServices_->JSONFromUserInfoModel(*userInfo);
    if (user && !user->displayName.empty()) info[kPassmereKey] = user->displayName;
    NSNotificationCenter::defaultCenter()->postNotificationName(kUserInfoHasGetFromLoginNotification,
                                                                shared_from_this(), info);
    auto finish = getFinishBlockWithLoginUser(user);
    std::weak_ptr<ZUNLoginManager> weak = std::static_pointer_cast<ZUNLoginManager>(shared_from_this());
    dispatch_async(dispatch_get_main_queue(), [weak, finish] {
        const auto self = weak.lock();
        if (!self) return;
        self->returnToPresentingScreen();
        finish();
        self->isInLoginView_ = false;
    });
}

void ZUNLoginManager::returnToPresentingScreen() {
    const auto presenter = viewController();
    if (!presenter) return;
    const auto navigation = presenter->navigationController();
    if (!navigation) return;
    const auto parent = presenter->parentViewController();
    if (parent && !std::dynamic_pointer_cast<UINavigationController>(parent)) {
        navigation->popToViewController(parent, true);
    } else {
        navigation->popToViewController(presenter, true);
    }
}

ZUNLoginManager::FinishBlock ZUNLoginManager::getFinishBlockWithLoginUser(const std::shared_ptr<ZUNLoginUser>& user) {
    std::weak_ptr<ZUNLoginManager> weak = std::static_pointer_cast<ZUNLoginManager>(shared_from_this());
    LoginUserBlock success = attempt_ && attempt_->user == user ? attempt_->success : nullptr;
    auto ran = std::make_shared<bool>(false);
    return [weak, user, success, ran] {
        if (*ran) return;
        *ran = true;
        const auto self = weak.lock();
        if (!self) return;
        self->loginDidFinishWithUser(user);
        if (self->attempt_ && self->attempt_->user == user) self->attempt_.reset();
        if (success) success(self->currentUser(), user);
        self->flowServices_->refreshUserInfo();
    };
}

void ZUNLoginManager::openCaptchaViewControllerWithEntry(const Json& entry) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto page = flowServices_->captchaController(entry);
    const auto presenter = viewController();
    const auto navigation = presenter ? presenter->navigationController() : nullptr;
    if (!page || !navigation) {
        flowServices_->showErrorMessage(kLoginFailedMessage);
        attempt_.reset();
        isInLoginView_ = false;
        return;
    }
    captchaPage_ = page;
    captchaPending_ = true;
    navigation->pushViewController(page, true);
}

void ZUNLoginManager::captchaNotification(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto page = captchaPage_.lock();
    // Only the captcha page opened for the login in progress is heard.
    if (!captchaPending_ || !page || notification.object().get() != static_cast<NSObject*>(page.get())) return;
    if (!notification.userInfo().is_object()) return;
    const auto model = flowServices_->userInfoModelFromJSON(notification.userInfo());
    if (!model) return;
    captchaPending_ = false;
    captchaPage_.reset();
    if (flowServices_->shouldOpenFirstTimeLogin(*model)) {
        openFirstTimeLoginControllerWithUserInfo(model);
    } else {
        postLoginNotificationAndInvokeFinishBlockWithUserInfo(model);
    }
}

// --- The SDK's reports ---

void ZUNLoginManager::userDidLogin(const std::shared_ptr<CorvaneCoinrailUser>& coinrailUser) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto user = ZUNLoginUser::initWithCoinrailUser(coinrailUser);
    if (!user) {
        // A report without credentials logs nobody in; the session stays.
        flowServices_->showErrorMessage(kLoginFailedMessage);
        endPresentation(false);
        return;
    }
    user->displayName = coinrailUser->username.value_or("");
    beginLoginAttempt(user);
    // Logged in now (announced once, with the user who was logged in before);
    // the profile follows.
    loginDidFinishWithUser(user);
    std::weak_ptr<ZUNLoginManager> weak = std::static_pointer_cast<ZUNLoginManager>(shared_from_this());
    dispatch_async(dispatch_get_main_queue(), bindWeak(weak, &ZUNLoginManager::runProfileDecision, user, false, true));
}

void ZUNLoginManager::userLoginSuccess(const Json& userInfo) {
    ZUN_ASSERT_MAIN_THREAD();
    auto coinrailUser = std::make_shared<CorvaneCoinrailUser>();
    coinrailUser->uid = loginManagerText(userInfo, "uid");
    coinrailUser->token = loginManagerText(userInfo, "token");
    coinrailUser->deviceId = loginManagerText(userInfo, "deviceId");
    coinrailUser->userType = loginManagerText(userInfo, "userType");
    coinrailUser->setOriginGuestUid(loginManagerText(userInfo, "originGuestUid"));
    const auto user = ZUNLoginUser::initWithCoinrailUser(coinrailUser);
    if (!user) {
        flowServices_->showErrorMessage(kLoginFailedMessage);
        endPresentation(false);
        return;
    }
    user->displayName = loginManagerText(userInfo, "username").value_or("");
    // The user becomes current when the login completes (stored and
    // announced then, once).
    beginLoginAttempt(user);
    std::weak_ptr<ZUNLoginManager> weak = std::static_pointer_cast<ZUNLoginManager>(shared_from_this());
    dispatch_async(dispatch_get_main_queue(), [weak, user] {
        const auto self = weak.lock();
        if (!self) return;
        if (const auto presenter = self->viewController()) {
            if (const auto navigation = presenter->navigationController()) navigation->popViewControllerAnimated(false);
        }
        self->runProfileDecision(user, true, false);
    });
}

void ZUNLoginManager::userLoginFail(const std::string& message) {
    ZUN_ASSERT_MAIN_THREAD();
    flowServices_->showErrorMessage(message);
}

void ZUNLoginManager::userDialogDidFinish() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!presentation_) return;
    const std::uint64_t serial = presentation_->serial;
    std::weak_ptr<ZUNLoginManager> weak = std::static_pointer_cast<ZUNLoginManager>(shared_from_this());
    // The dialog also closes right before a login is reported: only when no
    // login took the presentation by the next turn was it cancelled.
    dispatch_async(dispatch_get_main_queue(), [weak, serial] {
        const auto self = weak.lock();
        if (self && self->presentation_ && self->presentation_->serial == serial) self->endPresentation(true);
    });
}

void ZUNLoginManager::userDidLogout(const std::optional<std::string>&) {}

void ZUNLoginManager::guestUserDidBind(const std::shared_ptr<CorvaneCoinrailUser>&) {}

void ZUNLoginManager::loginWithLumo() {}
