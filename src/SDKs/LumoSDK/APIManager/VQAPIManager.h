#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"

class VQApiDelegate;
class VQApiObject;
class VQAppCacheDelegate;
class VQBaseReq;
class VQBaseResp;
class VQShareAppInfo;

// The messenger's URL schemes and its own app id on the exchange.
inline constexpr const char* VQLumoScheme = "lumo";
inline constexpr const char* VQLumoShareScheme = "lumoopenapi";
inline constexpr const char* VQLumoOAuthScheme = "lumooauth";
inline constexpr const char* VQLumoFavScheme = "lumofav";
// The pasteboard type of the SDK's item and the keys of its root dictionary.
inline constexpr const char* VQPasteboardDataType = "pasteBoardDataType";
inline constexpr const char* VQPasteboardMessageKey = "dictInfoData";
inline constexpr const char* VQPasteboardAppInfosKey = "dictInfoApp";
inline constexpr const char* VQPasteboardSavedTextKey = "dictInfoTempPasteStr";

// Carries messages between an app and the messenger on the same device: the
// sender writes the message as a keyed archive on the general pasteboard (one
// item of type "pasteBoardDataType" holding a root dictionary) and opens the
// receiver by URL ("<scheme>://product=lumo"); the receiver's URL handling
// reads the message back, removes it and hands it to its delegate. The
// user's own pasteboard text travels in the archive and is put back by the
// reader. The same class runs inside the messenger, which registers with its
// own id.
//
// One instance per process; main thread only.
class VQAPIManager : public NSObject {
public:
    // The messenger's own registration id.
    static constexpr const char* lumoAppRegistrationID = "3f9c2a71-5be4-4d08-9a6e-c1d27e8b4f05";

    static std::shared_ptr<VQAPIManager> sharedManager();

    // Stores the id for the process (the messenger's own id registers as
    // "lumoopenapi" and sets isLumoApp). Answers true.
    bool registerApp(const std::string& appID);
    const std::optional<std::string>& appID() const { return appID_; }
    void setAppID(std::optional<std::string> appID) { appID_ = std::move(appID); }
    bool isLumoApp() const { return isLumoApp_; }

    // Whether the system can open the messenger's URLs.
    bool isVQAppInstalled() const;
    bool isVQAppSupportApi() const;
    bool isVQAppSupportOAuth() const;
    bool isVQAppSupportFav() const;
    bool openVQApp() const;

    static NSURL urlForOpenLumo();
    static NSURL urlForLumoShare();
    static NSURL urlForLumoOAuth();
    static NSURL urlForLumoFav();
    // "<appID>://product=lumo"; none when the id makes no URL.
    static std::optional<NSURL> urlForThirdpart(const std::string& appID);

    // Refuses (false, nothing written or opened) a message without a
    // fromAppID or toAppID, or one that is not valid; otherwise writes it
    // (and, for a request, the app's registration info) and answers whether
    // the target app opened.
    bool sendReq(const std::shared_ptr<VQBaseReq>& request, bool sendToVQ = true);
    bool sendResp(const std::shared_ptr<VQBaseResp>& response, bool sendToVQ = true);
    // Delivers the waiting message when the URL's scheme begins with the
    // registered id. Answers whether a message was delivered; the delegate
    // call has happened by then.
    bool handleOpenURL(const NSURL& url, VQApiDelegate& delegate);
    bool handleWithDelegate(VQApiDelegate& delegate);

    // The pasteboard item.
    bool setMessageToPasteBoard(VQBaseReq& request);
    bool setMessageToPasteBoard(VQBaseResp& response);
    // The waiting message (removed from the pasteboard), or null: nothing
    // waiting, an item that is not a keyed archive of a dictionary, or an
    // unknown type code (that message is removed all the same).
    std::shared_ptr<VQApiObject> getMessageFromPasteBoard();
    void clearPasteMsgData();
    void saveAppInfoToPasteBoard();
    // {"appName", "appID", "appIcon"}, ending at the first missing value.
    Json getAppRegisterInfoDic() const;

    // The messenger's side: the store of the apps that wrote to it (kept
    // weakly).
    void setCacheDelegate(const std::shared_ptr<VQAppCacheDelegate>& delegate);
    std::shared_ptr<VQAppCacheDelegate> cacheDelegate() const { return cacheDelegate_.lock(); }
    void saveAppInfos();
    std::shared_ptr<VQShareAppInfo> infoFromAppID(const std::string& appID);

    // Hands a validation failure to the failure reporter.
    void log(const std::string& failure, const std::shared_ptr<const VQApiObject>& relatedObject);
    void log(const std::string& failure, const std::shared_ptr<const VQApiObject>& relatedObject, bool fromWap);

    // A fixed name the exchange does not use.
    static std::string sharedBoardName();

private:
    bool writeMessage(const VQApiObject& message);
    std::optional<Json> readRoot() const;
    bool writeRoot(const Json& root) const;

    std::optional<std::string> appID_;
    std::weak_ptr<VQAppCacheDelegate> cacheDelegate_;
    bool isLumoApp_ = false;
};
