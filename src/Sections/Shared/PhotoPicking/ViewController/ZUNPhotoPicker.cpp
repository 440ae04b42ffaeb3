#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPicker.h"

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerPostProcessNavigationController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerViewController.h"

std::shared_ptr<ZUNPhotoPicker> ZUNPhotoPicker::picker() {
    static const auto shared = std::make_shared<ZUNPhotoPicker>();
    return shared;
}

void ZUNPhotoPicker::pickPhotoFromViewController(const std::shared_ptr<UIViewController>& from,
                                                 long maximumLogicalPickCount, MultiCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (maximumLogicalPickCount <= 0) {
        // Nothing may be picked: a run would let one photo through as a
        // single pick.
        showInfoWithStatus("你只能选择0张相片了");
        if (completion) dispatch_async(dispatch_get_main_queue(), [completion] { completion(std::nullopt); });
        return;
    }
    auto run = ZUNPhotoPickerViewController::initWithCompletion(std::move(completion), maximumLogicalPickCount);
    if (from) from->presentViewController(run, true, nullptr);
}

void ZUNPhotoPicker::singlePickPhotoFromViewController(const std::shared_ptr<UIViewController>& from,
                                                       SingleCompletion completion,
                                                       std::shared_ptr<UIViewController> postProcessor,
                                                       bool withNavigationControllerWrapper,
                                                       bool usingFrontCameraByDefault) {
    ZUN_ASSERT_MAIN_THREAD();
    if (postProcessor && withNavigationControllerWrapper &&
        !std::dynamic_pointer_cast<UINavigationController>(postProcessor))
        postProcessor = ZUNPhotoPickerPostProcessNavigationController::initWithRootViewController(postProcessor);
    auto run = ZUNPhotoPickerViewController::initWithCompletion(
        [completion = std::move(completion)](const std::optional<std::vector<std::shared_ptr<ZUNAPCAsset>>>& photos) {
            if (!completion) return;
            completion(photos && !photos->empty() ? photos->front() : nullptr);
        },
        1);
    run->postProcessViewController = std::move(postProcessor);
    run->usingFrontCameraByDefault = usingFrontCameraByDefault;
    if (from) from->presentViewController(run, true, nullptr);
}
