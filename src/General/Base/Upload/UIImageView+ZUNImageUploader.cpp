#include "General/Base/Upload/UIImageView+ZUNImageUploader.h"

#include <any>

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Support/ImageCache/UIImageView+WebCache.h"

namespace {

const char kImageUploaderCancelTokenKey = 0;

struct ImageUploaderCancelToken {
    bool cancelled = false;
    bool returned = false;  // the call that made it has returned
};

}  // namespace

void zun_cancelImageUploaderDelivery(UIImageView& view) {
    if (auto* token = view.associatedValue<std::shared_ptr<ImageUploaderCancelToken>>(&kImageUploaderCancelTokenKey)) {
        (*token)->cancelled = true;
    }
    view.setAssociatedObject(&kImageUploaderCancelTokenKey, std::any());
}

void zun_setImageUploader(const std::shared_ptr<UIImageView>& view, const std::shared_ptr<ZUNImageUploader>& uploader,
                          ZUNImageUploaderDeliveryBlock completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    zun_cancelImageUploaderDelivery(*view);
    cancelCurrentImageLoad(*view);
    auto token = std::make_shared<ImageUploaderCancelToken>();
    std::weak_ptr<UIImageView> weakView = view;
    auto deliver = [weakView, token, completion](const std::shared_ptr<UIImage>& image) {
        if (!image || token->cancelled) return;
        auto target = weakView.lock();
        if (!target) return;
        target->setImage(image);
        if (completion) completion(image, token->returned);
    };
    if (uploader) {
        if (auto image = uploader->image()) {
            deliver(image);
        } else if (auto asset = uploader->asset()) {
            asset->fetchThumbnailWithCompletion(deliver);
            uploader->fetchLocalImageWithCompletion([uploader, deliver] { deliver(uploader->image()); });
        } else if (uploader->localURL()) {
            uploader->fetchLocalImageWithCompletion([uploader, deliver] { deliver(uploader->image()); });
        } else if (auto remote = uploader->filePickerURL()) {
            // Resized for the view's bounds (the size alias when the view asks for it).
            zun_setImageWithURL(view, remote, view->image(),
                                [deliver](std::shared_ptr<UIImage> image, NSErrorPtr error, auto, const auto&) {
                                    if (!error) deliver(image);
                                });
        }
    }
    token->returned = true;
    view->setAssociatedObject(&kImageUploaderCancelTokenKey, token);
}
