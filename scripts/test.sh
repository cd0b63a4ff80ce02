#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a normal build, the fuzzers for a bounded
# time, the threaded audio path with ThreadSanitizer, and every test again with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  ninja -C "$dir"
  # Tests that need a display run under one virtual X server.
  (cd "$dir" && xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure --no-tests=error -j"$jobs")
}

echo "== tests =="
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== fuzzing =="
bash scripts/fuzz.sh

echo "== audio path and firmware update with ThreadSanitizer =="
# Only the threaded tests and what they link, JUCE included, built with ThreadSanitizer:
# the audio path, the release feed's fetches, and the firmware update dialogue's worker with
# the source chooser.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIV_TSAN=ON >/dev/null
ninja -C build-tsan utility_audio_threaded_tests app_firmware_tests app_firmware_dialogue_tests
(cd build-tsan && TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1} \
  ctest --output-on-failure --no-tests=error -R '^AudioPathThreaded\.')
(cd build-tsan && TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}:suppressions=$PWD/../scripts/tsan.supp" \
  xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure --no-tests=error \
  -R '(ReleaseFeed|ReleaseFeedFetch|FeedCheckEnds|DownloadCases|DownloadTest|DownloadFolder|DownloadEnds|HttpTestServer|HttpFetchRedirects|FirmwareDialogueTest|FirmwarePreCheck|FirmwareFailure|SwappedFile|ChooserTest|ChooserEnds|EndToEnd)\.')

echo "== tests with AddressSanitizer and UndefinedBehaviorSanitizer =="
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DKIV_SANITIZE=ON
