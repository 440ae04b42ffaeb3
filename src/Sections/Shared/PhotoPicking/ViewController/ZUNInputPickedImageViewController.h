#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Media/ZUNImageZoomTransition.h"
#include "Sections/Shared/PhotoPicking/View/ZUNPickedItemView.h"

class ZUNImageUploader;
class ZUNPhotoBrowserViewController;

// The picked-image strip of the text inputs (the comment composer and its
// kin): the image uploaders that will be sent, each with a delete button; a
// tap on a thumbnail opens the photo browser over all of them, flying out of
// the thumbnail and back into the one on screen when a tap closes it. Its
// view is the strip (no done button, no top line, clear background). The
// owner adds it as a child, places its view and sets the blocks. Make it with
// create(). Main thread only.
class ZUNInputPickedImageViewController : public ZUNUIViewController,
                                          public ZUNPickedItemViewDelegate,
                                          public ZUNImageZoomTransitionSource {
public:
    using Images = std::vector<std::shared_ptr<ZUNImageUploader>>;

    static std::shared_ptr<ZUNInputPickedImageViewController> create();
    ZUNInputPickedImageViewController();

    const Images& images() const { return images_; }
    // The same count cross-dissolves the visible thumbnails (0.3 s); another
    // count reloads the strip.
    void setImages(Images images);
    void appendImages(const Images& images);

    // After the user removed the picture at the index (the list is already
    // without it).
    std::function<void(long index)> imageDiscardedBlock;
    // Just before the browser is presented, and after a tap closed it.
    std::function<void()> willPresentImageBlock;
    std::function<void()> didDismissImageBlock;

    const std::shared_ptr<ZUNPickedItemView>& pickedView() const { return pickedView_; }
    long presentingSourceIndex() const { return presentingSourceIndex_; }
    CGFloat pickedImageInnerSpacing() const;
    // The browser presented last (null before the first tap).
    std::shared_ptr<ZUNPhotoBrowserViewController> presentedBrowser() const { return presentedBrowser_.lock(); }

    void loadView() override;
    void viewDidLoad() override;

    void pickedItemViewSetupItemAtIndex(ZUNPickedItemView& view, long index,
                                        const std::shared_ptr<UIView>& itemView) override;
    void pickedItemViewDidSelectItemAtIndex(ZUNPickedItemView& view, long index) override;
    // An index outside the list answers false and changes nothing.
    bool pickedItemViewWillDiscardItemAtIndex(ZUNPickedItemView& view, long index) override;
    void pickedItemViewDidTouchDone(ZUNPickedItemView& view) override;
    long numberOfItemsInPickedItemView(ZUNPickedItemView& view) override;

    std::shared_ptr<UIImage> imageZoomTransitionSourceImage() override;
    CGRect imageZoomTransitionSourceImageFrame() override;
    CGRect imageZoomTransitionSourceImageFrameForContext(const Json& context) override;
    std::shared_ptr<UIImage> imageZoomTransitionSourceImageForContext(const Json& context) override;
    std::shared_ptr<UIColor> imageZoomTransitionSourcePlaceholderColor() override { return nullptr; }
    std::shared_ptr<UIView> imageZoomTransitionSourcePlaceholderSuperview() override { return nullptr; }

private:
    long indexForContext(const Json& context) const;
    std::shared_ptr<UIImage> imageForIndex(long index) const;
    CGRect windowFrameForIndex(long index) const;

    Images images_;
    std::shared_ptr<ZUNPickedItemView> pickedView_;
    long presentingSourceIndex_ = 0;
    std::weak_ptr<ZUNPhotoBrowserViewController> presentedBrowser_;
};
