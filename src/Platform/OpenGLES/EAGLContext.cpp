/*
 * Wraps a PlatformGLContext as a shared object and makes it, or no context, current.
 */
#include "Platform/OpenGLES/EAGLContext.h"

#include "Platform/OpenGLES/PlatformGLContext.h"

EAGLContext::EAGLContext(PassKey, std::unique_ptr<PlatformGLContext> context) : context_(std::move(context)) {}

// Defined here because the unique_ptr member needs the complete PlatformGLContext, which the
// header only declares.
EAGLContext::~EAGLContext() = default;

std::shared_ptr<EAGLContext> EAGLContext::initWithAPI(EAGLRenderingAPI api, std::string* error) {
    if (api != kEAGLRenderingAPIOpenGLES2) {
        if (error) *error = "only OpenGL ES 2.0 is available";
        return nullptr;
    }
    // Starts at 1 x 1, since the drawing view sets the real size later. On failure create has the
    // error pointer to fill in.
    auto context = PlatformGLContext::create(1, 1, error);
    if (!context) return nullptr;
    return std::make_shared<EAGLContext>(PassKey{}, std::move(context));
}

bool EAGLContext::setCurrentContext(const std::shared_ptr<EAGLContext>& context) {
    if (!context) {
        PlatformGLContext::clearCurrent();
        return true;
    }
    return context->context_->makeCurrent();
}
