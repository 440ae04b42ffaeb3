#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "Platform/Foundation/NSURL.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

class UIImage;
class UIImageView;
class UIButton;

using ZUNWebImageCompletionBlock =
    std::function<void(std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType cacheType,
                       const std::optional<NSURL>& imageURL)>;

// Loading a URL's image into an image view (through the shared manager).
// Main thread only. The view shows the placeholder at once (unless
// ZUNWebImageDelayPlaceholder), then the image when it arrives; the block
// runs after that, on the main thread, with the image or the error, where it
// came from and the URL. A new call (or cancelCurrentImageLoad) cancels the
// view's load under way: its image never lands and its block never runs, so
// a reused cell never shows the picture of the row it showed before. A view
// that went away meanwhile is left alone (the block still runs).
void setImageWithURL(const std::shared_ptr<UIImageView>& view, const std::optional<NSURL>& url,
                     std::shared_ptr<UIImage> placeholder = nullptr, ZUNWebImageOptions options = 0,
                     ZUNWebImageDownloaderProgressBlock progress = nullptr,
                     ZUNWebImageCompletionBlock completed = nullptr);
void cancelCurrentImageLoad(UIImageView& view);
// The URL of the view's latest load.
std::optional<NSURL> imageURL(const UIImageView& view);

// The same for a button's image and background image of a state; each state
// and kind has its own load (cancelling only the load it replaces).
void setImageWithURL(const std::shared_ptr<UIButton>& button, const std::optional<NSURL>& url, unsigned long state,
                     std::shared_ptr<UIImage> placeholder = nullptr, ZUNWebImageOptions options = 0,
                     ZUNWebImageCompletionBlock completed = nullptr);
void setBackgroundImageWithURL(const std::shared_ptr<UIButton>& button, const std::optional<NSURL>& url,
                               unsigned long state, std::shared_ptr<UIImage> placeholder = nullptr,
                               ZUNWebImageOptions options = 0, ZUNWebImageCompletionBlock completed = nullptr);
void cancelImageLoadForState(UIButton& button, unsigned long state);
void cancelBackgroundImageLoadForState(UIButton& button, unsigned long state);
