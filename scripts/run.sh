#!/usr/bin/env bash
# Sets up, builds and starts the system against a simulated interface.
# Usage: scripts/run.sh [kiv4|kiv8|kiv16]   (default kiv8)
set -euo pipefail
cd "$(dirname "$0")/.."

model=${1:-kiv8}
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build

bin=build/bin
"$bin/kiv-sim" unplug --all >/dev/null 2>&1 || true
"$bin/kiv-sim" plug "$model"
"$bin/kiv-sim" list
