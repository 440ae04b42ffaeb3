#include "General/Controls/ZUNShaderProcessor.h"

#if ZUN_HAS_GLES
#include <GLES2/gl2.h>
#endif

#include <vector>

namespace {

constexpr int kShaderProcessorLogLimit = 1024;

void shaderProcessorFail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
}

}  // namespace

bool ZUNShaderProcessor::isAvailable() {
#if ZUN_HAS_GLES
    return true;
#else
    return false;
#endif
}

std::uint32_t ZUNShaderProcessor::BuildShader(const char* source, std::uint32_t type, std::string* error) {
#if ZUN_HAS_GLES
    if (!source) {
        shaderProcessorFail(error, "no shader source");
        return 0;
    }
    const GLuint shader = glCreateShader(type);
    if (shader == 0) {
        shaderProcessorFail(error, "no shader object (no current context?)");
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        std::vector<char> log(kShaderProcessorLogLimit, '\0');
        GLsizei length = 0;
        glGetShaderInfoLog(shader, kShaderProcessorLogLimit, &length, log.data());
        glDeleteShader(shader);
        shaderProcessorFail(error, "shader does not compile: " + std::string(log.data(), static_cast<size_t>(length)));
        return 0;
    }
    return shader;
#else
    (void)source;
    (void)type;
    shaderProcessorFail(error, "this build has no OpenGL ES");
    return 0;
#endif
}

std::uint32_t ZUNShaderProcessor::BuildProgram(const char* vertexSource, const char* fragmentSource,
                                               std::string* error) {
#if ZUN_HAS_GLES
    const GLuint vertex = BuildShader(vertexSource, GL_VERTEX_SHADER, error);
    if (vertex == 0) return 0;
    const GLuint fragment = BuildShader(fragmentSource, GL_FRAGMENT_SHADER, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (status != GL_TRUE) {
        std::vector<char> log(kShaderProcessorLogLimit, '\0');
        GLsizei length = 0;
        glGetProgramInfoLog(program, kShaderProcessorLogLimit, &length, log.data());
        glDeleteProgram(program);
        shaderProcessorFail(error, "program does not link: " + std::string(log.data(), static_cast<size_t>(length)));
        return 0;
    }
    return program;
#else
    (void)vertexSource;
    (void)fragmentSource;
    shaderProcessorFail(error, "this build has no OpenGL ES");
    return 0;
#endif
}
