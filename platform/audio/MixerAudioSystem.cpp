// Playback through SDL2_mixer, with SDL's dummy driver when the machine has no sound device.
#include "platform/audio/MixerAudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Log.h"

namespace platform {

namespace {

constexpr int CHANNELS = 32;
constexpr int MAX_CHANNELS = 64;
bool g_open = false;

/// A clip converted to the device's layout (stereo, 16-bit), kept on the clip itself.
struct ChunkData {
    std::vector<std::int16_t> pcm;
    Mix_Chunk* chunk = nullptr;
    ~ChunkData() { Release(); }
    void Release() {
        if (chunk) Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
};

int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

/// The clip's samples at the device rate (linear interpolation; clips made here need none).
std::vector<std::int16_t> AtDeviceRate(const AudioClip& clip) {
    const int rate = ClipLibrary::SAMPLE_RATE;
    const std::vector<std::int16_t>& samples = clip.Samples();
    if (clip.sampleRate == rate || clip.sampleRate <= 0 || samples.size() < 2) return samples;
    const double step = static_cast<double>(clip.sampleRate) / rate;
    const auto count = static_cast<std::size_t>((samples.size() - 1) / step) + 1;
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        double at = static_cast<double>(i) * step;
        auto j = static_cast<std::size_t>(at);
        std::size_t k = std::min(j + 1, samples.size() - 1);
        double f = at - static_cast<double>(j);
        out[i] = static_cast<std::int16_t>(std::lround(samples[j] * (1 - f) + samples[k] * f));
    }
    return out;
}

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // No format changes allowed: SDL converts, so every chunk has the one layout made below.
    if (Mix_OpenAudioDevice(ClipLibrary::SAMPLE_RATE, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

struct MixerAudioSystem::Impl {
    /// A looping music clip asked for before its samples were drawn: it starts when they are.
    struct Waiting {
        std::shared_ptr<const AudioClip> clip;
        float volume;
        int id;
    };

    /// Guards everything below against the drawing thread, which starts waiting loops.
    mutable std::mutex lock;
    /// The play id each mixer channel is playing now; ids are never reused, so a stale id held
    /// by a source cannot stop another sound that got the same channel.
    std::vector<int> playing;
    int nextId = 1;
    std::vector<std::weak_ptr<ChunkData>> chunks;
    std::vector<Waiting> waiting;
    std::thread drawing;
    std::atomic<bool> closing{false};

    Mix_Chunk* ChunkOf(const AudioClip& clip) {
        if (auto data = std::static_pointer_cast<ChunkData>(clip.backendData); data && data->chunk)
            return data->chunk;
        auto data = std::make_shared<ChunkData>();
        const std::vector<std::int16_t> mono = AtDeviceRate(clip);
        data->pcm.resize(mono.size() * 2);
        for (std::size_t i = 0; i < mono.size(); ++i)
            data->pcm[2 * i] = data->pcm[2 * i + 1] = mono[i];
        data->chunk =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(data->pcm.data()),
                              static_cast<Uint32>(data->pcm.size() * sizeof(std::int16_t)));
        if (!data->chunk) return nullptr;
        clip.backendData = data;
        chunks.push_back(data);
        std::erase_if(chunks, [](const auto& w) { return w.expired(); });
        return data->chunk;
    }

    /// Starts a drawn clip on a free channel (more channels when all are busy) under `id`.
    bool Start(const AudioClip& clip, float volume, bool loop, int id) {
        Mix_Chunk* chunk = ChunkOf(clip);
        if (!chunk) return false;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 && static_cast<int>(playing.size()) < MAX_CHANNELS) {
            int more = static_cast<int>(playing.size()) + 16;
            Mix_AllocateChannels(more);
            playing.resize(static_cast<std::size_t>(more), 0);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (channel < 0) return false;
        Mix_Volume(channel, MixVolume(volume));
        playing[static_cast<std::size_t>(channel)] = id;
        return true;
    }

    /// The music is long to draw; drawn here, off the thread that runs the frames, it is ready
    /// by the time a theme is asked for, or starts as soon as it is. A theme that is waiting to
    /// be heard goes first.
    void DrawMusic() {
        std::vector<std::shared_ptr<const AudioClip>> themes;
        for (const std::string& name : ClipLibrary::ThemeNames())
            if (auto clip = ClipLibrary::Get(name)) themes.push_back(clip);
        while (!closing) {
            std::shared_ptr<const AudioClip> next;
            {
                std::lock_guard<std::mutex> hold(lock);
                for (const Waiting& w : waiting)
                    if (!w.clip->Drawn()) next = w.clip;
            }
            if (!next)
                for (const auto& clip : themes)
                    if (!clip->Drawn()) {
                        next = clip;
                        break;
                    }
            if (!next) return;
            next->Samples();
            StartWaiting();
        }
    }

    void StartWaiting() {
        std::lock_guard<std::mutex> hold(lock);
        if (closing) return;
        std::erase_if(waiting, [&](const Waiting& w) {
            if (!w.clip->Drawn()) return false;
            Start(*w.clip, w.volume, true, w.id);
            return true;
        });
    }

    /// The library's own clip when `clip` is one of its music loops, which the drawing thread
    /// draws; nullptr for any other clip.
    static std::shared_ptr<const AudioClip> LibraryTheme(const AudioClip& clip) {
        const auto& themes = ClipLibrary::ThemeNames();
        if (std::find(themes.begin(), themes.end(), clip.name) == themes.end()) return nullptr;
        auto known = ClipLibrary::Get(clip.name);
        return known.get() == &clip ? known : nullptr;
    }
};

std::unique_ptr<MixerAudioSystem> MixerAudioSystem::Open() {
    if (g_open) {
        Log::Info("Audio: the mixer is already open");
        return nullptr;
    }
    bool opened = OpenDevice();
    if (!opened) {
        Log::Info(std::string("Audio: no sound device (") + SDL_GetError() +
                  "); playing silently on the dummy driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        opened = OpenDevice();
    }
    if (!opened) {
        Log::Info(std::string("Audio: the dummy driver did not open either (") + SDL_GetError() +
                  "); sound is off");
        return nullptr;
    }
    g_open = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    bool dummy = driver && std::string(driver) == "dummy";
    auto system = std::unique_ptr<MixerAudioSystem>(new MixerAudioSystem(dummy));
    Mix_AllocateChannels(CHANNELS);
    system->impl_->playing.assign(CHANNELS, 0);
    system->impl_->drawing = std::thread([impl = system->impl_] { impl->DrawMusic(); });
    return system;
}

MixerAudioSystem::MixerAudioSystem(bool dummy) : dummy_(dummy), impl_(std::make_shared<Impl>()) {}

MixerAudioSystem::~MixerAudioSystem() {
    std::lock_guard<std::mutex> hold(impl_->lock);
    // A game that closes does not wait for a theme being drawn: the drawing thread finishes it
    // on its own and starts nothing more.
    impl_->closing = true;
    impl_->waiting.clear();
    if (impl_->drawing.joinable()) impl_->drawing.detach();
    Mix_HaltChannel(-1);
    // Clips outlive the mixer (the library keeps them for the process); their chunks go now,
    // while the mixer they belong to still exists.
    for (auto& w : impl_->chunks)
        if (auto data = w.lock()) data->Release();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

int MixerAudioSystem::Play(const AudioClip& clip, float volume, bool loop) {
    Record(clip, volume, loop);
    std::lock_guard<std::mutex> hold(impl_->lock);
    if (loop && !clip.Drawn()) {
        // The frame goes on; the loop is heard once the drawing thread has its samples.
        if (auto theme = Impl::LibraryTheme(clip); theme && impl_->drawing.joinable()) {
            const int id = impl_->nextId++;
            impl_->waiting.push_back({std::move(theme), volume, id});
            return id;
        }
    }
    if (clip.Samples().empty()) return -1;
    const int id = impl_->nextId;
    if (!impl_->Start(clip, volume, loop, id)) return -1;
    ++impl_->nextId;
    return id;
}

void MixerAudioSystem::Stop(int id) {
    std::lock_guard<std::mutex> hold(impl_->lock);
    std::erase_if(impl_->waiting, [id](const Impl::Waiting& w) { return w.id == id; });
    for (std::size_t ch = 0; ch < impl_->playing.size(); ++ch)
        if (impl_->playing[ch] == id) {
            Mix_HaltChannel(static_cast<int>(ch));
            impl_->playing[ch] = 0;
        }
}

bool MixerAudioSystem::IsPlaying(int id) const {
    std::lock_guard<std::mutex> hold(impl_->lock);
    for (const Impl::Waiting& w : impl_->waiting)
        if (w.id == id) return true;
    for (std::size_t ch = 0; ch < impl_->playing.size(); ++ch)
        if (impl_->playing[ch] == id) return Mix_Playing(static_cast<int>(ch)) != 0;
    return false;
}

void MixerAudioSystem::SetMasterVolume(float volume) {
    AudioSystem::SetMasterVolume(std::clamp(volume, 0.0f, 1.0f));
    Mix_MasterVolume(MixVolume(masterVolume_));
}

int MixerAudioSystem::Sounding() const {
    std::lock_guard<std::mutex> hold(impl_->lock);
    return Mix_Playing(-1);
}

const char* MixerAudioSystem::DriverName() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver ? driver : "";
}

}  // namespace platform
