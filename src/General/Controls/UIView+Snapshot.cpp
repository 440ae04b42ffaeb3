#include "General/Controls/UIView+Snapshot.h"

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIView.h"

std::shared_ptr<UIImage> snapshotImage(const std::shared_ptr<UIView>& view) {
    if (!view) return nullptr;
    if (!NSThread::isMainThread()) {
        dispatch_sync(dispatch_get_main_queue(), [&view] { view->layoutIfNeeded(); });
    }
    UIGraphicsBeginImageContextWithOptions(view->bounds().size, view->isOpaque(), UIScreen::mainScreen()->scale());
    view->layer()->renderInContext(UIGraphicsGetCurrentContext());
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

std::shared_ptr<UIImage> snapshotImageInRect(const std::shared_ptr<UIView>& view, CGRect rect) {
    if (!view) return nullptr;
    UIGraphicsBeginImageContextWithOptions(rect.size, true, UIScreen::mainScreen()->scale());
    const auto context = UIGraphicsGetCurrentContext();
    CGContextTranslateCTM(context, -CGRectGetMinX(rect), -CGRectGetMinY(rect));
    view->layer()->renderInContext(context);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}
