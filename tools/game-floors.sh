#!/bin/sh
# Draws the folders of game/ as floors from their includes: a folder stands one floor above the
# highest folder it includes, so no include runs back up. Prints the floors from the top down,
# each folder with the folders it includes; fails when the folders include each other in a
# circle (then no floors can be drawn).
# Usage: tools/game-floors.sh
set -eu
cd "$(dirname "$0")/.."
for dir in game/*/; do
  from=$(basename "$dir")
  echo "$from $from"
  grep -ho '#include "game/[a-z]*/' "$dir"* | sed 's|#include "game/||; s|/$||' |
    sed "s|^|$from |"
done | sort -u | awk '
  { if ($1 != $2) { deps[$1] = deps[$1] " " $2 }; folders[$1] = 1 }
  END {
    n = 0
    for (f in folders) n++
    placed = 0
    for (round = 1; round <= n && placed < n; round++) {
      for (f in folders) {
        if (f in floor) continue
        top = 0; ready = 1
        k = split(deps[f], list, " ")
        for (i = 1; i <= k; i++) {
          if (!(list[i] in floor)) { ready = 0; break }
          if (floor[list[i]] > top) top = floor[list[i]]
        }
        if (ready) { next_floor[f] = top + 1 }
      }
      for (f in next_floor) { floor[f] = next_floor[f]; placed++; delete next_floor[f] }
    }
    if (placed < n) {
      printf "game-floors: these folders include each other in a circle:"
      for (f in folders) if (!(f in floor)) printf " %s", f
      print ""
      exit 1
    }
    highest = 0
    for (f in floor) if (floor[f] > highest) highest = floor[f]
    for (h = highest; h >= 1; h--)
      for (f in floor) if (floor[f] == h) printf "floor %d  %-12s <-%s\n", h, f, deps[f]
  }' | sort -k2,2nr -k3,3
