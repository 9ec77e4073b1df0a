// A linked GLSL program and its uniform locations.
#pragma once

#include <string>
#include <unordered_map>

namespace platform {

/// One vertex + fragment program. The sources are written for GLSL ES 3.00 and OpenGL 3.3 core
/// alike; Build puts the right version line in front.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false and a log line with the compiler's message on failure.
    /// `defines` (lines such as "#define SURFACE 2\n") go after the version line of both stages.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               bool gles, const std::string& defines = {});
    void Use() const;
    /// Location of a uniform, -1 when the program has none of that name (the driver may drop
    /// unused ones).
    int Uniform(const char* name);
    unsigned Id() const { return program_; }

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace platform
