#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/ThirdParty/Social/TencentOpenAPI.h"
#include "Platform/ThirdParty/Social/WXApi.h"
#include "Platform/ThirdParty/Social/WeiboSDK.h"
#include "SDKs/LumoSDK/APIObject/VQApiMessage.h"

class CorvaneShareData;
class CorvaneShareView;
class NSError;
class UIImage;
class UIView;
class UIViewController;

// Share targets: -1 none (the sheet was dismissed, or a type the dispatcher
// does not know), 0 a target of the app's own, then the platforms' scenes.
enum CorvaneShareSocialType : int {
    CorvaneShareSocialTypeNone = -1,
    CorvaneShareSocialTypeCustom = 0,
    CorvaneShareSocialTypeLumoFriends = 1,
    CorvaneShareSocialTypeLumoTimeline = 2,
    CorvaneShareSocialTypeWeChatSession = 3,
    CorvaneShareSocialTypeWeChatTimeline = 4,
    CorvaneShareSocialTypeSinaWeibo = 5,
    CorvaneShareSocialTypeQQFriends = 6,
    CorvaneShareSocialTypeQZone = 7,
};

// What a share reports, with its target.
enum CorvaneShareStatus : int {
    CorvaneShareStatusBegin = 0,         // sharing has started; the request goes out next
    CorvaneShareStatusSuccess = 1,       // the platform answered success, or the app's own target was chosen
    CorvaneShareStatusFail = 2,          // the platform answered an error, or the request could not be sent
    CorvaneShareStatusCancel = 3,        // cancelled in the platform's app, or nothing chosen
    CorvaneShareStatusNotInstalled = 4,  // the target's app is missing; nothing was sent
};

// (socialType, status, the message being shared, error — always null).
using CorvaneShareCompletionHandler =
    std::function<void(int socialType, int status, const std::shared_ptr<CorvaneShareData>& shareData,
                       const std::shared_ptr<NSError>& error)>;

// The share SDK's dispatcher: keeps the sheet's targets (socialTypes, in item
// order, parallel to the sheet's items), the message being shared and the
// caller's completion; sends the chosen target's request to its platform's
// SDK and maps the platform's answer, which comes back through handleOpenURL,
// to a status.
//
// Reports of one share: (T, 0) and then the platform's answer; (T, 4) alone
// when the app is missing; (0, 1) for the app's own target; (-1, 0) then
// (-1, 3) for a dismissal. A request that could not be handed to the
// platform's app (the send call refused it, or — for QZone — a kind the space
// does not take) ends the share with (T, 2) at once. Every report but status 0
// is final: the completion is dropped after it, so an answer that arrives
// later (a stray or repeated URL) reports nothing. A new share replaces the
// stored completion and message.
//
// Thumbnails over 32768 bytes are redrawn as 100 × 100 pixel JPEGs (quality
// 1.0); an image share without a thumbnail takes the image's own bytes when
// they fit, else such a redraw.
//
// Main thread only: the sheet is a view and the answers come through the
// app's URL handling.
class CorvaneShareManager : public NSObject,
                            public VQApiDelegate,
                            public WXApiDelegate,
                            public WeiboSDKDelegate,
                            public QQApiInterfaceDelegate,
                            public TencentSessionDelegate {
public:
    static std::shared_ptr<CorvaneShareManager> sharedManager();

    static constexpr std::size_t kThumbnailByteLimit = 32768;
    static constexpr CGFloat kThumbnailSide = 100;

    // Registration with the platforms' SDKs.
    static void setLumoAPPKey(const std::string& key);
    static void setWeChatAPPKey(const std::string& key, const std::optional<std::string>& description);
    static void setSinaWeiboAPPKey(const std::string& key);
    static void setSinaWeiboAuthRedirectURL(const std::string& url, const std::string& scope);
    static void setQQAPPId(const std::string& appId);

    static bool isLumoAppInstalled();
    static bool isWeChatAppInstalled();
    static bool isSinaWeiboAppInstalled();
    static bool isQQAppInstalled();

    // Stores the controller, the message and the completion, then shows the
    // sheet in containerView (none: the topmost normal-level window).
    static void showShareViewFrom(const std::shared_ptr<UIViewController>& viewController,
                                  const std::shared_ptr<CorvaneShareData>& shareContent,
                                  CorvaneShareCompletionHandler completionHandler);
    static void showShareViewFrom(const std::shared_ptr<UIViewController>& viewController,
                                  const std::shared_ptr<UIView>& containerView,
                                  const std::shared_ptr<CorvaneShareData>& shareContent,
                                  CorvaneShareCompletionHandler completionHandler);

    // Sheet items. A missing list (std::nullopt) answers false.
    // Replaces the sheet's titles and images; appends the types.
    static bool initSocialTypes(const std::optional<std::vector<int>>& types,
                                const std::optional<std::vector<std::string>>& titles,
                                const std::optional<std::vector<std::shared_ptr<UIImage>>>& images);
    // Appends to the sheet; the types follow when the sheet took the items.
    static bool addSocialTypes(const std::optional<std::vector<int>>& types,
                               const std::optional<std::vector<std::string>>& titles,
                               const std::optional<std::vector<std::shared_ptr<UIImage>>>& images);
    // False without a title or an image; the image stands in for a missing
    // highlight image.
    static bool addSocialType(int type, const std::optional<std::string>& title, const std::shared_ptr<UIImage>& image,
                              const std::shared_ptr<UIImage>& highlightImage);

    // Offers the URL to the messenger's, WeChat's, the microblog's and QQ's
    // SDKs in that order; true when one took it.
    static bool handleOpenURL(const NSURL& url);

    // Shares straight to one target, without the sheet.
    static void shareContent(const std::shared_ptr<CorvaneShareData>& data, int socialType,
                             CorvaneShareCompletionHandler completionHandler);

    // Instance side.
    void cleanUp();
    const std::vector<int>& supportSocialTypes() const { return socialTypes_; }
    void setShareTitle(const std::string& title);
    void setShareItemSize(CGSize size, CGFloat titleHeight, unsigned long itemColumn);
    // The dispatch of one chosen target.
    void shareContent(const std::shared_ptr<CorvaneShareData>& data, int socialType);
    // The image drawn into a bitmap of exactly size at scale 1 (stretched);
    // null for no image.
    static std::shared_ptr<UIImage> thumbnailWithImage(const std::shared_ptr<UIImage>& image, CGSize size);

    const std::shared_ptr<CorvaneShareView>& shareView();
    const CorvaneShareCompletionHandler& completionHandler() const { return completionHandler_; }
    std::shared_ptr<UIViewController> fromViewController() const { return fromViewController_.lock(); }
    int selectedSocialType() const { return selectedSocialType_; }
    const std::shared_ptr<CorvaneShareData>& shareData() const { return shareData_; }
    const std::shared_ptr<TencentOAuth>& tencentOAuth() const { return tencentOAuth_; }
    const std::optional<std::string>& weiboAccessToken() const { return weiboAccessToken_; }
    const std::optional<std::string>& weiboAuthRedirectURL() const { return weiboAuthRedirectURL_; }
    const std::optional<std::string>& weiboAuthScope() const { return weiboAuthScope_; }
    bool shouldUseSinaWeiboWebViewForSSO = true;

    // The platforms' answers.
    void onReceiveRequest(const std::shared_ptr<VQBaseReq>& req) override;
    void onReceiveResponse(const std::shared_ptr<VQBaseResp>& resp) override;
    void onReq(const std::shared_ptr<WXBaseReq>& req) override;
    void onResp(const std::shared_ptr<WXBaseResp>& resp) override;
    void onReq(const std::shared_ptr<QQBaseReq>& req) override;
    void onResp(const std::shared_ptr<QQBaseResp>& resp) override;
    void didReceiveWeiboRequest(const std::shared_ptr<WBBaseRequest>& request) override;
    void didReceiveWeiboResponse(const std::shared_ptr<WBBaseResponse>& response) override;

    CorvaneShareManager() = default;

private:
    // An answer code as a status: 0 success, cancelCode cancelled, else failed.
    static int statusForAnswerCode(long long code, long long cancelCode);
    static bool handleLumoOpenURL(const NSURL& url, const std::shared_ptr<CorvaneShareManager>& manager);
    void report(int socialType, int status);
    void fitThumbnail(CorvaneShareData& data);
    bool shareContentToLumo(const CorvaneShareData& data, int scene);
    bool shareContentToWeChat(const CorvaneShareData& data, int scene);
    bool shareContentToSinaWeibo(const CorvaneShareData& data);
    bool shareContentToQQ(const CorvaneShareData& data);
    bool shareContentToQZone(const CorvaneShareData& data);
    std::shared_ptr<SendMessageToQQReq> qqMessageForData(const CorvaneShareData& data) const;

    std::shared_ptr<CorvaneShareView> shareView_;
    CorvaneShareCompletionHandler completionHandler_;
    std::weak_ptr<UIViewController> fromViewController_;
    std::vector<int> socialTypes_;
    int selectedSocialType_ = CorvaneShareSocialTypeNone;
    std::shared_ptr<CorvaneShareData> shareData_;
    std::shared_ptr<TencentOAuth> tencentOAuth_;
    std::optional<std::string> weiboAccessToken_;
    std::optional<std::string> weiboAuthRedirectURL_;
    std::optional<std::string> weiboAuthScope_;
};
