/*
 * Carries a share to the messenger, WeChat, microblog or QQ app and reports how it went. It starts
 * from the sheet, whose chosen index is looked up in the list of target types, or directly with a
 * type; both ways meet in the member shareContent, which probes for the app, fits the thumbnail
 * and has the platform's request sent. The outcome arrives later through handleOpenURL, which
 * passes the URL to the platform SDKs and so leads to the answer methods. Message, completion and
 * selected type wait in the shared manager meanwhile, so a new share replaces those of one still
 * pending.
 */
#include "SDKs/CorvaneShare/CorvaneShareManager.h"

#include <charconv>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIViewController.h"
#include "SDKs/CorvaneShare/CorvaneShareData.h"
#include "SDKs/CorvaneShare/CorvaneShareMediaMessage.h"
#include "SDKs/CorvaneShare/CorvaneShareView.h"

namespace {

// The answer's result text as a whole number; none unless the whole text is
// one.
std::optional<long long> shareManagerIntegerOfText(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    long long value = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // from_chars stops at the first character that does not fit, so "12a" leaves ptr short of the
    // end and gives none; a number too large for long long sets ec. "-4" gives -4, while a leading
    // space or plus sign is refused.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Draws the picture into the square thumbnail and encodes it as JPEG at full quality. A null
// image, such as bytes that could not be decoded, gives no thumbnail instead of stopping the
// share.
std::optional<NSData> shareManagerJPEGThumbnail(const std::shared_ptr<UIImage>& image) {
    const auto thumbnail = CorvaneShareManager::thumbnailWithImage(
        image, CGSizeMake(CorvaneShareManager::kThumbnailSide, CorvaneShareManager::kThumbnailSide));
    if (!thumbnail) return std::nullopt;
    return UIImageJPEGRepresentation(thumbnail, 1.0);
}

}  // namespace

// Maps a platform's answer to a share status. Zero means success on each of them, but the code for
// a cancel differs, so the caller passes it: with cancelCode -2, an answer of -2 is a cancel and
// -4 a failure.
int CorvaneShareManager::statusForAnswerCode(long long code, long long cancelCode) {
    if (code == 0) return CorvaneShareStatusSuccess;
    if (code == cancelCode) return CorvaneShareStatusCancel;
    return CorvaneShareStatusFail;
}

// Created on first use and kept for the life of the process. It has to be held by a shared_ptr
// because the manager hands itself to the SDKs as their delegate.
std::shared_ptr<CorvaneShareManager> CorvaneShareManager::sharedManager() {
    static const std::shared_ptr<CorvaneShareManager> manager = std::make_shared<CorvaneShareManager>();
    return manager;
}

// --- Registration and probes ---

void CorvaneShareManager::setWeChatAPPKey(const std::string& key, const std::optional<std::string>& description) {
    WXApi::registerApp(key, description);
}

void CorvaneShareManager::setSinaWeiboAPPKey(const std::string& key) {
    WeiboSDK::registerApp(key);
}

void CorvaneShareManager::setSinaWeiboAuthRedirectURL(const std::string& url, const std::string& scope) {
    auto manager = sharedManager();
    manager->weiboAuthRedirectURL_ = url;
    manager->weiboAuthScope_ = scope;
}

void CorvaneShareManager::setQQAPPId(const std::string& appId) {
    auto manager = sharedManager();
    // The session object is kept in a member so that it outlives this call; setting another id
    // replaces it.
    manager->tencentOAuth_ =
        std::make_shared<TencentOAuth>(appId, std::static_pointer_cast<TencentSessionDelegate>(manager));
}

bool CorvaneShareManager::isWeChatAppInstalled() {
    return WXApi::isWXAppInstalled();
}
bool CorvaneShareManager::isSinaWeiboAppInstalled() {
    return WeiboSDK::isWeiboAppInstalled();
}
bool CorvaneShareManager::isQQAppInstalled() {
    return QQApi::isQQInstalled();
}

// --- The sheet and its items ---

const std::shared_ptr<CorvaneShareView>& CorvaneShareManager::shareView() {
    if (!shareView_) {
        // The sheet is owned by the manager and keeps this callback, so a strong pointer here
        // would make the two hold each other alive.
        std::weak_ptr<CorvaneShareManager> weakManager = self<CorvaneShareManager>();
        shareView_ = CorvaneShareView::initWithTitle("分享到", {}, {}, [weakManager](NSInteger index) {
            auto manager = weakManager.lock();
            if (!manager) return;
            // Items and types are matched by position: with types {3, 4}, index 1 shares to type
            // 4. An index outside the list, such as -1, becomes the None type, which shareContent
            // reports as begun and then cancelled.
            const int type = index >= 0 && static_cast<size_t>(index) < manager->socialTypes_.size()
                                 ? manager->socialTypes_[static_cast<size_t>(index)]
                                 : CorvaneShareSocialTypeNone;
            manager->shareContent(manager->shareData_, type);
        });
    }
    return shareView_;
}

void CorvaneShareManager::showShareViewFrom(const std::shared_ptr<UIViewController>& viewController,
                                            const std::shared_ptr<CorvaneShareData>& shareContent,
                                            CorvaneShareCompletionHandler completionHandler) {
    showShareViewFrom(viewController, nullptr, shareContent, std::move(completionHandler));
}

void CorvaneShareManager::showShareViewFrom(const std::shared_ptr<UIViewController>& viewController,
                                            const std::shared_ptr<UIView>& containerView,
                                            const std::shared_ptr<CorvaneShareData>& shareContent,
                                            CorvaneShareCompletionHandler completionHandler) {
    ZUN_ASSERT_MAIN_THREAD();
    auto manager = sharedManager();
    // All of this is stored before the sheet appears, because choosing an item later reads the
    // message and the completion from the manager. A completion still waiting from an earlier
    // share is replaced without being called.
    manager->fromViewController_ = viewController;
    manager->shareData_ = shareContent;
    manager->completionHandler_ = std::move(completionHandler);
    manager->shareView()->showInview(containerView);
}

// The three lists must have the same length and order, since the sheet's index is used directly on
// the list of types. A missing list changes nothing and returns false.
bool CorvaneShareManager::initSocialTypes(const std::optional<std::vector<int>>& types,
                                          const std::optional<std::vector<std::string>>& titles,
                                          const std::optional<std::vector<std::shared_ptr<UIImage>>>& images) {
    if (!types || !titles || !images) return false;
    auto manager = sharedManager();
    manager->shareView()->setupItemTitles(*titles, *images);
    // The types go after those already in the list; only cleanUp empties it, so a rebuild has to
    // call that first.
    manager->socialTypes_.insert(manager->socialTypes_.end(), types->begin(), types->end());
    return true;
}

bool CorvaneShareManager::addSocialTypes(const std::optional<std::vector<int>>& types,
                                         const std::optional<std::vector<std::string>>& titles,
                                         const std::optional<std::vector<std::shared_ptr<UIImage>>>& images) {
    if (!types || !titles || !images) return false;
    auto manager = sharedManager();
    const bool added = manager->shareView()->addItemTitles(*titles, *images);
    // Types are added only when the sheet took the items; otherwise the later positions would
    // point at the wrong targets.
    if (added) manager->socialTypes_.insert(manager->socialTypes_.end(), types->begin(), types->end());
    return added;
}

// Title and image are required. The highlighted image is optional and falls back to the normal
// one.
bool CorvaneShareManager::addSocialType(int type, const std::optional<std::string>& title,
                                        const std::shared_ptr<UIImage>& image,
                                        const std::shared_ptr<UIImage>& highlightImage) {
    if (!title || !image) return false;
    auto manager = sharedManager();
    const bool added = manager->shareView()->addItemTitle(title, image, highlightImage ? highlightImage : image);
    if (added) manager->socialTypes_.push_back(type);
    return added;
}

// Items and types are cleared together, since an index from the sheet has a meaning only while
// both match.
void CorvaneShareManager::cleanUp() {
    shareView()->removeAll();
    socialTypes_.clear();
}

void CorvaneShareManager::setShareTitle(const std::string& title) {
    shareView()->title = title;
}

void CorvaneShareManager::setShareItemSize(CGSize size, CGFloat titleHeight, unsigned long itemColumn) {
    const auto& sheet = shareView();
    sheet->setItemSize(size);
    // The sheet takes whole points, so the fraction is cut off: 14.6 becomes 14.
    sheet->setTitleHeight(static_cast<NSInteger>(titleHeight));
    sheet->setNumOfColumns(itemColumn);
}

// --- Dispatch ---

void CorvaneShareManager::shareContent(const std::shared_ptr<CorvaneShareData>& data, int socialType,
                                       CorvaneShareCompletionHandler completionHandler) {
    ZUN_ASSERT_MAIN_THREAD();
    auto manager = sharedManager();
    // Must be set before the member shareContent runs, which may already make the final report
    // before it returns, for instance when the app is missing.
    manager->completionHandler_ = std::move(completionHandler);
    manager->shareContent(data, socialType);
}

// Passes a status to the waiting completion together with the current message; without a
// completion it does nothing. A normal share calls it twice, first with Begin, which keeps the
// completion, then with the result, which uses it up. Any further report is then ignored.
void CorvaneShareManager::report(int socialType, int status) {
    if (!completionHandler_) return;
    // The last report of a share drops the completion first: an answer that
    // comes later must not reach it, and the callback may start a new share.
    auto handler = status == CorvaneShareStatusBegin ? completionHandler_ : std::exchange(completionHandler_, nullptr);
    handler(socialType, status, shareData_, nullptr);
}

// Runs one share for the sheet and the direct path alike. A missing app gives a single
// NotInstalled report; otherwise Begin is followed by Fail if nothing could be sent, or by the
// platform's answer once it arrives.
void CorvaneShareManager::shareContent(const std::shared_ptr<CorvaneShareData>& data, int socialType) {
    ZUN_ASSERT_MAIN_THREAD();
    // From the sheet, data refers to shareData_ itself and there is nothing to assign. On the
    // direct path this stores the message, which report hands to the completion.
    if (data != shareData_) shareData_ = data;
    // The answer methods take the target type from here, because they report whichever target was
    // chosen last.
    selectedSocialType_ = socialType;

    // Targets without a probe below count as present and go on to the second switch.
    bool present = true;
    switch (socialType) {
        case CorvaneShareSocialTypeCustom:
            // A custom target sends nothing: the completion gets Success at once, without a Begin,
            // and can do the app's own work there.
            report(socialType, CorvaneShareStatusSuccess);
            return;
        case CorvaneShareSocialTypeLumoFriends:
        case CorvaneShareSocialTypeLumoTimeline:
            present = isLumoAppInstalled();
            break;
        case CorvaneShareSocialTypeWeChatSession:
        case CorvaneShareSocialTypeWeChatTimeline:
            present = isWeChatAppInstalled();
            break;
        case CorvaneShareSocialTypeSinaWeibo:
            // With the web view switched on the share can go ahead without the microblog app, so
            // the probe matters only when it is off.
            present = shouldUseSinaWeiboWebViewForSSO || isSinaWeiboAppInstalled();
            break;
        case CorvaneShareSocialTypeQQFriends:
        case CorvaneShareSocialTypeQZone:
            present = isQQAppInstalled();
            break;
        default:
            break;
    }
    if (!present) {
        report(socialType, CorvaneShareStatusNotInstalled);
        return;
    }
    report(socialType, CorvaneShareStatusBegin);
    // Has to come before the requests are built, as they copy the thumbnail. A null message passes
    // through here too: each platform case below then leaves handedOver false, and the share ends
    // with Fail after its Begin.
    if (data) fitThumbnail(*data);

    bool handedOver = false;
    switch (socialType) {
        case CorvaneShareSocialTypeLumoFriends:
        case CorvaneShareSocialTypeLumoTimeline:
            // The last argument tells the two messenger targets apart: 0 for friends, 1 for the
            // timeline.
            handedOver = data && shareContentToLumo(*data, socialType == CorvaneShareSocialTypeLumoFriends ? 0 : 1);
            break;
        case CorvaneShareSocialTypeWeChatSession:
        case CorvaneShareSocialTypeWeChatTimeline:
            handedOver = data && shareContentToWeChat(*data, socialType == CorvaneShareSocialTypeWeChatSession
                                                                 ? WXSceneSession
                                                                 : WXSceneTimeline);
            break;
        case CorvaneShareSocialTypeSinaWeibo:
            handedOver = data && shareContentToSinaWeibo(*data);
            break;
        case CorvaneShareSocialTypeQQFriends:
            handedOver = data && shareContentToQQ(*data);
            break;
        case CorvaneShareSocialTypeQZone:
            handedOver = data && shareContentToQZone(*data);
            break;
        default:
            // Reached by the None type and any other type without a case. The cancel is reported
            // under None even if Begin carried another number.
            report(CorvaneShareSocialTypeNone, CorvaneShareStatusCancel);
            return;
    }
    // Nothing reached the platform's app, so no answer will come.
    if (!handedOver) report(socialType, CorvaneShareStatusFail);
}

// Stretches the picture over the whole given size without keeping its proportions: a 400 × 200
// image drawn into a square is squeezed to half its width relative to its height. Scale 1 makes
// one point one pixel, whatever the screen.
std::shared_ptr<UIImage> CorvaneShareManager::thumbnailWithImage(const std::shared_ptr<UIImage>& image, CGSize size) {
    if (!image) return nullptr;
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
    image->drawInRect(CGRectMake(0, 0, size.width, size.height));
    // The picture must be taken before the context is ended, and each begin needs its matching
    // end.
    auto thumbnail = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return thumbnail;
}

// Changes the message in place. An image without a thumbnail gets one made from its own bytes; a
// web page's thumbnail is redrawn only when it is over the limit. Text messages have no media
// object and return at once.
void CorvaneShareManager::fitThumbnail(CorvaneShareData& data) {
    if (!data.mediaObject) return;
    auto& media = *data.mediaObject;
    if (data.dataType == CorvaneShareDataTypeImage && !media.thumbnailData) {
        const auto image = std::dynamic_pointer_cast<CorvaneImageObject>(data.mediaObject);
        if (!image || !image->imageData) return;
        // Small pictures serve as their own thumbnail, unchanged; exactly the limit still counts
        // as small.
        if (image->imageData->size() <= kThumbnailByteLimit)
            media.thumbnailData = image->imageData;
        else
            media.thumbnailData = shareManagerJPEGThumbnail(image->image());
    } else if (data.dataType == CorvaneShareDataTypeWebpage && media.thumbnailData &&
               media.thumbnailData->size() > kThumbnailByteLimit) {
        // If the bytes cannot be decoded, the oversized thumbnail is dropped and the page is sent
        // without one.
        media.thumbnailData = shareManagerJPEGThumbnail(UIImage::imageWithData(*media.thumbnailData));
    }
}

// Images and web pages travel as a media message, everything else as plain text. The result only
// says whether the request was sent; how the share ended comes through onResp.
bool CorvaneShareManager::shareContentToWeChat(const CorvaneShareData& data, int scene) {
    auto req = std::make_shared<SendMessageToWXReq>();
    req->scene = scene;
    if (data.dataType == CorvaneShareDataTypeImage || data.dataType == CorvaneShareDataTypeWebpage) {
        req->bText = false;
        req->message = CorvaneShareMediaMessage<WXMediaMessage, WXImageObject, WXWebpageObject>(data);
        if (data.dataType == CorvaneShareDataTypeImage) {
            req->text = data.text;
            // messageFromContent gives an image object no title, so the accompanying text is used
            // as one.
            req->message->title = data.text;
        }
    } else {
        req->bText = true;
        req->text = data.text;
    }
    return WXApi::sendReq(req);
}

bool CorvaneShareManager::shareContentToSinaWeibo(const CorvaneShareData& data) {
    auto message = WBMessageObject::message();
    if (data.dataType == CorvaneShareDataTypeText) {
        message->text = data.text;
    } else if (data.dataType == CorvaneShareDataTypeImage) {
        message->text = data.text;
        auto image = WBImageObject::object();
        // The media object is cast to the class its kind needs; if it is another one, the image is
        // sent without bytes.
        if (const auto source = std::dynamic_pointer_cast<CorvaneImageObject>(data.mediaObject))
            image->imageData = source->imageData;
        message->imageObject = image;
    } else if (data.dataType == CorvaneShareDataTypeWebpage) {
        const auto source = std::dynamic_pointer_cast<CorvaneWebpageObject>(data.mediaObject);
        const std::string title = source && source->title ? *source->title : std::string();
        const std::string desc = source && source->desc ? *source->desc : std::string();
        const std::string url = source && source->webpageUrl ? *source->webpageUrl : std::string();
        // The page object carries the address in both cases; the text repeats it only when the
        // microblog app is not installed. Absent fields count as empty text.
        message->text = isSinaWeiboAppInstalled() ? title + " " + desc : title + " " + desc + url;
        auto page = WBWebpageObject::object();
        // Pages without an id of their own all share this fixed one.
        page->objectID = source && source->objectID ? *source->objectID : std::string("weiboDataId");
        if (source) {
            page->title = source->title;
            page->description = source->desc;
            page->thumbnailData = source->thumbnailData;
            page->webpageUrl = source->webpageUrl;
        }
        message->mediaObject = page;
    }
    auto authorize = WBAuthorizeRequest::request();
    authorize->redirectURI = weiboAuthRedirectURL_;
    authorize->scope = weiboAuthScope_;
    // Only the web view needs the redirect address, the scope and the token kept from an earlier
    // answer; the installed app gets the message alone.
    auto request = shouldUseSinaWeiboWebViewForSSO ? WBSendMessageToWeiboRequest::requestWithMessage(
                                                         message, authorize, weiboAccessToken_.value_or(std::string()))
                                                   : WBSendMessageToWeiboRequest::requestWithMessage(message);
    request->userInfo = Json::object();
    request->userInfo["ShareMessageFrom"] = "CorvaneShareManager";
    // A missing app has been dealt with in shareContent, by the NotInstalled report or the web
    // view, so the SDK must not open an install page on top of that.
    request->shouldOpenWeiboAppInstallPageIfNotInstalled = false;
    return WeiboSDK::sendRequest(request);
}

// Builds the request that both QQ targets use. Null means the message cannot be expressed, because
// the kind is unknown or the media object has the wrong class; the callers turn that into a failed
// hand-over.
std::shared_ptr<SendMessageToQQReq> CorvaneShareManager::qqMessageForData(const CorvaneShareData& data) const {
    std::shared_ptr<QQApiObject> content;
    if (data.dataType == CorvaneShareDataTypeText) {
        content = QQApiTextObject::objectWithText(data.text);
    } else if (data.dataType == CorvaneShareDataTypeImage) {
        const auto source = std::dynamic_pointer_cast<CorvaneImageObject>(data.mediaObject);
        if (!source) return nullptr;
        std::optional<NSData> preview;
        // The preview is the same picture at strong JPEG compression. If the bytes do not decode,
        // it stays absent and the original bytes are still passed on.
        if (const auto image = source->image()) preview = UIImageJPEGRepresentation(image, 0.3);
        content = QQApiImageObject::objectWithData(source->imageData, preview, source->title, data.text);
    } else if (data.dataType == CorvaneShareDataTypeWebpage) {
        const auto source = std::dynamic_pointer_cast<CorvaneWebpageObject>(data.mediaObject);
        if (!source) return nullptr;
        std::optional<NSURL> url;
        if (source->webpageUrl) url = NSURL::URLWithString(*source->webpageUrl);
        content = QQApiNewsObject::objectWithURL(url, source->title, source->desc, source->thumbnailData, 3);
    } else {
        return nullptr;
    }
    return SendMessageToQQReq::reqWithContent(content);
}

// Only the result code for a sent request counts as handed over; any other makes shareContent
// report Fail at once, since no answer is to be expected.
bool CorvaneShareManager::shareContentToQQ(const CorvaneShareData& data) {
    const auto req = qqMessageForData(data);
    return req && QQApiInterface::sendReq(req) == QQApiSendResultSent;
}

bool CorvaneShareManager::shareContentToQZone(const CorvaneShareData& data) {
    // The space takes web pages only.
    if (data.dataType != CorvaneShareDataTypeWebpage) return false;
    const auto req = qqMessageForData(data);
    return req && QQApiInterface::SendReqToQZone(req) == QQApiSendResultSent;
}

// --- Answers ---

bool CorvaneShareManager::handleOpenURL(const NSURL& url) {
    ZUN_ASSERT_MAIN_THREAD();
    // The handlers are asked in turn, and the first that recognises the URL ends the search. The
    // answer methods below make the final report to the completion.
    auto manager = sharedManager();
    if (handleLumoOpenURL(url, manager)) return true;
    if (WXApi::handleOpenURL(url, std::static_pointer_cast<WXApiDelegate>(manager))) return true;
    if (WeiboSDK::handleOpenURL(url, std::static_pointer_cast<WeiboSDKDelegate>(manager))) return true;
    return QQApiInterface::handleOpenURL(url, std::static_pointer_cast<QQApiInterfaceDelegate>(manager));
}

// Requests coming from WeChat itself are ignored; the manager only handles answers to its own
// shares.
void CorvaneShareManager::onReq(const std::shared_ptr<WXBaseReq>&) {}

void CorvaneShareManager::onResp(const std::shared_ptr<WXBaseResp>& resp) {
    // Other kinds of answer, and a null one, are passed over, leaving the completion in place for
    // the real one.
    if (!std::dynamic_pointer_cast<SendMessageToWXResp>(resp)) return;
    // WeChat's code for a cancel is -2.
    report(selectedSocialType_, statusForAnswerCode(resp->errCode, -2));
}

void CorvaneShareManager::onReq(const std::shared_ptr<QQBaseReq>&) {}

void CorvaneShareManager::onResp(const std::shared_ptr<QQBaseResp>& resp) {
    if (!resp) return;
    // A result that is no number is a failure, not a success.
    const auto result = shareManagerIntegerOfText(resp->result);
    // The code arrives as text: "0" is a success, "-4" a cancel, and "-3" or "abc" a failure.
    report(selectedSocialType_, result ? statusForAnswerCode(*result, -4) : CorvaneShareStatusFail);
}

void CorvaneShareManager::didReceiveWeiboRequest(const std::shared_ptr<WBBaseRequest>&) {}

void CorvaneShareManager::didReceiveWeiboResponse(const std::shared_ptr<WBBaseResponse>& response) {
    const auto sent = std::dynamic_pointer_cast<WBSendMessageToWeiboResponse>(response);
    if (!sent) return;
    // Saved before the report, because the completion may start another microblog share that needs
    // the token. An answer without a token leaves the previous one in place.
    if (sent->authResponse && sent->authResponse->accessToken) weiboAccessToken_ = sent->authResponse->accessToken;
    report(selectedSocialType_, statusForAnswerCode(sent->statusCode, -1));
}
