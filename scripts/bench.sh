#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them (installs what they need with apt). Any arguments
# go to both benchmark programs, e.g. --benchmark_filter=Elliptic.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
ensure_packages "${build_packages[@]}" libbenchmark-dev

build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target model_bench processor_bench -j"$(nproc)"

"$build/bench/model_bench" "$@"
"$build/bench/processor_bench" "$@"
