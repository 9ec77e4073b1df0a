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

    /// Hands the sources to the driver to compile and link. `defines` (lines such as
    /// "#define SURFACE 2\n") go after the version line of both stages. Programs started
    /// together compile together.
    void Start(const std::string& name, const char* vertexSource, const char* fragmentSource,
               bool gles, const std::string& defines = {});
    /// Whether the program started is ready; false and a log line with the compiler's or the
    /// linker's message when it is not.
    bool Finish();

    /// Keeps the sources for a program built when it is first needed: a frame pays only for the
    /// programs it draws with.
    void Define(const std::string& name, const char* vertexSource, const char* fragmentSource,
                bool gles, const std::string& defines = {});
    /// Starts building a defined program that has not been started.
    void Prepare();
    /// Builds a defined program if it is not built yet; whether it is ready. One that fails says
    /// so once and stays unusable.
    bool Build();
    /// Whether the program is started and not yet built: Build would ask the driver, and wait
    /// for it.
    bool Building() const { return state_ == State::Started; }
    /// Whether the driver is done compiling and linking a started program, asked without
    /// waiting. Only a driver with parallel shader compiling (GL_KHR_parallel_shader_compile)
    /// can be asked.
    bool DriverDone() const;
    void Use() const;
    /// Location of a uniform, -1 when the program has none of that name (the driver may drop
    /// unused ones).
    int Uniform(const char* name);
    unsigned Id() const { return program_; }

private:
    std::string name_;
    unsigned program_ = 0;
    /// The stages between Start and Finish.
    unsigned vertex_ = 0, fragment_ = 0;
    std::unordered_map<std::string, int> uniforms_;
    enum class State { Empty, Defined, Started, Built, Failed };
    State state_ = State::Empty;
    const char* vertexSource_ = nullptr;
    const char* fragmentSource_ = nullptr;
    bool gles_ = false;
    std::string defines_;
};

}  // namespace platform
