# Sourced by the scripts that measure the window from outside beside bare SDL. It sets `bare`
# and `counter` (the bare SDL program and the frame counter built in BUILD), runs the calling
# script again under Xvfb when no DISPLAY is set, and keeps the game's own files (window place,
# settings, saves) in a scratch folder `work`, removed at exit.
#   outside_env BUILD ARGS...   (ARGS: the calling script's arguments, for the run under Xvfb)
outside_env() {
  local build=$1
  shift
  bare=$build/bench_bare_sdl
  counter=$(realpath "$build/libsdl_frame_counter.so")
  if [[ -z ${DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1080x1920x24 -nolisten tcp" bash "$0" "$@"
  fi
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
}
