#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class UIImage;
class ZUNPhotoBrowserCollectionViewCellSupplementaryView;

// The kind of overlay a photo page lays over its photo: a name (part of the
// page's reuse identifier) and how to make one (with a zero frame).
struct ZUNSupplementaryViewClass {
    std::string name;
    std::function<std::shared_ptr<ZUNPhotoBrowserCollectionViewCellSupplementaryView>()> make;
    friend bool operator==(const ZUNSupplementaryViewClass& a, const ZUNSupplementaryViewClass& b) {
        return a.name == b.name;
    }
};

// One item of the photo browser.
class ZUNPhotoBrowsable {
public:
    using ImageBlock = std::function<void(std::shared_ptr<UIImage> image)>;
    virtual ~ZUNPhotoBrowsable() = default;

    // Starts getting the item's full image and calls completion with it, or
    // with null when it cannot be had; on the main thread, before returning
    // or later. It may be called again with a better image (each is shown).
    virtual void beginShowPhotoWithCompletion(ImageBlock completion) = 0;
    // The overlay of this item's page; none by default.
    virtual std::optional<ZUNSupplementaryViewClass> supplementaryViewClass() { return std::nullopt; }
    // An image the item has before loading (sizes the peek preview); none by default.
    virtual std::shared_ptr<UIImage> initialImage() { return nullptr; }
};

// How much of its chrome the photo browser shows.
enum ZUNPhotoBrowserViewingMode : long {
    ZUNPhotoBrowserViewingModeNormal = 0,
    ZUNPhotoBrowserViewingModeFullScreen = 1,
    ZUNPhotoBrowserViewingModeDedicated = 2,
};
