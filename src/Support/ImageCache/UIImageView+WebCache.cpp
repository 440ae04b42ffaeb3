#include "Support/ImageCache/UIImageView+WebCache.h"

#include <map>

#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

namespace {

const char kWebCacheImageViewOperationKey = 0;
const char kWebCacheImageViewURLKey = 0;
const char kWebCacheButtonOperationsKey = 0;

using WebCacheOperations = std::map<std::pair<bool, unsigned long>, std::shared_ptr<ZUNWebImageOperation>>;

void webCacheCancel(NSObject& object, const void* key) {
    if (auto* operation = object.associatedValue<std::shared_ptr<ZUNWebImageOperation>>(key)) {
        auto running = *operation;
        object.setAssociatedObject(key, std::any{});
        if (running) running->cancel();
    }
}

// Starts the load; `show` puts the image on the view (held weakly).
std::shared_ptr<ZUNWebImageOperation> webCacheLoad(const std::optional<NSURL>& url, ZUNWebImageOptions options,
                                                   ZUNWebImageDownloaderProgressBlock progress,
                                                   std::function<void(const std::shared_ptr<UIImage>&)> show,
                                                   ZUNWebImageCompletionBlock completed) {
    if (!url) {
        if (completed) {
            dispatch_async(dispatch_get_main_queue(), [completed] {
                completed(nullptr, PlatformURLErrors::error(NSURLErrorFileDoesNotExist, std::nullopt),
                          ZUNImageCacheType::None, std::nullopt);
            });
        }
        return nullptr;
    }
    return ZUNWebImageManager::sharedManager()->downloadImageWithURL(
        url, options, std::move(progress),
        [show = std::move(show), completed = std::move(completed)](std::shared_ptr<UIImage> image, NSErrorPtr error,
                                                                   ZUNImageCacheType cacheType, bool finished,
                                                                   const std::optional<NSURL>& imageURL) {
            if (image) show(image);
            if (completed && finished) completed(image, error, cacheType, imageURL);
        });
}

}  // namespace

void cancelCurrentImageLoad(UIImageView& view) {
    ZUN_ASSERT_MAIN_THREAD();
    webCacheCancel(view, &kWebCacheImageViewOperationKey);
}

std::optional<NSURL> imageURL(const UIImageView& view) {
    ZUN_ASSERT_MAIN_THREAD();
    auto value = view.associatedObject(&kWebCacheImageViewURLKey);
    if (auto* url = std::any_cast<NSURL>(&value)) return *url;
    return std::nullopt;
}

void setImageWithURL(const std::shared_ptr<UIImageView>& view, const std::optional<NSURL>& url,
                     std::shared_ptr<UIImage> placeholder, ZUNWebImageOptions options,
                     ZUNWebImageDownloaderProgressBlock progress, ZUNWebImageCompletionBlock completed) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    cancelCurrentImageLoad(*view);
    if (url)
        view->setAssociatedObject(&kWebCacheImageViewURLKey, *url);
    else
        view->setAssociatedObject(&kWebCacheImageViewURLKey, std::any{});
    if (!(options & ZUNWebImageDelayPlaceholder)) view->setImage(placeholder);
    std::weak_ptr<UIImageView> weak = view;
    auto show = [weak](const std::shared_ptr<UIImage>& image) {
        if (auto strong = weak.lock()) {
            strong->setImage(image);
            strong->setNeedsLayout();
        }
    };
    auto done = std::make_shared<bool>(false);
    auto wrapped = [weak, placeholder, options, completed = std::move(completed), done](
                       std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType type,
                       const std::optional<NSURL>& u) {
        *done = true;
        auto strong = weak.lock();
        if (strong && !image && (options & ZUNWebImageDelayPlaceholder)) strong->setImage(placeholder);
        if (strong) strong->setAssociatedObject(&kWebCacheImageViewOperationKey, std::any{});
        if (completed) completed(image, error, type, u);
    };
    auto operation = webCacheLoad(url, options, std::move(progress), std::move(show), std::move(wrapped));
    // A memory hit has finished before webCacheLoad returned: nothing is left to cancel.
    if (operation && !*done) view->setAssociatedObject(&kWebCacheImageViewOperationKey, operation);
}

namespace {

void webCacheButtonCancel(UIButton& button, bool background, unsigned long state) {
    auto* operations = button.associatedValue<WebCacheOperations>(&kWebCacheButtonOperationsKey);
    if (!operations) return;
    auto found = operations->find({background, state});
    if (found == operations->end()) return;
    auto operation = found->second;
    operations->erase(found);
    if (operation) operation->cancel();
}

void webCacheButtonLoad(const std::shared_ptr<UIButton>& button, bool background, const std::optional<NSURL>& url,
                        unsigned long state, std::shared_ptr<UIImage> placeholder, ZUNWebImageOptions options,
                        ZUNWebImageCompletionBlock completed) {
    if (!button) return;
    webCacheButtonCancel(*button, background, state);
    auto put = [background, state](UIButton& b, const std::shared_ptr<UIImage>& image) {
        if (background)
            b.setBackgroundImage(image, state);
        else
            b.setImage(image, state);
    };
    if (!(options & ZUNWebImageDelayPlaceholder)) put(*button, placeholder);
    std::weak_ptr<UIButton> weak = button;
    auto show = [weak, put](const std::shared_ptr<UIImage>& image) {
        if (auto strong = weak.lock()) put(*strong, image);
    };
    auto done = std::make_shared<bool>(false);
    auto wrapped = [weak, background, state, placeholder, options, put, completed, done](
                       std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType type,
                       const std::optional<NSURL>& u) {
        *done = true;
        auto strong = weak.lock();
        if (strong && !image && (options & ZUNWebImageDelayPlaceholder)) put(*strong, placeholder);
        if (strong) {
            if (auto* operations = strong->associatedValue<WebCacheOperations>(&kWebCacheButtonOperationsKey))
                operations->erase({background, state});
        }
        if (completed) completed(image, error, type, u);
    };
    // A memory hit answers before webCacheLoad returns.
    auto operation = webCacheLoad(url, options, nullptr, show, wrapped);
    if (!operation || *done) return;
    if (!button->associatedValue<WebCacheOperations>(&kWebCacheButtonOperationsKey))
        button->setAssociatedObject(&kWebCacheButtonOperationsKey, WebCacheOperations{});
    (*button->associatedValue<WebCacheOperations>(&kWebCacheButtonOperationsKey))[{background, state}] = operation;
}

}  // namespace

void setImageWithURL(const std::shared_ptr<UIButton>& button, const std::optional<NSURL>& url, unsigned long state,
                     std::shared_ptr<UIImage> placeholder, ZUNWebImageOptions options,
                     ZUNWebImageCompletionBlock completed) {
    ZUN_ASSERT_MAIN_THREAD();
    webCacheButtonLoad(button, false, url, state, std::move(placeholder), options, std::move(completed));
}

void setBackgroundImageWithURL(const std::shared_ptr<UIButton>& button, const std::optional<NSURL>& url,
                               unsigned long state, std::shared_ptr<UIImage> placeholder, ZUNWebImageOptions options,
                               ZUNWebImageCompletionBlock completed) {
    ZUN_ASSERT_MAIN_THREAD();
    webCacheButtonLoad(button, true, url, state, std::move(placeholder), options, std::move(completed));
}

void cancelImageLoadForState(UIButton& button, unsigned long state) {
    ZUN_ASSERT_MAIN_THREAD();
    webCacheButtonCancel(button, false, state);
}

void cancelBackgroundImageLoadForState(UIButton& button, unsigned long state) {
    ZUN_ASSERT_MAIN_THREAD();
    webCacheButtonCancel(button, true, state);
}
