#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSObject.h"

class UIImage;

// Stands for an object a change block asks for before it exists; its
// identifier is the new asset's.
class PHObjectPlaceholder : public NSObject {
public:
    explicit PHObjectPlaceholder(std::string localIdentifier) : localIdentifier_(std::move(localIdentifier)) {}
    const std::string& localIdentifier() const { return localIdentifier_; }

private:
    std::string localIdentifier_;
};

// A request, made inside PHPhotoLibrary::performChanges' change block, to add
// a picture to the library. Requests made outside a change block are refused
// (none). The requests of one block take effect together when it returns.
// Deleting (which the device first confirms with the user) is left out:
// nothing in the app deletes from the photo library.
class PHAssetChangeRequest : public NSObject {
public:
    // A new image asset of the picture (as shown: its orientation kept),
    // created now unless setCreationDate changes it. None for a null image
    // or outside a change block.
    static std::shared_ptr<PHAssetChangeRequest> creationRequestForAssetFromImage(std::shared_ptr<UIImage> image);

    std::shared_ptr<PHObjectPlaceholder> placeholderForCreatedAsset() const { return placeholder_; }
    std::optional<NSDate> creationDate() const { return creationDate_; }
    void setCreationDate(std::optional<NSDate> date) { creationDate_ = date; }

    const std::shared_ptr<UIImage>& platformImage() const { return image_; }
    unsigned long platformSaveOrder() const { return saveOrder_; }

    PHAssetChangeRequest(std::shared_ptr<UIImage> image, std::string localIdentifier, unsigned long saveOrder);

private:
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<PHObjectPlaceholder> placeholder_;
    unsigned long saveOrder_;
    std::optional<NSDate> creationDate_;
};

// What one change block asked for, collected while it runs on its thread.
struct PlatformPhotoLibraryChangeSet {
    std::vector<std::shared_ptr<PHAssetChangeRequest>> creations;
};

// The change set of the block running on this thread (none outside one);
// PHPhotoLibrary sets it around the block.
PlatformPhotoLibraryChangeSet* PlatformPhotoLibraryCurrentChangeSet();
void PlatformPhotoLibrarySetCurrentChangeSet(PlatformPhotoLibraryChangeSet* changes);
