// The photos and videos a page opens natively.
#include <nlohmann/json.hpp>

#include "General/Base/HTTP/NSJSONSerialization+Enhanced.h"
#include "General/Controls/UIView+Snapshot.h"
#include "General/Media/ZUNPhotoBrowserServices.h"
#include "General/Media/ZUNWebImageModel.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/WebPage/ZUNUIWebView.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

Json webPageMediaValue(const Json& data, const char* key) {
    if (!data.is_object()) return nullptr;
    auto it = data.find(key);
    return it == data.end() ? Json(nullptr) : *it;
}

std::optional<std::string> webPageMediaText(const Json& value) {
    return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
}

CGRect webPageMediaRect(const Json& object) {
    return CGRect{{JsonNumber::doubleValue(webPageMediaValue(object, "left")),
                   JsonNumber::doubleValue(webPageMediaValue(object, "top"))},
                  {JsonNumber::doubleValue(webPageMediaValue(object, "width")),
                   JsonNumber::doubleValue(webPageMediaValue(object, "height"))}};
}

// A number, a boolean or a text that starts with a number, its fraction
// dropped (saturating); 0 otherwise.
long webPageMediaIndex(const Json& value) {
    return JsonNumber::integerFromReal(JsonNumber::doubleValue(value));
}

long webPageMediaContextIndex(const Json& context) {
    return webPageMediaIndex(webPageMediaValue(context, ZUNPhotoBrowserViewControllerZoomTransitionIndexKey));
}

}  // namespace

ZUNWebPageVideoItem ZUNWebPageVideoItem::fromPlayData(const Json& data) {
    return ZUNWebPageVideoItem{webPageMediaText(webPageMediaValue(data, "play_url")),
                               webPageMediaText(webPageMediaValue(data, "cover")),
                               webPageMediaText(webPageMediaValue(data, "orientation"))};
}

void ZUNWebViewController::showPhotos(const Json& data) {
    targetImages_ = ZUNWebImageModel::modelsFromImageRecords(webPageMediaValue(data, "images"));
    targetImageIndex_ = webPageMediaIndex(webPageMediaValue(data, "index"));
    const auto& make = ZUNPhotoBrowserServices::shared().makeWebImageModelBrowser;
    if (!make) {
        commandNotAvailable("photos/show", "photo browser");
        return;
    }
    auto browser = make(targetImages_, targetImageIndex_);
    if (!browser) return;
    const CGPoint offset = webView_->scrollView()->contentOffset();
    std::weak_ptr<ZUNWebViewController> weak = self<ZUNWebViewController>();
    browser->setWillExitByTapped([weak, offset] {
        auto controller = weak.lock();
        if (!controller) return;
        controller->view()->setNeedsLayout();
        dispatch_async(dispatch_get_main_queue(), [weak, offset] {
            auto page = weak.lock();
            if (page && page->webView_) page->webView_->scrollView()->setContentOffset(offset);
        });
    });
    if (data.is_object() && data.contains("offset")) {
        browser->presentedWithImageZoomTransitionFromViewController(self<ZUNWebViewController>(),
                                                                    self<ZUNWebViewController>());
    } else if (auto navigation = navigationController()) {
        navigation->pushViewController(browser->photoBrowserViewController(), true);
    }
}

CGRect ZUNWebViewController::rectInWebviewForImageAtIndex(unsigned long index) {
    if (!webView_) return CGRect{};
    const std::string answer =
        webView_->stringByEvaluatingJavaScriptFromString("get_offset(" + std::to_string(index) + ")");
    auto object = JSONObjectWithString(answer);
    if (!object || !object->is_object()) return CGRect{};
    return webPageMediaRect(*object);
}

std::shared_ptr<UIImage> ZUNWebViewController::snapshotImageWithImageIndex(long index) {
    if (index < 0 || index >= static_cast<long>(targetImages_.size())) return nullptr;
    const auto& model = targetImages_[static_cast<std::size_t>(index)];
    if (model && model->icon) {
        auto manager = ZUNWebImageManager::sharedManager();
        const std::string key = manager->cacheKeyForURL(NSURL::URLWithString(*model->icon));
        if (!key.empty()) {
            // Memory first; the disk read keeps a hit in memory.
            if (auto image = manager->imageCache()->imageFromDiskCacheForKey(key)) return image;
        }
    }
    return snapshotImageWithinFrame(rectInWebviewForImageAtIndex(static_cast<unsigned long>(index)));
}

std::shared_ptr<UIImage> ZUNWebViewController::snapshotImageWithinFrame(CGRect frame) {
    return webView_ ? snapshotImageInRect(webView_->scrollView(), frame) : nullptr;
}

std::shared_ptr<UIImage> ZUNWebViewController::imageZoomTransitionSourceImage() {
    return snapshotImageWithImageIndex(targetImageIndex_);
}

std::shared_ptr<UIImage> ZUNWebViewController::imageZoomTransitionSourceImageForContext(const Json& context) {
    return snapshotImageWithImageIndex(webPageMediaContextIndex(context));
}

CGRect ZUNWebViewController::imageZoomTransitionSourceImageFrame() {
    return imageZoomTransitionSourceImageFrameForContext(
        Json{{ZUNPhotoBrowserViewControllerZoomTransitionIndexKey, targetImageIndex_}});
}

CGRect ZUNWebViewController::imageZoomTransitionSourceImageFrameForContext(const Json& context) {
    const long index = webPageMediaContextIndex(context);
    if (!webView_ || index < 0) return CGRect{};
    const CGRect rect = rectInWebviewForImageAtIndex(static_cast<unsigned long>(index));
    // Through the scroll view, so a page that is a comment table's header
    // counts the table's scrolling too.
    return webView_->scrollView()->convertRect(rect, nullptr);
}

std::shared_ptr<UIColor> ZUNWebViewController::imageZoomTransitionSourcePlaceholderColor() {
    return ZUNStyleSheet::currentStyleSheet()->defaultPlaceholderLightBackgroundColor();
}

std::shared_ptr<UIView> ZUNWebViewController::imageZoomTransitionSourcePlaceholderSuperview() {
    return webView_;
}

void ZUNWebViewController::playVideo(const Json& data) {
    const auto& make = ZUNWebPageServices::shared().makePlayerWrap;
    auto wrap = make ? make() : nullptr;
    if (!wrap) {
        commandNotAvailable("video/play", "video player");
        return;
    }
    playerWrap_ = wrap;
    const ZUNWebPageVideoItem video = ZUNWebPageVideoItem::fromPlayData(data);
    auto item = wrap->setupPlayerItemWithVideoItem(video);
    if (!item) {
        commandNotAvailable("video/play", "video player");
        return;
    }
    std::shared_ptr<UIViewController> parent;
    if (commentViewController_) {
        parent = commentViewController_->viewController();
    } else if (containerViewController() && !standalone_) {
        parent = containerViewController();
    } else {
        parent = self<ZUNWebViewController>();
    }
    item->setParentViewController(parent);
    item->setDefaultFullscreen(true);

    const Json offsetText = webPageMediaValue(data, "offset");
    auto offset = offsetText.is_string() ? JSONObjectWithString(offsetText.get<std::string>()) : std::nullopt;
    if (offset && offset->is_object()) {
        double d = 0;
        if (commentViewController_ && commentViewController_->commentTableView())
            d = commentViewController_->commentTableView()->contentOffset().y;
        if (std::abs(yOffset_) > 0.0001) d += yOffset_;
        const CGRect poster = webPageMediaRect(*offset);
        item->setOriginFrame(CGRect{{poster.origin.x, poster.origin.y - d}, poster.size});
        auto cover = std::make_shared<UIView>(
            CGRect{{poster.origin.x - 1, poster.origin.y - 1}, {poster.size.width + 2, poster.size.height + 2}});
        cover->setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfBackground());
        cover->setTag(kVideoCoverViewTag);
        webView_->addSubview(cover);
    }

    std::weak_ptr<ZUNWebViewController> weak = self<ZUNWebViewController>();
    std::weak_ptr<ZUNWebPagePlayerWrap> weakWrap = wrap;
    item->setBackAction([weak, weakWrap] {
        auto controller = weak.lock();
        if (!controller) return;
        if (auto closed = weakWrap.lock()) {
            if (auto player = closed->playerViewController()) player->view()->removeFromSuperview();
            closed->setPlayerViewController(nullptr);
        }
        controller->playerWrap_ = nullptr;
        if (controller->webView_) {
            if (auto cover = controller->webView_->viewWithTag(kVideoCoverViewTag)) cover->removeFromSuperview();
        }
    });
    item->setFullscreenAction([weak, weakWrap](bool fullscreen) {
        auto controller = weak.lock();
        if (!controller) return;
        auto wrap = weakWrap.lock();
        auto player = wrap ? wrap->playerViewController() : nullptr;
        if (!fullscreen && controller->commentViewController_ && player && player->isViewLoaded()) {
            auto playerView = player->view();
            auto composer = controller->commentViewController_->inputCommentView();
            if (auto host = playerView->superview(); host && composer && composer->superview() == host)
                host->insertSubviewBelowSubview(playerView, composer);
        }
        controller->isFullScreen_ = fullscreen;
        UIApplication::sharedApplication()->setStatusBarHidden(fullscreen, true);
        if (auto navigation = controller->navigationController()) navigation->setNavigationBarHidden(fullscreen, false);
        controller->setNeedsStatusBarAppearanceUpdate();
    });
    wrap->playWithOriginalFrame(CGRect{}, item);
}
