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
#include <vector>
#if !defined(MERGELANE_ONE_THREAD)
#include <thread>
#endif

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Assert.h"
#include "platform/engine/Log.h"

namespace platform {

namespace {

constexpr int CHANNELS = 32;
constexpr int MAX_CHANNELS = 64;
bool g_open = false;
/// A gesture has let sound start: it counts for every mixer opened later.
bool g_gestureSeen = false;

/// A clip converted to the device's layout (stereo, 16-bit), kept on the clip itself. The
/// conversion can be done a piece at a time (Fill), and the chunk made when it is complete.
struct ChunkData {
    /// The clip's samples at the device rate when its own rate differs; empty when it does not.
    std::vector<std::int16_t> resampled;
    std::vector<std::int16_t> pcm;
    Mix_Chunk* chunk = nullptr;
    ~ChunkData() { Release(); }
    void Release() {
        if (chunk) Mix_FreeChunk(chunk);
        chunk = nullptr;
    }

    const std::vector<std::int16_t>& Mono(const AudioClip& clip) const {
        return resampled.empty() ? clip.Samples() : resampled;
    }
    bool Complete(const AudioClip& clip) const { return pcm.size() == 2 * Mono(clip).size(); }
    /// Converts up to `samples` more of the clip's samples; returns how many it did.
    std::size_t Fill(const AudioClip& clip, std::size_t samples) {
        const std::vector<std::int16_t>& mono = Mono(clip);
        std::size_t done = 0;
        for (std::size_t i = pcm.size() / 2; i < mono.size() && done < samples; ++i, ++done) {
            pcm.push_back(mono[i]);
            pcm.push_back(mono[i]);
        }
        return done;
    }
};

int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool AtDeviceRate(const AudioClip& clip) {
    return clip.sampleRate == ClipLibrary::SAMPLE_RATE || clip.sampleRate <= 0 ||
           clip.Samples().size() < 2;
}

/// The clip's samples at the device rate when they are not (linear interpolation; clips made
/// here need none).
std::vector<std::int16_t> ToDeviceRate(const AudioClip& clip) {
    const int rate = ClipLibrary::SAMPLE_RATE;
    const std::vector<std::int16_t>& samples = clip.Samples();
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

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
/// alsa-lib's error handler: where the error was raised, its code, and a printf format.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

/// alsa-lib prints a dozen lines to standard error where the machine has no sound card, on top of
/// the game's own line about it. Its handler is replaced by one that drops them, in the copy SDL
/// will use: loaded through SDL's loader (the game has no link to alsa-lib) and kept loaded, so
/// SDL's loading of it finds the same copy with the handler set. Once for the process.
void QuietAlsa() {
    static const bool quiet = [] {
        void* alsa = SDL_LoadObject("libasound.so.2");
        if (!alsa) return false;
        auto set = reinterpret_cast<AlsaSetErrorHandler>(
            SDL_LoadFunction(alsa, "snd_lib_error_set_handler"));
        return set && set(&IgnoreAlsaError) == 0;
    }();
    (void)quiet;
}
#else
void QuietAlsa() {}
#endif

bool OpenMixer() {
    // No format changes allowed: SDL converts, so every chunk has the one layout made below.
    return Mix_OpenAudioDevice(ClipLibrary::SAMPLE_RATE, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0;
}

/// Where the mixer stands: waiting for a gesture to open, being opened by its thread, open on a
/// device that is heard or on the dummy driver, without a device until the game's thread falls
/// back to the dummy driver, or off.
enum class Device { AwaitingGesture, Opening, Heard, Dummy, Failed, Off };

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
    /// A clip asked for before it could start: any library clip while the device is not open
    /// yet, or a music loop whose samples are still being drawn (with `oneThread`, or still being
    /// converted for the device). It starts when it can.
    struct Waiting {
        std::shared_ptr<const AudioClip> clip;
        float volume;
        bool loop;
        int id;
    };

    bool oneThread = false;
    /// Guards everything below against the drawing thread, which starts waiting loops.
    mutable std::mutex lock;
    /// The play id each mixer channel is playing now; ids are never reused, so a stale id held
    /// by a source cannot stop another sound that got the same channel.
    std::vector<int> playing;
    int nextId = 1;
    std::vector<std::weak_ptr<ChunkData>> chunks;
    std::vector<Waiting> waiting;
#if !defined(MERGELANE_ONE_THREAD)
    std::thread drawing;
#endif
    std::atomic<bool> closing{false};
    Device device = Device::Opening;
    /// Signalled when the device has left Opening.
    mutable std::condition_variable settled;
    /// Why the device did not open, for the log line of the fall-back.
    std::string failure;
    float masterVolume = 1;
    std::size_t lastUpdateWork = 0;

    /// Opening a device takes a tenth of a second where none answers; done on the drawing
    /// thread, it does not hold up the first frame. The window, if any, is open by now: SDL
    /// starts its subsystems one at a time. The fall-back sets one of SDL's hints, which the
    /// frame's thread reads, so the frame's thread makes it (Settle). With `oneThread` this is the
    /// frame's thread: a browser's audio may only be opened there.
    void OpenDevice() {
        Device found = Device::Failed;
        QuietAlsa();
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
            StartReady();
            return;
        }
        Log::Info(std::string("Audio: the dummy driver did not open either (") + SDL_GetError() +
                  "); sound is off");
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Opened(Device::Off);
    }

    bool Open() const {
        return device == Device::Heard || device == Device::Dummy;
    }
    /// Sound asked for now waits until the device is open.
    bool NotOpenYet() const {
        return device == Device::Opening || device == Device::AwaitingGesture;
    }

    /// The clip's conversion for the device, made (empty) if the clip has none yet.
    std::shared_ptr<ChunkData> DataOf(const AudioClip& clip) {
        if (auto data = std::static_pointer_cast<ChunkData>(clip.backendData)) return data;
        auto data = std::make_shared<ChunkData>();
        if (!AtDeviceRate(clip)) data->resampled = ToDeviceRate(clip);
        // Filled in order and never moved: the chunk points into it.
        data->pcm.reserve(2 * data->Mono(clip).size());
        clip.backendData = data;
        return data;
    }

    /// Whether the clip is converted for the device, so it starts at once.
    static bool Converted(const AudioClip& clip) {
        auto data = std::static_pointer_cast<ChunkData>(clip.backendData);
        return data && data->Complete(clip);
    }

    /// With the device open: the clip's chunk, converted now as far as it is not yet.
    Mix_Chunk* ChunkOf(const AudioClip& clip) {
        std::shared_ptr<ChunkData> data = DataOf(clip);
        if (data->chunk) return data->chunk;
        data->Fill(clip, SIZE_MAX);
        data->chunk =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(data->pcm.data()),
                              static_cast<Uint32>(data->pcm.size() * sizeof(std::int16_t)));
        if (!data->chunk) return nullptr;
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

    /// Whether a waiting clip may start now. With `oneThread` a loop waits until it is drawn and
    /// converted a slice at a time, which would be a long frame done at once; a one-shot is an
    /// effect, short enough to draw and convert as it starts, as a Play would.
    bool Ready(const Waiting& w) const {
        if (!oneThread) return w.clip->Drawn();
        return !w.loop || (w.clip->Drawn() && Converted(*w.clip));
    }

    /// With the lock held: starts the waiting clips that are ready, once open.
    void StartReady() {
        if (!Open()) return;
        std::erase_if(waiting, [&](const Waiting& w) {
            if (!Ready(w)) return false;
            Start(*w.clip, w.volume, w.loop, w.id);
            return true;
        });
    }

    /// The next music to draw: a clip that is waiting to be heard goes first, then the themes
    /// in their order, so each is ready by the time it is asked for.
    std::shared_ptr<const AudioClip> NextToDraw() const {
        for (auto w = waiting.rbegin(); w != waiting.rend(); ++w)
            if (!w->clip->Drawn()) return w->clip;
        for (const std::string& name : ClipLibrary::ThemeNames())
            if (auto clip = ClipLibrary::Get(name); clip && !clip->Drawn()) return clip;
        return nullptr;
    }

    /// With the lock held and `oneThread`: one slice of the music's work, of at most
    /// MUSIC_SLICE samples touched. Returns what it did.
    std::size_t DrawSlice() {
        if (device == Device::Off) return 0;
        for (const Waiting& w : waiting)
            if (w.clip->Drawn() && !Converted(*w.clip))
                return DataOf(*w.clip)->Fill(*w.clip, MUSIC_SLICE);
        if (auto next = NextToDraw()) return next->DrawSome(MUSIC_SLICE);
        return 0;
    }

#if !defined(MERGELANE_ONE_THREAD)
    /// The music is long to draw; drawn on the mixer's thread, off the thread that runs the
    /// frames, it is ready by the time a theme is asked for, or starts as soon as it is. Drawn a
    /// step at a time, so a mixer that closes waits for one step, not for a whole theme; a theme
    /// left half drawn is finished by whoever asks for it next.
    void DrawMusic() {
        while (!closing) {
            std::shared_ptr<const AudioClip> next;
            {
                std::lock_guard<std::mutex> hold(lock);
                next = NextToDraw();
            }
            if (!next) return;
            next->DrawSome(ClipLibrary::MAX_STEP);
            if (next->Drawn()) StartWaiting();
        }
    }

    void StartWaiting() {
        std::lock_guard<std::mutex> hold(lock);
        if (!closing) StartReady();
    }
#endif

    /// Waits for the device to open or fail; only the mixer's own thread keeps it Opening.
    void WaitSettled([[maybe_unused]] std::unique_lock<std::mutex>& hold) const {
#if defined(MERGELANE_ONE_THREAD)
        MERGELANE_ASSERT(device != Device::Opening, "on one thread a device opens before use");
#else
        settled.wait(hold, [this] { return device != Device::Opening; });
#endif
    }
};

namespace {

/// The mixer waiting for a gesture to open its device, if any.
std::weak_ptr<MixerAudioSystem::Impl> g_awaitingGesture;

/// Opens the device: on the mixer's own thread, which then draws the music, or here.
void StartOpening(const std::shared_ptr<MixerAudioSystem::Impl>& impl) {
#if !defined(MERGELANE_ONE_THREAD)
    if (!impl->oneThread) {
        impl->drawing = std::thread([impl] {
            // SDL keeps an error text per thread and frees it only for threads of its own.
            impl->OpenDevice();
            SDL_TLSCleanup();
            impl->StartWaiting();
            impl->DrawMusic();
            SDL_TLSCleanup();
        });
        return;
    }
#endif
    impl->OpenDevice();
    std::lock_guard<std::mutex> hold(impl->lock);
    impl->Settle();
    impl->StartReady();
}

}  // namespace

std::unique_ptr<MixerAudioSystem> MixerAudioSystem::Open(const MixerSettings& settings) {
    if (g_open) {
        Log::Info("Audio: the mixer is already open");
        return nullptr;
    }
    g_open = true;
    auto system = std::unique_ptr<MixerAudioSystem>(new MixerAudioSystem());
    system->impl_->oneThread = settings.oneThread || MixerSettings::ONE_THREAD_BUILD;
    if (settings.afterGesture && !g_gestureSeen) {
        system->impl_->device = Device::AwaitingGesture;
        g_awaitingGesture = system->impl_;
    } else {
        StartOpening(system->impl_);
    }
    return system;
}

void MixerAudioSystem::GestureAllowsSound() {
    g_gestureSeen = true;
    std::shared_ptr<Impl> impl = g_awaitingGesture.lock();
    g_awaitingGesture.reset();
    if (!impl) return;
    {
        std::lock_guard<std::mutex> hold(impl->lock);
        if (impl->device != Device::AwaitingGesture) return;
        impl->device = Device::Opening;
    }
    StartOpening(impl);
}

MixerAudioSystem::MixerAudioSystem() : impl_(std::make_shared<Impl>()) {}

MixerAudioSystem::~MixerAudioSystem() {
    // The mixer's thread ends before the mixer does: it stops after the step it is drawing (or
    // once the device it is opening has opened), so nothing of the mixer's runs on while SDL
    // and the clip library are taken down, be it here or at the end of the program.
    impl_->closing = true;
#if !defined(MERGELANE_ONE_THREAD)
    if (impl_->drawing.joinable()) impl_->drawing.join();
#endif
    std::lock_guard<std::mutex> hold(impl_->lock);
    impl_->waiting.clear();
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
    const bool opening = impl_->NotOpenYet();
    const bool unready = loop && (!clip.Drawn() || (impl_->oneThread && !Impl::Converted(clip)));
    if (opening || unready) {
        // The frame goes on; the clip is heard once the device is open and its samples are
        // ready. A clip of the game's own may be gone by then, so it is not kept.
        if (auto known = LibraryClip(clip)) {
            // No more one-shots than the mixer could sound at once wait for a device that may
            // take long to open (a browser waits for the player's first touch).
            if (!loop &&
                std::count_if(impl_->waiting.begin(), impl_->waiting.end(),
                              [](const Impl::Waiting& w) { return !w.loop; }) >= MAX_CHANNELS)
                impl_->waiting.erase(std::find_if(impl_->waiting.begin(), impl_->waiting.end(),
                                                  [](const Impl::Waiting& w) { return !w.loop; }));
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

void MixerAudioSystem::Update() {
    if (!impl_->oneThread) return;
    std::lock_guard<std::mutex> hold(impl_->lock);
    impl_->Settle();
    impl_->lastUpdateWork = impl_->DrawSlice();
    impl_->StartReady();
}

int MixerAudioSystem::Sounding() const {
    std::lock_guard<std::mutex> hold(impl_->lock);
    impl_->Settle();
    return impl_->Open() ? Mix_Playing(-1) : 0;
}

std::size_t MixerAudioSystem::LastUpdateWork() const {
    std::lock_guard<std::mutex> hold(impl_->lock);
    return impl_->lastUpdateWork;
}

const char* MixerAudioSystem::DriverName() const {
    std::unique_lock<std::mutex> hold(impl_->lock);
    impl_->WaitSettled(hold);
    impl_->Settle();
    const char* driver = impl_->Open() ? SDL_GetCurrentAudioDriver() : nullptr;
    return driver ? driver : "";
}

}  // namespace platform
