#!/usr/bin/env bash
# Makes the pictures in docs/images: the start of a game, a board after several merges, the
# game-over panel, a reward window on the phone and the tuning panel. Each comes from a fresh
# data folder with a fixed seed and clock, rendered offscreen at 540x960, so the same build makes
# the same pictures on any machine.
#
#   tools/screenshots.sh            uses build/mergelane
#   MERGELANE=path/to/mergelane tools/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."

BIN="${MERGELANE:-build/mergelane}"
OUT="docs/images"
if [ ! -x "$BIN" ]; then
    echo "screenshots: no game at $BIN; build it (cmake --build build --target mergelane) or set MERGELANE" >&2
    exit 1
fi
mkdir -p "$OUT"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT

# Offscreen whatever display there is: the screen is then exactly the window size in pixels,
# and the drive protocol's touches are screen pixels.
export SDL_VIDEODRIVER=offscreen
# Late morning: a day-time sky (the background follows the clock).
COMMON=(--seed 4 --clock 2027-01-06T10:30:00 --window 540x960)

echo "screenshots: the start of a game"
"$BIN" "${COMMON[@]}" --scene Main --data-dir "$DATA/start" --frames 90 --screenshot "$OUT/start.png" 2>/dev/null

# Plays through the drive protocol: throws the waiting cube THROWS times, aimed by AIMS (screen
# pixels sideways, in turn), and stops early at game over when STOP is "gameover".
play() {
    local data="$1" png="$2" throws="$3" stop="$4"
    shift 4
    local aims=("$@")
    coproc GAME { "$BIN" "${COMMON[@]}" --scene Main --data-dir "$data" --drive --screenshot "$png" 2>/dev/null; }
    local in="${GAME[1]}" out="${GAME[0]}" answer=""
    send() {
        echo "$1" >&"$in"
        IFS= read -r answer <&"$out"
    }
    field() { sed -n "s/.*\"$1\":\\(-\\{0,1\\}[0-9][-0-9.e+]*\\).*/\\1/p" <<<"$2"; }
    send '{"op":"seconds","s":1}'
    local i
    for ((i = 0; i < throws; i++)); do
        send '{"op":"state"}'
        if [ "$stop" = gameover ] && [[ "$answer" == *'"gameOver":true'* ]]; then break; fi
        # A reward window or the rate panel waits for an answer; the player says no thanks.
        if [[ "$answer" == *'"rewardWindow":{'* ]]; then
            if [[ "$answer" == *'"kind":"cheese"'* ]]; then
                send '{"op":"click","name":"RewardCheeseCloseButton"}'
            else
                send '{"op":"click","name":"RewardDeclineButton"}'
            fi
            send '{"op":"seconds","s":0.5}'
            continue
        fi
        if [[ "$answer" == *'"ratePanel":{'* ]]; then
            send '{"op":"click","name":"NotRateButton"}'
            send '{"op":"seconds","s":0.5}'
            continue
        fi
        local pos
        pos="$(sed -n 's/.*"launch":{[^}]*"position":\[\([^]]*\)\].*/\1/p' <<<"$answer")"
        if [ -z "$pos" ]; then
            send '{"op":"seconds","s":0.5}'
            continue
        fi
        local x y z
        IFS=, read -r x y z <<<"$pos"
        send "{\"op\":\"screen\",\"x\":$x,\"y\":$y,\"z\":$z}"
        local sx sy aim
        sx="$(field x "$answer")"
        sy="$(field y "$answer")"
        aim="${aims[$((i % ${#aims[@]}))]}"
        send "{\"op\":\"touch\",\"phase\":\"began\",\"x\":$sx,\"y\":$sy}"
        send "{\"op\":\"touch\",\"phase\":\"moved\",\"x\":$(awk "BEGIN{print $sx + $aim}"),\"y\":$sy}"
        send "{\"op\":\"touch\",\"phase\":\"ended\",\"x\":$(awk "BEGIN{print $sx + $aim}"),\"y\":$sy}"
        send '{"op":"seconds","s":0.6}'
    done
    # Let the last merges land and the panels finish sliding in.
    send '{"op":"seconds","s":2.5}'
    send '{"op":"quit"}'
    wait "$GAME_PID"
}

echo "screenshots: a board after several merges"
play "$DATA/merges" "$OUT/merges.png" 24 none -90 60 -30 90 0 -60 30

echo "screenshots: the game-over panel"
play "$DATA/gameover" "$OUT/gameover.png" 600 gameover 0

# Runs the drive commands given one a line on standard input, then writes the picture.
drive() {
    local data="$1" png="$2"
    shift 2
    "$BIN" "${COMMON[@]}" --data-dir "$data" --drive --screenshot "$png" "$@" >/dev/null 2>&1
}

echo "screenshots: a reward window on the phone"
# A first start decides the board; the next one resumes the board written here, whose two
# 128s fall onto each other and merge into 256, which offers the reward window.
"$BIN" "${COMMON[@]}" --scene Main --headless --data-dir "$DATA/reward" --frames 5 2>/dev/null
cube() { printf '{"position":{"x":%s,"y":%s,"z":%s},"quaternion":{"x":0,"y":0,"z":0,"w":1},"value":%s}' "$@"; }
printf '{"Items":[%s,%s,%s,%s]}' "$(cube 0 0.8 2 128)" "$(cube 0 3 2 128)" "$(cube -2.4 0.8 5 16)" \
    "$(cube 2.4 0.8 6 32)" >"$DATA/reward/CubeStorage.json"
printf '%s\n' '{"op":"seconds","s":3}' '{"op":"quit"}' | drive "$DATA/reward" "$OUT/reward.png" --phone --scene Main

echo "screenshots: the tuning panel"
printf '%s\n' '{"op":"seconds","s":2}' '{"op":"click","name":"DevelopButton"}' \
    '{"op":"frames","n":30}' '{"op":"quit"}' | drive "$DATA/tuning" "$OUT/tuning.png" --developer --scene Main

# The front screens on a Friday evening, while the weekly tournament is open.
FRIDAY=(--seed 4 --clock 2027-01-08T18:30:00 --window 540x960)
front() {
    local data="$1" png="$2"
    shift 2
    "$BIN" "${FRIDAY[@]}" --data-dir "$data" --drive --screenshot "$png" "$@" >/dev/null 2>&1
}

echo "screenshots: the start screen"
# Long enough for the cube rain to fill the sky behind the menu.
printf '%s\n' '{"op":"seconds","s":7}' '{"op":"quit"}' | front "$DATA/menu" "$OUT/menu.png" --scene Start

echo "screenshots: the skins screen"
printf '%s\n' '{"op":"frames","n":20}' '{"op":"click","name":"SkinBuy_1"}' '{"op":"seconds","s":3.5}' \
    '{"op":"quit"}' | front "$DATA/skins" "$OUT/skins.png" --scene Skins

echo "screenshots: the tournament panel"
printf '%s\n' '{"op":"seconds","s":4}' '{"op":"click","name":"TournamentIcon"}' \
    '{"op":"frames","n":30}' '{"op":"quit"}' | front "$DATA/tournament" "$OUT/tournament.png" --scene Start

# A fixed script of drive commands, for pictures that need no aiming from the game's answers.
session() {
    local data="$1" png="$2" seed="$3"
    "$BIN" --seed "$seed" --clock 2027-01-06T10:30:00 --window 540x960 --data-dir "$data" --drive \
        --screenshot "$png" >/dev/null 2>&1
}

# The waiting cube sits at screen (270, 731) in a 540x960 window; a straight throw from there
# meets the front cube of seed 4's starting pattern, and a second later the tornado has the
# cubes around it in the air.
echo "screenshots: a tornado in use"
session "$DATA/tornado" "$OUT/tornado.png" 4 <<'DRIVE'
{"op":"seconds","s":3}
{"op":"click","name":"TornadoButton"}
{"op":"frames","n":10}
{"op":"touch","phase":"began","x":270,"y":731}
{"op":"touch","phase":"ended","x":270,"y":731}
{"op":"seconds","s":1.0}
{"op":"quit"}
DRIVE

# ARCADE is stored by a first run, so the wave indicators are there from the scene's start;
# seed 7's first wave is numbered cubes, caught two seconds into its drop.
echo "screenshots: an arcade wave falling"
# The mode is stored by a run before the one that plays it; that run draws no frame to keep.
echo '{"op":"setpref","key":"game_mode","value":1}' |
    "$BIN" --seed 7 --window 540x960 --data-dir "$DATA/arcade" --drive >/dev/null 2>&1
session "$DATA/arcade" "$OUT/arcade.png" 7 <<'DRIVE'
{"op":"seconds","s":42.25}
{"op":"quit"}
DRIVE

echo "screenshots: written to $OUT"
