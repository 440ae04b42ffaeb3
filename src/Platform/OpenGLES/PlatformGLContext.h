#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// An OpenGL ES 2.0 context with its own off-screen colour buffer (RGBA, 8 bits
// a channel), on Mesa's surfaceless EGL platform: what a GL view draws into
// on this headless device. GL calls are made by the owner between
// makeCurrent() and clearCurrent(); the GL headers are included only in .cpp
// files of those owners.
//
// Where the machine has no EGL or no GL ES 2 driver, create() answers null
// and tells why; callers then draw nothing. One context is used by one thread
// at a time (GL's rule).
//
// The GL stack (the display and Mesa's driver with what it loads) is set up
// by the first context and released once no context has lived for
// kReleaseDelay seconds of the clock, or at once at a memory warning while
// none lives: the display is terminated, so Mesa frees its screen, and the
// resident pages of the stack's libraries are handed back to the system
// (madvise MADV_PAGEOUT, contents kept). The libraries stay loaded (the LLVM
// library the driver links cannot be unloaded anyway); a later context sets
// the display up again.
class PlatformGLContext {
public:
    static constexpr double kReleaseDelay = 5;

    // Null, with the reason in error, when no GL is present.
    static std::unique_ptr<PlatformGLContext> create(int width, int height, std::string* error = nullptr);
    // A machine without GL, for tests of what callers do there, on any
    // machine: while a reason is set, create() answers null with it (a
    // context made before lives on). Set it before the code under test first
    // asks (callers may keep their first answer for the process); none
    // restores the machine's own answer. Main thread.
    static void setSimulatedAbsence(std::optional<std::string> reason);
    // Whether the GL stack is set up now, and how many contexts live (any
    // thread).
    static bool isStackLoaded();
    static int liveContexts();
    // Releases the GL stack now when no context lives (what a memory warning
    // does); false when one lives or it was not set up.
    static bool releaseStackIfUnused();
    // Whether a mapped file (its path) belongs to the GL stack: libglvnd's
    // dispatch, Mesa's EGL, its driver and the libraries only the driver loads.
    static bool isStackFile(const std::string& path);
    ~PlatformGLContext();
    PlatformGLContext(const PlatformGLContext&) = delete;
    PlatformGLContext& operator=(const PlatformGLContext&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Gives the colour buffer a new pixel size (its contents are undefined
    // until drawn); false, keeping the old buffer, for an empty size or when
    // the driver refuses. A GL view sizes it to its bounds before it draws.
    bool setDrawableSize(int width, int height);
    // Makes the context current on this thread with its colour buffer bound
    // as the frame buffer and the viewport covering it.
    bool makeCurrent();
    // No context is current on this thread afterwards.
    static void clearCurrent();
    // The colour buffer, top row first, RGBA (premultiplied as drawn).
    std::vector<std::uint8_t> readPixels();

private:
    PlatformGLContext() = default;
    struct State;
    // The context's buffers and the context itself.
    static void destroyState(const State& state);
    std::unique_ptr<State> state_;
    int width_ = 0;
    int height_ = 0;
};
