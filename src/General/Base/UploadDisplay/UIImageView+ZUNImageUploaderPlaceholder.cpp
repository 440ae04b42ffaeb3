#include "General/Base/UploadDisplay/UIImageView+ZUNImageUploaderPlaceholder.h"

#include <any>
#include <optional>

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

namespace {

const char kUploaderPlaceholderContentModeKey = 0;
const char kUploaderPlaceholderBackgroundKey = 0;

// The view's own look while a placeholder stands in (a null colour: none).
void uploaderPlaceholderSaveLook(UIImageView& view) {
    if (view.associatedValue<UIViewContentMode>(&kUploaderPlaceholderContentModeKey)) return;
    view.setAssociatedObject(&kUploaderPlaceholderContentModeKey, view.contentMode());
    view.setAssociatedObject(&kUploaderPlaceholderBackgroundKey, view.backgroundColor());
}

void uploaderPlaceholderRestoreLook(UIImageView& view) {
    auto* mode = view.associatedValue<UIViewContentMode>(&kUploaderPlaceholderContentModeKey);
    if (!mode) return;
    view.setContentMode(*mode);
    auto* background = view.associatedValue<std::shared_ptr<UIColor>>(&kUploaderPlaceholderBackgroundKey);
    view.setBackgroundColor(background ? *background : nullptr);
    view.setAssociatedObject(&kUploaderPlaceholderContentModeKey, std::any());
    view.setAssociatedObject(&kUploaderPlaceholderBackgroundKey, std::any());
}

}  // namespace

void zun_setImageUploader(const std::shared_ptr<UIImageView>& view, const std::shared_ptr<ZUNImageUploader>& uploader,
                          ZUNDefaultPlaceholderType placeholderType, ZUNDefaultPlaceholderSize placeholderSize,
                          ZUNImageUploaderDeliveryBlock completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    uploaderPlaceholderSaveLook(*view);
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    view->setImage(zun_defaultPlaceholderImage(placeholderType, placeholderSize));
    view->setContentMode(UIViewContentModeCenter);
    view->setBackgroundColor(placeholderType == ZUNDefaultPlaceholderTypeLight
                                 ? sheet->defaultPlaceholderLightBackgroundColor()
                                 : sheet->defaultPlaceholderBlackBackgroundColor());
    std::weak_ptr<UIImageView> weakView = view;
    zun_setImageUploader(view, uploader, [weakView, completion](const std::shared_ptr<UIImage>& image, bool late) {
        if (auto target = weakView.lock()) {
            uploaderPlaceholderRestoreLook(*target);
            if (late) zun_addTransition(*target);
        }
        if (completion) completion(image, late);
    });
}
