# Sourced by scripts that look at the running program: starts Corvala under its own Xvfb display
# on a demo data folder, and plays both decks with F1 and F2 as a DJ would.
# After start_demo_session: $display, $corvala (pid), $window (X id) and $work (temporary
# folder, removed on exit) are set.

need_xdotool() {
  command -v xdotool >/dev/null && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q xdotool >/dev/null
}

# start_demo_session TRACK_SECONDS
# DEMO_VIEW=1 (wave), 2 (vinyl), 3 (console) or 4 (list) opens that view, as a saved one would.
start_demo_session() {
  need_xdotool
  work=$(mktemp -d)
  display=:$((90 + RANDOM % 100))
  trap 'kill "${corvala:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
  scripts/demo-data "$work/data" "$1"
  if [ -n "${DEMO_VIEW:-}" ]; then printf '%s;\r\n' "$DEMO_VIEW" >"$work/data/list/corvala.ini"; fi
  Xvfb "$display" -screen 0 "${SCREEN_SIZE:-1920x1080}x24" -nolisten tcp 2>/dev/null &
  xvfb=$!
  sleep 1
  DISPLAY=$display CORVALA_DATA="$work/data" ./build/corvala 2>/dev/null &
  corvala=$!
  sleep 5 # splash, fade-in and the waveform scans
  window=$(DISPLAY=$display xdotool search --pid "$corvala" --onlyvisible 2>/dev/null | tail -1) || true
  [ -n "$window" ] || { echo "the Corvala window did not appear" >&2; exit 1; }
}

play_both_decks() {
  DISPLAY=$display xdotool windowfocus --sync "$window" key F1 sleep 0.3 key F2
}
