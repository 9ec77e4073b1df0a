// The recording's lines: written as the game runs, read back whole, each field checked.
#include "app/Recording.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "game/automation/GameProbe.h"
#include "platform/engine/Scene.h"
#include "platform/runtime/Engine.h"
#include "platform/services/ServiceRecords.h"
#include "platform/storage/PreferenceStore.h"

namespace app {

namespace {

using platform::JsonValue;

/// Lines longer than this are no recording of ours (a board file is a few kilobytes).
constexpr std::size_t MAX_LINE = 4 * 1024 * 1024;

// Writes a game as JSON lines and reads such a file back. RecordingWriter::Open puts down the
// starting state, then frame input and actions are added as they come, and Finish closes the file
// with the frame count and a hash of the final state. ReadRecording goes the other way, refusing a
// line it cannot take and naming its number. RecordServices and RestoreServices carry the service
// records of a data folder into the start and out again. Writer and reader share nothing but the
// key names, so a key changed on one side must change on the other.
JsonValue NotificationJson(const platform::NotificationRecord& r) {
    return JsonValue::MakeObject()
        .Set("id", r.id)
        .Set("channel", r.channel)
        .Set("title", r.notification.title)
        .Set("text", r.notification.text)
        .Set("smallIcon", r.notification.smallIcon)
        .Set("largeIcon", r.notification.largeIcon)
        .Set("fireTime", r.notification.fireTime.ToIso());
}

// RestoreServices reads these keys back by the same spelling. One that does not match raises no
// error there: the field just falls back to an empty text, 0 or false.
JsonValue ChannelJson(const platform::NotificationChannel& c) {
    return JsonValue::MakeObject()
        .Set("id", c.id)
        .Set("name", c.name)
        .Set("description", c.description)
        .Set("importance", c.importance)
        .Set("canBypassDnd", c.canBypassDnd)
        .Set("canShowBadge", c.canShowBadge)
        .Set("enableLights", c.enableLights)
        .Set("enableVibration", c.enableVibration)
        .Set("lockScreenVisibility", c.lockScreenVisibility);
}

// This and the next three readers are lenient: a key that is absent or of another kind gives an
// empty text, 0 or false. Where a field is required, the caller must check for that itself, as
// ReadStart does with the scene.
std::string Text(const JsonValue& o, std::string_view key) {
    const JsonValue* v = o.Find(key);
    auto s = v ? v->AsString() : std::nullopt;
    return s ? std::string(*s) : std::string();
}

std::int64_t Whole(const JsonValue& o, std::string_view key) {
    const JsonValue* v = o.Find(key);
    return v ? v->AsInt64().value_or(0) : 0;
}

bool Flag(const JsonValue& o, std::string_view key) {
    const JsonValue* v = o.Find(key);
    return v && v->AsBool().value_or(false);
}

double Number(const JsonValue& o, std::string_view key) {
    const JsonValue* v = o.Find(key);
    return v ? v->AsDouble().value_or(0) : 0;
}

/// [width, height], each from 1 to 65536 pixels.
std::optional<std::pair<int, int>> ScreenSize(const JsonValue& size) {
    constexpr std::int64_t MAX_SIDE = 65536;
    if (size.Items().size() != 2) return std::nullopt;
    std::int64_t sides[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // A side that is not a whole number becomes 0 and so fails the range check below. The
        // range is checked on 64 bits, before the value is narrowed to int.
        sides[i] = size.Items()[static_cast<std::size_t>(i)].AsInt64().value_or(0);
        if (sides[i] < 1 || sides[i] > MAX_SIDE) return std::nullopt;
    }
    return std::pair{static_cast<int>(sides[0]), static_cast<int>(sides[1])};
}

/// Reads the start line's fields; false, with the field named in `error`, on one of the wrong kind.
bool ReadStart(const JsonValue& line, RecordingStart& start, std::string& error) {
    auto field = [&](std::string_view key) { return line.Find(key); };
    // Always returns false, so a check can name its field and leave in one statement.
    auto wrong = [&](std::string_view key) {
        error = "the start line's \"" + std::string(key) + "\" is not what it should be";
        return false;
    };
    const JsonValue* version = field("version");
    if (!version || !version->AsString()) return wrong("version");
    start.version = std::string(*version->AsString());
    const JsonValue* seed = field("seed");
    auto seedValue = seed ? seed->AsInt64() : std::nullopt;
    // The seed travels as a signed 64-bit number, so both ends are checked before the cast; -1 or
    // 4294967296 would otherwise wrap to another seed without a word.
    if (!seedValue || *seedValue < 0 || *seedValue > 0xFFFFFFFFLL) return wrong("seed");
    start.seed = static_cast<std::uint32_t>(*seedValue);
    // The writer puts null for a clock or an instant that was not set, so null means the same as
    // an absent key. Only a value that is present and malformed is an error.
    if (const JsonValue* clock = field("clock"); clock && !clock->IsNull()) {
        if (!clock->AsString() || !platform::LocalDateTime::ParseIso(*clock->AsString()))
            return wrong("clock");
        start.clock = std::string(*clock->AsString());
    }
    if (const JsonValue* instant = field("instant"); instant && !instant->IsNull()) {
        if (!instant->AsInt64()) return wrong("instant");
        start.instant = *instant->AsInt64();
    }
    start.zone = Text(line, "zone");
    // A zone name is handed to the C library as TZ: a name of the zone database, no path.
    if (start.zone.find("..") != std::string::npos || start.zone.starts_with('/'))
        return wrong("zone");
    // Any text but "phone", or none at all, means desktop.
    start.phone = Text(line, "platform") == "phone";
    start.developer = Flag(line, "developer");
    start.scene = Text(line, "scene");
    if (start.scene.empty()) return wrong("scene");
    const JsonValue* size = field("window");
    auto sides = size ? ScreenSize(*size) : std::nullopt;
    if (!sides) return wrong("window");
    std::tie(start.width, start.height) = *sides;
    return true;
}

// On failure the frame may be partly filled, so the caller must drop it, as ReadRecording does.
bool ReadFrame(const JsonValue& line, RecordedFrame& frame, std::string& error) {
    const JsonValue* dt = line.Find("dt");
    auto step = dt ? dt->AsDouble() : std::nullopt;
    // Written as a negated comparison so that NaN is refused too, since every comparison with NaN
    // is false. A step of 0 passes, and so does one of exactly 10 seconds.
    if (!step || !(*step >= 0) || *step > 10) {
        error = "a frame's \"dt\" is not a time step";
        return false;
    }
    frame.deltaTime = static_cast<float>(*step);
    if (const JsonValue* touches = line.Find("touches")) {
        for (const JsonValue& t : touches->Items()) {
            auto phase = platform::PhaseNamed(Text(t, "phase"));
            const JsonValue* x = t.Find("x");
            const JsonValue* y = t.Find("y");
            // Phase and position are required, but the id is not: a touch without one gets finger
            // 0.
            if (!phase || !x || !y || !x->AsDouble() || !y->AsDouble()) {
                error = "a frame's touch needs \"phase\", \"x\" and \"y\"";
                return false;
            }
            platform::Touch touch{
                static_cast<int>(Whole(t, "id")),
                *phase,
                {static_cast<float>(*x->AsDouble()), static_cast<float>(*y->AsDouble())}};
            // Tested on the converted floats, the values the game will really get.
            if (!platform::IsUsablePosition(touch.position)) {
                error = "a frame's touch is not at a usable position";
                return false;
            }
            frame.touches.push_back(touch);
        }
    }
    if (const JsonValue* keys = line.Find("keys")) {
        for (const JsonValue& k : keys->Items()) {
            auto key = k.AsString() ? platform::KeyNamed(*k.AsString()) : std::nullopt;
            if (!key) {
                error = "a frame names an unknown key";
                return false;
            }
            frame.keys.push_back(*key);
        }
    }
    // Present only on frames where the size changed; without it, frame.size is left alone.
    if (const JsonValue* size = line.Find("size")) {
        auto sides = ScreenSize(*size);
        if (!sides) {
            error = "a frame's \"size\" is not a screen size";
            return false;
        }
        frame.size = *sides;
    }
    return true;
}

}  // namespace

JsonValue RecordServices(const std::string& dataDir) {
    JsonValue out = JsonValue::MakeObject();
    // No records file gives an empty object, and the check comes before ServiceRecords is
    // constructed on the folder. RestoreServices takes an empty object as nothing to do, so a game
    // without services makes the round trip.
    if (dataDir.empty() ||
        !std::filesystem::exists(dataDir + "/" + platform::ServiceRecords::FILE_NAME))
        return out;
    platform::ServiceRecords records(dataDir);
    JsonValue achievements = JsonValue::MakeArray();
    for (const auto& a : records.Achievements())
        achievements.Push(JsonValue::MakeObject().Set("id", a.id).Set("progress", a.progress));
    JsonValue scores = JsonValue::MakeArray();
    for (const auto& s : records.Scores())
        scores.Push(
            JsonValue::MakeObject().Set("leaderboard", s.leaderboard).Set("score", s.score));
    JsonValue channels = JsonValue::MakeArray();
    for (const auto& c : records.Channels()) channels.Push(ChannelJson(c));
    JsonValue notifications = JsonValue::MakeArray();
    for (const auto& n : records.Notifications()) notifications.Push(NotificationJson(n));
    JsonValue reports = JsonValue::MakeArray();
    for (const auto& r : records.Reports())
        reports.Push(
            JsonValue::MakeObject().Set("levelComplete", r.levelComplete).Set("score", r.score));
    return out.Set("achievements", std::move(achievements))
        .Set("scores", std::move(scores))
        .Set("channels", std::move(channels))
        .Set("notifications", std::move(notifications))
        .Set("reports", std::move(reports));
}

bool RestoreServices(const JsonValue& records, const std::string& dataDir) {
    if (records.GetMembers().empty()) return true;
    platform::ServiceRecords out(dataDir);
    auto list = [&](std::string_view key) -> const std::vector<JsonValue>& {
        const JsonValue* v = records.Find(key);
        // Static because the lambda returns a reference: a missing list needs an empty vector that
        // outlives the call.
        static const std::vector<JsonValue> none;
        return v ? v->Items() : none;
    };
    for (const JsonValue& a : list("achievements"))
        out.SetProgress(Text(a, "id"), Number(a, "progress"));
    for (const JsonValue& s : list("scores"))
        out.SetScore(Text(s, "leaderboard"), Whole(s, "score"));
    for (const JsonValue& c : list("channels")) {
        platform::NotificationChannel channel;
        channel.id = Text(c, "id");
        channel.name = Text(c, "name");
        channel.description = Text(c, "description");
        channel.importance = static_cast<int>(Whole(c, "importance"));
        channel.canBypassDnd = Flag(c, "canBypassDnd");
        channel.canShowBadge = Flag(c, "canShowBadge");
        channel.enableLights = Flag(c, "enableLights");
        channel.enableVibration = Flag(c, "enableVibration");
        channel.lockScreenVisibility = static_cast<int>(Whole(c, "lockScreenVisibility"));
        out.SaveChannel(channel);
    }
    for (const JsonValue& n : list("notifications")) {
        platform::Notification note;
        note.title = Text(n, "title");
        note.text = Text(n, "text");
        note.smallIcon = Text(n, "smallIcon");
        note.largeIcon = Text(n, "largeIcon");
        auto fire = platform::LocalDateTime::ParseIso(Text(n, "fireTime"));
        // The fire time is the one field here that can make the restore fail, since a notification
        // has no sensible default time; other fields fall back as the readers above do.
        if (!fire) return false;
        note.fireTime = *fire;
        out.AddNotification(static_cast<int>(Whole(n, "id")), Text(n, "channel"), note);
    }
    for (const JsonValue& r : list("reports"))
        out.AddReport(Flag(r, "levelComplete"), static_cast<float>(Number(r, "score")));
    return true;
}

bool RecordingWriter::Open(const std::string& path, const RecordingStart& start,
                           std::string& error) {
    // Truncates, so an older recording at this path is replaced.
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording '" + path + "'";
        return false;
    }
    JsonValue window = JsonValue::MakeArray();
    window.Push(start.width);
    window.Push(start.height);
    // The start line must come first, because ReadRecording judges the file by its first line that
    // is not blank. The three lines after it are told apart by their key. Only the last of the
    // four flushes, which pushes out the whole start together.
    Write(JsonValue::MakeObject()
              .Set("recording", "mergelane")
              .Set("version", start.version)
              .Set("seed", std::int64_t{start.seed})
              .Set("clock", start.clock ? JsonValue(*start.clock) : JsonValue())
              .Set("instant", start.instant ? JsonValue(*start.instant) : JsonValue())
              .Set("zone", start.zone)
              .Set("platform", start.phone ? "phone" : "desktop")
              .Set("developer", start.developer)
              .Set("scene", start.scene)
              .Set("window", std::move(window)),
          false);
    JsonValue prefs = JsonValue::MakeObject();
    for (const auto& [key, value] : start.prefs) prefs.Set(key, value);
    Write(JsonValue::MakeObject().Set("prefs", std::move(prefs)), false);
    // Null says there was no board text, which a reader can tell from a board that was an empty
    // text.
    Write(JsonValue::MakeObject().Set("board", start.board ? JsonValue(*start.board) : JsonValue()),
          false);
    Write(JsonValue::MakeObject().Set("services", start.services), true);
    return true;
}

void RecordingWriter::OnFrameInput(std::uint64_t frame, float deltaTime,
                                   const platform::InputState& input, int width, int height) {
    // Quiet frames are not written: a line appears only when the time step or the size changes or
    // there is input. With a steady step of 0.016 and one touch in frame 57, frames 1 to 100 need
    // two lines, 1 and 57. A replay must carry the last step and size forward across the gap. The
    // first frame is written in any case, as no step is known yet.
    const bool newStep = !lastDeltaTime_ || *lastDeltaTime_ != deltaTime;
    const bool newSize = lastSize_ != std::pair{width, height};
    const bool any = !input.touches.empty() || !input.keysDown.empty();
    if (!newStep && !newSize && !any) return;
    JsonValue line = JsonValue::MakeObject().Set("f", static_cast<std::int64_t>(frame));
    // The step goes on every frame line, even when only a touch caused it, because ReadFrame
    // refuses a line without one.
    line.Set("dt", deltaTime);
    if (!input.touches.empty()) {
        JsonValue touches = JsonValue::MakeArray();
        for (const platform::Touch& t : input.touches)
            touches.Push(JsonValue::MakeObject()
                             .Set("id", t.fingerId)
                             .Set("phase", platform::PhaseName(t.phase))
                             .Set("x", t.position.x)
                             .Set("y", t.position.y));
        line.Set("touches", std::move(touches));
    }
    if (!input.keysDown.empty()) {
        JsonValue keys = JsonValue::MakeArray();
        for (platform::Key k : input.keysDown) keys.Push(platform::KeyName(k));
        line.Set("keys", std::move(keys));
    }
    if (newSize) {
        JsonValue size = JsonValue::MakeArray();
        size.Push(width);
        size.Push(height);
        line.Set("size", std::move(size));
    }
    // Updated only when a line is written. That is enough, since a frame skipped above had the
    // same step and size.
    lastDeltaTime_ = deltaTime;
    lastSize_ = {width, height};
    // A line with input is flushed at once, so a game that crashes still leaves what led there.
    Write(line, any);
}

void RecordingWriter::OnAction(std::uint64_t beforeFrame, const std::string& json) {
    auto action = JsonValue::Parse(json);
    // Text that does not parse as JSON is not recorded, which keeps every line of the file
    // readable.
    if (!action) return;
    Write(JsonValue::MakeObject()
              .Set("f", static_cast<std::int64_t>(beforeFrame))
              .Set("action", std::move(*action)),
          true);
}

void RecordingWriter::Finish(platform::Engine& engine) {
    // Makes a second call harmless, and does nothing if Open never got a file.
    if (finished_ || !out_.is_open()) return;
    finished_ = true;
    // The hash is taken over the same GameState a replay can build, so comparing the two shows
    // whether the replay ended in the same state.
    Write(JsonValue::MakeObject()
              .Set("end", static_cast<std::int64_t>(engine.GetTime().frameCount))
              .Set("hash", StateHash(GameState(engine))),
          true);
    out_.close();
}

void RecordingWriter::Write(const JsonValue& line, bool flush) {
    out_ << line.Dump() << '\n';
    if (flush) out_.flush();
}

std::optional<Recording> ReadRecording(const std::string& path, const std::string& version,
                                       std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the recording '" + path + "'";
        return std::nullopt;
    }
    Recording rec;
    bool started = false;
    std::string text;
    // Counts blank lines as well, so the number in a message is the one an editor shows.
    int number = 0;
    // Its nullopt turns into the function's own empty result, so a caller can write return
    // fail(...).
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + " of the recording: " + why;
        return std::nullopt;
    };
    while (std::getline(in, text)) {
        ++number;
        // Checked before parsing, so an overlong line never reaches the JSON parser.
        if (text.size() > MAX_LINE) return fail("longer than any line of a recording");
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string why;
        auto line = JsonValue::Parse(text, &why);
        if (!line || !line->IsObject()) return fail("not a JSON object (" + why + ")");
        if (!started) {
            if (Text(*line, "recording") != "mergelane") return fail("not a recording's start");
            // Compared before the other start fields, so a recording from another version is
            // refused for that reason and not for some field that differs. The match is exact.
            if (const std::string made = Text(*line, "version"); made != version) {
                error = "the recording was made by mergelane " + made +
                        " and replays only there; this is mergelane " + version;
                return std::nullopt;
            }
            if (!ReadStart(*line, rec.start, why)) return fail(why);
            started = true;
            continue;
        }
        // The first of these keys found decides what the line is, and the order of the tests is
        // the order of precedence. A line with none of them has to be a frame or an action and
        // needs "f".
        if (const JsonValue* prefs = line->Find("prefs")) {
            for (const auto& [key, value] : prefs->GetMembers()) {
                auto v = value.AsInt32();
                if (!v) return fail("the preference \"" + key + "\" is not a 32-bit whole number");
                rec.start.prefs.emplace_back(key, *v);
            }
        } else if (const JsonValue* board = line->Find("board")) {
            // Null is accepted and leaves start.board unset; any other value that is not a text is
            // an error.
            if (!board->IsNull() && !board->AsString()) return fail("the board is not a text");
            if (board->AsString()) rec.start.board = std::string(*board->AsString());
        } else if (const JsonValue* services = line->Find("services")) {
            rec.start.services = *services;
        } else if (const JsonValue* end = line->Find("end")) {
            auto frames = end->AsInt64();
            if (!frames || *frames < 0) return fail("\"end\" is not a frame count");
            rec.endFrame = static_cast<std::uint64_t>(*frames);
            rec.endHash = Text(*line, "hash");
            // The end line can lie well past the last input: with input last at frame 120 and an
            // end of 300, the replay runs to 300. If the game never reached Finish, endFrame stays
            // unset and lastFrame is the highest frame written down.
            rec.lastFrame = std::max(rec.lastFrame, *rec.endFrame);
        } else {
            const JsonValue* f = line->Find("f");
            auto frameNumber = f ? f->AsInt64() : std::nullopt;
            // Frame numbers start at 1; 0 and negative ones are refused before the cast to
            // unsigned.
            if (!frameNumber || *frameNumber < 1) return fail("no frame number \"f\"");
            auto at = static_cast<std::uint64_t>(*frameNumber);
            if (const JsonValue* action = line->Find("action")) {
                if (!action->IsObject()) return fail("an action is not an object");
                rec.actions.emplace(at, action->Dump());
            } else {
                RecordedFrame frame;
                if (!ReadFrame(*line, frame, why)) return fail(why);
                // A second line for the same frame replaces the first; the two are not merged.
                rec.frames[at] = std::move(frame);
            }
            rec.lastFrame = std::max(rec.lastFrame, at);
        }
    }
    // Reached by a file that is empty or holds only blank lines, as any other first line either
    // starts the recording or fails above.
    if (!started) {
        error = "'" + path + "' is not a recording (it has no start line)";
        return std::nullopt;
    }
    return rec;
}

// Scene, game probe and preferences make up the state that is hashed, so whatever is added here
// changes the hash of every recording.
JsonValue GameState(platform::Engine& engine) {
    JsonValue state = JsonValue::MakeObject().Set("scene", engine.GetScene().Name());
    game::GameProbe::Fill(state);
    JsonValue prefs = JsonValue::MakeObject();
    for (const auto& [key, value] : engine.GetPrefs().Entries()) prefs.Set(key, value);
    state.Set("prefs", std::move(prefs));
    return state;
}

std::string StateHash(const JsonValue& state) {
    // 64-bit FNV-1a over the dumped text: xor a byte in, then multiply, wrapping at 64 bits. The
    // hash depends on the exact text, so the order of keys and the form of numbers count too.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Unsigned, because a signed byte from 0x80 up would be sign-extended and flip the upper bits
    // on platforms where char is signed.
    for (unsigned char c : state.Dump()) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    // Sixteen hex digits and the terminator. The zero padding keeps the length fixed: 0xab prints
    // as fourteen zeros and "ab".
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

std::string LocalZoneName() {
    // An empty TZ counts as unset and falls through to the system's link.
    if (const char* tz = std::getenv("TZ"); tz && *tz) return tz;
    std::error_code ec;
    auto target = std::filesystem::read_symlink("/etc/localtime", ec);
    if (ec) return {};
    const std::string text = target.string();
    const auto at = text.find("zoneinfo/");
    // Skips the nine characters of "zoneinfo/": a link to /usr/share/zoneinfo/Europe/Berlin gives
    // "Europe/Berlin". Where there is no such link, the name is empty.
    return at == std::string::npos ? std::string() : text.substr(at + 9);
}

}  // namespace app
