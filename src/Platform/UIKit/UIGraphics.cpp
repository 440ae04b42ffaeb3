#include "Platform/UIKit/UIGraphics.h"

#include <vector>

#include "Platform/CoreGraphics/PlatformGraphicsStack.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIImage.h"

namespace {

struct GraphicsImageContext {
    CGContextRef context;  // null for an empty entry
    CGFloat scale;
};

// The image contexts begun on this thread, innermost last.
std::vector<GraphicsImageContext>& graphicsImageContexts() {
    thread_local std::vector<GraphicsImageContext> contexts;
    return contexts;
}

}  // namespace

CGContextRef UIGraphicsGetCurrentContext() {
    return PlatformGraphicsStack::current();
}

void UIGraphicsPushContext(CGContextRef context) {
    PlatformGraphicsStack::push(std::move(context));
}

void UIGraphicsPopContext() {
    PlatformGraphicsStack::pop();
}

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale) {
    if (!(scale > 0)) scale = PlatformDevice::screenScale();
    auto context = CGContext::createImageContext(size, scale, opaque);
    graphicsImageContexts().push_back({context, scale});
    PlatformGraphicsStack::push(std::move(context));
}

void UIGraphicsBeginImageContext(CGSize size) {
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
}

std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext() {
    auto& contexts = graphicsImageContexts();
    auto current = PlatformGraphicsStack::current();
    if (contexts.empty() || !current || contexts.back().context != current) return nullptr;
    return UIImage::imageWithCGImage(current->makeImage(), contexts.back().scale);
}

void UIGraphicsEndImageContext() {
    auto& contexts = graphicsImageContexts();
    if (contexts.empty()) return;
    // Only an image context on top of the stack is ended.
    if (PlatformGraphicsStack::isEmpty()) return;
    contexts.pop_back();
    PlatformGraphicsStack::pop();
}

void UIRectFill(CGRect rect) {
    UIRectFillUsingBlendMode(rect, kCGBlendModeNormal);
}

void UIRectFillUsingBlendMode(CGRect rect, CGBlendMode blendMode) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    CGContextSaveGState(context);
    CGContextSetBlendMode(context, blendMode);
    CGContextFillRect(context, rect);
    CGContextRestoreGState(context);
}

void UIRectClip(CGRect rect) {
    CGContextClipToRect(UIGraphicsGetCurrentContext(), rect);
}
