// One game as the options ask for it: the data folder, the window (or none), the sound, the
// engine with its scenes loaded at the first one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace platform {
class DataFolderLock;
class Engine;
class InputBackend;
class ScriptedInput;
class Window;
}  // namespace platform

namespace app {

class RecordingWriter;

class GameSession {
public:
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Makes the game. 0 when it is ready to run, else the exit code, with the reason on
    /// standard error. Without a display to open a window on, a game that was to play in one
    /// becomes a short bot game with a screenshot, and the options say so.
    [[nodiscard]] int Open(Options& options, const std::string& program);

    platform::Engine& GetEngine() { return *engine_; }
    /// The window, or nullptr when headless or when none could be opened.
    platform::Window* GetWindow() { return window_.get(); }
    /// The touches of a script or the bot; nullptr when the window's own input plays.
    platform::ScriptedInput* GetScriptedInput() { return scripted_; }
    /// The seed the random source started from (the bot plays from it too).
    std::uint32_t Seed() const { return seed_; }
    /// The game plays a bot game because there was no display.
    bool IsNoDisplayDemo() const { return noDisplayDemo_; }
    /// Ends the recording the options asked for with the state the game is in; once.
    void FinishRecording();

    /// When set before Open, the game's input is what this makes of the one it would have had
    /// (a replay plays its recording instead, keeping the window's for its close button).
    std::function<std::unique_ptr<platform::InputBackend>(std::unique_ptr<platform::InputBackend>)>
        replaceInput;

private:
    // First, so that it is let go last, after the engine has closed the folder's files.
    std::unique_ptr<platform::DataFolderLock> folderLock_;
    std::unique_ptr<platform::Window> window_;
    // Before the engine, whose input writes to it until the engine goes.
    std::unique_ptr<RecordingWriter> recorder_;
    std::unique_ptr<platform::Engine> engine_;
    platform::ScriptedInput* scripted_ = nullptr;
    std::uint32_t seed_ = 0;
    bool noDisplayDemo_ = false;
};

}  // namespace app
