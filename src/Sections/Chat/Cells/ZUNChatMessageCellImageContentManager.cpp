#include "Sections/Chat/Cells/ZUNChatMessageCellImageContentManager.h"

#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/Chat/Cells/ZUNChatMessageCollectionViewCell.h"
#include "Sections/Chat/Cells/ZUNWrenletImageMessageBrowsable.h"
#include "Sections/Chat/Model/WrenletImageMessage+ZUN.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Sections/Chat/Model/ZUNChatMessageModel.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Wrenlet/Messages/WrenletMessage.h"

ZUNChatMessageCellImageContentManager::ZUNChatMessageCellImageContentManager() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    imageView_ = std::make_shared<UIImageView>(CGRectZero);
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    imageView_->setClipsToBounds(true);
    containerView_ = std::make_shared<UIView>(CGRectMake(0, 0, 300, 300));
    containerView_->setBackgroundColor(sheet->colorOfListOrCardBackground());
    containerView_->addSubview(imageView_);
    usingBubbleMask = true;
    messageBubbleLeftColor = UIColor::clearColor();
    messageBubbleRightColor = UIColor::clearColor();
    messageBubbleLeftBorderColor = sheet->colorOfSeperatorOnLightBackground();
    messageBubbleRightBorderColor = sheet->colorOfSeperatorOnLightBackground();
}

ZUNChatMessageCellImageContentManager::~ZUNChatMessageCellImageContentManager() = default;

std::shared_ptr<UIView> ZUNChatMessageCellImageContentManager::contentView() const {
    return containerView_;
}

std::shared_ptr<WrenletImageMessage> ZUNChatMessageCellImageContentManager::currentImageMessage() const {
    return currentModel ? WrenletMessage_asImageMessage(currentModel->message()) : nullptr;
}

bool ZUNChatMessageCellImageContentManager::validateCurrentModel() const {
    return currentImageMessage() != nullptr;
}

void ZUNChatMessageCellImageContentManager::setData() {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto message = currentImageMessage()) setImage(WrenletImageMessage_imageAsThumbnail(*message));
}

void ZUNChatMessageCellImageContentManager::setImage(const std::shared_ptr<UIImage>& image) {
    ZUN_ASSERT_MAIN_THREAD();
    if (image) {
        // Only a thumbnail replacing the placeholder fades in.
        if (!currentThumbnailImage_) zun_addTransition(*imageView_);
        imageView_->setContentMode(UIViewContentModeScaleAspectFill);
        imageView_->setImage(image);
        currentThumbnailImage_ = image;
        ConstraintBuilder::remake(imageView_, [&](ConstraintMaker& make) { make.edges().equalTo(containerView_); });
        return;
    }
    imageView_->setContentMode(UIViewContentModeCenter);
    imageView_->setImage(zun_defaultPlaceholderImage(ZUNDefaultPlaceholderTypeLight, ZUNDefaultPlaceholderSizeSmall));
    currentThumbnailImage_ = nullptr;
    // The tail side's extra width stays out, so the placeholder sits in the
    // middle of the bubble's body.
    const CGFloat tail = ZUNChatStyleSheet::currentStyleSheet()->contentBubbleCornerSize();
    const bool outgoing = currentModel && currentModel->message() && currentModel->message()->outgoing();
    const UIEdgeInsets inset = outgoing ? UIEdgeInsetsMake(0, 0, 0, tail) : UIEdgeInsetsMake(0, tail, 0, 0);
    ConstraintBuilder::remake(imageView_,
                              [&](ConstraintMaker& make) { make.edges().equalTo(containerView_).insets(inset); });
}

bool ZUNChatMessageCellImageContentManager::touchedFromViewController(
    const std::shared_ptr<UIViewController>& viewController) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto message = currentImageMessage();
    if (!message || !viewController) return false;
    auto browser = ZUNPhotoBrowserViewController::initWithPhotos(
        {ZUNWrenletImageMessageBrowsable::initWithWrenletImageMessage(message)}, 0);
    std::weak_ptr<UIViewController> weakPage = viewController;
    browser->willExitByTapped = [weakPage] {
        if (auto page = weakPage.lock()) page->view()->setNeedsLayout();
    };
    browser->presentedWithImageZoomTransitionFromViewController(viewController, self<NSObject>());
    return false;
}

CGSize ZUNChatMessageCellImageContentManager::thumbnailSizeForImageSize(CGSize imageSize) {
    const double w = imageSize.width, h = imageSize.height;
    if (w == 0 || h == 0) return CGSizeZero;
    const double M = ZUNChatStyleSheet::currentStyleSheet()->imageMaximumSize();
    return w >= h ? CGSizeMake(M, h * M / w) : CGSizeMake(w * M / h, M);
}

CGSize ZUNChatMessageCellImageContentManager::contentSizeForImageSize(CGSize imageSize) {
    CGSize size = thumbnailSizeForImageSize(imageSize);
    if (size.width == 0 || size.height == 0) return CGSizeZero;
    const double R = ZUNChatStyleSheet::currentStyleSheet()->maximumImageWHRatio();
    if (size.width / size.height > R) {
        size.height = size.width / R;
    } else if (size.height / size.width > R) {
        size.width = size.height / R;
    }
    return size;
}

CGSize ZUNChatMessageCellImageContentManager::currentSizeForWidth(double) {
    const auto message = currentImageMessage();
    return message ? contentSizeForImageSize(message->imageSize()) : CGSizeZero;
}

double ZUNChatMessageCellImageContentManager::estimatedHeightInternal(const ZUNChatMessageModel& model, double) {
    const auto message = WrenletMessage_asImageMessage(model.message());
    return message ? contentSizeForImageSize(message->imageSize()).height : 0;
}

std::shared_ptr<UIImage> ZUNChatMessageCellImageContentManager::imageZoomTransitionSourceImage() {
    const auto message = currentImageMessage();
    if (auto full = message ? WrenletImageMessage_zun_image(*message) : nullptr) return full;
    return currentThumbnailImage_;
}

CGRect ZUNChatMessageCellImageContentManager::imageZoomTransitionSourceImageFrame() {
    return imageView_->convertRect(imageView_->bounds(), nullptr);
}

CGRect ZUNChatMessageCellImageContentManager::imageZoomTransitionSourceImageFrameForContext(const Json&) {
    return imageZoomTransitionSourceImageFrame();
}

std::shared_ptr<UIImage> ZUNChatMessageCellImageContentManager::imageZoomTransitionSourceImageForContext(const Json&) {
    return currentThumbnailImage_;
}

std::shared_ptr<UIColor> ZUNChatMessageCellImageContentManager::imageZoomTransitionSourcePlaceholderColor() {
    return UIColor::clearColor();
}

std::shared_ptr<UIView> ZUNChatMessageCellImageContentManager::imageZoomTransitionSourcePlaceholderSuperview() {
    return nullptr;
}

std::optional<UIViewContentMode> ZUNChatMessageCellImageContentManager::imageZoomTransitionSourceContentModeForContext(
    const Json&) {
    return UIViewContentModeScaleAspectFill;
}

std::optional<UIViewContentMode> ZUNChatMessageCellImageContentManager::imageZoomTransitionSourceContentMode() {
    return UIViewContentModeScaleAspectFill;
}

std::shared_ptr<UIView> ZUNChatMessageCellImageContentManager::imageZoomTransitionSourceView() {
    const auto cell = ownerCell.lock();
    return cell ? cell->contentContainerView() : nullptr;
}

std::shared_ptr<UIView> ZUNChatMessageCellImageContentManager::imageZoomTransitionSourceViewForContext(const Json&) {
    return imageZoomTransitionSourceView();
}
