/*
 * Plays a burst of sparks whose random particles are built on the CPU once per play and then
 * animated by uniforms alone. initWithFrame builds the program, buffer name and texture; play
 * resets timeCurrent, uploads new particles and registers for ticks. Each tick enters through
 * render, which advances timeCurrent and goes through display to drawFrame, or calls stop once
 * timeMax is passed. timeCurrent is the state that decides between an empty and a drawn frame.
 */
#include "General/Controls/ZUNExplosionBorderView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "General/Controls/ZUNExplosionBorderShader.h"
#include "General/Controls/ZUNExplosionBorderViewDisplayLink.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/CADisplayLink.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/OpenGLES/PlatformGLContext.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"

#if ZUN_HAS_GLES
#include <GLES2/gl2.h>
#endif

namespace {

// Makes a context current for one scope and no context current after it.
class ExplosionBorderCurrentContext {
public:
    // These guards must not be nested: the inner one's destructor leaves no context current for
    // the rest of the outer scope. When makeCurrent fails, the destructor clears nothing.
    explicit ExplosionBorderCurrentContext(PlatformGLContext* context) : current_(context && context->makeCurrent()) {}
    ~ExplosionBorderCurrentContext() {
        if (current_) PlatformGLContext::clearCurrent();
    }
    explicit operator bool() const { return current_; }

private:
    bool current_;
};

std::shared_ptr<UIColor> explosionBorderColor(const std::array<float, 3>& rgb) {
    return UIColor::colorWithRed(rgb[0], rgb[1], rgb[2], 1);
}

// A null colour leaves rgb as it was. The components start at 0, so one that getRed does not write
// is stored as 0.
void explosionBorderStoreColor(const std::shared_ptr<UIColor>& color, std::array<float, 3>& rgb) {
    if (!color) return;
    CGFloat r = 0, g = 0, b = 0, a = 0;
    color->getRed(&r, &g, &b, &a);
    rgb = {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
}

}  // namespace

ZUNExplosionBorderView::ZUNExplosionBorderView(PassKey<ZUNExplosionBorderView>, CGRect frame,
                                               std::unique_ptr<PlatformGLContext> context)
    : UIView(frame), context_(std::move(context)) {}

// The view is already complete as an object when setUp fails, so its destructor runs and releases
// whatever was made; names still 0 are skipped there.
std::shared_ptr<ZUNExplosionBorderView> ZUNExplosionBorderView::initWithFrame(
    CGRect frame, std::unique_ptr<PlatformGLContext> context, std::string* error) {
    if (!context) {
        if (error) *error = "no OpenGL ES context";
        return nullptr;
    }
    auto view = std::make_shared<ZUNExplosionBorderView>(PassKey<ZUNExplosionBorderView>(), frame, std::move(context));
    if (!view->setUp(error)) return nullptr;
    return view;
}

bool ZUNExplosionBorderView::setUp(std::string* error) {
    timeCurrent = 0;
    emitter = ZUNExplosionBorderEmitter();
    setUserInteractionEnabled(false);
    setContentMode(UIViewContentModeRedraw);
    {
        // loadShader and loadTexture take no guard of their own and rely on this one. The inner
        // braces end it before the view's remaining properties are set.
        ExplosionBorderCurrentContext current(context_.get());
        if (!current) {
            if (error) *error = "the OpenGL ES context cannot be made current";
            return false;
        }
        if (!loadShader(error)) return false;
#if ZUN_HAS_GLES
        // Only the name is made here; the buffer gets its storage when uploadParticles first calls
        // glBufferData.
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        frameBuffer = buffer;
#endif
        // No result is checked, so a failed texture does not fail the set-up.
        loadTexture("spark");
    }
    setOpaque(false);
    layer()->setOpaque(false);
    // Infinity marks the idle state: it is greater than timeMax, so drawFrame clears the buffer
    // and draws no points until play sets 0.
    timeCurrent = std::numeric_limits<float>::infinity();
    contentScaleFactor_ = 2.0;
    return true;
}

// GL names can only be deleted with their context current, and context_ is still alive here
// because members are destroyed after this body. The program is deleted even if someone else still
// holds emitterShader, so such a copy must not be drawn with afterwards.
ZUNExplosionBorderView::~ZUNExplosionBorderView() {
#if ZUN_HAS_GLES
    ExplosionBorderCurrentContext current(context_.get());
    if (!current) return;
    if (texture) {
        const GLuint name = texture;
        glDeleteTextures(1, &name);
    }
    if (frameBuffer) {
        const GLuint name = frameBuffer;
        glDeleteBuffers(1, &name);
    }
    if (emitterShader && emitterShader->program) glDeleteProgram(static_cast<GLuint>(emitterShader->program));
#endif
}

// Needs a current context. emitterShader is replaced only after a successful build, so a failure
// keeps the previous one.
bool ZUNExplosionBorderView::loadShader(std::string* error) {
    auto shader = std::make_shared<ZUNExplosionBorderShader>();
    if (!shader->loadShader(error)) return false;
    emitterShader = shader;
#if ZUN_HAS_GLES
    glUseProgram(static_cast<GLuint>(shader->program));
#endif
    return true;
}

// Needs a current context. Every early return leaves texture at its previous value, which is 0 on
// a new view.
void ZUNExplosionBorderView::loadTexture(const std::string& name) {
#if ZUN_HAS_GLES
    const auto path = NSBundle::mainBundle()->pathForResource(name, "png");
    const auto image = path ? UIImage::imageWithContentsOfFile(*path) : nullptr;
    if (!image) return;
    const auto& pixels = image->pixelData();
    const auto width = static_cast<std::size_t>(image->pixelSize().width);
    const auto height = static_cast<std::size_t>(image->pixelSize().height);
    // The row copies below rely on exactly four bytes per pixel: a 32 × 32 image must hold 4,096
    // bytes, or the loop would read past the end or misplace rows.
    if (pixels.empty() || pixels.size() != width * height * 4) return;
    // Origin at the bottom left: the last row first.
    std::vector<std::uint8_t> flipped(pixels.size());
    // For 32 × 32 pixels the stride is 128, so output row 0 is copied from byte 31 × 128 = 3,968.
    const std::size_t stride = width * 4;
    for (std::size_t row = 0; row < height; ++row) {
        std::copy_n(pixels.begin() + static_cast<long>((height - 1 - row) * stride), stride,
                    flipped.begin() + static_cast<long>(row * stride));
    }
    GLuint name_ = 0;
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    // The rows are tightly packed. With four-byte pixels the default alignment of 4 would fit too;
    // 1 makes the upload independent of that.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, flipped.data());
    // Any size (no mipmaps, edges clamped), as GL ES 2 requires of textures
    // whose sides are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // texture is assigned only after this check, so a rejected upload never becomes the one drawn.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name_);
        return;
    }
    texture = name_;
#else
    (void)name;
#endif
}

// The remainder runs from 0 to 99,999 and is raised by 1, so a itself is not produced before
// rounding to float. Between 0 and 1, a remainder of 49,999 gives 0.5 and one of 0 gives 0.00001,
// hence no spark has size 0.
float ZUNExplosionBorderView::randomFloatBetween(float a, float b) {
    const double unit = static_cast<double>((::random() % 100000) + 1) / 100000.0;
    return static_cast<float>(a + (static_cast<double>(b) - a) * unit);
}

// With num1 = 28 and num2 = 128, indices 0 to 27 get stage 1, 28 to 155 stage 2, and 156 to 359
// stage 0. The visible sparks must stay at the front, because drawFrame draws a single run from
// vertex 0. Angles are whole degrees from 0 to 359, so sparks can share one; seed1 stays below 1.
void ZUNExplosionBorderView::createParticles() {
    const std::uint32_t num1 = emitter.num1, num12 = emitter.num1 + emitter.num2;
    for (std::size_t i = 0; i < emitter.particles.size(); ++i) {
        auto& particle = emitter.particles[i];
        particle.theta = static_cast<float>(static_cast<double>(::arc4random() % 360) * M_PI / 180.0);
        particle.size = randomFloatBetween(0, 1);
        particle.seed1 = static_cast<float>(::arc4random() % 32767) / 32767.0f;
        particle.stage = i < num1 ? 1.0f : i < num12 ? 2.0f : 0.0f;
    }
    uploadParticles();
}

// Takes its own guard, so it must be called with no other guard open. Each call replaces the
// buffer's whole storage; if the context cannot be made current, the old contents stay.
void ZUNExplosionBorderView::uploadParticles() {
#if ZUN_HAS_GLES
    ExplosionBorderCurrentContext current(context_.get());
    if (!current) return;
    glBindBuffer(GL_ARRAY_BUFFER, frameBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(emitter.particles), emitter.particles.data(), GL_STATIC_DRAW);
#endif
}

// Also restarts a view that is still playing: the registry does not add it twice. Registration
// holds the view strongly, so it stays alive until stop even if its other owners let go.
void ZUNExplosionBorderView::play() {
    ZUN_ASSERT_MAIN_THREAD();
    timeCurrent = 0;
    createParticles();
    ZUNExplosionBorderViewDisplayLink::registerExplosionBorderView(self<ZUNExplosionBorderView>());
}

void ZUNExplosionBorderView::stop() {
    ZUN_ASSERT_MAIN_THREAD();
    // The block commonly removes this view from its superview, the last owner
    // but the one held here.
    auto keepAlive = self<ZUNExplosionBorderView>();
    // Unregistering comes before the block so that a block calling play again stays registered; in
    // the other order this line would undo the restart.
    ZUNExplosionBorderViewDisplayLink::unregisterExplosionBorderView(keepAlive);
    // The local copy lets the block replace or clear completedBlock while it runs. Nothing checks
    // that the view was playing, so stop on an idle view runs the block too.
    if (auto block = completedBlock) block();
}

// With a nominal frame of 1/30 s, tick 55 reaches about 1.833 s and still draws; tick 56 reaches
// about 1.867 s, passes 1.85 and stops. That last tick draws nothing, so the colour buffer keeps
// the frame before it.
void ZUNExplosionBorderView::render(CADisplayLink& displayLink) {
    timeCurrent += static_cast<float>(displayLink.duration());
    if (timeCurrent > emitter.timeMax) {
        stop();
        return;
    }
    display();
}

void ZUNExplosionBorderView::display() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!context_) return;
    const CGRect rect = bounds();
    // Bounds of 320 × 200 at scale 2 give 640 × 400 pixels. Empty bounds still ask for 1 × 1, so
    // the buffer never gets a zero side.
    const int width = std::max(1, static_cast<int>(std::lround(rect.size.width * contentScaleFactor_)));
    const int height = std::max(1, static_cast<int>(std::lround(rect.size.height * contentScaleFactor_)));
    if (!context_->setDrawableSize(width, height)) return;
    drawFrame(rect);
}

void ZUNExplosionBorderView::drawFrame(CGRect rect) {
    (void)rect;
#if ZUN_HAS_GLES
    ExplosionBorderCurrentContext current(context_.get());
    if (!current) return;
    // Set even when the frame is only cleared, and never reset: from here on readPixels and the
    // drawable sizes ask the context.
    drawn_ = true;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear above has already run, so an idle or ended view shows transparent pixels. The
    // negated comparison also rejects a NaN time.
    if (!(timeCurrent <= emitter.timeMax) || !emitterShader) return;
    const auto& shader = *emitterShader;
    glUseProgram(static_cast<GLuint>(shader.program));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Radii are in half widths in both directions: y is scaled by the aspect.
    const CGRect frame = this->frame();
    // In a 320 × 160 view the aspect is 2, so a spark 0.5 above the centre lands at y = 1, the top
    // edge: 0.5 half widths are 80 points, which is half the height.
    const float aspect = frame.size.height > 0 ? static_cast<float>(frame.size.width / frame.size.height) : 1.0f;
    const float projection[16] = {1, 0, 0, 0, 0, aspect, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(shader.uProjectionMatrix, 1, GL_FALSE, projection);
    glUniform3f(shader.uColor, emitter.color[0], emitter.color[1], emitter.color[2]);
    glUniform3f(shader.uDeltaColor, emitter.deltaColor[0], emitter.deltaColor[1], emitter.deltaColor[2]);
    glUniform1f(shader.uTime, timeCurrent / emitter.timeMax);
    glUniform1f(shader.uD1, emitter.d1);
    glUniform1f(shader.uD2, emitter.d2);
    glUniform1f(shader.uD3, emitter.d3);
    glUniform1f(shader.uT1, emitter.t1);
    glUniform1f(shader.uT2, emitter.t2);
    glUniform1f(shader.uT3, emitter.t3);
    glUniform1i(shader.uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);

    // Must be bound before glVertexAttribPointer, which records the bound buffer and takes its
    // last argument as a byte offset into it.
    glBindBuffer(GL_ARRAY_BUFFER, frameBuffer);
    // The order must match the fields of ZUNExplosionBorderParticle, because the index gives the
    // offset: aSeed1 at index 2 reads from byte 8. A negative location means the linked program
    // has no such active attribute, so it is skipped.
    const std::int32_t attributes[] = {shader.aTheta, shader.aSize, shader.aSeed1, shader.aStage};
    for (std::size_t i = 0; i < 4; ++i) {
        if (attributes[i] < 0) continue;
        glEnableVertexAttribArray(static_cast<GLuint>(attributes[i]));
        glVertexAttribPointer(static_cast<GLuint>(attributes[i]), 1, GL_FLOAT, GL_FALSE,
                              sizeof(ZUNExplosionBorderParticle), reinterpret_cast<const void*>(i * sizeof(float)));
    }
    // The cap keeps the draw inside the 360 uploaded vertices if num1 and num2 are raised; the
    // defaults give 156.
    const std::uint32_t count =
        std::min<std::uint32_t>(emitter.num1 + emitter.num2, ZUNExplosionBorderEmitter::kParticleCount);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(count));
    for (auto attribute : attributes) {
        if (attribute >= 0) glDisableVertexAttribArray(static_cast<GLuint>(attribute));
    }
#endif
}

std::shared_ptr<UIColor> ZUNExplosionBorderView::lightColor() const {
    return explosionBorderColor(emitter.color);
}

// The colour is sent as a uniform with each drawn frame, so a change during play shows from the
// next frame without a new upload.
void ZUNExplosionBorderView::setLightColor(const std::shared_ptr<UIColor>& color) {
    explosionBorderStoreColor(color, emitter.color);
}

std::shared_ptr<UIColor> ZUNExplosionBorderView::deltaLightColor() const {
    return explosionBorderColor(emitter.deltaColor);
}

void ZUNExplosionBorderView::setDeltaLightColor(const std::shared_ptr<UIColor>& color) {
    explosionBorderStoreColor(color, emitter.deltaColor);
}

std::vector<std::uint8_t> ZUNExplosionBorderView::readPixels() {
    if (!context_ || !drawn_) return {};
    return context_->readPixels();
}

int ZUNExplosionBorderView::drawableWidth() const {
    return context_ && drawn_ ? context_->width() : 0;
}

int ZUNExplosionBorderView::drawableHeight() const {
    return context_ && drawn_ ? context_->height() : 0;
}
