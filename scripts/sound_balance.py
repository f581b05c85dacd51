#!/usr/bin/env python3
"""How the effects sit in the music of a headless run, and how wide a stereo file is.

  sound_balance.py balance MIX.wav MUSIC.wav EFFECTS.wav TRACE.jsonl [--fps 60]
      MIX is the run as heard, MUSIC the same run with the effects at 0 and EFFECTS with the
      music at 0 (settings `[player] effects_volume = 0` / `music_volume = 0`). For each effect
      started in the trace: its loudest 100 ms RMS (in EFFECTS, from each start for as long as the
      sound lasts or until another effect starts) against the music's median 100 ms RMS, and
      the MIX's peak over those moments; then the MIX's peak and samples above -1 dBFS.
  sound_balance.py width FILE.wav...
      Left/right correlation of each file (+1 mono, 0 unrelated sides).

Reads 16-bit PCM with the standard wave module; needs nothing else.
"""
import array
import json
import math
import statistics
import sys
import wave

CEILING = 10 ** (-1 / 20)  # -1 dBFS
KNEE = 0.75  # where the mixer's limiter starts to bend (-2.5 dBFS)
WINDOW_S = 0.1
LOOK_S = 0.6  # the effects' length (the fanfare's loudest moment is within it too)


def read(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            sys.exit(f"{path}: 16-bit PCM only")
        ch, rate = w.getnchannels(), w.getframerate()
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        data.byteswap()
    if ch == 1:
        left = right = [v / 32768 for v in data]
    else:
        left = [v / 32768 for v in data[0::ch]]
        right = [v / 32768 for v in data[1::ch]]
    return rate, left, right


def db(x):
    return 20 * math.log10(x) if x > 0 else -math.inf


def window_rms(left, right, start, n):
    s = 0.0
    for i in range(start, start + n):
        s += left[i] * left[i] + right[i] * right[i]
    return math.sqrt(s / (2 * n))


def loudest_window(left, right, lo, hi, n, hop):
    best = 0.0
    for at in range(lo, max(lo, hi - n) + 1, hop):
        best = max(best, window_rms(left, right, at, n))
    return best


def music_median(left, right, n):
    levels = [window_rms(left, right, at, n) for at in range(0, len(left) - n + 1, n)]
    heard = [v for v in levels if v > 10 ** (-60 / 20)]  # the silent end of a level aside
    return statistics.median(heard) if heard else 0.0


def sound_starts(trace_path):
    starts = []
    with open(trace_path) as f:
        for line in f:
            e = json.loads(line)
            if e.get("ev", e.get("event", e.get("type"))) != "sound":
                continue
            if e.get("loop"):
                continue
            starts.append((int(e.get("f", e.get("frame", 0))), e["name"]))
    return starts


def balance(mix_path, music_path, effects_path, trace_path, fps):
    rate, ml, mr = read(mix_path)
    _, ul, ur = read(music_path)
    _, el, er = read(effects_path)
    n = int(WINDOW_S * rate)
    hop = n // 4
    median = music_median(ul, ur, n)
    print(f"music median 100 ms RMS {db(median):6.1f} dBFS, music peak "
          f"{db(max(max(map(abs, ul)), max(map(abs, ur)))):6.1f} dBFS")
    starts = sound_starts(trace_path)
    # Consecutive-frame starts of one sound are one event: the mixer keeps one voice for them.
    events = []
    for frame, name in starts:
        if events and events[-1][1] == name and frame - events[-1][2] <= 3:
            events[-1][2] = frame
            continue
        events.append([frame, name, frame])
    per = {}
    length = len(el)
    look = int(LOOK_S * rate)

    # A sound held on for many frames (the edge buzz) is a quiet bed under the others, too
    # steady to spoil their readings; it is measured where nothing else plays.
    def held(lo, last):
        return last - lo > 5 * rate // fps

    at = [(frame * rate // fps, last * rate // fps, name) for frame, name, last in events]
    for k, (lo, last, name) in enumerate(at):
        lo = min(length, lo)
        hi = min(length, max(last, lo) + look)
        # Another effect starting, or still ringing from before, would be counted as this one:
        # such moments are measured only when the effect is never heard alone.
        clean = True
        for other_lo, other_last, other in at[k + 1:]:
            if other_lo >= hi:
                break
            if other != name:
                if held(other_lo, other_last):
                    continue
                hi = min(hi, other_lo)
        for other_lo, other_last, other in at[:k]:
            if other != name and other_last + look > lo and not held(other_lo, other_last):
                clean = False
        if hi - lo < n:
            clean, hi = False, min(length, lo + n)
        if hi - lo < n:
            continue
        loud = loudest_window(el, er, lo, hi, n, hop)
        pk = max(max(map(abs, ml[lo:hi])), max(map(abs, mr[lo:hi])))
        p = per.setdefault(name, {"clean": [0, 0.0, 0.0], "any": [0, 0.0, 0.0]})
        for key in ("any", "clean") if clean else ("any",):
            q = p[key]
            q[0] += 1
            q[1] = max(q[1], loud)
            q[2] = max(q[2], pk)
    print(f"{'effect':14} {'alone':>5} {'loud100ms':>9} {'over music':>10} {'mix peak':>8}")
    for name in sorted(per):
        p = per[name]
        count, loud, pk = p["clean"] if p["clean"][0] else p["any"]
        mark = "" if p["clean"][0] else "  (never alone: overlaps counted)"
        print(f"{name:14} {count:5d} {db(loud):9.1f} {db(loud) - db(median):+10.1f} "
              f"{db(pk):8.2f}{mark}")
    peak = max(max(map(abs, ml)), max(map(abs, mr)))
    over = sum(1 for v in ml if abs(v) > CEILING) + sum(1 for v in mr if abs(v) > CEILING)
    bent = sum(1 for v in ml if abs(v) > KNEE) + sum(1 for v in mr if abs(v) > KNEE)
    print(f"mix peak {db(peak):.2f} dBFS, samples above -1 dBFS: {over}, in the limiter "
          f"(above -2.5 dBFS): {bent}, of {2 * len(ml)}")


def correlation(left, right):
    ml = sum(left) / len(left)
    mr = sum(right) / len(right)
    sxy = sxx = syy = 0.0
    for a, b in zip(left, right):
        a -= ml
        b -= mr
        sxy += a * b
        sxx += a * a
        syy += b * b
    return sxy / math.sqrt(sxx * syy) if sxx > 0 and syy > 0 else 1.0


def width(paths):
    for path in paths:
        _, left, right = read(path)
        print(f"{path}: correlation {correlation(left, right):+.2f}")


def main(argv):
    if len(argv) >= 2 and argv[1] == "width":
        width(argv[2:])
        return
    if len(argv) >= 6 and argv[1] == "balance":
        fps = int(argv[argv.index("--fps") + 1]) if "--fps" in argv else 60
        balance(argv[2], argv[3], argv[4], argv[5], fps)
        return
    sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
