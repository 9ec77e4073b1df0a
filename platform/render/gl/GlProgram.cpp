// Shader compilation with the driver's message in the log when it fails.
#include "platform/render/gl/GlProgram.h"

#include "platform/render/gl/Gl.h"

#include <vector>

#include "platform/engine/Log.h"

namespace platform {

namespace {

GLuint Compile(GLenum type, const std::string& source, const std::string& name) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> msg(std::size_t(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, msg.data());
        Log::Error("Shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + msg.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      bool gles, const std::string& defines) {
    const std::string header =
        (gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
              : "#version 330 core\n") +
        defines;
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertexSource, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragmentSource, name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> msg(std::size_t(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(program_, len, nullptr, msg.data());
        Log::Error("Shader " + name + " does not link: " + msg.data());
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const {
    glUseProgram(program_);
}

int GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int loc = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace platform
