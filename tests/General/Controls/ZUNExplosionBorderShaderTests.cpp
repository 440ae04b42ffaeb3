/*
 * Checks the particle maths of the explosion border on the CPU and then the real shader on a 64 ×
 * 64 GL context. The static functions give a spark's radius, point size and alpha at a given time;
 * the frame test draws two sparks and uses the same radius function to predict which pixels they
 * light. The GL tests need a build with OpenGL ES and a context that could be created, while the
 * timeline test needs neither.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "General/Controls/ZUNExplosionBorderShader.h"
#include "General/Controls/ZUNShaderProcessor.h"
#include "Platform/OpenGLES/PlatformGLContext.h"
#include "TestRequirements.h"

#if __has_include(<GLES2/gl2.h>)
#include <GLES2/gl2.h>
// Guards the one test that calls GL directly; the others go through the wrappers and build without
// this header.
#define ZUN_TEST_HAS_GLES 1
#endif

namespace {

TEST(ZUNExplosionBorderTimeline, RadiusSizeAndAlphaOverTime) {
    using Shader = ZUNExplosionBorderShader;
    struct Case {
        float size, seed1, stage, u;
        bool shown;
    };
    // Stage 1 shows from t1 × size for 0.25 × seed1; stage 2 from 0.26 until t3
    // (0.9 … 1.0); stage 0 never.
    const std::vector<Case> cases = {
        {0.5f, 0.8f, 1, 0.0f, false},  {0.0f, 0.8f, 1, 0.0f, true},   {0.0f, 0.8f, 1, 0.2f, true},
        {0.0f, 0.8f, 1, 0.21f, false}, {1.0f, 0.5f, 2, 0.25f, false}, {1.0f, 0.5f, 2, 0.26f, true},
        {1.0f, 0.5f, 2, 0.89f, true},  {1.0f, 0.5f, 2, 1.0f, false},  {1.0f, 0.5f, 0, 0.5f, false},
        {0.0f, 0.0f, 1, 0.0f, true},  // an empty stage-1 window: shown once, no NaN
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " u " << c.u);
        const float r = Shader::radius(c.size, c.seed1, c.stage, c.u);
        EXPECT_FALSE(std::isnan(r));
        // A hidden particle is marked by a radius below −0.5. The limit is not 0, so a spark that
        // rounding puts slightly below the centre still counts as shown.
        EXPECT_EQ(r >= -0.5f, c.shown);
        // The point size grows with the particle: 5 for size 0, 15 for 0.5 and 25 for 1. A hidden
        // particle gets 0.
        EXPECT_EQ(Shader::pointSize(r, c.size), c.shown ? c.size * 20 + 5 : 0);
    }
    // Stage 1 flies inward to the centre, stage 2 outward from 0.2…0.4 to 0.85…1.05.
    const float start1 = Shader::radius(0, 0.8f, 1, 0);
    EXPECT_GE(start1, 0.15f);
    EXPECT_LT(start1, 0.35f);
    // 0.2 is the end of this particle's window, the moment at which it has to reach the centre.
    EXPECT_NEAR(Shader::radius(0, 0.8f, 1, 0.2f), 0, 1e-5);
    const float start2 = Shader::radius(1, 0.5f, 2, 0.26f);
    const float late2 = Shader::radius(1, 0.5f, 2, 0.89f);
    EXPECT_GE(start2, 0.2f);
    EXPECT_LT(start2, 0.4f);
    EXPECT_GT(late2, start2);
    EXPECT_LT(late2, 1.05f);
    EXPECT_FLOAT_EQ(Shader::alpha(0.1f), 1);
    EXPECT_FLOAT_EQ(Shader::alpha(0.55f), 0.5f);
    EXPECT_NEAR(Shader::alpha(0.9f), 0, 1e-6);
}

class ZUNExplosionBorderShaderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context = PlatformGLContext::create(64, 64, &error);
        // The build is checked first, so a build without GL is reported as such and not through
        // the error of a failed context. If either is missing, SetUp() returns before it uses the
        // context, which may be null.
        if (!requireCapability(ZUNShaderProcessor::isAvailable(), "OpenGL ES (this build has none)") ||
            !requireCapability(context != nullptr, "OpenGL ES (" + error + ")")) {
            return;
        }
        ASSERT_TRUE(context->makeCurrent());
    }
    // The context member is destroyed only after this runs, so it is no longer current when it
    // goes away.
    void TearDown() override { PlatformGLContext::clearCurrent(); }
    std::unique_ptr<PlatformGLContext> context;
};

TEST_F(ZUNExplosionBorderShaderTest, CompilesLinksAndFindsEveryLocation) {
    ZUNExplosionBorderShader shader;
    std::string error;
    ASSERT_TRUE(shader.loadShader(&error)) << error;
    EXPECT_NE(shader.program, 0);
    for (auto location : {shader.aTheta, shader.aStage, shader.aSize, shader.aSeed1, shader.uProjectionMatrix,
                          shader.uColor, shader.uDeltaColor, shader.uTexture, shader.uTime, shader.uD1, shader.uD2,
                          shader.uD3, shader.uT1, shader.uT2, shader.uT3}) {
        // GL returns −1 for a name that is not an active variable of the program, so this catches
        // a misspelt name as well as one the linker dropped as unused.
        EXPECT_GE(location, 0);
    }
}

TEST_F(ZUNExplosionBorderShaderTest, ShadersThatFailAreReportedNotFatal) {
    std::string error;
    EXPECT_EQ(ZUNShaderProcessor::BuildProgram("void main() { nonsense }",
                                               ZUNExplosionBorderShader::fragmentShaderSource(), &error),
              0u);
    EXPECT_NE(error.find("does not compile"), std::string::npos) << error;
    // Compiles, but the fragment shader reads a varying the vertex shader lacks.
    error.clear();
    EXPECT_EQ(ZUNShaderProcessor::BuildProgram("void main() { gl_Position = vec4(0.0); }",
                                               "precision highp float; varying vec4 vMissing;\n"
                                               "void main() { gl_FragColor = vMissing; }",
                                               &error),
              0u);
    EXPECT_NE(error.find("does not link"), std::string::npos) << error;
    // A driver's log can be of any length; the message must stay within 1024 + 64 = 1088 bytes.
    EXPECT_LE(error.size(), 1024u + 64u);
}

#if ZUN_TEST_HAS_GLES
TEST_F(ZUNExplosionBorderShaderTest, AFrameShowsTheBurstWhereTheMathsPutsIt) {
    ZUNExplosionBorderShader shader;
    ASSERT_TRUE(shader.loadShader());
    glUseProgram(static_cast<GLuint>(shader.program));
    // Two stage-2 sparks: to the right (theta 0) and upwards (theta π/2).
    const float u = 0.6f, size = 1.0f, seed1 = 0.5f;
    // Each particle is four floats, or 16 bytes, in the order theta, size, seed1, stage. The
    // attribute setup below relies on this order.
    const float particles[] = {0.0f, size, seed1, 2.0f, static_cast<float>(M_PI / 2), size, seed1, 2.0f};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(particles), particles, GL_STATIC_DRAW);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With the identity matrix a radius is directly a distance in clip space, where the centre is
    // 0 and the edge of the image is 1.
    const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(shader.uProjectionMatrix, 1, GL_FALSE, projection);
    glUniform3f(shader.uColor, 68 / 255.0f, 122 / 255.0f, 210 / 255.0f);
    glUniform3f(shader.uDeltaColor, 98 / 255.0f, 152 / 255.0f, 240 / 255.0f);
    glUniform1f(shader.uTime, u);
    // These values have to agree with the constants behind ZUNExplosionBorderShader::radius(),
    // because that function predicts below where the sparks are drawn.
    glUniform1f(shader.uD1, 0.15f);
    glUniform1f(shader.uD2, 0.2f);
    glUniform1f(shader.uD3, 0.85f);
    glUniform1f(shader.uT1, 0.15f);
    glUniform1f(shader.uT2, 0.26f);
    glUniform1f(shader.uT3, 0.9f);
    glUniform1i(shader.uTexture, 0);
    // Listed in the order of the floats in a particle, not in that of the shader's fields: index i
    // becomes byte offset i × 4, so aStage, the last, reads at 12.
    const GLint attributes[] = {shader.aTheta, shader.aSize, shader.aSeed1, shader.aStage};
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(attributes[i]));
        glVertexAttribPointer(static_cast<GLuint>(attributes[i]), 1, GL_FLOAT, GL_FALSE, 16,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(i * 4)));
    }
    glDrawArrays(GL_POINTS, 0, 2);
    // GL keeps an error until it is asked for, so this one check covers all the calls since the
    // setup.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteBuffers(1, &buffer);
    const auto pixels = context->readPixels();
    ASSERT_EQ(pixels.size(), 64u * 64u * 4u);
    // Four bytes per pixel with alpha last, in rows of 64: pixel (33, 32) has its alpha at (32 ×
    // 64 + 33) × 4 + 3 = 8327.
    const auto alphaAt = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * 64 + x) * 4 + 3]; };

    const float r = ZUNExplosionBorderShader::radius(size, seed1, 2, u);
    // Stops here if the particle is hidden, since a negative radius would make the pixel positions
    // below meaningless.
    ASSERT_GT(r, 0.2f);
    // Maps clip space from −1…1 to 0…64. A radius of 0.5 would give column 48 here and row 16 for
    // the upward spark, because rows count from the top.
    const int right = static_cast<int>((r + 1) / 2 * 64);  // x of the spark at theta 0
    const int up = static_cast<int>((1 - r) / 2 * 64);     // y (top row first) of the spark at theta π/2
    EXPECT_GT(alphaAt(right, 32), 0);
    EXPECT_GT(alphaAt(32, up), 0);
    EXPECT_EQ(alphaAt(32, 32), 0);          // nothing at the centre
    EXPECT_EQ(alphaAt(64 - right, 32), 0);  // nor on the side without a spark
}
#endif
#undef ZUN_TEST_HAS_GLES

}  // namespace
