#!/usr/bin/env bash
# Sets up, builds and starts the system against a simulated interface: plugs the model in and
# starts the launcher, which starts the application; the mixer window (KIV 4: its control
# panel) appears on the current display. `build/bin/kiv-sim unplug --all` or Ctrl+Q ends the
# application; the script then stops the launcher it started.
# Usage: scripts/run.sh [kiv4|kiv8|kiv16]   (default kiv8)
set -euo pipefail
cd "$(dirname "$0")/.."

model=${1:-kiv8}
case "$model" in
  kiv4|kiv8|kiv16) ;;
  *) echo "Unknown model '$model': use kiv4, kiv8 or kiv16" >&2; exit 2 ;;
esac

if [ -z "${DISPLAY:-}" ]; then
  echo "No display: the application needs an X display (DISPLAY is not set)." >&2
  echo "Without a desktop, try: xvfb-run -a bash scripts/run.sh $model" >&2
  exit 1
fi

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build kiv kiv-sim tessmar-app-launcher

bin=$(cd build/bin && pwd)
"$bin/kiv-sim" unplug --all >/dev/null 2>&1 || true
"$bin/kiv-sim" plug "$model"
"$bin/kiv-sim" list

# The application of this build, if one runs.
application_pid() {
  local pid
  for pid in $(pgrep -u "$(id -u)" -x kiv || true); do
    if [ "$(readlink -f "/proc/$pid/exe" 2>/dev/null)" = "$bin/kiv" ]; then
      echo "$pid"
      return 0
    fi
  done
  return 1
}

"$bin/tessmar-app-launcher" &
launcher=$!
trap 'kill "$launcher" 2>/dev/null || true' EXIT

app=""
for _ in $(seq 1 100); do
  app=$(application_pid) && break
  if ! kill -0 "$launcher" 2>/dev/null; then break; fi
  sleep 0.1
done

if [ -z "$app" ]; then
  echo "The launcher did not start the application (see the lines above)." >&2
  exit 1
fi

# Ctrl+C here ends the application too (it saves its state on SIGTERM).
trap 'kill -TERM "$app" 2>/dev/null || true; kill "$launcher" 2>/dev/null || true; exit 130' INT TERM
echo "KIV is running (process $app). Quit with Ctrl+Q, or unplug: $bin/kiv-sim unplug --all"
while kill -0 "$app" 2>/dev/null; do
  sleep 0.5
done
echo "KIV has ended; stopping the launcher."
