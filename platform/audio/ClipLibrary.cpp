// The game's sounds: short, soft effects and calm music loops, drawn by Synth once and cached.
#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "platform/audio/Synth.h"
#include "platform/engine/Log.h"

namespace platform {

namespace {

// Builds the game's sounds from code and hands them out by name. Get looks in a cache shared by
// the process, and on a miss finds the name in the table of entries and wraps its recipe in a clip
// that is drawn later. When that clip first needs samples, the recipe sets up a Synth, adds its
// sounds at chosen times and finishes them at a given peak. The music recipes fill in a Theme and
// leave the drawing to MakeTheme. The name lists come from the same table, so a new entry shows up
// in both places.
constexpr int RATE = ClipLibrary::SAMPLE_RATE;
// Effects stay well under full scale so several can overlap without the mixer clipping.
constexpr float EFFECT_PEAK = 0.6f;
// Half the effects' peak, which leaves room for effects played over the music.
constexpr float MUSIC_PEAK = 0.3f;

// Equal temperament: 12 steps double the frequency and note 69 is 440 Hz, so 81 gives 880 and 57
// gives 220. Fractions are allowed, which the detuned pads rely on.
float Midi(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

using Recipe = std::function<AudioClip(const std::string&)>;

AudioClip Spawn(const std::string& name) {
    Synth s(0.45f, RATE, false, 11);
    s.AddPluck(0, Midi(76), 0.8f, 0.45f, 0.35f);
    s.AddTone({.length = 0.25f, .freq = Midi(64), .amp = 0.25f, .decay = 0.08f, .release = 0.05f});
    return s.Finish(name, 0.45f);
}

AudioClip Tap(const std::string& name) {
    Synth s(0.08f, RATE, false, 12);
    s.AddTone({.length = 0.08f, .freq = 1100, .freqEnd = 800, .amp = 0.6f, .decay = 0.02f});
    s.AddNoise({.length = 0.03f,
                .amp = 0.2f,
                .attack = 0.001f,
                .decay = 0.008f,
                .cutoff = 3000,
                .filter = Synth::Filter::BandPass});
    return s.Finish(name, 0.4f);
}

AudioClip Whoosh(const std::string& name, float length, float low, float high, float peak,
                 std::uint32_t seed) {
    Synth s(length, RATE, false, seed);
    // The rise takes 55 percent of the length and the fall the other 45: 0.176 s and 0.144 s for a
    // 0.32 s clip. Changing one share means changing the other and the second start.
    s.AddNoise({.length = length * 0.55f,
                .amp = 1.0f,
                .attack = length * 0.3f,
                .release = 0.01f,
                .cutoff = low,
                .cutoffEnd = high,
                .q = 1.4f,
                .filter = Synth::Filter::BandPass});
    // Picks up at the cutoff where the rise ended, then drops a little below the first one: 500 to
    // 2600, then 2600 to 400. Both sides of the seam fade over 0.01 s to avoid a click.
    s.AddNoise({.start = length * 0.55f,
                .length = length * 0.45f,
                .amp = 1.0f,
                .attack = 0.01f,
                .release = length * 0.4f,
                .cutoff = high,
                .cutoffEnd = low * 0.8f,
                .q = 1.4f,
                .filter = Synth::Filter::BandPass});
    return s.Finish(name, peak);
}

AudioClip Collide(const std::string& name) {
    // A soft knock: a low thump that drops in pitch, with a muffled click on top.
    Synth s(0.18f, RATE, false, 14);
    s.AddTone({.length = 0.18f,
               .freq = 190,
               .freqEnd = 120,
               .amp = 0.9f,
               .attack = 0.001f,
               .decay = 0.035f,
               .release = 0.03f});
    s.AddTone({.length = 0.1f,
               .freq = 420,
               .freqEnd = 300,
               .amp = 0.3f,
               .attack = 0.001f,
               .decay = 0.015f});
    s.AddNoise({.length = 0.03f, .amp = 0.35f, .attack = 0.001f, .decay = 0.006f, .cutoff = 1800});
    return s.Finish(name, EFFECT_PEAK);
}

AudioClip Merge(const std::string& name) {
    // Three rising chime notes of a major chord, the last one left to ring.
    Synth s(0.9f, RATE, false, 15);
    const float notes[] = {79, 83, 86};
    // Each ring is shortened by the note's delay, so the three end together with the 0.9 s clip: 0
    // + 0.9, 0.06 + 0.84, 0.12 + 0.78.
    for (int i = 0; i < 3; ++i)
        s.AddBell(0.06f * static_cast<float>(i), Midi(notes[i]), i == 2 ? 0.9f : 0.6f,
                  0.9f - 0.06f * static_cast<float>(i));
    // Slides between the octaves below the first and last chimes: 67 is 79 - 12 and 74 is 86 - 12.
    s.AddTone({.length = 0.25f,
               .freq = Midi(67),
               .freqEnd = Midi(74),
               .amp = 0.25f,
               .attack = 0.01f,
               .decay = 0.1f});
    return s.Finish(name, EFFECT_PEAK);
}

AudioClip Button(const std::string& name) {
    Synth s(0.06f, RATE, false, 16);
    s.AddTone({.length = 0.06f,
               .freq = 1800,
               .amp = 0.7f,
               .attack = 0.001f,
               .decay = 0.012f,
               .release = 0.02f});
    s.AddTone({.length = 0.04f, .freq = 3600, .amp = 0.2f, .attack = 0.001f, .decay = 0.006f});
    return s.Finish(name, 0.4f);
}

AudioClip Explosion(const std::string& name) {
    Synth s(1.1f, RATE, false, 17);
    s.AddTone({.length = 0.6f,
               .freq = 90,
               .freqEnd = 38,
               .amp = 1.0f,
               .attack = 0.002f,
               .decay = 0.18f,
               .release = 0.1f});
    // The noise outlasts the 0.6 s boom while its cutoff closes from 2400 to 180, so the tail
    // darkens as it fades.
    s.AddNoise({.length = 1.1f,
                .amp = 1.2f,
                .attack = 0.003f,
                .decay = 0.25f,
                .release = 0.2f,
                .cutoff = 2400,
                .cutoffEnd = 180,
                .q = 0.8f});
    return s.Finish(name, 0.65f);
}

// Adds grains to a Synth that the caller has begun and will finish. Amplitude falls by 0.05 a
// grain and would reach 0 at index 18, so grains should stay at 18 or fewer.
void Crunch(Synth& s, float start, int grains, float centre, float spread) {
    // Splinters: short bursts of band-passed noise at scattered pitches.
    for (int i = 0; i < grains; ++i) {
        // The i % 3 term makes the spacing uneven: starts fall at 0, 0.024, 0.048, 0.054 and 0.078
        // s, with gaps of 24, 24 and 6 ms in turn. An even 18 ms spacing would tend toward a
        // steady buzz.
        float at = start + 0.018f * static_cast<float>(i) + 0.006f * static_cast<float>(i % 3);
        // (i * 7) % 5 - 2 walks through -2, 0, 2, -1, 1 and then repeats. With centre 900 and
        // spread 0.5 that gives 450, 900, 1350, 675 and 1125; spread must stay below 1 or the
        // lowest pitch reaches 0.
        float f = centre * (1.0f + spread * static_cast<float>((i * 7) % 5 - 2) / 2.0f);
        s.AddNoise({.start = at,
                    .length = 0.06f,
                    .amp = 0.9f - 0.05f * static_cast<float>(i),
                    .attack = 0.001f,
                    .decay = 0.012f,
                    .release = 0.01f,
                    .cutoff = f,
                    .q = 3.0f,
                    .filter = Synth::Filter::BandPass});
    }
}

AudioClip ExplosionWood(const std::string& name) {
    Synth s(0.8f, RATE, false, 18);
    s.AddTone({.length = 0.35f,
               .freq = 130,
               .freqEnd = 70,
               .amp = 0.8f,
               .attack = 0.002f,
               .decay = 0.09f});
    // The last of the 12 grains runs from 0.21 s to 0.27 s; the softer noise below fills the rest
    // of the clip.
    Crunch(s, 0.0f, 12, 900, 0.5f);
    s.AddNoise({.length = 0.8f,
                .amp = 0.4f,
                .attack = 0.005f,
                .decay = 0.2f,
                .cutoff = 1200,
                .cutoffEnd = 300});
    return s.Finish(name, EFFECT_PEAK);
}

AudioClip ExplosionMetal(const std::string& name) {
    Synth s(1.2f, RATE, false, 19);
    s.AddBell(0, 310, 0.7f, 1.2f, true);
    s.AddBell(0.01f, 467, 0.5f, 1.0f, true);
    s.AddNoise({.length = 0.6f,
                .amp = 0.6f,
                .attack = 0.002f,
                .decay = 0.12f,
                .cutoff = 5000,
                .cutoffEnd = 1500,
                .q = 0.9f,
                .filter = Synth::Filter::HighPass});
    s.AddTone({.length = 0.3f,
               .freq = 110,
               .freqEnd = 60,
               .amp = 0.6f,
               .attack = 0.002f,
               .decay = 0.08f});
    return s.Finish(name, EFFECT_PEAK);
}

AudioClip BombFalling(const std::string& name) {
    Synth s(1.0f, RATE, false, 20);
    s.AddTone({.length = 1.0f,
               .freq = 1400,
               .freqEnd = 420,
               .amp = 0.5f,
               .attack = 0.08f,
               .release = 0.15f,
               .vibratoHz = 6,
               .vibratoDepth = 0.004f});
    // A steady whistle carries far more energy than a struck sound of the same peak.
    return s.Finish(name, 0.22f);
}

AudioClip CrashWood(const std::string& name) {
    Synth s(0.3f, RATE, false, 21);
    s.AddTone({.length = 0.25f,
               .freq = 220,
               .freqEnd = 180,
               .amp = 0.7f,
               .attack = 0.001f,
               .decay = 0.05f});
    s.AddTone({.length = 0.15f, .freq = 610, .amp = 0.25f, .attack = 0.001f, .decay = 0.03f});
    Crunch(s, 0.0f, 5, 1100, 0.4f);
    return s.Finish(name, EFFECT_PEAK);
}

AudioClip CrashMetal(const std::string& name) {
    Synth s(0.6f, RATE, false, 22);
    s.AddBell(0, 520, 0.8f, 0.6f, true);
    s.AddNoise({.length = 0.08f,
                .amp = 0.4f,
                .attack = 0.001f,
                .decay = 0.02f,
                .cutoff = 4000,
                .filter = Synth::Filter::HighPass});
    return s.Finish(name, 0.5f);
}

AudioClip Arpeggio(const std::string& name, const std::vector<float>& notes, float step, float ring,
                   float peak, std::uint32_t seed) {
    // One step per note plus the last ring: four notes at 0.09 s with a 0.9 s ring give 1.26 s.
    // The last note then runs from 0.27 s to 1.17 s, so it fits.
    float length = step * static_cast<float>(notes.size()) + ring;
    Synth s(length, RATE, false, seed);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        bool last = i + 1 == notes.size();
        s.AddBell(step * static_cast<float>(i), Midi(notes[i]), last ? 0.9f : 0.6f,
                  last ? ring : step + ring * 0.5f);
    }
    return s.Finish(name, peak);
}

AudioClip Achievement(const std::string& name) {
    return Arpeggio(name, {72, 76, 79, 84}, 0.09f, 0.9f, EFFECT_PEAK, 23);
}

AudioClip Wind(const std::string& name) {
    Synth s(2.0f, RATE, false, 24);
    // This band rises from 300 to 1400 while the one below falls from 900 to 400, so the gust has
    // no single sweep.
    s.AddNoise({.length = 2.0f,
                .amp = 1.0f,
                .attack = 0.5f,
                .release = 0.8f,
                .cutoff = 300,
                .cutoffEnd = 1400,
                .q = 2.0f,
                .filter = Synth::Filter::BandPass});
    s.AddNoise({.length = 2.0f,
                .amp = 0.6f,
                .attack = 0.7f,
                .release = 0.7f,
                .cutoff = 900,
                .cutoffEnd = 400,
                .q = 3.0f,
                .filter = Synth::Filter::BandPass});
    return s.Finish(name, 0.45f);
}

AudioClip LoseTournament(const std::string& name) {
    Synth s(1.5f, RATE, false, 25);
    // A falling C minor triad. Starts are 0.28 s apart and the first two notes last 0.35 s, so
    // they overlap the next by 0.07 s; the last ends at 1.46 s, inside the clip.
    const float notes[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i)
        s.AddTone({.start = 0.28f * static_cast<float>(i),
                   .length = i == 2 ? 0.9f : 0.35f,
                   .freq = Midi(notes[i]),
                   .amp = 0.6f,
                   .attack = 0.02f,
                   .decay = i == 2 ? 0.4f : 0.2f,
                   .release = 0.1f,
                   .vibratoHz = 5,
                   .vibratoDepth = 0.003f,
                   .wave = Synth::Wave::Warm});
    return s.Finish(name, 0.5f);
}

AudioClip WinTournament(const std::string& name) {
    Synth s(1.8f, RATE, false, 26);
    const float notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        s.AddBell(0.12f * static_cast<float>(i), Midi(notes[i]), 0.6f, 0.5f);
    // The run plays at 0, 0.12 and 0.24 s, so the chord at 0.36 s lands on the next pulse. Its 1.4
    // s ring ends at 1.76 s, just inside the clip.
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) {
        s.AddBell(0.36f, Midi(n), 0.45f, 1.4f);
        s.AddTone({.start = 0.36f,
                   .length = 1.4f,
                   .freq = Midi(n - 12),
                   .amp = 0.12f,
                   .attack = 0.05f,
                   .decay = 0.6f,
                   .release = 0.3f,
                   .wave = Synth::Wave::Warm});
    }
    return s.Finish(name, EFFECT_PEAK);
}

AudioClip Coins(const std::string& name) {
    // Sparkle: quick high chimes on a pentatonic scale, so any order sounds sweet.
    Synth s(0.8f, RATE, false, 27);
    const float notes[] = {88, 91, 93, 96, 93, 98, 100, 96};
    // The count must match the array. The last chime runs from 0.315 s to 0.665 s, and i % 3
    // varies the loudness through 0.5, 0.54 and 0.58.
    for (int i = 0; i < 8; ++i)
        s.AddBell(0.045f * static_cast<float>(i), Midi(notes[i]),
                  0.5f + 0.04f * static_cast<float>(i % 3), 0.35f);
    return s.Finish(name, 0.5f);
}

/// A music loop: a soft pad on each bar's chord, a bass on beats one and three, and an
/// arpeggio of plucks or chimes over it.
struct Theme {
    // Sets the length of the whole loop, as a beat is 60 / bpm seconds; it must be above 0.
    float bpm = 76;
    // One bar each, and the list is played twice. The first note of a chord is also the bass,
    // taken an octave lower.
    std::vector<std::array<float, 4>> chords;
    /// Indices into the chord (4 and up: an octave higher), -1 for a rest; one per eighth note,
    /// repeated through the bar. Two patterns alternate between the halves of the loop.
    std::array<std::array<int, 8>, 2> arps;
    bool chimes = false;
    std::uint32_t seed = 1;
};

/// A theme's drawing as steps of at most ClipLibrary::MAX_STEP samples each, in the order a
/// drawing in one go would take, so the samples come out the same either way.
AudioClip::Steps ThemeSteps(const std::string& name, const Theme& th) {
    // Nothing in the music needs the top octave, so it is drawn at half rate: a quarter of the
    // work of the full-rate effects for a loop many times their length.
    const int rate = RATE / 2;
    const float beat = 60.0f / th.bpm;
    const float bar = 4 * beat;
    const int chords = static_cast<int>(th.chords.size());
    const int bars = chords * 2;
    struct Drawing {
        std::optional<Synth> s;
        /// The pads repeat with the chords: drawn once, laid twice.
        std::optional<Synth> pads;
        std::optional<Synth::Finishing> finishing;
    };
    auto d = std::make_shared<Drawing>();
    AudioClip::Steps out;
    auto add = [&out](std::size_t cost, std::function<void()> run) {
        out.steps.push_back({cost, std::move(run)});
    };
    auto samples = [](float seconds) {
        return static_cast<std::size_t>(std::llround(seconds * static_cast<float>(rate)));
    };
    // Making a buffer counts as a whole step: zeroing it and, on a desktop, the first touch of
    // its pages cost about as much as the costliest step of drawing.
    add(ClipLibrary::MAX_STEP, [d, bar, chords, rate, seed = th.seed] {
        d->pads.emplace(bar * static_cast<float>(chords), rate, true, seed + 1);
    });
    for (int b = 0; b < chords; ++b) {
        const float at = bar * static_cast<float>(b);
        for (float note : th.chords[static_cast<std::size_t>(b)])
            for (float detune : {-0.04f, 0.04f}) {
                const Synth::Tone pad{.start = at,
                                      .length = bar + 0.9f,
                                      .freq = Midi(note + detune),
                                      .amp = 0.07f,
                                      .attack = 0.7f,
                                      .release = 1.2f,
                                      .vibratoHz = 0.25f,
                                      .vibratoDepth = 0.0015f,
                                      .wave = Synth::Wave::Warm};
                add(samples(pad.length), [d, pad] { d->pads->AddTone(pad); });
            }
    }
    add(ClipLibrary::MAX_STEP, [d, bar, bars, rate, seed = th.seed] {
        d->s.emplace(bar * static_cast<float>(bars), rate, true, seed);
    });
    const std::size_t length = static_cast<std::size_t>(
        std::max(1.0f, std::round(bar * static_cast<float>(bars) * static_cast<float>(rate))));
    for (std::size_t from = 0; from < length; from += ClipLibrary::MAX_STEP) {
        const std::size_t to = std::min(length, from + ClipLibrary::MAX_STEP);
        add(to - from, [d, from, to, length] {
            d->s->AddRepeated(*d->pads, 1.0f, from, to);
            if (to == length) d->pads.reset();
        });
    }
    for (int b = 0; b < bars; ++b) {
        const auto& chord = th.chords[static_cast<std::size_t>(b % chords)];
        const float at = bar * static_cast<float>(b);
        for (int half = 0; half < 2; ++half) {
            const Synth::Tone bass{.start = at + 2 * beat * static_cast<float>(half),
                                   .length = 1.8f * beat,
                                   .freq = Midi(chord[0] - 12),
                                   .amp = 0.16f,
                                   .attack = 0.02f,
                                   .decay = 0.9f * beat,
                                   .release = 0.2f};
            add(samples(bass.length), [d, bass] { d->s->AddTone(bass); });
        }
        const auto& arp = th.arps[b < bars / 2 ? 0 : 1];
        for (int step = 0; step < 8; ++step) {
            int idx = arp[static_cast<std::size_t>(step)];
            if (idx < 0) continue;
            float note =
                chord[static_cast<std::size_t>(idx % 4)] + 12.0f * static_cast<float>(idx / 4 + 1);
            float t = at + beat * 0.5f * static_cast<float>(step);
            float accent = step % 4 == 0 ? 1.0f : 0.75f;
            constexpr float RING = 1.4f;
            if (th.chimes)
                // A chime is up to four partials of the ring's length.
                add(4 * samples(RING),
                    [d, t, note, accent] { d->s->AddBell(t, Midi(note), 0.11f * accent, RING); });
            else
                add(samples(RING), [d, t, note, accent] {
                    d->s->AddPluck(t, Midi(note), 0.14f * accent, RING, 0.3f);
                });
        }
    }
    // The finish only reserves its buffers; its steps touch them.
    add(0, [d, name] { d->finishing.emplace(*d->s, name, MUSIC_PEAK, RATE); });
    // The clip is at twice the drawing rate; both passes of the finish go over it.
    const std::size_t work =
        2 * static_cast<std::size_t>(std::llround(static_cast<double>(length) * RATE / rate));
    for (std::size_t done = 0; done < work; done += ClipLibrary::MAX_STEP)
        add(std::min(ClipLibrary::MAX_STEP, work - done),
            [d] { d->finishing->Step(ClipLibrary::MAX_STEP); });
    out.finish = [d] {
        std::vector<std::int16_t> clip = d->finishing->Take().TakeSamples();
        d->finishing.reset();
        d->s.reset();
        return clip;
    };
    return out;
}

using Chord = std::array<float, 4>;
using Arp = std::array<int, 8>;

Theme ThemeCalm() {
    // C major at an easy walking pace: Cmaj7, Am7, Fmaj7, G6.
    Theme th;
    th.bpm = 76;
    th.chords = {Chord{48, 55, 59, 64}, Chord{45, 52, 55, 60}, Chord{41, 48, 52, 57},
                 Chord{43, 50, 52, 59}};
    th.arps = {Arp{0, 2, 1, 3, 4, 3, 1, 2}, Arp{0, -1, 2, 3, 1, -1, 4, 2}};
    th.chimes = false;
    th.seed = 31;
    return th;
}

Theme ThemeDawn() {
    // D major, slower, with chimes: Dmaj9, Bm7, Gmaj7, A6.
    Theme th;
    th.bpm = 66;
    th.chords = {Chord{50, 57, 61, 64}, Chord{47, 54, 57, 62}, Chord{43, 50, 54, 57},
                 Chord{45, 52, 54, 61}};
    th.arps = {Arp{0, -1, 2, -1, 3, -1, 1, -1}, Arp{4, -1, 3, 2, -1, 1, -1, 2}};
    th.chimes = true;
    th.seed = 32;
    return th;
}

Theme ThemeDrift() {
    // A minor, gently moving: Am9, Fmaj7, Cmaj7, G6.
    Theme th;
    th.bpm = 84;
    th.chords = {Chord{45, 52, 55, 59}, Chord{41, 48, 52, 55}, Chord{48, 55, 59, 62},
                 Chord{43, 50, 52, 59}};
    th.arps = {Arp{0, 1, 2, 1, 3, 2, 1, 2}, Arp{0, 2, 4, 2, 3, 1, 2, -1}};
    th.chimes = false;
    th.seed = 33;
    return th;
}

/// An effect made by its recipe, or a music loop made from its theme.
struct Entry {
    std::string_view name;
    Recipe recipe;
    Theme (*theme)() = nullptr;
};

/// Every clip once, effects then music loops, in the order the name lists give them.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries{
        {"spawn", Spawn},
        {"tap", Tap},
        {"throw", [](const std::string& n) { return Whoosh(n, 0.32f, 500, 2600, 0.4f, 13); }},
        {"collide", Collide},
        {"merge", Merge},
        {"button", Button},
        {"panel", [](const std::string& n) { return Whoosh(n, 0.28f, 300, 1400, 0.3f, 28); }},
        {"explosion", Explosion},
        {"explosion_wood", ExplosionWood},
        {"explosion_metal", ExplosionMetal},
        {"bomb_falling", BombFalling},
        {"crash_wood", CrashWood},
        {"crash_metal", CrashMetal},
        {"achievement", Achievement},
        {"wind", Wind},
        {"whoosh", [](const std::string& n) { return Whoosh(n, 0.5f, 350, 2200, 0.45f, 29); }},
        {"lose_tournament", LoseTournament},
        {"win_tournament", WinTournament},
        {"coins", Coins},
        {"theme_calm", nullptr, ThemeCalm},
        {"theme_dawn", nullptr, ThemeDawn},
        {"theme_drift", nullptr, ThemeDrift},
    };
    return entries;
}

std::vector<std::string> NamesOf(bool theme) {
    std::vector<std::string> names;
    for (const Entry& e : Entries())
        if ((e.theme != nullptr) == theme) names.emplace_back(e.name);
    return names;
}

}  // namespace

std::shared_ptr<const AudioClip> ClipLibrary::Get(std::string_view name) {
    // Shared by every engine of the process: a clip never changes once made, and the lock lets
    // games on several threads fill the cache together.
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
    std::lock_guard<std::mutex> hold(lock);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto clip = MakeNew(name);
    if (clip) cache.emplace(clip->name, clip);
    return clip;
}

std::shared_ptr<const AudioClip> ClipLibrary::MakeNew(std::string_view name) {
    const auto& entries = Entries();
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [name](const Entry& e) { return e.name == name; });
    if (entry == entries.end()) {
        Log::Info("No sound named '" + std::string(name) + "'");
        return nullptr;
    }
    std::string key(entry->name);
    // Every recipe finishes at RATE; the samples are drawn when something first plays them.
    if (entry->theme)
        return std::make_shared<const AudioClip>(
            key, RATE, AudioClip::SteppedRecipe([theme = entry->theme, key] {
                return ThemeSteps(key, theme());
            }));
    return std::make_shared<const AudioClip>(
        key, RATE,
        AudioClip::Recipe([recipe = entry->recipe, key] { return recipe(key).TakeSamples(); }));
}

const std::vector<std::string>& ClipLibrary::EffectNames() {
    static const std::vector<std::string> names = NamesOf(false);
    return names;
}

// Built on the first call and kept until the program ends, so the reference stays valid.
const std::vector<std::string>& ClipLibrary::ThemeNames() {
    static const std::vector<std::string> names = NamesOf(true);
    return names;
}

}  // namespace platform
