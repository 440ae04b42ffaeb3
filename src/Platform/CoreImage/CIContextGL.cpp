// CIContext's GL form: images drawn as textured quads into the current frame
// buffer with OpenGL ES 2.
#include <cstdint>
#include <vector>

#include "Platform/CoreImage/CIContext.h"
#include "Platform/CoreImage/CIImage.h"
#include "Platform/OpenGLES/EAGLContext.h"

#ifdef ZUN_HAS_GLES
#include <GLES2/gl2.h>
#endif

struct CIContext::GLState {
#ifdef ZUN_HAS_GLES
    GLuint program = 0;
    GLuint texture = 0;
    GLint position = -1, texCoord = -1, sampler = -1;
#endif
};

CIContext::CIContext() = default;

CIContext::~CIContext() {
#ifdef ZUN_HAS_GLES
    if (gl_ && glContext_ && EAGLContext::setCurrentContext(glContext_)) {
        if (gl_->texture) glDeleteTextures(1, &gl_->texture);
        if (gl_->program) glDeleteProgram(gl_->program);
        EAGLContext::setCurrentContext(nullptr);
    }
#endif
}

std::shared_ptr<CIContext> CIContext::contextWithEAGLContext(std::shared_ptr<EAGLContext> context,
                                                             CIContextOptions options) {
    auto made = std::make_shared<CIContext>();
    made->glContext_ = std::move(context);
    made->options_ = options;
    return made;
}

#ifdef ZUN_HAS_GLES
namespace {

GLuint ciContextShader(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint ciContextProgram() {
    static const char* const kVertex =
        "attribute vec2 position;\n"
        "attribute vec2 texCoord;\n"
        "varying vec2 v;\n"
        "void main() { v = texCoord; gl_Position = vec4(position, 0.0, 1.0); }\n";
    static const char* const kFragment =
        "precision mediump float;\n"
        "uniform sampler2D image;\n"
        "varying vec2 v;\n"
        "void main() { gl_FragColor = texture2D(image, v); }\n";
    GLuint vertex = ciContextShader(GL_VERTEX_SHADER, kVertex);
    GLuint fragment = ciContextShader(GL_FRAGMENT_SHADER, kFragment);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace
#endif

bool CIContext::drawImage(const std::shared_ptr<CIImage>& image, CGRect inRect, CGRect fromRect) {
#ifdef ZUN_HAS_GLES
    if (!glContext_ || !image || !image->bitmap()) return false;
    const CGImage& bitmap = *image->bitmap();
    const double width = double(bitmap.width()), height = double(bitmap.height());
    if (width <= 0 || height <= 0 || fromRect.size.width <= 0 || fromRect.size.height <= 0) return false;
    if (!gl_) gl_ = std::make_unique<GLState>();
    if (!gl_->program) {
        gl_->program = ciContextProgram();
        if (!gl_->program) return false;
        gl_->position = glGetAttribLocation(gl_->program, "position");
        gl_->texCoord = glGetAttribLocation(gl_->program, "texCoord");
        gl_->sampler = glGetUniformLocation(gl_->program, "image");
        glGenTextures(1, &gl_->texture);
    }
    // Only the pixels of fromRect (widened to whole pixels, inside the image) go
    // into the texture: the edge clamp then keeps a magnified part from
    // blending in its neighbours. Core Image's y counts up from the bottom row.
    const CGRect part = CGRectIntersection(CGRectIntegral(fromRect), CGRectMake(0, 0, width, height));
    if (CGRectIsNull(part) || part.size.width <= 0 || part.size.height <= 0) return false;
    const size_t partX = size_t(part.origin.x), partW = size_t(part.size.width), partH = size_t(part.size.height);
    const size_t partTop = size_t(height - CGRectGetMaxY(part));  // first row, counted from the top
    // Premultiplied, top row first: texture row 0 is the part's top edge.
    const std::vector<std::uint8_t>& rgba = bitmap.rgba();
    std::vector<std::uint8_t> pixels(partW * partH * 4);
    for (size_t row = 0; row < partH; ++row) {
        const std::uint8_t* from = rgba.data() + ((partTop + row) * size_t(width) + partX) * 4;
        std::uint8_t* to = pixels.data() + row * partW * 4;
        for (size_t i = 0; i < partW * 4; i += 4) {
            const unsigned a = from[i + 3];
            for (int k = 0; k < 3; ++k) to[i + k] = static_cast<std::uint8_t>((from[i + k] * a + 127) / 255);
            to[i + 3] = from[i + 3];
        }
    }
    glBindTexture(GL_TEXTURE_2D, gl_->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(partW), GLsizei(partH), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    auto ndcX = [&](double x) { return float(2 * (x - viewport[0]) / viewport[2] - 1); };
    auto ndcY = [&](double y) { return float(2 * (y - viewport[1]) / viewport[3] - 1); };
    // Texture coordinates of fromRect within the part: v = 1 − (y − part's y) / part's height.
    const float u0 = float((fromRect.origin.x - part.origin.x) / part.size.width);
    const float u1 = float((CGRectGetMaxX(fromRect) - part.origin.x) / part.size.width);
    const float vBottom = float(1 - (fromRect.origin.y - part.origin.y) / part.size.height);
    const float vTop = float(1 - (CGRectGetMaxY(fromRect) - part.origin.y) / part.size.height);
    const float x0 = ndcX(inRect.origin.x), x1 = ndcX(inRect.origin.x + inRect.size.width);
    const float y0 = ndcY(inRect.origin.y), y1 = ndcY(inRect.origin.y + inRect.size.height);
    const float quad[] = {x0, y0, u0, vBottom, x1, y0, u1, vBottom, x0, y1, u0, vTop, x1, y1, u1, vTop};

    glUseProgram(gl_->program);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(gl_->sampler, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(GLuint(gl_->position));
    glEnableVertexAttribArray(GLuint(gl_->texCoord));
    glVertexAttribPointer(GLuint(gl_->position), 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), quad);
    glVertexAttribPointer(GLuint(gl_->texCoord), 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), quad + 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(GLuint(gl_->position));
    glDisableVertexAttribArray(GLuint(gl_->texCoord));
    return glGetError() == GL_NO_ERROR;
#else
    (void)image, (void)inRect, (void)fromRect;
    return false;
#endif
}
