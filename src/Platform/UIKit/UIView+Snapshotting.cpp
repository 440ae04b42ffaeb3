#include "Platform/UIKit/UIView+Snapshotting.h"

#include <algorithm>

#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIWindow.h"

std::shared_ptr<UIView> snapshotViewAfterScreenUpdates(const std::shared_ptr<UIView>& view, bool afterScreenUpdates) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return nullptr;
    if (afterScreenUpdates) view->layoutIfNeeded();
    const CGRect bounds = view->bounds();
    auto snapshot = std::make_shared<UIView>(CGRectMake(0, 0, bounds.size.width, bounds.size.height));
    if (bounds.size.width <= 0 || bounds.size.height <= 0) return snapshot;
    const CGFloat scale = PlatformDevice::screenScale();
    UIGraphicsBeginImageContextWithOptions(bounds.size, false, scale);
    drawViewHierarchyInRect(view, CGRectMake(0, 0, bounds.size.width, bounds.size.height), false);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    if (image) {
        snapshot->layer()->setContentsScale(scale);
        snapshot->layer()->setContentsImage(image->CGImage());
    }
    return snapshot;
}

bool drawViewHierarchyInRect(const std::shared_ptr<UIView>& view, CGRect rect, bool afterScreenUpdates) {
    ZUN_ASSERT_MAIN_THREAD();
    auto context = UIGraphicsGetCurrentContext();
    if (!view || !context) return false;
    if (afterScreenUpdates) view->layoutIfNeeded();
    const CGRect bounds = view->bounds();
    if (bounds.size.width <= 0 || bounds.size.height <= 0) return false;
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, rect.origin.x, rect.origin.y);
    CGContextScaleCTM(context, rect.size.width / bounds.size.width, rect.size.height / bounds.size.height);
    CGContextTranslateCTM(context, -bounds.origin.x, -bounds.origin.y);
    view->layer()->renderPresentationInContext(context);
    CGContextRestoreGState(context);
    return true;
}

std::shared_ptr<UIImage> PlatformScreenPictureOfWindow(const std::shared_ptr<UIView>& window) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!window) return nullptr;
    window->layoutIfNeeded();
    const CGSize size = window->bounds().size;
    if (size.width <= 0 || size.height <= 0) return nullptr;
    UIGraphicsBeginImageContextWithOptions(size, true, PlatformDevice::screenScale());
    drawViewHierarchyInRect(window, CGRectMake(0, 0, size.width, size.height), false);
    // The windows the screen stacks over it, where they are now (a keyboard
    // sliding up is part of the way).
    if (std::dynamic_pointer_cast<UIWindow>(window)) {
        const auto windows = PlatformWindowsOnScreen();
        auto over = std::find(windows.begin(), windows.end(), window);
        const CGPoint origin = window->layer()->presentationLayer()->frame().origin;
        for (auto it = over == windows.end() ? over : over + 1; it != windows.end(); ++it) {
            const auto& other = *it;
            other->layoutIfNeeded();
            CGRect frame = other->layer()->presentationLayer()->frame();
            frame.origin.x -= origin.x;
            frame.origin.y -= origin.y;
            drawViewHierarchyInRect(other, frame, false);
        }
    }
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}
