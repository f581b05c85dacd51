#!/bin/sh
# Renders a bot run three ways (as heard, music alone, effects alone) and prints how loud each
# effect sits over the music and whether anything passes -1 dBFS.
#   scripts/sound_balance.sh BINARY ROOM SEED FRAMES OUTDIR   (BOT= to play without the bot)
set -eu
bin=$1 room=$2 seed=$3 frames=$4 out=$5
bot=${BOT---bot}
here=$(dirname "$0")
mkdir -p "$out"
for mode in mix music effects; do
  save="$out/save-$mode"
  rm -rf "$save"
  mkdir -p "$save"
  printf '[datas]\ncorvablitz1=1\n' >"$save/datas.ini"
  settings="$out/$mode.ini"
  case $mode in
    mix) printf '[player]\n' >"$settings" ;;
    music) printf '[player]\neffects_volume = 0\n' >"$settings" ;;
    effects) printf '[player]\nmusic_volume = 0\n' >"$settings" ;;
  esac
  "$bin" --headless --frames "$frames" --room "$room" $bot --seed "$seed" --save-dir "$save" \
    --settings "$settings" --audio "$out/$mode.wav" --trace "$out/$mode.jsonl" >/dev/null
done
python3 "$here/sound_balance.py" balance "$out/mix.wav" "$out/music.wav" "$out/effects.wav" \
  "$out/mix.jsonl"
