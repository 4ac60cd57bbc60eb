#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: the unit tests, the host tests
# against the built bundle (under Xvfb), renders through the plug-in in Ardour, and the unit
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer. Installs what it needs with apt.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
ensure_packages "${build_packages[@]}" libgtest-dev libbenchmark-dev xvfb clang-format \
    ardour python3

jobs=$(nproc)
started=$(date +%s)
step () { echo "=== $1 ($(( $(date +%s) - started )) s)"; }

step "Format check"
(cd "$root" && git ls-files -co --exclude-standard -- '*.cpp' '*.h' | xargs -d '\n' clang-format --dry-run --Werror)

# The Release and sanitizer builds run side by side: each spends its last minutes on a few large
# JUCE units, and the other fills the idle cores meanwhile.
step "Release and sanitizer builds"
build="$root/build"
asan="$root/build-asan"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMORA_WARNINGS_AS_ERRORS=ON -DVELMORA_BENCHMARKS=ON >/dev/null
cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZERS=ON -DVELMORA_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build" -j"$jobs" >"$build/build.log" 2>&1 &
release_pid=$!
cmake --build "$asan" -j"$jobs" >"$asan/build.log" 2>&1 &
asan_pid=$!
failed=0
wait $release_pid || { cat "$build/build.log"; failed=1; }
wait $asan_pid || { cat "$asan/build.log"; failed=1; }
[ $failed -eq 0 ] || { echo "Build failed"; exit 1; }

# One virtual display for every test that opens a window or hosts the plug-in. Without -noreset
# the server resets whenever its last client leaves and drops connections that arrive meanwhile:
# a test starting at that moment dies of SIGPIPE while it connects.
# Xvfb picks a free display itself and writes its number once it accepts clients.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
    [ -s "$display_file" ] && break || sleep 0.1
done
[ -s "$display_file" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$display_file")"

step "Tests"
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 600

step "Tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$asan" --output-on-failure -j"$jobs" -L unit --timeout 900

step "All tests passed"
