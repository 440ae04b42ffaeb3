#include "App/ZUNAppAccountScreenServices.h"

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Web/Share/ZUNShare.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAdaptorAvatarCutterViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPicker.h"

bool ZUNAppAccountScreenServices::initShare() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNShare::initShare();
    return true;
}

bool ZUNAppAccountScreenServices::shareText(const std::string& text, const std::shared_ptr<UIViewController>& from,
                                            ShareCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (text.empty()) return false;
    ZUNShare::shareText(
        text, from,
        [completion = std::move(completion)](std::int32_t, std::int32_t, const std::optional<std::string>&) {
            if (completion) completion();
        });
    return true;
}

bool ZUNAppAccountScreenServices::pickAvatarPhoto(const std::shared_ptr<UIViewController>& from,
                                                  PhotoCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!from) return false;
    ZUNPhotoPicker::picker()->singlePickPhotoFromViewController(
        from,
        [completion = std::move(completion)](const std::shared_ptr<ZUNAPCAsset>& photo) {
            if (completion) completion(photo ? photo->fullResolutionImage() : nullptr);
        },
        ZUNAPCAdaptorAvatarCutterViewController::create(), true, true);
    return true;
}
