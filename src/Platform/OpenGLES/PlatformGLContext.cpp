#include "Platform/OpenGLES/PlatformGLContext.h"

#if ZUN_HAS_GLES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#endif

#include <dlfcn.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"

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

constexpr const char* kGLMemoryWarningNotification = "UIApplicationDidReceiveMemoryWarningNotification";

// The process's GL stack: the surfaceless display, set up by the first
// context and released when none has lived for a while. Every context is made
// and destroyed under the mutex, so a release never meets a context being
// made.
struct GLStack {
    std::mutex mutex;
    EGLDisplay display = EGL_NO_DISPLAY;  // the handle, looked up once; EGL keeps it across terminations
    bool initialised = false;
    std::string failure;  // this machine has no surfaceless display: answered for good
    int live = 0;
    std::uint64_t made = 0;  // contexts made so far; a release planned before the last one is stale
    std::shared_ptr<NSObject> memoryWarnings;
};

GLStack& glStack() {
    static auto* stack = new GLStack;
    return *stack;
}

// Every GL stack library mapped now marked never to be unloaded: a
// terminated display keeps the driver loaded, so what Mesa keeps for the
// process between terminations stays reachable from the driver, and a later
// set-up maps nothing again.
void glStackKeepFilesLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string previous;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (path == previous || !PlatformGLContext::isStackFile(path)) continue;
        previous = path;
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

// The stack's display set up (under the mutex); EGL_NO_DISPLAY with the
// reason in error when there is none.
EGLDisplay glStackDisplay(GLStack& stack, std::string& error) {
    if (stack.initialised) return stack.display;
    if (!stack.failure.empty()) {
        error = stack.failure;
        return EGL_NO_DISPLAY;
    }
    if (stack.display == EGL_NO_DISPLAY) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            error = stack.failure = "EGL has no platform displays";
            return EGL_NO_DISPLAY;
        }
        stack.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    EGLint major = 0, minor = 0;
    if (stack.display == EGL_NO_DISPLAY || !eglInitialize(stack.display, &major, &minor)) {
        error = stack.failure = "no surfaceless EGL display";
        return EGL_NO_DISPLAY;
    }
    stack.initialised = true;
    glStackKeepFilesLoaded();
    if (!stack.memoryWarnings) {
        stack.memoryWarnings = NSNotificationCenter::defaultCenter()->addObserverForName(
            kGLMemoryWarningNotification, nullptr, nullptr,
            [](const NSNotification&) { PlatformGLContext::releaseStackIfUnused(); });
    }
    return stack.display;
}

// The resident pages of the GL stack's files, which stay mapped once the
// display is gone, handed back to the system: a hint that keeps their
// contents (clean pages are read again from the file on the next use; pages
// the process wrote stay).
void glStackPageOutFiles() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode;
        std::getline(fields >> std::ws, path);
        if (!PlatformGLContext::isStackFile(path)) continue;
        const auto dash = range.find('-');
        if (dash == std::string::npos) continue;
        const auto start = std::stoull(range.substr(0, dash), nullptr, 16);
        const auto end = std::stoull(range.substr(dash + 1), nullptr, 16);
        madvise(reinterpret_cast<void*>(start), end - start, MADV_PAGEOUT);
    }
}

// Under the mutex: terminates the display when no context lives.
bool glStackReleaseIfUnused(GLStack& stack) {
    if (!stack.initialised || stack.live > 0) return false;
    eglTerminate(stack.display);
    // This thread's current-API state goes too; threads that made contexts
    // current release theirs when they end.
    eglReleaseThread();
    stack.initialised = false;
    glStackPageOutFiles();
    return true;
}

// Under the mutex, after a context went: the release planned for when the
// stack has been unused for the delay, unless a context is made meanwhile.
void glStackPlanRelease(GLStack& stack) {
    if (stack.live > 0) return;
    const std::uint64_t made = stack.made;
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(PlatformGLContext::kReleaseDelay * 1e9)),
                   dispatch_get_main_queue(), [made] {
                       GLStack& stack = glStack();
                       std::lock_guard lock(stack.mutex);
                       if (stack.made == made) glStackReleaseIfUnused(stack);
                   });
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

void PlatformGLContext::destroyState(const State& state) {
    if (eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, state.context)) {
        glDeleteFramebuffers(1, &state.framebuffer);
        glDeleteRenderbuffers(1, &state.renderbuffer);
        clearCurrent();
    }
    eglDestroyContext(state.display, state.context);
}

std::unique_ptr<PlatformGLContext> PlatformGLContext::create(int width, int height, std::string* error) {
    std::string failure;
    const auto fail = [&](std::string why) -> std::unique_ptr<PlatformGLContext> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (width <= 0 || height <= 0) return fail("empty colour buffer");
    if (auto simulated = glContextSimulatedAbsence()) return fail(std::move(*simulated));
    GLStack& stack = glStack();
    std::lock_guard lock(stack.mutex);
    EGLDisplay display = glStackDisplay(stack, failure);
    if (display == EGL_NO_DISPLAY) return fail(failure);
    // A context that cannot be made leaves the stack as unused as it was.
    ++stack.made;
    struct Planned {
        GLStack& stack;
        bool made = false;
        ~Planned() {
            if (!made) glStackPlanRelease(stack);
        }
    } planned{stack};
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

    auto state = std::make_unique<State>();
    state->display = display;
    state->context = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        return fail("context cannot be made current");
    }
    glGenFramebuffers(1, &state->framebuffer);
    glGenRenderbuffers(1, &state->renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, state->renderbuffer);
    glContextAllocateColourBuffer(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, state->framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, state->renderbuffer);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    clearCurrent();
    if (!complete) {
        destroyState(*state);
        return fail("no off-screen colour buffer");
    }
    ++stack.live;
    planned.made = true;
    std::unique_ptr<PlatformGLContext> result(new PlatformGLContext());
    result->state_ = std::move(state);
    result->width_ = width;
    result->height_ = height;
    return result;
}

PlatformGLContext::~PlatformGLContext() {
    if (!state_) return;
    GLStack& stack = glStack();
    std::lock_guard lock(stack.mutex);
    destroyState(*state_);
    --stack.live;
    glStackPlanRelease(stack);
}

bool PlatformGLContext::isStackLoaded() {
    GLStack& stack = glStack();
    std::lock_guard lock(stack.mutex);
    return stack.initialised;
}

int PlatformGLContext::liveContexts() {
    GLStack& stack = glStack();
    std::lock_guard lock(stack.mutex);
    return stack.live;
}

bool PlatformGLContext::releaseStackIfUnused() {
    GLStack& stack = glStack();
    std::lock_guard lock(stack.mutex);
    return glStackReleaseIfUnused(stack);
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
void PlatformGLContext::destroyState(const State&) {}

std::unique_ptr<PlatformGLContext> PlatformGLContext::create(int, int, std::string* error) {
    if (error) *error = glContextSimulatedAbsence().value_or("this build has no OpenGL ES");
    return nullptr;
}

bool PlatformGLContext::isStackLoaded() {
    return false;
}
int PlatformGLContext::liveContexts() {
    return 0;
}
bool PlatformGLContext::releaseStackIfUnused() {
    return false;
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

bool PlatformGLContext::isStackFile(const std::string& path) {
    // libglvnd's dispatch, Mesa's EGL and its driver, and what the driver
    // needs that nothing else loads.
    static const char* const kFiles[] = {"/libEGL",   "/libGLESv2", "/libGLdispatch", "/libglapi",
                                         "/dri/",     "/libLLVM",   "/libgallium",    "/libgbm",
                                         "/libz3.so", "/libdrm",    "/libsensors.so", "/libelf"};
    return std::any_of(std::begin(kFiles), std::end(kFiles),
                       [&](const char* file) { return path.find(file) != std::string::npos; });
}
