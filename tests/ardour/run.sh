#!/usr/bin/env bash
# End to end in a real DAW: Debian's Ardour 7, headless, loads the built bundle, sets its
# parameters and renders a known stereo file through it; the renders are then checked against
# what the plug-in must do, computed without Ardour.
#
#   run.sh BUNDLE        BUNDLE: the built "Velmora Analog Filter.vst3"
#
# Needs the Debian packages ardour and python3. Everything happens in a scratch folder that is
# also HOME, so the user's Ardour configuration and plug-in cache are neither read nor touched.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
started=$(date +%s%N)

fail () { echo "FAILED: $*" >&2; exit 1; }
step () { local ms=$(( ($(date +%s%N) - started) / 1000000 )); printf '=== %s (%d.%03d s)\n' "$1" $(( ms / 1000 )) $(( ms % 1000 )); }

[ $# -eq 1 ] || fail "usage: run.sh BUNDLE"
[ -d "$1" ] || fail "no bundle at $1: build the target VelmoraAnalogFilter_VST3 first"
bundle=$(cd "$1" && pwd)
module="$bundle/Contents/x86_64-linux/Velmora Analog Filter.so"
[ -f "$module" ] || fail "no plug-in module at $module: build the target VelmoraAnalogFilter_VST3 first"

lib=/usr/lib/ardour7
scanner="$lib/ardour-vst3-scanner"
for tool in ardour7-lua python3; do
    command -v "$tool" >/dev/null || fail "$tool not found: install the Debian packages ardour and python3"
done
[ -x "$scanner" ] || fail "$scanner not found: install the Debian package ardour"

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-ardour.XXXXXX")
# VELMORA_ARDOUR_KEEP=1 keeps the scratch folder for a look afterwards.
cleanup () { if [ "${VELMORA_ARDOUR_KEEP:-0}" = 1 ]; then echo "kept $work"; else rm -rf "$work"; fi; }
trap cleanup EXIT
trap 'exit 143' TERM INT

# A clean HOME and XDG folders: Ardour keeps its configuration, plug-in cache and export presets there.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$HOME/.vst3" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
# The plug-in opens no window here; keep it and Ardour off any display the caller has.
unset DISPLAY WAYLAND_DISPLAY
# Ardour's own search paths and settings come from its wrapper script, nothing else.
unset VST3_PATH LADSPA_PATH LV2_PATH ARDOUR_BACKEND

# ardour7-lua may crash on exit (see below): no core files, and none outside the scratch folder.
ulimit -c 0
cd "$work"

# Shows a tool's log, less Ardour's complaints about export formats it has no encoder for.
show_log () { echo "--- $1.log" >&2; grep -v "Ignored format" "$work/$1.log" >&2 || true; }

# Runs one Ardour tool with a time limit; its output goes to a log that is shown on failure.
run_logged () {
    local name=$1 limit=$2
    shift 2
    local status=0
    timeout --kill-after=10 "$limit" "$@" >"$work/$name.log" 2>&1 </dev/null || status=$?
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        show_log "$name"
        fail "$name timed out after $limit s"
    fi
    return "$status"
}

step "Index the plug-in with Ardour's VST3 scanner"
installed="$HOME/.vst3/Velmora Analog Filter.vst3"
cp -R "$bundle" "$installed"
# Ardour ignores a cache entry unless its time stamp, in whole seconds, is newer than the
# module's: date the copy two seconds back instead of waiting.
find "$installed" -exec touch -h -d "@$(( $(date +%s) - 2 ))" {} +
scan_status=0
LD_LIBRARY_PATH="$lib" run_logged scan 60 "$scanner" -f "$installed" || scan_status=$?
cache_hits=$(cat "$XDG_CACHE_HOME"/ardour7/vst/*.v3i 2>/dev/null | grep -c '<VST3Info .*name="Velmora Analog Filter"' || true)
if [ "$scan_status" -ne 0 ] || [ "$cache_hits" -ne 1 ]; then
    show_log scan
    fail "Ardour's VST3 scanner did not index the plug-in (exit status $scan_status, $cache_hits cache entries)"
fi

step "Write the stimulus and the render plan"
python3 "$here/daw_audio.py" prepare "$work" >"$work/cases.txt"
mapfile -t cases <"$work/cases.txt"
[ ${#cases[@]} -gt 0 ] || fail "no render cases in the plan"

step "Create the session"
status=0
run_logged create 60 ardour7-lua "$here/create_session.lua" "$work/plan.lua" || status=$?
if ! grep -qx "SESSION-CREATED" "$work/create.log"; then
    show_log create
    fail "ardour7-lua did not create the session (exit status $status)"
fi

step "Import the stimulus"
python3 "$here/daw_audio.py" import "$work"

# One ardour7-lua process per render: Ardour 7.3 corrupts its heap now and then when one
# process exports twice.
for index in "${!cases[@]}"; do
    name=${cases[$index]}
    step "Render $name"
    status=0
    run_logged "render-$name" 120 ardour7-lua "$here/render.lua" "$work/plan.lua" $(( index + 1 )) || status=$?
    if ! grep -qx "RENDER-COMPLETE" "$work/render-$name.log"; then
        show_log "render-$name"
        fail "ardour7-lua did not render $name (exit status $status)"
    fi
    grep -E "^(plug-in:|rendered) " "$work/render-$name.log" | sed 's/^/    /'
    # Only the teardown of ardour7-lua may fail once the render is written.
    [ "$status" -eq 0 ] || echo "    note: ardour7-lua exited with status $status after the render (teardown)"
done

step "Check the renders"
python3 "$here/daw_audio.py" check "$work"
step "Done"
