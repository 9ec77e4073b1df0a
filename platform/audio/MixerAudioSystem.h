// The audio system that plays through SDL2_mixer.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"

namespace platform {

/// How a mixer opens.
struct MixerSettings {
#if defined(MERGELANE_ONE_THREAD)
    static constexpr bool ONE_THREAD_BUILD = true;
#else
    static constexpr bool ONE_THREAD_BUILD = false;
#endif
#if defined(MERGELANE_AUDIO_AFTER_GESTURE)
    static constexpr bool AFTER_GESTURE_BUILD = true;
#else
    static constexpr bool AFTER_GESTURE_BUILD = false;
#endif
    /// Opens the device on the calling thread and draws the music a slice each frame (Update),
    /// instead of on a thread of its own. Always so in a build for one thread
    /// (MERGELANE_ONE_THREAD), whatever this says.
    bool oneThread = ONE_THREAD_BUILD;
    /// Keeps the device closed until the player's first touch or key press
    /// (MixerAudioSystem::GestureAllowsSound), as a browser keeps sound off until then. On by
    /// default in a build with MERGELANE_AUDIO_AFTER_GESTURE (the browser's).
    bool afterGesture = AFTER_GESTURE_BUILD;
};

/// Plays clips on mixer channels and keeps the silent system's History as well, so a run can be
/// checked either way. When no audio device opens it plays on SDL's "dummy" driver: everything
/// works, nothing is heard; when even that fails, nothing plays and a log line says so.
///
/// The device opens on a thread of its own while the game starts, which then draws the music a
/// step at a time, and which the mixer's end waits for (a step at most); with `oneThread` it
/// opens in Open and the music is drawn a slice each frame. A library clip
/// asked for before the device is open counts as playing and starts once it is, and so does a
/// music loop asked for before its samples are drawn; a clip of the game's own is not heard
/// until the device is open.
class MixerAudioSystem : public AudioSystem {
public:
    /// Work on the music in one Update with `oneThread`, in samples touched: about a millisecond
    /// of a desktop's time.
    static constexpr std::size_t MUSIC_SLICE = 2 * ClipLibrary::MAX_STEP;

    /// Starts opening the mixer (falling back to the dummy driver). Only one may be open at a
    /// time: nullptr for a second. Call it after the window, if any, is open.
    static std::unique_ptr<MixerAudioSystem> Open(const MixerSettings& settings = {});
    ~MixerAudioSystem() override;

    /// The player has touched the page or pressed a key, which lets a browser start sound: the
    /// mixer that waits for it (`afterGesture`) opens its device now, on this thread, and starts
    /// what was asked for meanwhile. A gesture before any mixer is open counts for the next one.
    /// Call it on the thread that runs the frames; more calls do nothing.
    static void GestureAllowsSound();

    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void SetMasterVolume(float volume) override;
    /// True unless a real device is open: while the mixer waits for a gesture too. Waits for a
    /// device being opened on the mixer's own thread; never waits with `oneThread`.
    bool IsSilent() const override;
    /// With `oneThread`, this frame's slice of the music: at most MUSIC_SLICE of drawing, or of
    /// readying a drawn loop for the device, then the loops that became ready start.
    void Update() override;

    /// Mixer channels sounding now; a clip still waiting to start is not among them.
    int Sounding() const;
    /// What the last Update did, in samples touched; never more than MUSIC_SLICE.
    std::size_t LastUpdateWork() const;

    /// Name of the SDL audio driver in use ("dummy" when no device opened, "" when sound is
    /// off or waits for a gesture); waits as IsSilent does.
    const char* DriverName() const;

    struct Impl;

private:
    MixerAudioSystem();
    /// Shared with the mixer's thread while it runs, and with a gesture to come.
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
