#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"

#include <map>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Base/FilePicker/NSURL+QWDSFilePicker.h"
#include "General/Media/ZUNAvoidFilePickerResizeImageView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Support/ImageCache/ZUNImageCache.h"

#include <nlohmann/json.hpp>

namespace {

// Associated-object keys; their texts name them for readers of this file.
const char kPlaceholderSyncFromDiskKey[] = "ZUNImageViewDefaultPlaceholderSyncFromDiskKey";
const char kPlaceholderUseFilePickerAliasKey[] = "ZUNImageViewDefaultPlaceholderUseFilePickerAlias";
const char kPlaceholderSavedBackgroundColorKey[] = "background color";
const char kPlaceholderSavedContentModeKey[] = "content model";
const char kPlaceholderButtonBackgroundKey[] = "ZUNUIButtonDefaultPlaceholderBackgroundColorKey";

constexpr double kPlaceholderFadeDuration = 0.3;
constexpr float kPlaceholderResizeQuality = 0.95f;

// A saved background image of a button state: none when the button had none.
using PlaceholderSavedBackgrounds = std::map<unsigned long, std::shared_ptr<UIImage>>;

bool placeholderFlag(UIImageView& view, const void* key) {
    if (auto* value = view.associatedValue<bool>(key)) return *value;
    view.setAssociatedObject(key, false);
    return false;
}

void placeholderFade(CALayer& layer) {
    auto fade = CATransition::animation();
    fade->type = kCATransitionFade;
    fade->duration = kPlaceholderFadeDuration;
    layer.addAnimation(fade, kCATransition);
}

std::shared_ptr<UIImage> placeholderDefaultAvatar() {
    static std::shared_ptr<UIImage> avatar = UIImage::imageNamed("default_avatar");
    return avatar;
}

std::shared_ptr<UIImage> placeholderButtonDefaultAvatar() {
    static std::shared_ptr<UIImage> avatar = UIImage::imageNamed("default_avatar");
    return avatar;
}

}  // namespace

bool syncFromDisk(UIImageView& view) {
    return placeholderFlag(view, kPlaceholderSyncFromDiskKey);
}

void setSyncFromDisk(UIImageView& view, bool sync) {
    view.setAssociatedObject(kPlaceholderSyncFromDiskKey, sync);
}

bool useFilePickerAlias(UIImageView& view) {
    return placeholderFlag(view, kPlaceholderUseFilePickerAliasKey);
}

void setUseFilePickerAlias(UIImageView& view, bool use) {
    view.setAssociatedObject(kPlaceholderUseFilePickerAliasKey, use);
}

void zun_setImageWithLightDefaultPlaceholderWithURL(const std::shared_ptr<UIImageView>& view,
                                                    const std::optional<NSURL>& url, ZUNDefaultPlaceholderSize size,
                                                    ZUNWebImageCompletionBlock completed) {
    zun_setImageWithDefaultPlaceholderWithURL(
        view, url, std::move(completed), ZUNDefaultPlaceholderTypeLight, size,
        ZUNStyleSheet::currentStyleSheet()->defaultPlaceholderLightBackgroundColor());
}

void zun_setImageWithDarkDefaultPlaceholderWithURL(const std::shared_ptr<UIImageView>& view,
                                                   const std::optional<NSURL>& url, ZUNDefaultPlaceholderSize size,
                                                   ZUNWebImageCompletionBlock completed) {
    zun_setImageWithDefaultPlaceholderWithURL(
        view, url, std::move(completed), ZUNDefaultPlaceholderTypeDark, size,
        ZUNStyleSheet::currentStyleSheet()->defaultPlaceholderBlackBackgroundColor());
}

void zun_setImageWithDefaultPlaceholderWithURL(const std::shared_ptr<UIImageView>& view,
                                               const std::optional<NSURL>& url, ZUNDefaultPlaceholderType type,
                                               ZUNDefaultPlaceholderSize size, ZUNWebImageCompletionBlock completed) {
    if (type == ZUNDefaultPlaceholderTypeLight) {
        zun_setImageWithLightDefaultPlaceholderWithURL(view, url, size, std::move(completed));
        return;
    }
    zun_setImageWithDefaultPlaceholderWithURL(
        view, url, std::move(completed), type, size,
        ZUNStyleSheet::currentStyleSheet()->defaultPlaceholderBlackBackgroundColor());
}

void zun_setImageWithDefaultPlaceholderWithURL(const std::shared_ptr<UIImageView>& view,
                                               const std::optional<NSURL>& url, ZUNWebImageCompletionBlock completed,
                                               ZUNDefaultPlaceholderType type, ZUNDefaultPlaceholderSize size,
                                               std::shared_ptr<UIColor> backgroundColor) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    if (!view->associatedValue<std::shared_ptr<UIColor>>(kPlaceholderSavedBackgroundColorKey)) {
        auto own = view->backgroundColor() ? view->backgroundColor() : UIColor::clearColor();
        view->setAssociatedObject(kPlaceholderSavedBackgroundColorKey, own);
    }
    view->setBackgroundColor(std::move(backgroundColor));
    std::weak_ptr<UIImageView> weakView = view;
    zun_setImageWithDefaultPlaceholderWithURL(
        view, url, 0, nullptr,
        [weakView, completed = std::move(completed)](std::shared_ptr<UIImage> image, NSErrorPtr error,
                                                     ZUNImageCacheType cacheType,
                                                     const std::optional<NSURL>& imageURL) {
            if (completed) completed(image, error, cacheType, imageURL);
            auto strongView = weakView.lock();
            if (!strongView || !image || error) return;
            if (auto* saved =
                    strongView->associatedValue<std::shared_ptr<UIColor>>(kPlaceholderSavedBackgroundColorKey)) {
                auto color = *saved;
                strongView->setBackgroundColor(color);
                strongView->setAssociatedObject(kPlaceholderSavedBackgroundColorKey, std::any());
            }
        },
        type, size);
}

void zun_setImageWithDefaultPlaceholderWithURL(const std::shared_ptr<UIImageView>& view,
                                               const std::optional<NSURL>& url, ZUNWebImageOptions,
                                               ZUNWebImageDownloaderProgressBlock progress,
                                               ZUNWebImageCompletionBlock completed, ZUNDefaultPlaceholderType type,
                                               ZUNDefaultPlaceholderSize size) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    if (!view->associatedValue<long>(kPlaceholderSavedContentModeKey)) {
        view->setAssociatedObject(kPlaceholderSavedContentModeKey, static_cast<long>(view->contentMode()));
    }
    auto placeholder = zun_defaultPlaceholderImage(type, size);
    view->setContentMode(UIViewContentModeCenter);
    std::weak_ptr<UIImageView> weakView = view;
    zun_setImageWithURL(view, url, placeholder, std::move(progress),
                        [weakView, completed = std::move(completed)](std::shared_ptr<UIImage> image, NSErrorPtr error,
                                                                     ZUNImageCacheType cacheType,
                                                                     const std::optional<NSURL>& imageURL) {
                            auto strongView = weakView.lock();
                            if (strongView && !error) {
                                if (auto* saved = strongView->associatedValue<long>(kPlaceholderSavedContentModeKey)) {
                                    auto mode = static_cast<UIViewContentMode>(*saved);
                                    strongView->setContentMode(mode);
                                    strongView->setAssociatedObject(kPlaceholderSavedContentModeKey, std::any());
                                }
                            }
                            if (completed) completed(image, error, cacheType, imageURL);
                        });
}

void zun_setImageWithURL(const std::shared_ptr<UIImageView>& view, const std::optional<NSURL>& url,
                         std::shared_ptr<UIImage> placeholder, ZUNWebImageCompletionBlock completed) {
    zun_setImageWithURL(view, url, std::move(placeholder), nullptr, std::move(completed));
}

void zun_setImageWithURL(const std::shared_ptr<UIImageView>& view, const std::optional<NSURL>& url,
                         std::shared_ptr<UIImage> placeholder, ZUNWebImageDownloaderProgressBlock progress,
                         ZUNWebImageCompletionBlock completed) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    std::optional<NSURL> chosen = url;
    if (url) {
        if (std::dynamic_pointer_cast<ZUNAvoidFilePickerResizeImageView>(view)) {
            chosen = fp_originalURL(*url);
        } else if (fp_isFilePickerURL(*url)) {
            // Only the file service's addresses take the view's size, so only
            // for them is the view laid out first; others load as they are.
            view->layoutIfNeeded();
            CGSize size = view->bounds().size;
            if (useFilePickerAlias(*view)) {
                Json arguments = Json::object();
                arguments["w"] = static_cast<long long>(size.width);
                arguments["h"] = static_cast<long long>(size.height);
                chosen = aliasWithArguments(*url, arguments);
            } else {
                chosen = resizeImageURLWithSize(*url, size, UIViewContentModeScaleAspectFill, false,
                                                kPlaceholderResizeQuality);
            }
        }
    }
    if (chosen && syncFromDisk(*view)) {
        // Brings a disk copy into memory, so the load below shows it at once.
        ZUNImageCache::sharedImageCache()->imageFromDiskCacheForKey(chosen->absoluteString());
    }
    view->setImage(placeholder);
    view->layer()->removeAnimationForKey(kCATransition);
    std::weak_ptr<UIImageView> weakView = view;
    setImageWithURL(view, chosen, placeholder, 0, std::move(progress),
                    [weakView, completed = std::move(completed)](std::shared_ptr<UIImage> image, NSErrorPtr error,
                                                                 ZUNImageCacheType cacheType,
                                                                 const std::optional<NSURL>& imageURL) {
                        auto strongView = weakView.lock();
                        if (strongView && !error && cacheType != ZUNImageCacheType::Memory) {
                            zun_addTransition(*strongView);
                        }
                        if (completed) completed(image, error, cacheType, imageURL);
                    });
}

void zun_setImageWithDefaultUserAvatarPlaceholderWithURL(const std::shared_ptr<UIImageView>& view,
                                                         const std::optional<NSURL>& url, CGSize size,
                                                         ZUNWebImageCompletionBlock completed) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    auto avatar = placeholderDefaultAvatar();
    if (CGSizeEqualToSize(size, CGSizeZero) && url && fp_isFilePickerURL(*url)) {
        view->layoutIfNeeded();
        size = view->bounds().size;
    }
    std::optional<NSURL> avatarURL;
    if (url) {
        NSURL resized =
            resizeImageURLWithSize(*url, size, UIViewContentModeScaleAspectFill, false, kPlaceholderResizeQuality);
        avatarURL = NSURL::URLWithString(resized.absoluteString() + "/c/p50");
    }
    view->layer()->removeAnimationForKey(kCATransition);
    view->setImage(avatar);
    view->setClipsToBounds(false);
    std::weak_ptr<UIImageView> weakView = view;
    setImageWithURL(view, avatarURL, avatar, 0, nullptr,
                    [weakView, completed](std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType cacheType,
                                          const std::optional<NSURL>& imageURL) {
                        if (auto strongView = weakView.lock()) {
                            if (!error && cacheType != ZUNImageCacheType::Memory) zun_addTransition(*strongView);
                            if (image && !error && image->size().width != image->size().height) {
                                strongView->setClipsToBounds(true);
                            }
                        }
                        if (completed) completed(image, error, cacheType, imageURL);
                    });
}

void zun_addTransition(UIImageView& view) {
    placeholderFade(*view.layer());
}

void zun_setImageWithDefaultPlaceholderWithURL(const std::shared_ptr<UIButton>& button, const std::optional<NSURL>& url,
                                               unsigned long state, ZUNWebImageCompletionBlock completed,
                                               ZUNDefaultPlaceholderType type, ZUNDefaultPlaceholderSize size,
                                               bool placeholderBackground, ZUNWebImageOptions options) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!button) return;
    auto placeholder = zun_defaultPlaceholderImage(type, size);
    if (placeholderBackground) {
        auto* saved = button->associatedValue<PlaceholderSavedBackgrounds>(kPlaceholderButtonBackgroundKey);
        if (!saved) {
            button->setAssociatedObject(kPlaceholderButtonBackgroundKey, PlaceholderSavedBackgrounds());
            saved = button->associatedValue<PlaceholderSavedBackgrounds>(kPlaceholderButtonBackgroundKey);
        }
        if (!saved->count(state)) (*saved)[state] = button->backgroundImageForState(state);
        auto color = zun_backgroundColorOfDefaultPlaceholderType(type);
        button->setBackgroundImage(color ? imageWithColor(*color, CGSizeMake(1, 1)) : nullptr, state);
    }
    std::weak_ptr<UIButton> weakButton = button;
    setImageWithURL(button, url, state, placeholder, options,
                    [weakButton, state, placeholderBackground, completed](std::shared_ptr<UIImage> image,
                                                                          NSErrorPtr error, ZUNImageCacheType cacheType,
                                                                          const std::optional<NSURL>& imageURL) {
                        auto strongButton = weakButton.lock();
                        if (strongButton && image && !error) {
                            if (placeholderBackground) {
                                auto* saved = strongButton->associatedValue<PlaceholderSavedBackgrounds>(
                                    kPlaceholderButtonBackgroundKey);
                                if (saved && saved->count(state)) {
                                    auto own = (*saved)[state];
                                    saved->erase(state);
                                    strongButton->setBackgroundImage(own, state);
                                }
                            }
                            if (cacheType != ZUNImageCacheType::Memory) placeholderFade(*strongButton->layer());
                        }
                        if (completed) completed(image, error, cacheType, imageURL);
                    });
}

void zun_setImageWithDefaultUserAvatarPlaceholderWithURL(const std::shared_ptr<UIButton>& button,
                                                         const std::optional<NSURL>& url,
                                                         ZUNWebImageCompletionBlock completed) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!button) return;
    std::weak_ptr<UIButton> weakButton = button;
    setBackgroundImageWithURL(
        button, url, 0, placeholderButtonDefaultAvatar(), 0,
        [weakButton, completed](std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType cacheType,
                                const std::optional<NSURL>& imageURL) {
            auto strongButton = weakButton.lock();
            if (strongButton && !error && cacheType != ZUNImageCacheType::Memory) {
                placeholderFade(*strongButton->layer());
            }
            if (completed) completed(image, error, cacheType, imageURL);
        });
}
