#pragma once
#include <cstdint>
#include <string>

// Compiles shader sources and links them into an OpenGL ES 2 program in the
// current context. A source that does not compile or a program that does not
// link is an error the caller gets back (with the driver's log, at most 1,024
// characters), never an exit of the process.
class ZUNShaderProcessor {
public:
    // The program name, or 0 with the reason in error. The shader objects are
    // deleted once linked (they stay attached to the program).
    static std::uint32_t BuildProgram(const char* vertexSource, const char* fragmentSource,
                                      std::string* error = nullptr);
    // type: GL_VERTEX_SHADER or GL_FRAGMENT_SHADER. The shader name, or 0.
    static std::uint32_t BuildShader(const char* source, std::uint32_t type, std::string* error = nullptr);
    // Whether GL calls can be made in this build.
    static bool isAvailable();
};
