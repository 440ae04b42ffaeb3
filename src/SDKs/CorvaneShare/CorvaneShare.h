#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"
#include "SDKs/CorvaneShare/CorvaneShareManager.h"

class CorvaneShareContent;
class UIImage;
class UIViewController;

// (socialType, status, a fixed label of the path taken or a validation text).
using CorvaneShareMessageCompletion = std::function<void(int socialType, int status, const std::string& message)>;

// The share SDK's public face. The app registers each platform's key, builds
// the sheet's targets from channel keys (and adds targets of its own), starts
// shares from a view controller and hands over the URLs through which the
// platforms' apps answer. Reports carry the target type and status of
// CorvaneShareManager.h.
//
// Channel keys, in the order of the default list: "lumo_friends" (1),
// "lumo_timelines" (2), "wechat_friends" (3), "wechat_timelines" (4),
// "weibo_timelines" (5), "qq_friends" (6); "qq_timelines" (7) only when asked
// for. A platform whose key was never registered gets no target; one whose app
// is missing gets its target with the not-installed icon (choosing it reports
// status 4). Icons are images of the bundle "CorvaneShare.bundle".
//
// Main thread only (it builds and shows views).
class CorvaneShare : public NSObject {
public:
    static std::string version() { return "2.2.1"; }
    static std::shared_ptr<CorvaneShare> sharedInstance();
    static bool handleOpenURL(const NSURL& url) { return CorvaneShareManager::handleOpenURL(url); }

    // Platforms: 0 messenger, 1 WeChat, 2 microblog, 3 QQ; others ignored.
    void setAppkey(const std::string& key, int type);
    void setWeiboAuthRedirectURL(const std::string& url, const std::string& scope);

    // The default channels.
    void initShareView() { initShareViewWithChannels(std::nullopt); }
    // Rebuilds every target (custom ones too) from the keys; a missing or
    // empty list means the default one. 5 columns for fewer than 6 keys, else
    // 4; items 70 × 70 with 12-point titles.
    void initShareViewWithChannels(const std::optional<std::vector<std::string>>& channels);
    // False when the type is on the sheet already; the target goes last.
    bool addCustomSocialSNSType(int type, const std::optional<std::string>& title,
                                const std::shared_ptr<UIImage>& iconImage,
                                const std::shared_ptr<UIImage>& hightlightIconImage);
    bool shareChannelExist() const { return isChannelInit_; }

    // Shows the sheet for the content; reports are labelled "分享文本",
    // "分享图片" or "分享网页". Nothing is checked on this path, and a data
    // type outside 0…2 does nothing at all.
    void shareFromViewController(const std::shared_ptr<UIViewController>& viewController,
                                 const CorvaneShareContent& content, CorvaneShareMessageCompletion completion);
    // Checks the fields the kind needs (presence only), then shares straight
    // to the target; reports are labelled "分享结果". A failed check reports
    // (type, 2, the reason).
    void shareContent(const CorvaneShareContent& content, int type, CorvaneShareMessageCompletion completion);

    // The sheet forms, reporting in the dispatcher's own form.
    void shareTextFrom(const std::shared_ptr<UIViewController>& viewController, const std::optional<std::string>& text,
                       CorvaneShareCompletionHandler completion);
    void shareImageFrom(const std::shared_ptr<UIViewController>& viewController, const std::optional<std::string>& text,
                        const std::optional<NSData>& image, const std::optional<NSData>& thumbnail,
                        CorvaneShareCompletionHandler completion);
    void shareWebpageFrom(const std::shared_ptr<UIViewController>& viewController,
                          const std::optional<std::string>& title, const std::optional<std::string>& desc,
                          const std::optional<NSData>& thumbnail, const std::optional<std::string>& url,
                          CorvaneShareCompletionHandler completion);

    // "CorvaneShare.bundle/<name>"; null when there is no such image.
    static std::shared_ptr<UIImage> imageNamedInDefaultBundle(const std::string& name);

    bool initFlagLumo() const { return initFlagLumo_; }
    void setInitFlagLumo(bool flag) { initFlagLumo_ = flag; }
    bool initFlagWeChat() const { return initFlagWeChat_; }
    void setInitFlagWeChat(bool flag) { initFlagWeChat_ = flag; }
    bool initFlagWeibo() const { return initFlagWeibo_; }
    void setInitFlagWeibo(bool flag) { initFlagWeibo_ = flag; }
    bool initFlagQQ() const { return initFlagQQ_; }
    void setInitFlagQQ(bool flag) { initFlagQQ_ = flag; }
    bool isChannelInit() const { return isChannelInit_; }
    void setIsChannelInit(bool flag) { isChannelInit_ = flag; }

    CorvaneShare() = default;

private:
    bool initFlagLumo_ = false;
    bool initFlagWeChat_ = false;
    bool initFlagWeibo_ = false;
    bool initFlagQQ_ = false;
    bool isChannelInit_ = false;
};
