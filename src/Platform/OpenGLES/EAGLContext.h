#pragma once
#include <memory>
#include <string>

#include "Platform/Foundation/NSObject.h"

class PlatformGLContext;

enum EAGLRenderingAPI : long {
    kEAGLRenderingAPIOpenGLES1 = 1,
    kEAGLRenderingAPIOpenGLES2 = 2,
    kEAGLRenderingAPIOpenGLES3 = 3,
};

// A rendering context for GL views: here an OpenGL ES 2.0 context with its
// own off-screen colour buffer (PlatformGLContext), which the view that
// draws with it sizes. One thread at a time.
class EAGLContext : public NSObject {
    struct PassKey {};

public:
    // Null, with the reason in error, for an API other than 2, or where no GL
    // is present.
    static std::shared_ptr<EAGLContext> initWithAPI(EAGLRenderingAPI api, std::string* error = nullptr);
    EAGLContext(PassKey, std::unique_ptr<PlatformGLContext> context);
    ~EAGLContext() override;

    EAGLRenderingAPI API() const { return kEAGLRenderingAPIOpenGLES2; }
    PlatformGLContext& platformContext() { return *context_; }

    // Makes the context current on this thread (null: none); false when GL refuses.
    static bool setCurrentContext(const std::shared_ptr<EAGLContext>& context);

private:
    std::unique_ptr<PlatformGLContext> context_;
};
