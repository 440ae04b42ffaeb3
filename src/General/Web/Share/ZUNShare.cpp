/*
 * Carries a share from the page model to its outcome. The model becomes share content, the one
 * shared CorvaneShare sheet shows it, and the sheet's callback logs the pick and routes it by
 * target type. Outside targets end in a HUD and the completion, while the friend target goes on
 * through login, friend picker and a confirmation dialog. The swipe-back gesture is off from just
 * before the sheet opens until its callback runs. Icons come from the disk cache, so preparing the
 * sheet early gives their download time to finish.
 */
#include "General/Web/Share/ZUNShare.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <mutex>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Web/Share/ZUNShareContentViewController.h"
#include "General/Web/Share/ZUNShareKeys.h"
#include "General/Web/Share/ZUNShareServices.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "SDKs/CorvaneShare/CorvaneShare.h"
#include "SDKs/CorvaneShare/CorvaneShareData.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNImagePrefetcher.h"

namespace {

constexpr const char* kShareSucceeded = "分享成功";
constexpr const char* kShareFailed = "分享失败";

void zunShareLogEvent(const std::shared_ptr<ZUNShareWebPageModel>& data, std::int32_t type) {
    const auto title = data ? data->titleText() : std::nullopt;
    const auto url = data ? data->urlText() : std::nullopt;
    const auto from = data ? data->fromText() : std::nullopt;
    // Going through uint32 first keeps a negative type within 32 bits: -1 is logged as 4294967295,
    // not as the sign-extended 64-bit value.
    const auto snsType = static_cast<std::uint64_t>(static_cast<std::uint32_t>(type));
    FlurryWrapper::logShareButtonPressEventWithTitle(title, url, from, snsType);
    GaugewellWrapper::logShareButtonPressEventWithTitle(title, url, from, snsType);
}

// An empty message stays a present, empty text; it does not turn into none.
std::optional<std::string> zunShareMessage(const std::string& message) {
    return message;
}

void zunShareAddFriendTarget(CorvaneShare& share) {
    share.addCustomSocialSNSType(ZUNShare::kFriendSNSType, std::string(ZUNShare::kFriendTargetTitle),
                                 ZUNShare::friendTargetImage(), ZUNShare::friendTargetHighlightedImage());
}

}  // namespace

void ZUNShare::initShare() {
    ZUN_ASSERT_MAIN_THREAD();
    // Later calls do nothing, so keys and the default sheet are set up once per process. The
    // friend target is added after the sheet view is built, the order prepareShareSheetForData
    // keeps too.
    static std::once_flag once;
    std::call_once(once, [] {
        auto share = CorvaneShare::sharedInstance();
        share->setAppkey(ZUNShareKeys::weChatAppId(), 1);
        share->setAppkey(ZUNShareKeys::messengerAppKey(), 0);
        share->setAppkey(ZUNShareKeys::weiboAppKey(), 2);
        share->setAppkey(ZUNShareKeys::qqAppId(), 3);
        share->setWeiboAuthRedirectURL(ZUNShareKeys::weiboRedirectURL(), "all");
        share->initShareView();
        zunShareAddFriendTarget(*share);
    });
}

std::shared_ptr<UIImage> ZUNShare::friendTargetImage() {
    ZUN_ASSERT_MAIN_THREAD();
    return UIImage::imageNamed("fab_share_friends_normal");
}

std::shared_ptr<UIImage> ZUNShare::friendTargetHighlightedImage() {
    ZUN_ASSERT_MAIN_THREAD();
    return UIImage::imageNamed("fab_share_friends_pressed");
}

void ZUNShare::shareWebPageWithShareData(const std::shared_ptr<ZUNShareWebPageModel>& shareData,
                                         const std::shared_ptr<UIViewController>& viewController,
                                         ZUNShareCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    std::make_shared<ZUNShare>()->shareFromViewController(viewController, shareData, std::move(completion));
}

void ZUNShare::shareUserUsingShareData(const std::shared_ptr<ZUNShareWebPageModel>& shareData,
                                       const std::shared_ptr<UIViewController>& viewController,
                                       ZUNShareCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    // The sheet's callback normally logs the pick; this path shows no sheet and handleInnerSNSType
    // does not log, so it is done here.
    zunShareLogEvent(shareData, kFriendSNSType);
    // State 1 is passed because handleInnerSNSType ignores any other state.
    std::make_shared<ZUNShare>()->handleInnerSNSType(kFriendSNSType, shareData, viewController, 1, std::nullopt,
                                                     std::move(completion));
}

// For the text "hi" the title is "hi" and the brief "[分享]hi"; the entry part is the same for every
// text. There is no top-level url or icon key.
Json ZUNShare::textShareDictionary(const std::string& text) {
    ZUN_ASSERT_MAIN_THREAD();
    return {{"title", text},
            {"style", "square"},
            {"from", "setting"},
            {"brief", "[分享]" + text},
            {"entry",
             {{"title", "澜庭游戏App官网"},
              {"params", Json::object()},
              {"type", "web_from_setting"},
              {"webview_uri", ZUNShareKeys::publisherMobileSiteURL()}}}};
}

void ZUNShare::shareText(const std::string& text, const std::shared_ptr<UIViewController>& viewController,
                         ZUNShareCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    // Empty text ends here: no sheet appears and the completion is not called.
    if (text.empty()) return;
    auto data = ZUNShareWebPageModel::modelWithDictionary(textShareDictionary(text));
    std::make_shared<ZUNShare>()->shareFromViewController(viewController, data, std::move(completion));
}

// Gives no button when the data is null or no model can be made from it. The action owns the model
// but holds the owner only weakly, so a button kept by its own screen does not keep that screen
// alive.
std::shared_ptr<UIBarButtonItem> ZUNShare::createShareBarButtonItemWithTarget(
    const std::weak_ptr<NSObject>& target, const Json& shareData,
    const std::weak_ptr<UIViewController>& ownerViewController) {
    ZUN_ASSERT_MAIN_THREAD();
    if (shareData.is_null()) return nullptr;
    auto data = ZUNShareWebPageModel::modelWithDictionary(shareData);
    if (!data) return nullptr;
    // Runs when the button is made, not at the tap, so the icon prefetch gets a head start on the
    // share that reads the cache.
    prepareShareSheetForData(*data);
    return ZUNUINavigationController::createShareBarButtonItemWithTarget(target, [data, ownerViewController] {
        if (zun_checkAndShowNetworkFailure()) return;
        auto owner = ownerViewController.lock();
        // The share starts from the navigation controller, not the owner itself. It is null when
        // the owner is gone or is not in a navigation stack, and the calls below must cope with
        // that.
        std::shared_ptr<UIViewController> from = owner ? owner->navigationController() : nullptr;
        shareWebPageWithShareData(data, from, nullptr);
    });
}

// Changes the shared sheet, so the channels set here hold for whichever share is shown next, until
// another call sets them again. An icon text that does not parse as a URL is skipped.
void ZUNShare::prepareShareSheetForData(const ZUNShareWebPageModel& data) {
    ZUN_ASSERT_MAIN_THREAD();
    auto share = CorvaneShare::sharedInstance();
    share->initShareViewWithChannels(data.sheetChannels());
    if (data.offersFriendTarget()) zunShareAddFriendTarget(*share);
    if (auto icon = data.iconText()) {
        if (auto url = NSURL::URLWithString(*icon)) ZUNImagePrefetcher::sharedImagePrefetcher()->prefetchURLs({*url});
    }
}

// Never waits for the network: on a cache miss it starts the download and answers the bundled icon
// at once. A first share can therefore carry the bundled icon and a later one the real icon.
std::shared_ptr<UIImage> ZUNShare::iconImageForURL(const std::string& url) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cache = ZUNImageCache::sharedImageCache();
    if (auto image = cache->imageFromDiskCacheForKey(url)) return image;
    if (auto parsed = NSURL::URLWithString(url)) ZUNImagePrefetcher::sharedImagePrefetcher()->prefetchURLs({*parsed});
    return UIImage::imageNamed("icon_about");
}

// Presence is judged by JSON null alone, so a value that is not null but has no usable text still
// counts and is sent as "". URL, icon and title together make a web page; an icon without a URL
// makes an image, even if there is a title; a title alone makes text. Other mixes, such as URL and
// title without icon, pass no branch and leave the type as constructed. Null data gives empty
// content, never a null pointer.
std::shared_ptr<CorvaneShareContent> ZUNShare::shareContentFromData(const std::shared_ptr<ZUNShareWebPageModel>& data) {
    ZUN_ASSERT_MAIN_THREAD();
    auto content = std::make_shared<CorvaneShareContent>();
    if (!data) return content;
    const bool hasURL = !data->url.is_null();
    const bool hasIcon = !data->icon.is_null();
    const bool hasTitle = !data->title.is_null();
    const std::string iconURL = data->iconText().value_or("");
    if (hasURL && hasIcon && hasTitle) {
        content->dataType = CorvaneShareDataTypeWebpage;
        content->webpageUrl = data->urlText().value_or("");
        content->title = data->titleText().value_or("");
        content->desc = ZUNShareBaseModel::validText(data->content);
        // The thumbnail goes through the size reduction below, while imageData keeps full JPEG
        // quality.
        content->thumbnailData = UIImage_compressForWX(iconImageForURL(iconURL));
        content->imageData = UIImageJPEGRepresentation(iconImageForURL(iconURL), 1.0);
    } else if (!hasURL && hasIcon) {
        content->dataType = CorvaneShareDataTypeImage;
        content->imageData = UIImageJPEGRepresentation(iconImageForURL(iconURL), 1.0);
        content->thumbnailData = UIImage_compressForWX(iconImageForURL(iconURL));
    } else if (!hasURL && !hasIcon && hasTitle) {
        content->dataType = CorvaneShareDataTypeText;
        content->text = data->titleText().value_or("");
    }
    return content;
}

// Takes either a navigation controller or a screen inside one. Null is accepted because the share
// callbacks pass a weakly held controller that may be gone by then.
void ZUNShare::setInteractivePopGestureRecognizerEnabled(bool enabled,
                                                         const std::shared_ptr<UIViewController>& viewController) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!viewController) return;
    // The cast comes first because a navigation controller's own navigationController() answers
    // its parent, not itself.
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(viewController);
    if (!navigation) navigation = viewController->navigationController();
    if (!navigation) return;
    if (auto gesture = navigation->interactivePopGestureRecognizer()) gesture->setEnabled(enabled);
}

void ZUNShare::shareFromViewController(const std::shared_ptr<UIViewController>& viewController,
                                       const std::shared_ptr<ZUNShareWebPageModel>& shareData,
                                       ZUNShareCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    // The loaded check matters because asking for view() would otherwise load the view just to
    // close a keyboard.
    if (viewController && viewController->isViewLoaded()) viewController->view()->endEditing(true);
    setInteractivePopGestureRecognizerEnabled(false, viewController);
    auto content = shareContentFromData(shareData);
    // The static entry points drop their pointer as soon as this method returns; the callback's
    // copy keeps the object alive until the sheet answers.
    auto self = this->self<ZUNShare>();
    std::weak_ptr<UIViewController> weakController = viewController;
    CorvaneShare::sharedInstance()->shareFromViewController(
        viewController, *content,
        [self, shareData, weakController, completion](int type, int state, const std::string& message) {
            zunShareLogEvent(shareData, type);
            auto controller = weakController.lock();
            // Done before any routing and for every state, so a cancelled or failed share also
            // gets the swipe back.
            setInteractivePopGestureRecognizerEnabled(true, controller);
            if (type != kFriendSNSType) {
                self->handleOuterSNSType(type, state, zunShareMessage(message), completion);
            } else {
                self->handleInnerSNSType(type, shareData, controller, state, zunShareMessage(message), completion);
            }
        });
}

// Only states 1 and 2 show a HUD; the completion, when set, receives every state, including those
// that show nothing.
void ZUNShare::handleOuterSNSType(std::int32_t type, std::int32_t state, const std::optional<std::string>& message,
                                  const ZUNShareCompletion& completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (state == 1) ZUNProgressHUD::showSuccessWithStatus(std::string(kShareSucceeded));
    if (state == 2) ZUNProgressHUD::showErrorWithStatus(std::string(kShareFailed));
    if (completion) completion(type, state, message);
}

// For the friend target, state 1 means the target was picked, not that anything was sent, so no
// success HUD appears here. The completion is handed on to the dialog. Any other type or state
// returns without calling it.
void ZUNShare::handleInnerSNSType(std::int32_t type, const std::shared_ptr<ZUNShareWebPageModel>& shareData,
                                  const std::shared_ptr<UIViewController>& viewController, std::int32_t state,
                                  const std::optional<std::string>&, ZUNShareCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (type != kFriendSNSType || state != 1) return;
    std::weak_ptr<UIViewController> weakController = viewController;
    ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
        [shareData, weakController, completion] {
            // Login may take long and the screen may close meanwhile, so the controller is held
            // weakly and checked again here, and once more after the picker. If it is gone the
            // flow ends silently, without the completion.
            auto from = weakController.lock();
            if (!from) return;
            auto& services = ZUNShareServices::shared();
            // A missing picker is reported as a failure, state 2, through both the HUD and the
            // completion.
            if (!services.pickFriend) {
                ZUNProgressHUD::showErrorWithStatus(std::string(kShareFailed));
                if (completion) completion(kFriendSNSType, 2, std::string(ZUNShareFriendPickerNotAvailable));
                return;
            }
            services.pickFriend(
                from, [shareData, weakController, completion](std::shared_ptr<ZUNUserInfoModel> chosenFriend) {
                    auto presenter = weakController.lock();
                    // No friend chosen ends the flow here; the completion is not called.
                    if (!chosenFriend || !presenter) return;
                    auto dialog = std::make_shared<ZUNShareContentViewController>(shareData, chosenFriend, completion);
                    presenter->presentViewController(dialog, true, nullptr);
                });
        },
        viewController);
}

// Unlike the overload with a completion, this one does not route the friend target separately:
// every type is handled by state alone. The block runs for states 1, 3 and 4, so also after a
// success, but not after a failure, which shows an alert instead.
void ZUNShare::shareFromViewController(const std::shared_ptr<UIViewController>& viewController,
                                       const std::shared_ptr<ZUNShareWebPageModel>& shareData,
                                       std::function<void()> cancelBlock) {
    ZUN_ASSERT_MAIN_THREAD();
    setInteractivePopGestureRecognizerEnabled(false, viewController);
    auto content = shareContentFromData(shareData);
    auto self = this->self<ZUNShare>();
    std::weak_ptr<UIViewController> weakController = viewController;
    CorvaneShare::sharedInstance()->shareFromViewController(
        viewController, *content,
        [self, shareData, weakController, cancelBlock](int type, int state, const std::string& message) {
            zunShareLogEvent(shareData, type);
            auto controller = weakController.lock();
            setInteractivePopGestureRecognizerEnabled(true, controller);
            std::shared_ptr<UIViewController> visible = controller;
            // For a navigation controller the top screen of its stack is taken, as that is the one
            // that may act as alert delegate; an empty stack gives null.
            if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(controller)) {
                visible = navigation->viewControllers().empty() ? nullptr : navigation->viewControllers().back();
            }
            switch (state) {
                case 1:
                    ZUNProgressHUD::showSuccessWithStatus(std::string(kShareSucceeded));
                    if (cancelBlock) cancelBlock();
                    break;
                case 2: {
                    // The cast gives null when the screen is gone or is no alert delegate, and the
                    // alert is then made without one.
                    auto delegate = std::dynamic_pointer_cast<UIAlertViewDelegate>(visible);
                    auto alert = std::make_shared<UIAlertView>(std::string(kShareFailed), message, delegate,
                                                               std::string("确定"), std::vector<std::string>{});
                    alert->show();
                    break;
                }
                case 3:
                case 4:
                    if (cancelBlock) cancelBlock();
                    break;
                default:
                    break;
            }
        });
}

// Stretches the image to exactly the given size; keeping the proportions is up to the caller.
std::shared_ptr<UIImage> UIImage_imageWithImageScaledToSize(const std::shared_ptr<UIImage>& image, double width,
                                                            double height) {
    if (!image) return nullptr;
    // Scale 1.0 makes one point one pixel. With the screen's scale, a 3x device would produce nine
    // times the pixels. The context must be ended below on every path, since contexts form a
    // stack.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(width, height), false, 1.0);
    image->drawInRect(CGRectMake(0, 0, width, height));
    auto scaled = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return scaled;
}

// Aims at a JPEG of at most 32 KB: first shrinks the pixels if the full-quality encoding is large,
// then lowers the quality step by step. None means there was no image or an encoding failed.
std::optional<NSData> UIImage_compressForWX(const std::shared_ptr<UIImage>& image) {
    if (!image) return std::nullopt;
    auto full = UIImageJPEGRepresentation(image, 1.0);
    if (!full) return std::nullopt;
    auto source = image;
    const std::size_t length = full->size();
    if (length >= 65536) {
        // The division is on integers. 300000 bytes give 300000 / 32768 = 9, so k is 3 and a
        // 1200x900 image becomes 400x300. From the 65536 threshold on the quotient is at least 2,
        // so k is never below about 1.41 and the image always shrinks.
        const double k = std::sqrt(static_cast<double>(length / 32768));
        const CGSize size = image->size();
        // If scaling gives nothing, the original image stays the source and only the quality is
        // lowered.
        if (auto scaled = UIImage_imageWithImageScaledToSize(image, size.width / k, size.height / k)) source = scaled;
    }
    std::optional<NSData> encoded;
    // Rounding leaves about 1.4e-16 after ten subtractions, still above zero, so an eleventh pass
    // runs at practically zero quality.
    for (double quality = 1.0; quality > 0; quality -= 0.1) {
        encoded = UIImageJPEGRepresentation(source, quality);
        if (!encoded) return std::nullopt;
        // The factor is 1/1024, so exactly 32768 bytes passes and 32769 does not. When no pass
        // gets there, the last encoding is returned although it is over the limit, so callers
        // cannot rely on the size.
        if (static_cast<float>(encoded->size()) * 0.0009765625f <= 32.0f) break;
    }
    return encoded;
}
