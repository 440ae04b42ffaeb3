#include "General/Controls/ZUNTransitonAnimationImageView.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {
constexpr double kTransitonImageDuration = 0.6;
}

ZUNTransitonAnimationImageView::ZUNTransitonAnimationImageView() {
    setAnimationDuration(kTransitonImageDuration);
}

ZUNTransitonAnimationImageView::ZUNTransitonAnimationImageView(CGRect frame) : UIImageView(frame) {
    setAnimationDuration(kTransitonImageDuration);
}

void ZUNTransitonAnimationImageView::setImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!transitonAnimation_) {
        UIImageView::setImage(std::move(image));
        return;
    }
    const auto self = NSObject::self<ZUNTransitonAnimationImageView>();
    UIView::transitionWithView(
        self, animationDuration(), UIViewAnimationOptionTransitionCrossDissolve,
        [self, image] { self->UIImageView::setImage(image); }, nullptr);
}
