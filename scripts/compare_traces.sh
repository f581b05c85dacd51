#!/usr/bin/env bash
# Plays the same rooms with the bot on two builds of the game and compares their traces, for a
# change that must keep behaviour. The edge spark's destroy lines are left out: the spark goes
# as soon as its click has started instead of staying until the room ends.
#   bash scripts/compare_traces.sh OLD_PELMAXO NEW_PELMAXO [FRAMES]
set -euo pipefail
old=$1
new=$2
frames=${3:-8000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for room in game_play game_playHD game_playHD25; do
  for seed in 1 7; do
    for side in old new; do
      bin=$old
      [ "$side" = new ] && bin=$new
      mkdir -p "$work/$side-save-$room-$seed"
      "$bin" --headless --frames "$frames" --room "$room" --bot --seed "$seed" \
        --save-dir "$work/$side-save-$room-$seed" --trace - |
        grep -v '"ev":"destroy","kind":"impact"' >"$work/$side-$room-$seed.jsonl" &
    done
  done
done
wait
for room in game_play game_playHD game_playHD25; do
  for seed in 1 7; do
    if cmp -s "$work/old-$room-$seed.jsonl" "$work/new-$room-$seed.jsonl"; then
      echo "$room seed $seed: same ($(wc -l <"$work/new-$room-$seed.jsonl") lines)"
    else
      echo "$room seed $seed: DIFFERENT"
      diff "$work/old-$room-$seed.jsonl" "$work/new-$room-$seed.jsonl" | head -5
      status=1
    fi
  done
done
exit $status
