#include "Platform/OpenGLES/PlatformGLContext.h"

#if ZUN_HAS_GLES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#endif

#include <algorithm>
#include <mutex>

namespace {

std::mutex& glContextSimulationMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& glContextSimulatedAbsenceReason() {
    static std::optional<std::string> reason;
    return reason;
}

std::optional<std::string> glContextSimulatedAbsence() {
    std::lock_guard lock(glContextSimulationMutex());
    return glContextSimulatedAbsenceReason();
}

}  // namespace

void PlatformGLContext::setSimulatedAbsence(std::optional<std::string> reason) {
    std::lock_guard lock(glContextSimulationMutex());
    glContextSimulatedAbsenceReason() = std::move(reason);
}

#if ZUN_HAS_GLES

struct PlatformGLContext::State {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;
};

namespace {

// The surfaceless display, initialised once for the process.
EGLDisplay glContextDisplay(std::string& error) {
    static std::once_flag once;
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    std::call_once(once, [] {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            failure = "EGL has no platform displays";
            return;
        }
        EGLDisplay candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (candidate == EGL_NO_DISPLAY || !eglInitialize(candidate, &major, &minor)) {
            failure = "no surfaceless EGL display";
            return;
        }
        display = candidate;
    });
    error = failure;
    return display;
}

// Storage for the bound renderbuffer: RGBA8 where the driver has it (Mesa
// does), for exact read-back. False when the driver refuses both formats.
bool glContextAllocateColourBuffer(int width, int height) {
    glGetError();
    glRenderbufferStorage(GL_RENDERBUFFER, 0x8058 /* GL_RGBA8_OES */, width, height);
    if (glGetError() == GL_NO_ERROR) return true;
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, width, height);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace

std::unique_ptr<PlatformGLContext> PlatformGLContext::create(int width, int height, std::string* error) {
    std::string failure;
    const auto fail = [&](std::string why) -> std::unique_ptr<PlatformGLContext> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (width <= 0 || height <= 0) return fail("empty colour buffer");
    if (auto simulated = glContextSimulatedAbsence()) return fail(std::move(*simulated));
    EGLDisplay display = glContextDisplay(failure);
    if (display == EGL_NO_DISPLAY) return fail(failure);
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("no OpenGL ES API");
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        return fail("no OpenGL ES 2 configuration");
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return fail("no OpenGL ES 2 context");

    std::unique_ptr<PlatformGLContext> result(new PlatformGLContext());
    result->state_ = std::make_unique<State>();
    result->state_->display = display;
    result->state_->context = context;
    result->width_ = width;
    result->height_ = height;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return fail("context cannot be made current");
    glGenFramebuffers(1, &result->state_->framebuffer);
    glGenRenderbuffers(1, &result->state_->renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, result->state_->renderbuffer);
    glContextAllocateColourBuffer(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, result->state_->framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, result->state_->renderbuffer);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    clearCurrent();
    if (!complete) return fail("no off-screen colour buffer");
    return result;
}

PlatformGLContext::~PlatformGLContext() {
    if (!state_) return;
    if (eglMakeCurrent(state_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, state_->context)) {
        glDeleteFramebuffers(1, &state_->framebuffer);
        glDeleteRenderbuffers(1, &state_->renderbuffer);
        clearCurrent();
    }
    eglDestroyContext(state_->display, state_->context);
}

bool PlatformGLContext::makeCurrent() {
    if (!state_ || !eglMakeCurrent(state_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, state_->context)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, state_->framebuffer);
    glViewport(0, 0, width_, height_);
    return true;
}

bool PlatformGLContext::setDrawableSize(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (width == width_ && height == height_) return true;
    if (!state_ || !eglMakeCurrent(state_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, state_->context)) return false;
    glBindRenderbuffer(GL_RENDERBUFFER, state_->renderbuffer);
    const bool allocated = glContextAllocateColourBuffer(width, height);
    if (!allocated) glContextAllocateColourBuffer(width_, height_);
    clearCurrent();
    if (!allocated) return false;
    width_ = width;
    height_ = height;
    return true;
}

void PlatformGLContext::clearCurrent() {
    EGLDisplay display = eglGetCurrentDisplay();
    if (display != EGL_NO_DISPLAY) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::vector<std::uint8_t> PlatformGLContext::readPixels() {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    if (!makeCurrent()) return {};
    glFinish();
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    clearCurrent();
    // GL's first row is the bottom one.
    const size_t stride = static_cast<size_t>(width_) * 4;
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels.begin() + static_cast<long>(top * stride),
                         pixels.begin() + static_cast<long>((top + 1) * stride),
                         pixels.begin() + static_cast<long>(bottom * stride));
    }
    return pixels;
}

#else

struct PlatformGLContext::State {};

std::unique_ptr<PlatformGLContext> PlatformGLContext::create(int, int, std::string* error) {
    if (error) *error = glContextSimulatedAbsence().value_or("this build has no OpenGL ES");
    return nullptr;
}

PlatformGLContext::~PlatformGLContext() = default;
bool PlatformGLContext::makeCurrent() {
    return false;
}
bool PlatformGLContext::setDrawableSize(int, int) {
    return false;
}
void PlatformGLContext::clearCurrent() {}
std::vector<std::uint8_t> PlatformGLContext::readPixels() {
    return {};
}

#endif
