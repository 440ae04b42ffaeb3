#pragma once
#include <memory>

#include "General/Media/ZUNImageZoomTransition.h"
#include "Sections/Chat/Cells/ZUNChatMessageCellContentManagerBase.h"

class UIImage;
class UIImageView;
class WrenletImageMessage;

// An image message: the thumbnail stored with the message, aspect-filled in a
// bubble that is never more elongated than 16 : 9 either way and clipped to
// the bubble's shape, with a thin outline. Without a thumbnail the light
// placeholder stands centred in the bubble's body. A tap opens the photo
// browser on the full image (the thumbnail flies into place); the bubble
// does not flash.
//
// Sizes depend only on the message's image size, never on the width offered.
// Main thread only.
class ZUNChatMessageCellImageContentManager : public ZUNChatMessageCellContentManagerBase,
                                              public ZUNImageZoomTransitionSource {
public:
    ZUNChatMessageCellImageContentManager();
    ~ZUNChatMessageCellImageContentManager() override;

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    // The thumbnail shown; none while the placeholder shows.
    const std::shared_ptr<UIImage>& currentThumbnailImage() const { return currentThumbnailImage_; }

    std::shared_ptr<UIView> contentView() const override;
    void setData() override;
    bool touchedFromViewController(const std::shared_ptr<UIViewController>& viewController) override;
    CGSize currentSizeForWidth(double width) override;

    // Shows a thumbnail (fading in when it replaces the placeholder), or the
    // placeholder for none.
    void setImage(const std::shared_ptr<UIImage>& image);
    // Whether the model's message is an image message.
    bool validateCurrentModel() const;

    // The longer side becomes the sheet's imageMaximumSize; zero for a zero side.
    static CGSize thumbnailSizeForImageSize(CGSize imageSize);
    // The thumbnail size stretched on its short side so that neither side is
    // more than maximumImageWHRatio times the other.
    static CGSize contentSizeForImageSize(CGSize imageSize);
    static double estimatedHeightInternal(const ZUNChatMessageModel& model, double width);

    // Zoom-transition source: the bubble flies into the photo browser.
    std::shared_ptr<UIImage> imageZoomTransitionSourceImage() override;
    CGRect imageZoomTransitionSourceImageFrame() override;
    CGRect imageZoomTransitionSourceImageFrameForContext(const Json& context) override;
    std::shared_ptr<UIImage> imageZoomTransitionSourceImageForContext(const Json& context) override;
    std::shared_ptr<UIColor> imageZoomTransitionSourcePlaceholderColor() override;
    std::shared_ptr<UIView> imageZoomTransitionSourcePlaceholderSuperview() override;
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentModeForContext(const Json& context) override;
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentMode() override;
    std::shared_ptr<UIView> imageZoomTransitionSourceView() override;
    std::shared_ptr<UIView> imageZoomTransitionSourceViewForContext(const Json& context) override;

private:
    std::shared_ptr<WrenletImageMessage> currentImageMessage() const;

    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UIImage> currentThumbnailImage_;
};
