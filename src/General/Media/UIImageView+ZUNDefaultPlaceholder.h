#pragma once

#include <memory>
#include <optional>

#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSURL.h"
#include "Support/ImageCache/UIImageView+WebCache.h"

class UIButton;
class UIColor;
class UIImage;
class UIImageView;

// Remote images behind the default placeholder, on the app's image cache.
// Main thread only; completions run on the main thread with (image or null,
// error or null, where the image came from, URL).
//
// Loads ask the file service for the picture resized to the view's bounds
// (the alias form when useFilePickerAlias is set; the full picture for a
// ZUNAvoidFilePickerResizeImageView), the view laid out first to know them;
// other URLs load unchanged, without a layout. An image that did not come from
// the memory cache fades in over 0.3 s.
//
// The view's own background colour and content mode are saved when a
// placeholder load starts and put back when a load succeeds; a second load in
// between keeps the first saved values. After a failure the placeholder stays
// centred on its background.

bool syncFromDisk(UIImageView& view);
void setSyncFromDisk(UIImageView& view, bool sync);
bool useFilePickerAlias(UIImageView& view);
void setUseFilePickerAlias(UIImageView& view, bool use);

void zun_setImageWithLightDefaultPlaceholderWithURL(const std::shared_ptr<UIImageView>& view,
                                                    const std::optional<NSURL>& url, ZUNDefaultPlaceholderSize size,
                                                    ZUNWebImageCompletionBlock completed = nullptr);
void zun_setImageWithDarkDefaultPlaceholderWithURL(const std::shared_ptr<UIImageView>& view,
                                                   const std::optional<NSURL>& url, ZUNDefaultPlaceholderSize size,
                                                   ZUNWebImageCompletionBlock completed = nullptr);
// Type 0 as the light form; any other type with the dark background.
void zun_setImageWithDefaultPlaceholderWithURL(const std::shared_ptr<UIImageView>& view,
                                               const std::optional<NSURL>& url, ZUNDefaultPlaceholderType type,
                                               ZUNDefaultPlaceholderSize size, ZUNWebImageCompletionBlock completed);
// The general form: the placeholder centred on a background colour.
void zun_setImageWithDefaultPlaceholderWithURL(const std::shared_ptr<UIImageView>& view,
                                               const std::optional<NSURL>& url, ZUNWebImageCompletionBlock completed,
                                               ZUNDefaultPlaceholderType type, ZUNDefaultPlaceholderSize size,
                                               std::shared_ptr<UIColor> backgroundColor);
// The placeholder centred, without background (options are not used).
void zun_setImageWithDefaultPlaceholderWithURL(const std::shared_ptr<UIImageView>& view,
                                               const std::optional<NSURL>& url, ZUNWebImageOptions options,
                                               ZUNWebImageDownloaderProgressBlock progress,
                                               ZUNWebImageCompletionBlock completed, ZUNDefaultPlaceholderType type,
                                               ZUNDefaultPlaceholderSize size);
// The loader under every form above.
void zun_setImageWithURL(const std::shared_ptr<UIImageView>& view, const std::optional<NSURL>& url,
                         std::shared_ptr<UIImage> placeholder, ZUNWebImageDownloaderProgressBlock progress,
                         ZUNWebImageCompletionBlock completed);
void zun_setImageWithURL(const std::shared_ptr<UIImageView>& view, const std::optional<NSURL>& url,
                         std::shared_ptr<UIImage> placeholder, ZUNWebImageCompletionBlock completed);
// An avatar behind "default_avatar", resized for size (the bounds for a zero
// size) and cut round by the service; only a non-square answer is clipped.
void zun_setImageWithDefaultUserAvatarPlaceholderWithURL(const std::shared_ptr<UIImageView>& view,
                                                         const std::optional<NSURL>& url, CGSize size,
                                                         ZUNWebImageCompletionBlock completed);
// A 0.3 s fade on the view's layer under the transition key.
void zun_addTransition(UIImageView& view);

// Buttons: the URL loads unchanged as the image of the state, behind the
// placeholder; with placeholderBackground the state's own background image is
// saved, replaced by the type's background colour and put back on success.
void zun_setImageWithDefaultPlaceholderWithURL(const std::shared_ptr<UIButton>& button, const std::optional<NSURL>& url,
                                               unsigned long state, ZUNWebImageCompletionBlock completed,
                                               ZUNDefaultPlaceholderType type, ZUNDefaultPlaceholderSize size,
                                               bool placeholderBackground = true, ZUNWebImageOptions options = 0);
// The avatar as the normal state's background image.
void zun_setImageWithDefaultUserAvatarPlaceholderWithURL(const std::shared_ptr<UIButton>& button,
                                                         const std::optional<NSURL>& url,
                                                         ZUNWebImageCompletionBlock completed);
