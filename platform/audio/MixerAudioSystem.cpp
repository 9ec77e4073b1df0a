// Playback through SDL2_mixer, with SDL's dummy driver when the machine has no sound device.
#include "platform/audio/MixerAudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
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

bool OpenMixer() {
    // No format changes allowed: SDL converts, so every chunk has the one layout made below.
    return Mix_OpenAudioDevice(ClipLibrary::SAMPLE_RATE, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0;
}

/// Where the mixer stands: being opened by its thread, open on a device that is heard or on the
/// dummy driver, without a device until the game's thread falls back to the dummy driver, or off.
enum class Device { Opening, Heard, Dummy, Failed, Off };

/// The library's own clip when `clip` is one of its clips, which the drawing thread can draw
/// and keep; nullptr for any other clip.
std::shared_ptr<const AudioClip> LibraryClip(const AudioClip& clip) {
    for (const auto* names : {&ClipLibrary::EffectNames(), &ClipLibrary::ThemeNames()})
        if (std::find(names->begin(), names->end(), clip.name) != names->end()) {
            auto known = ClipLibrary::Get(clip.name);
            return known.get() == &clip ? known : nullptr;
        }
    return nullptr;
}

}  // namespace

struct MixerAudioSystem::Impl {
    /// A clip asked for before it could start: a music loop whose samples are still being
    /// drawn, or any library clip while the device opens. It starts when it can.
    struct Waiting {
        std::shared_ptr<const AudioClip> clip;
        float volume;
        bool loop;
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
    Device device = Device::Opening;
    /// Signalled when the device has left Opening.
    mutable std::condition_variable settled;
    /// Why the device did not open, for the log line of the fall-back.
    std::string failure;
    float masterVolume = 1;

    /// Opening a device takes a tenth of a second where none answers; done on the drawing
    /// thread, it does not hold up the first frame. The window, if any, is open by now: SDL
    /// starts its subsystems one at a time. The fall-back sets one of SDL's hints, which the
    /// frame's thread reads, so the frame's thread makes it (Settle).
    void OpenDevice() {
        Device found = Device::Failed;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            if (OpenMixer()) {
                const char* driver = SDL_GetCurrentAudioDriver();
                found = driver && std::string(driver) == "dummy" ? Device::Dummy : Device::Heard;
            } else {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
        std::lock_guard<std::mutex> hold(lock);
        if (found == Device::Failed) failure = SDL_GetError();
        Opened(found);
        settled.notify_all();
    }

    /// Takes the device's new state; an open mixer gets its channels and volume.
    void Opened(Device found) {
        device = found;
        if (found == Device::Off) waiting.clear();
        if (!Open()) return;
        Mix_AllocateChannels(CHANNELS);
        playing.assign(CHANNELS, 0);
        Mix_MasterVolume(MixVolume(masterVolume));
    }

    /// On the frame's thread, with the lock held: the dummy driver once no device opened.
    void Settle() {
        if (device != Device::Failed) return;
        Log::Info("Audio: no sound device (" + failure + "); playing silently on the dummy driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenMixer()) {
            Opened(Device::Dummy);
            StartDrawn();
            return;
        }
        Log::Info(std::string("Audio: the dummy driver did not open either (") + SDL_GetError() +
                  "); sound is off");
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Opened(Device::Off);
    }

    bool Open() const { return device == Device::Heard || device == Device::Dummy; }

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
        if (!closing) StartDrawn();
    }

    /// With the lock held: starts the waiting clips whose samples are drawn, once open.
    void StartDrawn() {
        if (!Open()) return;
        std::erase_if(waiting, [&](const Waiting& w) {
            if (!w.clip->Drawn()) return false;
            Start(*w.clip, w.volume, w.loop, w.id);
            return true;
        });
    }

    /// Waits for the device to open or fail.
    void WaitSettled(std::unique_lock<std::mutex>& hold) const {
        settled.wait(hold, [this] { return device != Device::Opening; });
    }
};

std::unique_ptr<MixerAudioSystem> MixerAudioSystem::Open() {
    if (g_open) {
        Log::Info("Audio: the mixer is already open");
        return nullptr;
    }
    g_open = true;
    auto system = std::unique_ptr<MixerAudioSystem>(new MixerAudioSystem());
    system->impl_->drawing = std::thread([impl = system->impl_] {
        // SDL keeps an error text per thread; only its own threads free theirs when they end,
        // and this one may still be drawing when the game ends.
        impl->OpenDevice();
        SDL_TLSCleanup();
        impl->StartWaiting();
        impl->DrawMusic();
        SDL_TLSCleanup();
    });
    return system;
}

MixerAudioSystem::MixerAudioSystem() : impl_(std::make_shared<Impl>()) {}

MixerAudioSystem::~MixerAudioSystem() {
    std::unique_lock<std::mutex> hold(impl_->lock);
    // A game that closes does not wait for a theme being drawn: the drawing thread finishes it
    // on its own and starts nothing more. It does wait for a device being opened.
    impl_->closing = true;
    impl_->WaitSettled(hold);
    impl_->waiting.clear();
    if (impl_->drawing.joinable()) impl_->drawing.detach();
    if (impl_->Open()) {
        Mix_HaltChannel(-1);
        // Clips outlive the mixer (the library keeps them for the process); their chunks go
        // now, while the mixer they belong to still exists.
        for (auto& w : impl_->chunks)
            if (auto data = w.lock()) data->Release();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    g_open = false;
}

int MixerAudioSystem::Play(const AudioClip& clip, float volume, bool loop) {
    Record(clip, volume, loop);
    std::lock_guard<std::mutex> hold(impl_->lock);
    impl_->Settle();
    if (impl_->device == Device::Off) return -1;
    const bool opening = impl_->device == Device::Opening;
    if (opening || (loop && !clip.Drawn())) {
        // The frame goes on; the clip is heard once the device is open and the drawing thread
        // has its samples. A clip of the game's own may be gone by then, so it is not kept.
        if (auto known = LibraryClip(clip)) {
            const int id = impl_->nextId++;
            impl_->waiting.push_back({std::move(known), volume, loop, id});
            return id;
        }
        if (opening) return -1;
    }
    if (clip.Samples().empty()) return -1;
    const int id = impl_->nextId;
    if (!impl_->Start(clip, volume, loop, id)) return -1;
    ++impl_->nextId;
    return id;
}

void MixerAudioSystem::Stop(int id) {
    std::lock_guard<std::mutex> hold(impl_->lock);
    impl_->Settle();
    std::erase_if(impl_->waiting, [id](const Impl::Waiting& w) { return w.id == id; });
    for (std::size_t ch = 0; ch < impl_->playing.size(); ++ch)
        if (impl_->playing[ch] == id) {
            Mix_HaltChannel(static_cast<int>(ch));
            impl_->playing[ch] = 0;
        }
}

bool MixerAudioSystem::IsPlaying(int id) const {
    std::lock_guard<std::mutex> hold(impl_->lock);
    impl_->Settle();
    for (const Impl::Waiting& w : impl_->waiting)
        if (w.id == id) return true;
    for (std::size_t ch = 0; ch < impl_->playing.size(); ++ch)
        if (impl_->playing[ch] == id) return Mix_Playing(static_cast<int>(ch)) != 0;
    return false;
}

void MixerAudioSystem::SetMasterVolume(float volume) {
    AudioSystem::SetMasterVolume(std::clamp(volume, 0.0f, 1.0f));
    std::lock_guard<std::mutex> hold(impl_->lock);
    impl_->masterVolume = masterVolume_;
    impl_->Settle();
    if (impl_->Open()) Mix_MasterVolume(MixVolume(masterVolume_));
}

bool MixerAudioSystem::IsSilent() const {
    std::unique_lock<std::mutex> hold(impl_->lock);
    impl_->WaitSettled(hold);
    impl_->Settle();
    return impl_->device != Device::Heard;
}

int MixerAudioSystem::Sounding() const {
    std::lock_guard<std::mutex> hold(impl_->lock);
    impl_->Settle();
    return impl_->Open() ? Mix_Playing(-1) : 0;
}

const char* MixerAudioSystem::DriverName() const {
    std::unique_lock<std::mutex> hold(impl_->lock);
    impl_->WaitSettled(hold);
    impl_->Settle();
    const char* driver = impl_->Open() ? SDL_GetCurrentAudioDriver() : nullptr;
    return driver ? driver : "";
}

}  // namespace platform
