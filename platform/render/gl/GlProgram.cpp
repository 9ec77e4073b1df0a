// Shader compilation with the driver's message in the log when it fails. A program's compiling
// and linking are started first and their outcome asked for later: a driver that compiles on
// another thread (a browser's, whose every question waits for the GPU process) then compiles
// all of a renderer's programs together instead of one question at a time.
#include "platform/render/gl/GlProgram.h"

#include "platform/render/gl/Gl.h"

#include <vector>

#include "platform/engine/Log.h"

namespace platform {

namespace {

GLuint StartCompile(GLenum type, const std::string& source) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}

/// Logs the compiler's message for shader `s` if it did not compile; whether it did.
bool Compiled(GLuint s, GLenum type, const std::string& name) {
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> msg(std::size_t(len > 1 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, msg.data());
    Log::Error("Shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + msg.data());
    return false;
}

}  // namespace

GlProgram::~GlProgram() {
    if (vertex_) glDeleteShader(vertex_);
    if (fragment_) glDeleteShader(fragment_);
    if (program_) glDeleteProgram(program_);
}

void GlProgram::Start(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      bool gles, const std::string& defines) {
    const std::string header =
        (gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
              : "#version 330 core\n") +
        defines;
    name_ = name;
    state_ = State::Started;
    vertex_ = StartCompile(GL_VERTEX_SHADER, header + vertexSource);
    fragment_ = StartCompile(GL_FRAGMENT_SHADER, header + fragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex_);
    glAttachShader(program_, fragment_);
    glLinkProgram(program_);
}

bool GlProgram::Finish() {
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        // A stage that did not compile says why; else the linker does.
        const bool vertexCompiled = Compiled(vertex_, GL_VERTEX_SHADER, name_);
        const bool fragmentCompiled = Compiled(fragment_, GL_FRAGMENT_SHADER, name_);
        if (vertexCompiled && fragmentCompiled) {
            GLint len = 0;
            glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
            std::vector<char> msg(std::size_t(len > 1 ? len : 1), '\0');
            glGetProgramInfoLog(program_, len, nullptr, msg.data());
            Log::Error("Shader " + name_ + " does not link: " + msg.data());
        }
        glDeleteProgram(program_);
        program_ = 0;
    }
    glDeleteShader(vertex_);
    glDeleteShader(fragment_);
    vertex_ = fragment_ = 0;
    state_ = ok ? State::Built : State::Failed;
    return ok != 0;
}

void GlProgram::Define(const std::string& name, const char* vertexSource,
                       const char* fragmentSource, bool gles, const std::string& defines) {
    name_ = name;
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    gles_ = gles;
    defines_ = defines;
    state_ = State::Defined;
}

void GlProgram::Prepare() {
    if (state_ == State::Defined) Start(name_, vertexSource_, fragmentSource_, gles_, defines_);
}

bool GlProgram::Build() {
    Prepare();
    if (state_ == State::Started) Finish();
    return state_ == State::Built;
}

bool GlProgram::DriverDone() const {
    // GL_COMPLETION_STATUS_KHR, which not every GL header names.
    constexpr GLenum COMPLETION_STATUS = 0x91B1;
    GLint done = 0;
    glGetProgramiv(program_, COMPLETION_STATUS, &done);
    return done != 0;
}

void GlProgram::Use() const {
    glUseProgram(program_);
}

// Asks the driver once per name and keeps the answer, a -1 included, so callers can look uniforms
// up by name in each pass.
int GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int loc = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace platform
