/*
 * Exchanges messages between an app and the messenger by leaving an archived dictionary on the
 * general pasteboard and opening a URL that wakes the other side. Sending checks the addresses,
 * writes the message and then opens the URL; receiving checks the URL's scheme, takes the message
 * off the pasteboard and passes it to the delegate. The same dictionary also holds app
 * descriptions and a copy of the board's text, so writers read it first and change only their own
 * keys. registerApp must come before handleOpenURL, which refuses every URL without an app ID.
 */
#include "SDKs/LumoSDK/APIManager/VQAPIManager.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSKeyedArchiver.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/Foundation/PlistValue.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "SDKs/LumoSDK/APIManager/SDKExceptionLogger.h"
#include "SDKs/LumoSDK/APIManager/VQLog.h"
#include "SDKs/LumoSDK/APIObject/VQApiMessage.h"
#include "SDKs/LumoSDK/APIObject/VQDictionaryValues.h"

namespace {

constexpr const char* managerURLHost = "product=lumo";
constexpr double managerIconMaxSide = 160;

NSURL managerURL(const char* scheme) {
    // The result is used without a test, so the scheme must form a valid URL. That suits the fixed
    // schemes passed here; urlForThirdpart takes an app ID from outside and therefore returns an
    // optional.
    return *NSURL::URLWithString(std::string(scheme) + "://" + managerURLHost);
}

std::shared_ptr<UIPasteboard> managerBoard() {
    return UIPasteboard::generalPasteboard();
}

bool managerHasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// sendReq and sendResp read toAppID without a further test, relying on this check.
bool managerAddressed(const std::optional<std::string>& fromAppID, const std::optional<std::string>& toAppID) {
    if (managerHasText(fromAppID) && managerHasText(toAppID)) return true;
    VQLog("message not sent: it needs a fromAppID and a toAppID (register the app first)");
    return false;
}

// The icon image of that name when it is small enough to publish.
std::shared_ptr<UIImage> managerSmallIcon(const std::string& name) {
    auto image = UIImage::imageNamed(name);
    if (!image) return nullptr;
    const CGSize size = image->size();
    // One side of 160 or more is enough to refuse the icon; 159 by 159 still passes.
    if (size.width >= managerIconMaxSide || size.height >= managerIconMaxSide) return nullptr;
    return image;
}

// Picks the tallest of the bundle's icons that are under the size limit. With square icons of 57,
// 120 and 180 it is the 120 one, and of two equal heights the first listed stays.
std::shared_ptr<UIImage> managerAppIcon() {
    std::shared_ptr<UIImage> chosen;
    double bestHeight = 0;
    const Json icons = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleIcons");
    // Points into icons, so it is usable only while that local value lives.
    const Json* files = nullptr;
    if (icons.is_object()) {
        const auto primary = icons.find("CFBundlePrimaryIcon");
        if (primary != icons.end() && primary->is_object()) {
            const auto list = primary->find("CFBundleIconFiles");
            if (list != primary->end() && list->is_array()) files = &*list;
        }
    }
    if (files) {
        for (const auto& name : *files) {
            if (!name.is_string()) continue;
            auto image = managerSmallIcon(name.get<std::string>());
            if (image && image->size().height > bestHeight) {
                bestHeight = image->size().height;
                chosen = std::move(image);
            }
        }
    }
    // These fixed names are tried only when the bundle's list gave nothing, and the size limit
    // applies to them as well.
    if (!chosen) chosen = managerSmallIcon("Icon@2x");
    if (!chosen) chosen = managerSmallIcon("Icon");
    return chosen;
}

std::shared_ptr<VQShareAppInfo> managerAppInfo(const std::string& appID, const Json& entry) {
    auto info = std::make_shared<VQShareAppInfo>();
    info->appID = appID;
    // An entry that is not a dictionary still gives an info, holding just the app ID.
    if (entry.is_object()) {
        info->appName = VQDictionaryText(entry, "appName");
        if (const auto icon = VQDictionaryData(entry, "appIcon")) info->appIcon = UIImage::imageWithData(*icon);
    }
    return info;
}

}  // namespace

std::shared_ptr<VQAPIManager> VQAPIManager::sharedManager() {
    static const std::shared_ptr<VQAPIManager> manager = std::make_shared<VQAPIManager>();
    return manager;
}

bool VQAPIManager::registerApp(const std::string& appID) {
    // For the messenger's own registration ID the share scheme is stored in place of the ID.
    // handleOpenURL compares against the stored text, so it then accepts URLs of the share scheme.
    isLumoApp_ = appID == lumoAppRegistrationID;
    appID_ = isLumoApp_ ? std::string(VQLumoShareScheme) : appID;
    return true;
}

// MARK: URLs and probes

NSURL VQAPIManager::urlForOpenLumo() {
    return managerURL(VQLumoScheme);
}
NSURL VQAPIManager::urlForLumoShare() {
    return managerURL(VQLumoShareScheme);
}
NSURL VQAPIManager::urlForLumoOAuth() {
    return managerURL(VQLumoOAuthScheme);
}
NSURL VQAPIManager::urlForLumoFav() {
    return managerURL(VQLumoFavScheme);
}
std::optional<NSURL> VQAPIManager::urlForThirdpart(const std::string& appID) {
    return NSURL::URLWithString(appID + "://" + managerURLHost);
}

// This probe and the three after it each ask about a different scheme, so a messenger that is
// installed may still answer no for sharing, sign-in or favourites.
bool VQAPIManager::isVQAppInstalled() const {
    return UIApplication::sharedApplication()->canOpenURL(urlForOpenLumo());
}
bool VQAPIManager::isVQAppSupportApi() const {
    return UIApplication::sharedApplication()->canOpenURL(urlForLumoShare());
}
bool VQAPIManager::isVQAppSupportOAuth() const {
    return UIApplication::sharedApplication()->canOpenURL(urlForLumoOAuth());
}
bool VQAPIManager::isVQAppSupportFav() const {
    return UIApplication::sharedApplication()->canOpenURL(urlForLumoFav());
}
bool VQAPIManager::openVQApp() const {
    return UIApplication::sharedApplication()->openURL(urlForOpenLumo());
}

// MARK: Sending

bool VQAPIManager::sendReq(const std::shared_ptr<VQBaseReq>& request, bool) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!request || !managerAddressed(request->fromAppID, request->toAppID)) return false;
    // The message has to be on the pasteboard before the URL is opened, because the receiver reads
    // it from there. An invalid request stops here, before the app's description is written.
    if (!setMessageToPasteBoard(*request)) return false;
    saveAppInfoToPasteBoard();
    // Requests to share or sign in go to the messenger's share scheme, while a request to show a
    // message goes to the scheme made from the receiving app's ID. Another request type leaves no
    // URL and answers false, though the pasteboard has been written by then.
    std::optional<NSURL> url;
    if (std::dynamic_pointer_cast<SendMessageToVQReq>(request) || std::dynamic_pointer_cast<SendOAuthToVQReq>(request))
        url = urlForLumoShare();
    else if (std::dynamic_pointer_cast<ShowMessageFromVQReq>(request))
        url = urlForThirdpart(*request->toAppID);
    return url && UIApplication::sharedApplication()->openURL(*url);
}

bool VQAPIManager::sendResp(const std::shared_ptr<VQBaseResp>& response, bool) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!response || !managerAddressed(response->fromAppID, response->toAppID)) return false;
    if (!setMessageToPasteBoard(*response)) return false;
    // The directions are the reverse of sendReq: answers to sharing and sign-in return to the
    // app's own scheme, and the answer to a shown message opens the messenger. No app description
    // is published with a response.
    std::optional<NSURL> url;
    if (std::dynamic_pointer_cast<SendMessageToVQResp>(response) ||
        std::dynamic_pointer_cast<SendOAuthToVQResp>(response))
        url = urlForThirdpart(*response->toAppID);
    else if (std::dynamic_pointer_cast<ShowMessageFromVQResp>(response))
        url = urlForOpenLumo();
    return url && UIApplication::sharedApplication()->openURL(*url);
}

// MARK: Receiving

bool VQAPIManager::handleOpenURL(const NSURL& url, VQApiDelegate& delegate) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!managerHasText(appID_)) {
        VQLog(" appID setting error, need register app first!");
        return false;
    }
    const std::string scheme = url.scheme().value_or("");
    // Tests a prefix, case included: with app ID "ab12" the schemes "ab12" and "ab12x" pass, while
    // "ab1" does not.
    if (scheme.compare(0, appID_->size(), *appID_) != 0) return false;
    return handleWithDelegate(delegate);
}

bool VQAPIManager::handleWithDelegate(VQApiDelegate& delegate) {
    // Reading also removes the message from the pasteboard, so it is delivered once; a repeated
    // call normally finds nothing and answers false.
    const auto message = getMessageFromPasteBoard();
    if (!message) return false;
    if (auto request = std::dynamic_pointer_cast<VQBaseReq>(message)) {
        delegate.onReceiveRequest(request);
    } else if (auto response = std::dynamic_pointer_cast<VQBaseResp>(message)) {
        delegate.onReceiveResponse(response);
    }
    return true;
}

// MARK: The pasteboard item

std::optional<Json> VQAPIManager::readRoot() const {
    const auto data = managerBoard()->dataForPasteboardType(VQPasteboardDataType);
    if (!data) return std::nullopt;
    const auto root = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
    // An item that is not a dictionary counts as absent, so the writers start from an empty one in
    // its place.
    if (!root || !root->asDictionary()) return std::nullopt;
    return root->toJson();
}

bool VQAPIManager::writeRoot(const Json& root) const {
    // Conversion and archiving come before the board is touched, so a failure leaves its former
    // content in place.
    const auto value = PlistValue::fromJson(root);
    if (!value) return false;
    auto data = NSKeyedArchiver::archivedDataWithRootObject(*value);
    if (!data) return false;
    managerBoard()->setData(std::move(*data), VQPasteboardDataType);
    return true;
}

bool VQAPIManager::writeMessage(const VQApiObject& message) {
    const auto board = managerBoard();
    board->setPersistent(true);
    // Starting from the existing dictionary keeps the app descriptions that other apps have left
    // there.
    Json root = readRoot().value_or(Json::object());
    root[VQPasteboardMessageKey] = message.encodeToNSDict();
    // The board's text is copied into the dictionary so that clearPasteMsgData can put it back
    // later. When the board has no text, a copy saved earlier stays.
    if (const auto text = board->string(); managerHasText(text)) root[VQPasteboardSavedTextKey] = *text;
    if (writeRoot(root)) return true;
    VQLog("message not sent: it cannot be archived");
    return false;
}

bool VQAPIManager::setMessageToPasteBoard(VQBaseReq& request) {
    // Validity is tested first, so an invalid message does not replace one already waiting.
    return request.isValid() && writeMessage(request);
}

bool VQAPIManager::setMessageToPasteBoard(VQBaseResp& response) {
    return response.isValid() && writeMessage(response);
}

std::shared_ptr<VQApiObject> VQAPIManager::getMessageFromPasteBoard() {
    const auto root = readRoot();
    if (!root) return nullptr;
    const auto found = root->find(VQPasteboardMessageKey);
    if (found == root->end() || !found->is_object()) return nullptr;
    std::shared_ptr<VQApiObject> message;
    // A missing or unreadable type counts as 0. A type without a case gives no object, yet its
    // message is still cleared below and will not be met again.
    switch (VQDictionaryInt32(*found, "type").value_or(0)) {
        case VQMessageTypeSendMessageToVQReq:
            message = std::make_shared<SendMessageToVQReq>();
            break;
        case VQMessageTypeShowMessageFromVQReq:
            message = std::make_shared<ShowMessageFromVQReq>();
            break;
        case VQMessageTypeSendMessageToVQResp:
            message = std::make_shared<SendMessageToVQResp>();
            break;
        case VQMessageTypeShowMessageFromVQResp:
            message = std::make_shared<ShowMessageFromVQResp>();
            break;
        case VQMessageTypeSendOAuthToVQReq:
            message = std::make_shared<SendOAuthToVQReq>();
            break;
        case VQMessageTypeSendOAuthToVQResp:
            message = std::make_shared<SendOAuthToVQResp>();
            break;
        default:
            break;
    }
    // Decoding reads from root, a local copy, so clearing the pasteboard afterwards cannot disturb
    // it.
    if (message) message->decodeFromNSDict(*found);
    clearPasteMsgData();
    return message;
}

void VQAPIManager::clearPasteMsgData() {
    auto root = readRoot();
    if (!root) return;
    // Written back only when a message was really removed.
    if (root->erase(VQPasteboardMessageKey) > 0) writeRoot(*root);
    // The saved text is restored only when no app descriptions are left in the dictionary, and
    // only when the board has no text now, so something copied in the meantime is not overwritten.
    if (root->contains(VQPasteboardAppInfosKey)) return;
    const auto saved = VQDictionaryText(*root, VQPasteboardSavedTextKey);
    if (!managerHasText(saved)) return;
    const auto board = managerBoard();
    if (managerHasText(board->string())) return;
    board->setString(*saved);
}

Json VQAPIManager::getAppRegisterInfoDic() const {
    // The description is built in stages and returned as far as it got: without a display name it
    // is empty, without an app ID it has the name alone, and without a usable icon it has the name
    // and ID.
    Json info = Json::object();
    const Json name = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleDisplayName");
    if (!name.is_string()) return info;
    info["appName"] = name;
    if (!appID_) return info;
    info["appID"] = *appID_;
    const auto icon = managerAppIcon();
    if (!icon) return info;
    // Quality 1.0 asks for the least compression; the icon's size is already limited by
    // managerSmallIcon.
    const auto jpeg = UIImageJPEGRepresentation(icon, 1.0);
    if (!jpeg) return info;
    VQDictionarySet(info, "appIcon", std::optional<NSData>(*jpeg));
    return info;
}

void VQAPIManager::saveAppInfoToPasteBoard() {
    const auto board = managerBoard();
    board->setPersistent(true);
    Json root = readRoot().value_or(Json::object());
    // Creates the entry when it is missing. The reference is held while another key may be added
    // to root below, which needs an object type whose elements do not move on insertion, as in
    // std::map.
    Json& infos = root[VQPasteboardAppInfosKey];
    if (!infos.is_object()) infos = Json::object();
    if (const auto text = board->string(); managerHasText(text)) root[VQPasteboardSavedTextKey] = *text;
    // Stored under the app ID, so publishing again replaces this app's entry and leaves those of
    // other apps alone.
    infos[appID_.value_or("")] = getAppRegisterInfoDic();
    writeRoot(root);
}

// MARK: The messenger's app-info cache

void VQAPIManager::setCacheDelegate(const std::shared_ptr<VQAppCacheDelegate>& delegate) {
    // Held weakly, so the caller has to keep the delegate alive. Descriptions already waiting on
    // the pasteboard are offered to it at once.
    cacheDelegate_ = delegate;
    saveAppInfos();
}

void VQAPIManager::saveAppInfos() {
    const auto delegate = cacheDelegate_.lock();
    if (!delegate) return;
    auto root = readRoot();
    if (!root) return;
    const auto found = root->find(VQPasteboardAppInfosKey);
    if (found == root->end() || !found->is_object()) return;
    std::vector<std::shared_ptr<VQShareAppInfo>> infos;
    // Only apps the delegate does not know yet are collected, and the list may be empty when it is
    // handed over.
    for (const auto& [appID, entry] : found->items())
        if (!delegate->appInfoCached(appID)) infos.push_back(managerAppInfo(appID, entry));
    if (!delegate->respondsToSaveAppInfos()) return;
    if (!delegate->saveAppInfos(infos)) return;
    // Removed only after the delegate has reported success; until then the descriptions stay on
    // the pasteboard for a later attempt.
    root->erase(VQPasteboardAppInfosKey);
    writeRoot(*root);
}

std::shared_ptr<VQShareAppInfo> VQAPIManager::infoFromAppID(const std::string& appID) {
    // Looks only at the pasteboard and leaves the entry there. Once saveAppInfos has removed the
    // descriptions, this finds nothing and returns null.
    const auto root = readRoot();
    if (!root) return nullptr;
    const auto found = root->find(VQPasteboardAppInfosKey);
    if (found == root->end() || !found->is_object()) return nullptr;
    const auto entry = found->find(appID);
    if (entry == found->end()) return nullptr;
    auto info = managerAppInfo(appID, *entry);
    // The optional call is made only when a delegate is still alive and says it supports it; the
    // info is returned either way.
    if (const auto delegate = cacheDelegate_.lock(); delegate && delegate->respondsToSaveAppInfo())
        delegate->saveAppInfo(info);
    return info;
}

// MARK: Failures

void VQAPIManager::log(const std::string& failure, const std::shared_ptr<const VQApiObject>& relatedObject) {
    log(failure, relatedObject, false);
}

void VQAPIManager::log(const std::string& failure, const std::shared_ptr<const VQApiObject>& relatedObject,
                       bool fromWap) {
    // send asserts the main thread, so that holds for callers of log too. An app that has not
    // registered passes no ID, and the report then shows an empty one.
    SDKExceptionLogger::sharedManager()->send(failure, relatedObject, appID_, fromWap);
}

std::string VQAPIManager::sharedBoardName() {
    return "8d41c6e2-07fa-4b93-a5d8-2e96f13b7c40";
}
