#include "Platform/UIKit/UIView+Snapshotting.h"

#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIView.h"

std::shared_ptr<UIView> snapshotViewAfterScreenUpdates(const std::shared_ptr<UIView>& view, bool afterScreenUpdates) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return nullptr;
    if (afterScreenUpdates) view->layoutIfNeeded();
    const CGRect bounds = view->bounds();
    auto snapshot = std::make_shared<UIView>(CGRectMake(0, 0, bounds.size.width, bounds.size.height));
    if (bounds.size.width <= 0 || bounds.size.height <= 0) return snapshot;
    const CGFloat scale = PlatformDevice::screenScale();
    UIGraphicsBeginImageContextWithOptions(bounds.size, false, scale);
    view->layer()->renderInContext(UIGraphicsGetCurrentContext());
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    if (image) {
        snapshot->layer()->setContentsScale(scale);
        snapshot->layer()->setContentsImage(image->CGImage());
    }
    return snapshot;
}
