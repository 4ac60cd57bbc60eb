#!/usr/bin/env bash
# Builds the plug-in in Release and installs "Velmora Analog Filter.vst3" into ~/.vst3.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
ensure_packages "${build_packages[@]}"

build="$root/build-release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF
cmake --build "$build" --target VelmoraAnalogFilter_VST3 -j"$(nproc)"

bundle="$build/VelmoraAnalogFilter_artefacts/Release/VST3/Velmora Analog Filter.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Velmora Analog Filter.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed: $HOME/.vst3/Velmora Analog Filter.vst3"
