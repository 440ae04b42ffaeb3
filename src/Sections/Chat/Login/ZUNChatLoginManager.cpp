#include "Sections/Chat/Login/ZUNChatLoginManager.h"

#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>

#include "General/Additions/NSString+Enhanced.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Configuration/ZUNConfigurationReader.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Spotlight/ZUNSearchManager.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformKeychain.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIScreen.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/SDK/WrenletSDK.h"

namespace {

// The fixed key the stored passwords are enciphered with (same in every
// install: it hides the passwords from a casual look at the keychain only).
constexpr const char* kChatLoginStoreKey = "Zc7qLm2R";

std::string chatLoginKeychainService() {
    const std::string identifier = NSBundle::mainBundle()->bundleIdentifier();
    return identifier.empty() ? std::string("ZUNKeychainService") : identifier;
}

void chatLoginReportMissing(const std::string& step, const std::string& what) {
    static std::once_flag reported[2];
    const int index = step == "chat badge" ? 0 : 1;
    std::call_once(reported[index], [&] { ZUNAppEventLog::shared().notAvailable("event", step, what); });
}

// The chat library's shared instance behind the login's narrow interface.
class ZUNChatLoginSDKLibrary : public ZUNChatLoginLibrary {
public:
    std::shared_ptr<WrenletAccount> userAccount() override { return sdk()->loginManager()->userAccount(); }
    bool isConnected() override { return sdk()->loginManager()->isConnected(); }
    NSErrorPtr autoLogin(const std::shared_ptr<WrenletAccount>& account, const std::string& token) override {
        return sdk()->loginManager()->autoLogin(account, token);
    }
    void logout(std::function<void(NSErrorPtr)> completion) override {
        sdk()->loginManager()->logout(std::move(completion));
    }
    bool sendMessage(const std::string& body, const std::shared_ptr<WrenletAccount>& to) override {
        return sdk()->messageManager()->sendMessage(body, to);
    }
    std::string keepMessage(const std::string& body, const std::shared_ptr<WrenletAccount>& to,
                            const std::shared_ptr<WrenletAccount>& from) override {
        return sdk()->messageManager()->keepMessage(body, to, from);
    }
    void retryMessage(const std::string& messageID) override { sdk()->messageManager()->retryMessage(messageID); }
    std::uint64_t totalUnreadCount() override { return sdk()->conversationManager()->totalUnreadCount(); }
    void setThumbnailSizer(WrenletMessageManager::ThumbnailSizer sizer) override {
        sdk()->messageManager()->setThumbnailSizer(std::move(sizer));
    }
    void addLoginDelegate(const std::shared_ptr<WrenletLoginManagerDelegate>& delegate) override {
        sdk()->loginManager()->addDelegate(delegate);
    }
    void addMessageDelegate(const std::shared_ptr<WrenletMessageManagerDelegate>& delegate) override {
        sdk()->messageManager()->addDelegate(delegate);
    }
    void removeMessageDelegate(const WrenletMessageManagerDelegate* delegate) override {
        sdk()->messageManager()->removeDelegate(delegate);
    }
    void addConversationDelegate(const std::shared_ptr<WrenletConversationManagerDelegate>& delegate) override {
        sdk()->conversationManager()->addDelegate(delegate);
    }
    void removeConversationDelegate(const WrenletConversationManagerDelegate* delegate) override {
        sdk()->conversationManager()->removeDelegate(delegate);
    }

private:
    static std::shared_ptr<WrenletSDK> sdk() { return WrenletSDK::sharedSDK(); }
};

std::mutex& chatLoginSharedMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<ZUNChatLoginLibrary>& chatLoginSharedLibrary() {
    static std::shared_ptr<ZUNChatLoginLibrary> library;
    return library;
}

}  // namespace

std::shared_ptr<ZUNChatLoginLibrary> ZUNChatLoginLibrary::sharedSDKLibrary() {
    static const auto library = std::make_shared<ZUNChatLoginSDKLibrary>();
    return library;
}

ZUNChatLoginServices& ZUNChatLoginServices::shared() {
    static ZUNChatLoginServices services;
    return services;
}

void ZUNChatLoginManager::setLibraryForSharedManager(std::shared_ptr<ZUNChatLoginLibrary> library) {
    std::lock_guard lock(chatLoginSharedMutex());
    chatLoginSharedLibrary() = std::move(library);
}

std::shared_ptr<ZUNChatLoginManager> ZUNChatLoginManager::manager() {
    static std::shared_ptr<ZUNChatLoginManager> shared;
    static dispatch_once_t once;
    dispatch_once(&once, [] {
        std::shared_ptr<ZUNChatLoginLibrary> library;
        {
            std::lock_guard lock(chatLoginSharedMutex());
            library = chatLoginSharedLibrary();
        }
        shared = std::make_shared<ZUNChatLoginManager>(library ? library : ZUNChatLoginLibrary::sharedSDKLibrary());
        shared->registerWithLibrary();
        // The app login's changes, for the whole process.
        std::weak_ptr<ZUNChatLoginManager> weak = shared;
        ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(
            shared, [weak](const std::shared_ptr<ZUNLoginUser>& oldUser, const std::shared_ptr<ZUNLoginUser>& newUser) {
                if (auto self = weak.lock()) self->loginUserDidChange(oldUser != nullptr, newUser != nullptr);
            });
        // The profile, which names the chat account, may come after the
        // login change.
        ZUNUserInfoManager::manager()->addUserInfoDidChangeForTarget(
            shared, bindWeak(weak, &ZUNChatLoginManager::userInfoDidChange));
    });
    return shared;
}

ZUNChatLoginManager::ZUNChatLoginManager(std::shared_ptr<ZUNChatLoginLibrary> library) : library_(std::move(library)) {}

ZUNChatLoginManager::~ZUNChatLoginManager() = default;

void ZUNChatLoginManager::registerWithLibrary() {
    auto self = std::static_pointer_cast<ZUNChatLoginManager>(shared_from_this());
    library_->addLoginDelegate(std::shared_ptr<WrenletLoginManagerDelegate>(self, self.get()));
    library_->setThumbnailSizer(&ZUNChatLoginManager::thumbnailSizeForImageSize);
}

std::shared_ptr<WrenletSDK> ZUNChatLoginManager::sharedWrenletSDK() const {
    return WrenletSDK::sharedSDK();
}

bool ZUNChatLoginManager::connected() const {
    ZUN_ASSERT_MAIN_THREAD();
    return library_->isConnected() && library_->userAccount() != nullptr;
}

std::string ZUNChatLoginManager::domainName() {
    const Json value = (*ZUNConfigurationReader::reader())["WrenletDomainName"];
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::optional<std::string> ZUNChatLoginManager::appUserId() {
    const auto info = ZUNUserInfoManager::manager()->userInfo();
    if (!info || !info->userId) return std::nullopt;
    return info->userId;
}

bool ZUNChatLoginManager::appUserLoggedIn() {
    return ZUNLoginManager::manager()->hasLogin();
}

void ZUNChatLoginManager::loginIfNeeded() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!appUserLoggedIn()) return;
    const auto userId = appUserId();
    const auto account = library_->userAccount();
    if (account && userId && account->user() == *userId) return;
    if (!account) {
        if (userId) loginWithUserId(*userId, 0);
        return;
    }
    std::weak_ptr<ZUNChatLoginManager> weak = std::static_pointer_cast<ZUNChatLoginManager>(shared_from_this());
    logoutWithCompletion([weak] {
        auto self = weak.lock();
        if (!self) return;
        if (const auto current = appUserId()) self->loginWithUserId(*current, 0);
    });
}

void ZUNChatLoginManager::logoutWithCompletion(std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto search = ZUNSearchManager::manager()) search->clearChatListIndexes();
    if (!library_->userAccount()) {
        if (completion) completion();
        return;
    }
    std::weak_ptr<ZUNChatLoginManager> weak = std::static_pointer_cast<ZUNChatLoginManager>(shared_from_this());
    library_->logout([weak, completion = std::move(completion)](NSErrorPtr error) {
        if (auto self = weak.lock(); self && !error) self->postChatAccountChangedNotification();
        if (completion) completion();
    });
}

void ZUNChatLoginManager::retryLater(const std::string& userId, long retryCount) {
    std::weak_ptr<ZUNChatLoginManager> weak = std::static_pointer_cast<ZUNChatLoginManager>(shared_from_this());
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(retryInterval * NSEC_PER_SEC)),
                   dispatch_get_main_queue(),
                   bindWeak(weak, &ZUNChatLoginManager::loginWithUserId, userId, retryCount));
}

void ZUNChatLoginManager::endSeries(const std::string& userId) {
    if (seriesUserId_ == userId) seriesUserId_.reset();
}

void ZUNChatLoginManager::loginWithUserId(const std::string& userId, long retryCount) {
    ZUN_ASSERT_MAIN_THREAD();
    if (retryCount >= maximumRetryCount) {
        endSeries(userId);
        postChatAccountChangedNotification();
        return;
    }
    if (appUserId() != userId) {
        endSeries(userId);
        return;
    }
    seriesUserId_ = userId;
    // The last try always asks the server for a fresh password.
    if (retryCount + 1 == maximumRetryCount) removePasswordForUserId(userId);
    if (auto stored = storedPasswordForUserId(userId); stored && !stored->empty()) {
        chatLoginWithUserId(userId, *stored, retryCount);
        return;
    }
    std::weak_ptr<ZUNChatLoginManager> weak = std::static_pointer_cast<ZUNChatLoginManager>(shared_from_this());
    ZUNHTTPInterfaceManager::sharedManager()->chatLogin(
        [weak, userId, retryCount](const std::optional<std::string>& password) {
            auto self = weak.lock();
            if (!self) return;
            if (password && !password->empty()) {
                self->savePassword(*password, userId);
                self->chatLoginWithUserId(userId, *password, retryCount);
            } else {
                self->retryLater(userId, retryCount + 1);
            }
        });
}

void ZUNChatLoginManager::chatLoginWithUserId(const std::string& userId, const std::string& password, long retryCount) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto error = library_->autoLogin(WrenletAccount::accountWithUser(userId, domainName()), password);
    if (!error) {
        endSeries(userId);
        postChatAccountChangedNotification();
        if (auto search = ZUNSearchManager::manager()) search->updateChatListIndexes();
        return;
    }
    if (error->code() == WrenletLoginErrorBusy) {
        const auto account = library_->userAccount();
        if (account && account->user() == userId) {
            endSeries(userId);
            return;
        }
    }
    retryLater(userId, retryCount + 1);
}

void ZUNChatLoginManager::setChatBadge(unsigned long count) {
    const auto& services = ZUNChatLoginServices::shared();
    if (!services.setChatBadge) {
        chatLoginReportMissing("chat badge", "ZUNMySpaceBadgeManager not installed");
        return;
    }
    services.setChatBadge(count);
}

void ZUNChatLoginManager::postChatAccountChangedNotification() {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = std::static_pointer_cast<ZUNChatLoginManager>(shared_from_this());
    library_->removeMessageDelegate(this);
    library_->addMessageDelegate(std::shared_ptr<WrenletMessageManagerDelegate>(self, self.get()));
    library_->removeConversationDelegate(this);
    library_->addConversationDelegate(std::shared_ptr<WrenletConversationManagerDelegate>(self, self.get()));
    setChatBadge(appUserLoggedIn() ? static_cast<unsigned long>(library_->totalUnreadCount()) : 0);
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNChatLoginManagerAccountChangedNotification, self);
}

void ZUNChatLoginManager::loginUserDidChange(bool hadOldUser, bool hasNewUser) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNChatLoginManager> weak = std::static_pointer_cast<ZUNChatLoginManager>(shared_from_this());
    auto step = [weak, hasNewUser] {
        auto self = weak.lock();
        if (!self || !hasNewUser) return;
        if (const auto userId = appUserId()) self->loginWithUserId(*userId, 0);
    };
    if (hadOldUser) {
        logoutWithCompletion(step);
    } else {
        step();
    }
}

void ZUNChatLoginManager::userInfoDidChange() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto userId = appUserId();
    if (!userId || !appUserLoggedIn() || seriesUserId_ == userId) return;
    loginIfNeeded();
}

std::shared_ptr<WrenletAccount> ZUNChatLoginManager::ownAccount() const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto userId = appUserId();
    if (!userId || userId->empty() || !appUserLoggedIn()) return nullptr;
    return WrenletAccount::accountWithUser(*userId, domainName());
}

bool ZUNChatLoginManager::sendMessage(const std::string& body, const std::shared_ptr<WrenletAccount>& to) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto own = ownAccount();
    if (connected() && (!own || library_->userAccount()->user() == own->user())) return library_->sendMessage(body, to);
    if (!own) return false;
    const auto id = library_->keepMessage(body, to, own);
    if (id.empty()) return false;
    keptMessages_.push_back({own->user(), id});
    return true;
}

std::vector<std::string> ZUNChatLoginManager::keptMessageIds(const std::string& user) const {
    std::vector<std::string> ids;
    for (const auto& kept : keptMessages_) {
        if (kept.user == user) ids.push_back(kept.messageId);
    }
    return ids;
}

void ZUNChatLoginManager::sendKeptMessages() {
    const auto account = library_->userAccount();
    if (!account || !library_->isConnected()) return;
    const auto ids = keptMessageIds(account->user());
    std::erase_if(keptMessages_, [&](const KeptMessage& kept) { return kept.user == account->user(); });
    for (const auto& id : ids) library_->retryMessage(id);
}

Json ZUNChatLoginManager::storedPasswords() const {
    const auto stored = PlatformKeychain::stringForService(chatLoginKeychainService(), kStoredPasswordsKey);
    if (!stored) return Json::object();
    const auto text = stringFromDESEncryptedString(*stored, kChatLoginStoreKey);
    if (!text || text->empty()) return Json::object();
    const Json parsed = NSJSONSerialization::JSONObjectWithData(std::string_view(*text)).value_or(nullptr);
    if (!parsed.is_object()) return Json::object();
    // Only text entries are passwords.
    Json passwords = Json::object();
    for (const auto& [user, password] : parsed.items()) {
        if (password.is_string()) passwords[user] = password;
    }
    return passwords;
}

void ZUNChatLoginManager::saveStoredPasswords(const Json& passwords) {
    if (!passwords.is_object() || passwords.empty()) {
        PlatformKeychain::deleteItem(chatLoginKeychainService(), kStoredPasswordsKey);
        return;
    }
    const auto enciphered = DESEncryptedStringWithKey(passwords.dump(), kChatLoginStoreKey);
    if (!enciphered) return;
    PlatformKeychain::setString(*enciphered, chatLoginKeychainService(), kStoredPasswordsKey);
}

void ZUNChatLoginManager::savePassword(const std::string& password, const std::string& userId) {
    if (password.empty() || userId.empty()) return;
    Json passwords = storedPasswords();
    if (passwords.size() >= kMaximumStoredPasswords && !passwords.contains(userId)) {
        // The store keeps no age order: the first key goes.
        passwords.erase(passwords.begin());
    }
    passwords[userId] = password;
    saveStoredPasswords(passwords);
}

void ZUNChatLoginManager::removePasswordForUserId(const std::string& userId) {
    if (userId.empty()) return;
    Json passwords = storedPasswords();
    passwords.erase(userId);
    saveStoredPasswords(passwords);
}

std::optional<std::string> ZUNChatLoginManager::storedPasswordForUserId(const std::string& userId) const {
    const Json passwords = storedPasswords();
    const auto found = passwords.find(userId);
    if (found == passwords.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

CGSize ZUNChatLoginManager::thumbnailSizeForImageSize(CGSize imageSize) {
    const auto& services = ZUNChatLoginServices::shared();
    if (!services.thumbnailSizeForImageSize) {
        chatLoginReportMissing("chat thumbnail size", "chat image message sizes not installed");
        return imageSize;
    }
    const CGSize display = services.thumbnailSizeForImageSize(imageSize);
    const CGFloat scale = UIScreen::mainScreen()->scale();
    return CGSize{std::floor(display.width * scale), std::floor(display.height * scale)};
}

void ZUNChatLoginManager::loginManagerDidConnect(WrenletLoginManager&) {
    // What was written while the chat was not connected leaves now.
    sendKeptMessages();
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNChatLoginManagerConnectionChangedNotificationName,
                                                                shared_from_this());
}

void ZUNChatLoginManager::loginManagerDidDisconnect(WrenletLoginManager&) {
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNChatLoginManagerConnectionChangedNotificationName,
                                                                shared_from_this());
}

void ZUNChatLoginManager::loginManagerTokenExpired(WrenletLoginManager&) {
    if (const auto account = library_->userAccount()) removePasswordForUserId(account->user());
    std::weak_ptr<ZUNChatLoginManager> weak = std::static_pointer_cast<ZUNChatLoginManager>(shared_from_this());
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(retryInterval * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), [weak] {
                       auto self = weak.lock();
                       if (!self || !appUserLoggedIn()) return;
                       if (const auto userId = appUserId()) self->loginWithUserId(*userId, 0);
                   });
}

void ZUNChatLoginManager::conversationManagerDidChangeTotalUnreadCount(WrenletConversationManager&,
                                                                       std::uint64_t count) {
    setChatBadge(static_cast<unsigned long>(count));
}
