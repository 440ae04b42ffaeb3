#pragma once
#include <cstdint>
#include <string>

// The radii (in half view widths) and times (fractions of the effect) of
// the sparks' motion.
struct ZUNExplosionBorderParameters {
    float d1 = 0.15f, d2 = 0.2f, d3 = 0.85f;
    float t1 = 0.15f, t2 = 0.26f, t3 = 0.9f;
};

// The program of the explosion border effect and the locations of its
// attributes (a…) and uniforms (u…). All motion, size and colour of a spark
// is computed in the vertex shader from the particle's four numbers (theta,
// size, seed1, stage) and the normalised time u (0 … 1 over the effect).
class ZUNExplosionBorderShader {
public:
    // Builds the program in the current context and reads every location.
    // False (with the driver's reason in error) when it does not compile or
    // link; nothing is stored then.
    bool loadShader(std::string* error = nullptr);

    std::int32_t program = 0;
    std::int32_t aTheta = -1;
    std::int32_t aStage = -1;
    std::int32_t uProjectionMatrix = -1;
    std::int32_t aSize = -1;
    std::int32_t uColor = -1;
    std::int32_t uDeltaColor = -1;
    std::int32_t uTexture = -1;
    std::int32_t uTime = -1;
    std::int32_t uD1 = -1;
    std::int32_t uD2 = -1;
    std::int32_t uD3 = -1;
    std::int32_t uT1 = -1;
    std::int32_t uT2 = -1;
    std::int32_t uT3 = -1;
    std::int32_t aSeed1 = -1;

    static const char* vertexShaderSource();
    static const char* fragmentShaderSource();

    // The vertex shader's maths on the CPU (single precision, as the GPU),
    // for tests and for placing things beside the bursts.
    using Parameters = ZUNExplosionBorderParameters;
    // fract(sin(12.9898 a + 78.233 b) × 43758.5453)
    static float rand(float a, float b);
    // The spark's distance from the centre at time u; −1 when it is not shown.
    static float radius(float size, float seed1, float stage, float u, const Parameters& parameters = Parameters());
    // Pixels: 0 when hidden, else size × 20 + 5.
    static float pointSize(float radius, float size);
    // 1 until u = 0.2, then falling linearly to 0 at u = t3 (the uniform).
    static float alpha(float u, const Parameters& parameters = Parameters());
};
