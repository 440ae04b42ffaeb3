#include "General/Controls/ZUNExplosionBorderShader.h"

#include <cmath>

#include "General/Controls/ZUNShaderProcessor.h"

#if ZUN_HAS_GLES
#include <GLES2/gl2.h>
#endif

namespace {

// A stage-1 spark whose window is empty (seed1 = 0) shows at its start
// radius for that one instant instead of dividing by zero. A hidden spark
// (radius −1) is placed outside the clip volume, since a point size of 0 is
// raised to the driver's smallest (one pixel).
const char* const kExplosionBorderVertexShader = R"(
attribute float aTheta;
attribute float aSize;
attribute float aSeed1;
attribute float aStage;
uniform mat4 uProjectionMatrix;
uniform vec3 uColor;
uniform vec3 uDeltaColor;
uniform float uTime;
uniform float uD1;
uniform float uD2;
uniform float uD3;
uniform float uT1;
uniform float uT2;
uniform float uT3;
varying vec4 vShade;

float rand(float a, float b) {
    return fract(sin(12.9898 * a + 78.233 * b) * 43758.5453);
}

void main() {
    float d1 = uD1 + 0.2 * rand(aSeed1, aSeed1);
    float d2 = uD2 + 0.2 * rand(d1, d1);
    float d3 = uD3 + 0.2 * rand(d2, d2);
    float t1 = uT1 + 0.1 * rand(d3, d3);
    float t2 = uT2;
    float t3 = uT3 + 0.1 * rand(t2, t2);
    float t4 = 1.5;
    float s = t1 * aSize;
    float e = s + 0.25 * aSeed1;
    float ea = (d3 - d2) / ((t3 * t3 - t2 * t2) - 2.0 * t4 * (t3 - t2));
    float eb = -2.0 * ea * t4;
    float ec = d2 - ea * t2 * t2 - eb * t2;
    float u = uTime;
    float d = -1.0;
    if (aStage > 0.5 && aStage < 1.5 && u >= s && u <= e) {
        d = e > s ? d1 - ((u - s) / (e - s)) * d1 : d1;
    } else if (aStage > 1.5 && aStage < 2.5 && u >= t2 && u < t3) {
        d = ea * u * u + eb * u + ec;
    }
    gl_PointSize = d < -0.5 ? 0.0 : aSize * 20.0 + 5.0;
    gl_Position = uProjectionMatrix * vec4(d * cos(aTheta), d * sin(aTheta), 0.0, 1.0);
    // Drivers draw points at least one pixel wide: a hidden spark leaves the
    // clip volume so it is not drawn as a dot on the unit circle.
    if (d < -0.5) gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
    float alpha = u < 0.2 ? 1.0 : 1.0 - (u - 0.2) / (uT3 - 0.2);
    vec3 delta = uDeltaColor - uColor;
    delta = delta - 0.15 + 0.3 * vec3(rand(delta.r, delta.r), rand(delta.g, delta.g), rand(delta.b, delta.b));
    vShade = vec4(aSize * delta, alpha);
}
)";

const char* const kExplosionBorderFragmentShader = R"(
precision highp float;
uniform sampler2D uTexture;
uniform vec3 uColor;
varying vec4 vShade;

void main() {
    vec4 spark = texture2D(uTexture, gl_PointCoord);
    vec4 colour = vec4(clamp(uColor + vShade.rgb, 0.0, 1.0), vShade.a);
    gl_FragColor = spark.a * colour;
}
)";

float explosionBorderFract(float x) {
    return x - std::floor(x);
}

}  // namespace

const char* ZUNExplosionBorderShader::vertexShaderSource() {
    return kExplosionBorderVertexShader;
}

const char* ZUNExplosionBorderShader::fragmentShaderSource() {
    return kExplosionBorderFragmentShader;
}

bool ZUNExplosionBorderShader::loadShader(std::string* error) {
    const std::uint32_t built =
        ZUNShaderProcessor::BuildProgram(kExplosionBorderVertexShader, kExplosionBorderFragmentShader, error);
    if (built == 0) return false;
#if ZUN_HAS_GLES
    const GLuint name = built;
    program = static_cast<std::int32_t>(name);
    uProjectionMatrix = glGetUniformLocation(name, "uProjectionMatrix");
    aSize = glGetAttribLocation(name, "aSize");
    aTheta = glGetAttribLocation(name, "aTheta");
    aSeed1 = glGetAttribLocation(name, "aSeed1");
    aStage = glGetAttribLocation(name, "aStage");
    uColor = glGetUniformLocation(name, "uColor");
    uDeltaColor = glGetUniformLocation(name, "uDeltaColor");
    uTime = glGetUniformLocation(name, "uTime");
    uTexture = glGetUniformLocation(name, "uTexture");
    uD1 = glGetUniformLocation(name, "uD1");
    uD2 = glGetUniformLocation(name, "uD2");
    uD3 = glGetUniformLocation(name, "uD3");
    uT1 = glGetUniformLocation(name, "uT1");
    uT2 = glGetUniformLocation(name, "uT2");
    uT3 = glGetUniformLocation(name, "uT3");
#endif
    return true;
}

float ZUNExplosionBorderShader::rand(float a, float b) {
    return explosionBorderFract(std::sin(12.9898f * a + 78.233f * b) * 43758.5453f);
}

float ZUNExplosionBorderShader::radius(float size, float seed1, float stage, float u, const Parameters& p) {
    const float d1 = p.d1 + 0.2f * rand(seed1, seed1);
    const float d2 = p.d2 + 0.2f * rand(d1, d1);
    const float d3 = p.d3 + 0.2f * rand(d2, d2);
    const float t1 = p.t1 + 0.1f * rand(d3, d3);
    const float t2 = p.t2;
    const float t3 = p.t3 + 0.1f * rand(t2, t2);
    const float t4 = 1.5f;
    const float s = t1 * size;
    const float e = s + 0.25f * seed1;
    const float ea = (d3 - d2) / ((t3 * t3 - t2 * t2) - 2.0f * t4 * (t3 - t2));
    const float eb = -2.0f * ea * t4;
    const float ec = d2 - ea * t2 * t2 - eb * t2;
    if (stage == 1.0f && u >= s && u <= e) return e > s ? d1 - ((u - s) / (e - s)) * d1 : d1;
    if (stage == 2.0f && u >= t2 && u < t3) return ea * u * u + eb * u + ec;
    return -1.0f;
}

float ZUNExplosionBorderShader::pointSize(float radius, float size) {
    return radius < -0.5f ? 0.0f : size * 20.0f + 5.0f;
}

float ZUNExplosionBorderShader::alpha(float u, const Parameters& p) {
    return u < 0.2f ? 1.0f : 1.0f - (u - 0.2f) / (p.t3 - 0.2f);
}
