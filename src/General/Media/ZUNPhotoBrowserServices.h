#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Foundation/Json.h"

class NSObject;
class UIViewController;
class ZUNWebImageModel;

// The photo browser's zoom-transition context keys: the page index (a number)
// and, where one is at hand, the page's image.
inline constexpr const char* ZUNPhotoBrowserViewControllerZoomTransitionIndexKey =
    "ZUNPhotoBrowserViewControllerZoomTransitionIndexKey";
inline constexpr const char* ZUNPhotoBrowserViewControllerZoomTransitionImageKey =
    "ZUNPhotoBrowserViewControllerZoomTransitionImageKey";

// The page index a zoom-transition context carries: a whole number under the
// index key, else none.
std::optional<long> ZUNZoomTransitionIndexOfContext(const Json& context);

// The full-screen photo browser (built by the media section) as the shared
// code that opens one holds it. Main thread only.
class ZUNPhotoBrowserScreen {
public:
    virtual ~ZUNPhotoBrowserScreen() = default;
    // The browser's controller, to push or to present.
    virtual std::shared_ptr<UIViewController> photoBrowserViewController() = 0;
    // The index of the photo on screen.
    virtual long currentIndex() const = 0;
    // Called when a tap starts closing the presented browser.
    virtual void setWillExitByTapped(std::function<void()> block) = 0;
    // Presents the browser from controller with the thumbnail of
    // transitionSource (an object adopting ZUNImageZoomTransitionSource)
    // flying into place; a tap flies the photo back to its thumbnail.
    virtual void presentedWithImageZoomTransitionFromViewController(const std::shared_ptr<UIViewController>& controller,
                                                                    const std::shared_ptr<NSObject>& transitionSource,
                                                                    std::function<void()> completion = nullptr) = 0;
    // Presents the browser full screen with a cross-dissolve.
    virtual void presentedWithCrossDissolveTransitionFromViewController(
        const std::shared_ptr<UIViewController>& controller) = 0;
};

// What the shared code needs of the media section's photo browser. The launch
// installs it (the media section's ZUNMediaScreens::installServices); until
// then it stays empty and a caller that needs it shows a visible "not
// available" instead of a browser. Main thread only.
struct ZUNPhotoBrowserServices {
    using WebImageModels = std::vector<std::shared_ptr<ZUNWebImageModel>>;

    // A browser over server images (or images in memory), starting at
    // startIndex; null when the models make no browser.
    std::function<std::shared_ptr<ZUNPhotoBrowserScreen>(WebImageModels models, long startIndex)>
        makeWebImageModelBrowser;

    static ZUNPhotoBrowserServices& shared();
};

// The message of the "not available" outcome.
inline constexpr const char* ZUNPhotoBrowserNotAvailable = "not available: photo browser";
