#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class CADisplayLink;
class PlatformGLContext;
class UIColor;
class ZUNExplosionBorderShader;

// One spark: the four floats of one vertex of the particle buffer (theta at
// byte 0, size at 4, seed1 at 8, stage at 12; 16 bytes a vertex).
struct ZUNExplosionBorderParticle {
    float theta = 0;  // radians
    float size = 0;   // 0 … 1
    float seed1 = 0;  // 0 … 1
    float stage = 0;  // 1 flies inward, 2 bursts outward, 0 is never drawn
};
static_assert(sizeof(ZUNExplosionBorderParticle) == 16, "the particle buffer's vertex layout");

// The sparks and the effect's parameters. Radii are in half view widths,
// times (t1 … t3) fractions of timeMax.
struct ZUNExplosionBorderEmitter {
    static constexpr std::size_t kParticleCount = 360;
    std::array<ZUNExplosionBorderParticle, kParticleCount> particles{};
    std::array<float, 3> color{68 / 255.0f, 122 / 255.0f, 210 / 255.0f};       // 447AD2
    std::array<float, 3> deltaColor{98 / 255.0f, 152 / 255.0f, 240 / 255.0f};  // 6298F0
    float d1 = 0.15f, d2 = 0.2f, d3 = 0.85f;
    float t1 = 0.15f, t2 = 0.26f, t3 = 0.9f;
    std::uint32_t num1 = 28;   // stage-1 sparks (the first ones)
    std::uint32_t num2 = 128;  // stage-2 sparks (after them)
    float timeMax = 1.85f;     // seconds
};

// A transparent OpenGL ES 2 view that draws a burst of glowing sparks: a few
// fly inward to the centre, then a ring bursts outward to the view's edge,
// and everything fades; 1.85 s in all. Every spark's motion, size and colour
// is computed in the vertex shader (ZUNExplosionBorderShader) from its four
// numbers, uploaded once per play; a frame sets uniforms and draws points.
//
// The view owns its GL context (a PlatformGLContext: its own context and
// off-screen colour buffer, sized to the bounds at content scale 2 when it
// draws) and makes it current only around set-up, upload, drawing and
// teardown. The shared display link (ZUNExplosionBorderViewDisplayLink)
// drives it while it plays; it draws only when told to (render, display),
// never on setNeedsDisplay. Main thread only.
//
// Life: idle after initWithFrame (timeCurrent infinite, draws an empty
// frame), playing after play (registered, time advancing one nominal frame
// per display-link tick), finished after stop (unregistered, completedBlock
// run once). play may be called again, restarting at time 0 with new sparks.
class ZUNExplosionBorderView : public UIView {
public:
    // Null, with the reason in error, when there is no context (no GL here)
    // or the program does not build. A missing spark image leaves texture 0;
    // the effect still runs.
    static std::shared_ptr<ZUNExplosionBorderView> initWithFrame(CGRect frame,
                                                                 std::unique_ptr<PlatformGLContext> context,
                                                                 std::string* error = nullptr);
    ~ZUNExplosionBorderView() override;

    // Time 0, fresh random sparks (uploaded), registered with the display link.
    void play();
    // Unregisters and runs completedBlock (if set).
    void stop();
    // The display link's tick: adds its nominal frame duration to
    // timeCurrent; past timeMax stops, else draws a frame. A late tick slows
    // the effect down rather than skipping ahead.
    void render(CADisplayLink& displayLink);
    // Sizes the colour buffer to the bounds × contentScaleFactor and draws
    // the current frame (GLKit's display).
    void display();
    // Draws the current frame into the colour buffer: transparent before play
    // and after the end; else num1 + num2 points from vertex 0. (GLKit's
    // drawRect; UIView's drawRect stays the platform's drawing pass.)
    void drawFrame(CGRect rect);

    // Steps of set-up and play.
    bool loadShader(std::string* error = nullptr);
    // The named PNG of the main bundle, origin at the bottom left; texture 0
    // when it is missing or unreadable.
    void loadTexture(const std::string& name);
    // 360 new sparks (stage 1 for the first num1, 2 for the next num2, else 0),
    // then uploadParticles.
    void createParticles();
    // Uploads emitter.particles (5,760 bytes) into frameBuffer.
    void uploadParticles();
    // a + (b − a) × ((random() mod 100000) + 1) ÷ 100000: in (a, b], steps of 1e-5.
    static float randomFloatBetween(float a, float b);

    // Base colour and the colour larger sparks shift toward (alpha ignored).
    std::shared_ptr<UIColor> lightColor() const;
    void setLightColor(const std::shared_ptr<UIColor>& color);
    std::shared_ptr<UIColor> deltaLightColor() const;
    void setDeltaLightColor(const std::shared_ptr<UIColor>& color);

    // The colour buffer as last drawn, top row first, RGBA (premultiplied);
    // empty before the first draw.
    std::vector<std::uint8_t> readPixels();
    // The buffer's size in pixels (0 × 0 before the first draw).
    int drawableWidth() const;
    int drawableHeight() const;
    CGFloat contentScaleFactor() const { return contentScaleFactor_; }

    // Seconds since play; infinity while never played.
    float timeCurrent = std::numeric_limits<float>::infinity();
    ZUNExplosionBorderEmitter emitter;
    std::uint32_t frameBuffer = 0;  // the particles' array buffer
    std::uint32_t texture = 0;      // the spark texture
    std::function<void()> completedBlock;
    std::shared_ptr<ZUNExplosionBorderShader> emitterShader;

    // Use initWithFrame.
    ZUNExplosionBorderView(PassKey<ZUNExplosionBorderView>, CGRect frame, std::unique_ptr<PlatformGLContext> context);

private:
    bool setUp(std::string* error);

    std::unique_ptr<PlatformGLContext> context_;
    CGFloat contentScaleFactor_ = 2.0;
    bool drawn_ = false;
};
