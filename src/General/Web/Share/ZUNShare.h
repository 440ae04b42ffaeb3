#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

class CorvaneShareContent;
class UIBarButtonItem;
class UIImage;
class UIViewController;
class ZUNShareWebPageModel;

// (channel type, state, the sheet's message or none). Types: 0 the app's own
// friends, 1 messenger friends, 2 messenger timeline, 3 WeChat friends,
// 4 WeChat Moments, 5 Weibo, 6 QQ friends, 7 QZone. States: 0 hand-over to the
// outside app, 1 success, 2 failure, 3 cancelled, 4 outside app missing.
using ZUNShareCompletion =
    std::function<void(std::int32_t snsType, std::int32_t state, const std::optional<std::string>& message)>;

// The one entry to sharing. Registers the share SDK's channels once per
// process, turns a payload into the SDK's content (JPEG thumbnail of at most
// 32 KiB where reachable), shows the share sheet, reports each outcome with a
// HUD, to analytics and to the caller, and leads the app's own target
// "我的好友" through the login check and the friend picker into the
// friend-share dialog.
//
// An outside share reports twice, as the sheet does: state 0 at the hand-over
// and the outcome later; both reach analytics and the caller's completion.
//
// Main thread only. Each share runs on a fresh instance, kept alive by the
// sheet's report callback.
class ZUNShare : public NSObject {
public:
    static constexpr std::int32_t kFriendSNSType = 0;
    static constexpr const char* kFriendTargetTitle = "我的好友";

    static void initShare();
    static void shareWebPageWithShareData(const std::shared_ptr<ZUNShareWebPageModel>& shareData,
                                          const std::shared_ptr<UIViewController>& viewController,
                                          ZUNShareCompletion completion = nullptr);
    // To an in-app friend only; no share sheet.
    static void shareUserUsingShareData(const std::shared_ptr<ZUNShareWebPageModel>& shareData,
                                        const std::shared_ptr<UIViewController>& viewController,
                                        ZUNShareCompletion completion);
    // An empty text does nothing.
    static void shareText(const std::string& text, const std::shared_ptr<UIViewController>& viewController,
                          ZUNShareCompletion completion);
    // A bar item sharing the data from the owner's navigation controller;
    // none without data or when it does not map. Configures the sheet's
    // channels for the whole process.
    static std::shared_ptr<UIBarButtonItem> createShareBarButtonItemWithTarget(
        const std::weak_ptr<NSObject>& target, const Json& shareData,
        const std::weak_ptr<UIViewController>& ownerViewController);
    // Sets the share sheet's channels for the payload (the friends target
    // when offered) and starts fetching its icon.
    static void prepareShareSheetForData(const ZUNShareWebPageModel& data);

    // The payload the text share builds.
    static Json textShareDictionary(const std::string& text);

    // Instance steps.
    std::shared_ptr<CorvaneShareContent> shareContentFromData(const std::shared_ptr<ZUNShareWebPageModel>& data);
    // The cached image for the URL; otherwise the URL is queued for
    // prefetching and the app's "icon_about" stands in.
    std::shared_ptr<UIImage> iconImageForURL(const std::string& url);
    void shareFromViewController(const std::shared_ptr<UIViewController>& viewController,
                                 const std::shared_ptr<ZUNShareWebPageModel>& shareData, ZUNShareCompletion completion);
    void handleOuterSNSType(std::int32_t type, std::int32_t state, const std::optional<std::string>& message,
                            const ZUNShareCompletion& completion);
    void handleInnerSNSType(std::int32_t type, const std::shared_ptr<ZUNShareWebPageModel>& shareData,
                            const std::shared_ptr<UIViewController>& viewController, std::int32_t state,
                            const std::optional<std::string>& message, ZUNShareCompletion completion);
    // The sheet with a plain callback, run on success, cancel and missing app.
    void shareFromViewController(const std::shared_ptr<UIViewController>& viewController,
                                 const std::shared_ptr<ZUNShareWebPageModel>& shareData,
                                 std::function<void()> cancelBlock);
    static void setInteractivePopGestureRecognizerEnabled(bool enabled,
                                                          const std::shared_ptr<UIViewController>& viewController);

    // The friend target's images.
    static std::shared_ptr<UIImage> friendTargetImage();
    static std::shared_ptr<UIImage> friendTargetHighlightedImage();
};

// JPEG data of at most 32 KiB where reachable: images whose full-quality JPEG
// is 64 KiB or more are first shrunk by sqrt(floor(length / 32768)) in each
// direction, then the quality goes down from 1.0 in steps of 0.1 (at most
// eleven encodings); the last encoding is answered even when still larger.
std::optional<NSData> UIImage_compressForWX(const std::shared_ptr<UIImage>& image);
// A new image of the size at scale 1, the image drawn to fill it.
std::shared_ptr<UIImage> UIImage_imageWithImageScaledToSize(const std::shared_ptr<UIImage>& image, double width,
                                                            double height);
