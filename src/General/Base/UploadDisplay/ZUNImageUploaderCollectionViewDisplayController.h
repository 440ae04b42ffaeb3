#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "General/Media/ZUNImageZoomTransition.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionView.h"

class UIViewController;
class ZUNImageUploader;
class ZUNWebImageModel;

// The uploader as a photo-browser model: its remote address, else its image
// in memory, else its asset's full image, else its local file's address.
std::shared_ptr<ZUNWebImageModel> ZUNWebImageModelForImageUploader(const ZUNImageUploader& uploader);

// Drives a collection view (flow layout) of image uploaders, one cell each,
// and opens the tapped image full screen in the photo browser, flying out of
// its cell and back into the cell of the photo on screen when the browser is
// closed by a tap. Main thread only.
class ZUNImageUploaderCollectionViewDisplayController : public NSObject,
                                                        public UICollectionViewDataSource,
                                                        public UICollectionViewDelegate,
                                                        public ZUNImageZoomTransitionSource {
public:
    static std::shared_ptr<ZUNImageUploaderCollectionViewDisplayController> initWithOwnerViewController(
        const std::shared_ptr<UIViewController>& owner, const std::shared_ptr<UICollectionView>& collectionView);
    explicit ZUNImageUploaderCollectionViewDisplayController(PassKey<ZUNImageUploaderCollectionViewDisplayController>) {
    }
    ~ZUNImageUploaderCollectionViewDisplayController() override;

    // Presents the photo browser.
    std::weak_ptr<UIViewController> ownerViewController;
    std::shared_ptr<UICollectionView> targetCollectionView() const { return targetCollectionView_.lock(); }
    // The item last tapped: the zoom transition's index when it names none.
    std::int64_t presentingIndex = 0;
    // Told where the image returns to when the browser is closed by a tap:
    // the layout frame of the item of the photo then on screen (the grid has
    // just scrolled it into view).
    std::function<void(CGRect rect)> dismissImageWithRectBlock;
    // False opens the browser with a cross-dissolve instead of the zoom.
    bool presentImageWithImageZoomTransition = true;

    const std::vector<std::shared_ptr<ZUNImageUploader>>& imageUploaders() const { return imageUploaders_; }
    void setImageUploaders(std::vector<std::shared_ptr<ZUNImageUploader>> uploaders);
    // One uploader per address text, in order (an empty item where a text is
    // no usable address): the pictures of a server record.
    void setImageUploadersWithURLStrings(const std::vector<std::string>& urls);
    void setupCollectionView(const std::shared_ptr<UICollectionView>& collectionView);

    // The browser opened by the last tap (null before one).
    std::shared_ptr<UIViewController> presentedBrowser() const { return browser_.lock(); }

    // The image and the window frame of the item at an index.
    std::shared_ptr<UIImage> imageZoomTransitionSourceImageForIndex(std::int64_t index);
    CGRect imageZoomTransitionSourceImageFrameForIndex(std::int64_t index);

    // Collection view.
    NSInteger numberOfSectionsInCollectionView(UICollectionView&) override { return 1; }
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;

    // Zoom-transition source.
    std::shared_ptr<UIImage> imageZoomTransitionSourceImage() override;
    CGRect imageZoomTransitionSourceImageFrame() override;
    CGRect imageZoomTransitionSourceImageFrameForContext(const Json& context) override;
    std::shared_ptr<UIImage> imageZoomTransitionSourceImageForContext(const Json& context) override;
    std::shared_ptr<UIColor> imageZoomTransitionSourcePlaceholderColor() override;
    std::shared_ptr<UIView> imageZoomTransitionSourcePlaceholderSuperview() override { return nullptr; }
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentModeForContext(const Json&) override {
        return UIViewContentModeScaleAspectFill;
    }
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentMode() override {
        return UIViewContentModeScaleAspectFill;
    }

private:
    std::int64_t indexForContext(const Json& context) const;
    void openBrowserAtIndex(std::int64_t index);

    std::weak_ptr<UICollectionView> targetCollectionView_;
    std::vector<std::shared_ptr<ZUNImageUploader>> imageUploaders_;
    std::weak_ptr<UIViewController> browser_;
};
