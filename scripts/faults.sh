#!/usr/bin/env bash
# The leaderboard file against a failing disk and kills, with the headless game posting runs:
#  1. a shim (tests/support/fail_io.c, LD_PRELOAD) fails each of the first 20 write, pwrite,
#     fsync or rename calls on the save folder in turn, with EIO and with ENOSPC;
#  2. the save folder on a full 1 MB tmpfs (root only), and freed during a session;
#  3. KILLS kill -9 at random moments of sessions that post runs (sessions that end before
#     their moment are checked too, and do not count).
# Each session plays through deaths (endless room, the bot with left held) or level ends (the
# bot from level 1). Checked after each: the game ran to its end (1, 2), at most one leaderboard
# warning (1, 2), no file set aside, PRAGMA integrity_check ok, every row committed before is
# there unchanged, and the session's own rows are its runs in order, one row each with its
# last score (all of them in 1 and 2; in 3 the runs before the kill, the last one possibly at
# an earlier post of that run).
#   bash scripts/faults.sh [KILLS]     (1000; PELMAXO_BIN=path runs another build of the game)
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-1000}"
bash scripts/setup.sh
if ! command -v sqlite3 >/dev/null; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends sqlite3
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j 6 --target pelmaxo >/dev/null
cc -O2 -Wall -Werror -shared -fPIC -o build/fail_io.so tests/support/fail_io.c -ldl
game="${PELMAXO_BIN:-$PWD/build/pelmaxo}"
shim="$PWD/build/fail_io.so"

work="$(mktemp -d /tmp/pelmaxo-faults.XXXXXX)"
full="$work/full"
cleanup() {
  mountpoint -q "$full" 2>/dev/null && umount "$full"
  rm -rf "$work"
}
trap cleanup EXIT
printf '1 down left\n' >"$work/left.txt"

# The two kinds of session: name, then the game's arguments (its frames last).
scenario_args() {
  case "$1" in
    deaths) echo --room game_play --bot --seed 5 --input "$work/left.txt" --frames "$2" ;;
    levels) echo --room game_playHD1 --bot --seed 3 --frames "$2" ;;
  esac
}

# A session's runs from its trace, one a line: room|last score|every score posted.
runs_of() {
  awk '
    /"ev":"room"/ { match($0, /"name":"[^"]*"/); room = substr($0, RSTART + 8, RLENGTH - 9); seg++ }
    /"ev":"post_score"/ {
      match($0, /"value":-?[0-9]+/); v = substr($0, RSTART + 8, RLENGTH - 8)
      if (seg != last) { n++; last = seg; rooms[n] = room; all[n] = v } else all[n] = all[n] "," v
      final[n] = v
    }
    END { for (i = 1; i <= n; ++i) print rooms[i] "|" final[i] "|" all[i] }' "$1"
}

rows() { sqlite3 "$1/scores.db" "SELECT id || '|' || board || '|' || player || '|' || room || '|' ||
  level || '|' || played_at || '|' || score FROM runs ORDER BY id"; }

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Checks a save folder after a session. $1 folder, $2 rows before, $3 the session's runs,
# $4 "all" (every run written) or "prefix" (the runs before a kill).
check_folder() {
  local dir="$1" before="$2" runs="$3" mode="$4" what="$5"
  if compgen -G "$dir/scores.db.damaged-*" >/dev/null; then fail "$what: a file was set aside"; fi
  local integrity
  integrity="$(sqlite3 "$dir/scores.db" "PRAGMA integrity_check" 2>&1 || true)"
  [ "$integrity" = ok ] || { fail "$what: integrity_check says $integrity"; return; }
  rows "$dir" >"$work/after"
  local n_before
  n_before="$(wc -l <"$before")"
  head -n "$n_before" "$work/after" | cmp -s - "$before" ||
    fail "$what: a row committed before was lost or changed"
  tail -n +"$((n_before + 1))" "$work/after" | cut -d'|' -f4,7 >"$work/new"
  awk -F'|' -v mode="$mode" -v what="$what" '
    NR == FNR { room[FNR] = $1; final[FNR] = $2; all[FNR] = "," $3 ","; n = FNR; next }
    { ++k; if (k > n) { print what ": a row more than the runs (a run written twice)"; bad = 1; next }
      if ($1 != room[k]) { print what ": row " k " is of room " $1 ", the run of " room[k]; bad = 1 }
      if (FNR < rows && $2 != final[k]) { print what ": row " k " holds " $2 ", not " final[k]; bad = 1 }
      if (index(all[k], "," $2 ",") == 0) { print what ": row " k " holds " $2 ", never posted"; bad = 1 }
      last = $2 }
    END { if (mode == "all" && k != n) { print what ": " k " rows for " n " runs"; bad = 1 }
          if (mode == "all" && k && last != final[k]) { print what ": the last run holds " last; bad = 1 }
          exit bad }' rows="$(wc -l <"$work/new")" "$runs" "$work/new" >&2 ||
    failures=$((failures + 1))
}

# A save folder with runs already in it, the start of every session here.
make_base() {
  local name="$1"
  rm -rf "$work/base-$name"
  mkdir -p "$work/base-$name"
  # shellcheck disable=SC2046
  "$game" --headless $(scenario_args "$name" 3000) --save-dir "$work/base-$name" >/dev/null
  [ -s "$work/base-$name/scores.db" ] || { echo "no runs were posted" >&2; exit 1; }
}
make_base deaths
make_base levels

# A session in a copy of the base folder; $1 scenario, $2 frames, then env settings.
# Leaves $work/s (folder), $work/before, $work/trace, $work/err; returns the game's status.
session() {
  local name="$1" frames="$2"
  shift 2
  rm -rf "$work/s"
  cp -r "$work/base-$name" "$work/s"
  rows "$work/s" >"$work/before"
  # shellcheck disable=SC2046
  env "$@" "$game" --headless $(scenario_args "$name" "$frames") --save-dir "$work/s" \
    --trace "$work/trace" 2>"$work/err" >/dev/null
}

warnings() { grep -c "leaderboard" "$work/err" || true; }

echo "== 1. one failed call of the first 20 on the save folder, EIO and ENOSPC"
declare -A failed_calls=()
for errno in EIO ENOSPC; do
  for name in deaths levels; do
    for nth in $(seq 1 20); do
      what="$errno at call $nth ($name)"
      rm -f "$work/io.log"
      status=0
      session "$name" 3000 LD_PRELOAD="$shim" FAIL_IO_DIR="$work/s" FAIL_IO_NTH="$nth" \
        FAIL_IO_ERRNO="$errno" FAIL_IO_LOG="$work/io.log" || status=$?
      [ "$status" -eq 0 ] || fail "$what: the game exited $status: $(cat "$work/err")"
      grep -q '"ev":"end"' "$work/trace" || fail "$what: the session did not run to its end"
      [ "$(warnings)" -le 1 ] || fail "$what: $(warnings) leaderboard warnings"
      runs_of "$work/trace" >"$work/runs"
      check_folder "$work/s" "$work/before" "$work/runs" all "$what"
      if [ -s "$work/io.log" ]; then
        call="$(sed 's/^failed call [0-9]*: \([a-z0-9]*\).*/\1/' "$work/io.log")"
        failed_calls[$call]=$((${failed_calls[$call]:-0} + 1))
        [ "$(warnings)" -eq 0 ] || sed -n 's/^pelmaxo: /    warned: /p' "$work/err" | head -1 >>"$work/warned"
      fi
    done
  done
done
echo "failed calls by kind: $(for k in "${!failed_calls[@]}"; do printf '%s %s, ' "$k" "${failed_calls[$k]}"; done)"
echo "sessions that warned: $(wc -l <"$work/warned" 2>/dev/null || echo 0); for example:"
sort -u "$work/warned" 2>/dev/null | sed 's#/tmp/pelmaxo-faults[^ ]*#…/scores.db#' | head -3 || true

echo "== 2. the save folder on a full 1 MB tmpfs"
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: mounting a tmpfs needs root"
else
  mkdir -p "$full"
  mount -t tmpfs -o size=1m tmpfs "$full"
  fill() { dd if=/dev/zero of="$full/filler" bs=4k >/dev/null 2>&1 || true; }
  for name in deaths levels; do
    rm -rf "${full:?}"/*
    cp -r "$work/base-$name/." "$full/"
    rows "$full" >"$work/before"
    fill
    what="full ($name)"
    status=0
    # shellcheck disable=SC2046
    "$game" --headless $(scenario_args "$name" 3000) --save-dir "$full" --trace "$work/trace" \
      2>"$work/err" >/dev/null || status=$?
    [ "$status" -eq 0 ] || fail "$what: the game exited $status"
    grep -q '"ev":"end"' "$work/trace" || fail "$what: the session did not run to its end"
    [ "$(warnings)" -eq 1 ] || fail "$what: $(warnings) leaderboard warnings"
    echo "$what: $(runs_of "$work/trace" | wc -l) runs posted, $(warnings) warning: $(sed 's/^pelmaxo: //' "$work/err" | head -1)"
    rm -f "$full/filler"
    # Nothing could be written; what was there is, and the next session adds its runs.
    : >"$work/none"
    check_folder "$full" "$work/before" "$work/none" all "$what, the file after"
    rows "$full" >"$work/before"
    # shellcheck disable=SC2046
    "$game" --headless $(scenario_args "$name" 3000) --save-dir "$full" --trace "$work/trace" \
      2>"$work/err" >/dev/null
    [ "$(warnings)" -eq 0 ] || fail "$what, freed: $(cat "$work/err")"
    runs_of "$work/trace" >"$work/runs"
    check_folder "$full" "$work/before" "$work/runs" all "$what, the session after"
    # Full at the start, freed while the session plays: its runs are written once the disk
    # takes them, all of them.
    rows "$full" >"$work/before"
    fill
    # shellcheck disable=SC2046
    "$game" --headless $(scenario_args "$name" 40000) --save-dir "$full" --trace "$work/trace" \
      2>"$work/err" >/dev/null &
    pid=$!
    sleep 0.5
    rm -f "$full/filler"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "$what, freed mid-session: the game exited $status"
    [ "$(warnings)" -le 1 ] || fail "$what, freed mid-session: $(warnings) warnings"
    runs_of "$work/trace" >"$work/runs"
    check_folder "$full" "$work/before" "$work/runs" all "$what, freed mid-session"
    echo "$what, freed mid-session: $(wc -l <"$work/runs") runs, all written; $(warnings) warning"
  done
  umount "$full"
fi

echo "== 3. $kills kill -9 at random moments"
for name in deaths levels; do
  # The runs of a whole session, the same whatever the file held before (checked).
  rm -rf "$work/ref" && cp -r "$work/base-$name" "$work/ref"
  # shellcheck disable=SC2046
  "$game" --headless $(scenario_args "$name" 6000) --save-dir "$work/ref" \
    --trace "$work/ref-$name" >/dev/null
  runs_of "$work/ref-$name" >"$work/runs-$name"
  rm -rf "$work/fresh" && mkdir "$work/fresh"
  cp "$work/base-$name"/*.ini "$work/fresh/"
  # shellcheck disable=SC2046
  "$game" --headless $(scenario_args "$name" 6000) --save-dir "$work/fresh" --trace "$work/t" >/dev/null
  runs_of "$work/t" | cmp -s - "$work/runs-$name" || { echo "$name: runs differ by file" >&2; exit 1; }
  start=$(date +%s%N)
  "$game" --headless $(scenario_args "$name" 6000) --save-dir "$work/fresh" >/dev/null
  span_ms=$((($(date +%s%N) - start) / 1000000 + 20))
  eval "span_$name=$span_ms"
done
dir="$work/k"
rm -rf "$dir" && mkdir "$dir"
killed=0 partial=0 logs=0 i=0
# Until KILLS sessions were killed while running (a session that ended first is checked too).
while [ "$killed" -lt "$kills" ] && [ "$i" -lt $((kills * 3)) ]; do
  i=$((i + 1))
  name=deaths
  [ $((i % 2)) -eq 0 ] && name=levels
  span="span_$name"
  # The game's own saves start alike each time, so the session plays as the reference did.
  find "$dir" -maxdepth 1 -name '*.ini' -delete
  cp "$work/base-$name"/*.ini "$dir/" 2>/dev/null || true
  rows "$dir" >"$work/before" 2>/dev/null || : >"$work/before"
  # shellcheck disable=SC2046
  "$game" --headless $(scenario_args "$name" 6000) --save-dir "$dir" >/dev/null 2>"$work/err" &
  pid=$!
  ms=$((RANDOM * 32768 + RANDOM))
  ms=$((ms % (${!span} * 9 / 10)))
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  if kill -9 "$pid" 2>/dev/null; then killed=$((killed + 1)); fi
  wait "$pid" 2>/dev/null || true
  if [ -e "$dir/scores.db-wal" ]; then logs=$((logs + 1)); fi
  [ -e "$dir/scores.db" ] || continue
  check_folder "$dir" "$work/before" "$work/runs-$name" prefix "kill $i ($name after ${ms} ms)"
  new=$(($(rows "$dir" | wc -l) - $(wc -l <"$work/before")))
  if [ "$new" -gt 0 ] && [ "$new" -lt "$(wc -l <"$work/runs-$name")" ]; then
    partial=$((partial + 1))
  fi
  if [ "$(warnings)" -gt 0 ]; then fail "kill $i: $(cat "$work/err")"; fi
done
echo "$i sessions, $killed killed while running ($partial between their first and last run," \
  "$logs with a write-ahead log left), $(rows "$dir" | wc -l) rows in the file at the end"

if [ "$failures" -eq 0 ]; then
  echo "faults: all checks passed"
else
  echo "faults: $failures failed checks" >&2
  exit 1
fi
