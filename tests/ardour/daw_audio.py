#!/usr/bin/env python3
"""Stimulus, session import and audio checks for the Ardour end-to-end test.

Three steps, each a sub-command, run by run.sh around the Ardour runs:
  prepare WORK          writes the stimulus (a stereo 32-bit float WAV), the render plan
                        (plan.lua: what render.lua loads, checks, sets and renders) and the
                        user export preset; prints the names of the cases, one a line
  import WORK           puts the stimulus on the track's playlist the way an import does
  check WORK            checks every render against what the plug-in must do, computed here
                        from the stimulus and closed forms, independently of Ardour

Standard library only.
"""

import cmath
import math
import os
import random
import struct
import sys
import xml.etree.ElementTree as ET

RATE = 48000
# Ardour 7 stores time as superclock ticks: 282240000 per second.
SUPERCLOCK_PER_SAMPLE = 282240000 // RATE
PRESET_ID = "9c1e7a52-3d4f-4b8a-a6e0-2f5b7c9d1e34"
FORMAT_ID = "5f0d3c2e-6b1a-4c8e-9a51-7e2d4b6c8a10"
SESSION_NAME = "velmora"
TRACK_NAME = "Stimulus"

# The stimulus: white noise first (for the sample-exact cases), then a sum of steady sines
# (for the filter case). Each tone completes a whole number of cycles in the measuring window,
# so a rectangular-window DFT separates them exactly.
NOISE_FRAMES = 24000
TONE_START = NOISE_FRAMES
FRAMES = 72000
MEASURE_START = TONE_START + 4800  # 100 ms for the filter's transient to die away
NOISE_AMPLITUDE = 0.25
TONE_AMPLITUDE = 0.15
TONES = ((100.0, 500.0, 1000.0, 6000.0), (250.0, 750.0, 1500.0, 8000.0))  # left, right

# The plug-in's parameters in host order: name, default and how a plain value maps onto the
# normalised 0..1 value that a VST3 host such as Ardour sees. The skew puts 1000 Hz at 0.5 on the
# cutoff's range; the phaser rate's range shares it (0.5 Hz at 0.5).
CUTOFF_SKEW = math.log(0.5) / math.log((1000.0 - 20.0) / (20000.0 - 20.0))


def linear(start, end):
    return lambda plain: (plain - start) / (end - start)


def skewed(start, end):
    return lambda plain: ((plain - start) / (end - start)) ** CUTOFF_SKEW


def choice(count):
    return lambda index: index / (count - 1)


def switch():
    return lambda on: 1.0 if on else 0.0


MODES = ("LP 24", "LP 12", "BP 24", "BP 12", "HP 24", "HP 12", "Notch")
MODELS = ("Clean", "Classic", "OTA", "Transistor", "Diode", "Sallen-Key", "8-Pole", "Phaser",
          "Chebyshev", "Barberpole", "SVF", "Elliptic", "Shifter", "Butterworth", "Cheby II",
          "Flanger", "Barber Flange", "Comb")

PARAMETERS = (
    ("Cutoff", 1000.0, skewed(20.0, 20000.0)),
    ("Resonance", 0.2, linear(0.0, 1.0)),
    ("Drive", 0.0, linear(0.0, 36.0)),
    ("Character", 0.0, linear(0.0, 1.0)),
    ("Mode", 0, choice(len(MODES))),
    ("Model", MODELS.index("Transistor"), choice(len(MODELS))),
    ("Quality", 1, choice(3)),
    ("Oversampling", 0, choice(4)),
    ("Bass Compensation", True, switch()),
    ("ADAA (Classic LP/BP)", False, switch()),
    ("Phaser Rate", 0.3, skewed(0.01, 10.0)),
    ("Phaser Depth", 0.7, linear(0.0, 1.0)),
    ("Sweep Down", False, switch()),
    ("Shift", 0.0, linear(-2000.0, 2000.0)),
    ("Output", 0.0, linear(-24.0, 24.0)),
    ("Mix", 100.0, linear(0.0, 100.0)),
    ("Bypass", False, switch()),
)

# Latency the plug-in reports while an analog model runs oversampled: 4x ("Auto" below 88.2 kHz)
# and 2x.
LATENCY_4X = 5
LATENCY_2X = 3
BUTTERWORTH_CUTOFF = 500.0
# Resonance at which the Butterworth model's spread is 1: two fourth-order Butterworth
# low-passes in series.
BUTTERWORTH_RESONANCE = 0.2 / 1.18

# What each render sets (plain values; everything else at its default) and what it must give.
CASES = (
    {"name": "mix-0", "latency": LATENCY_4X, "expect": ("copy", 1.0),
     "set": {"Cutoff": 200.0, "Resonance": 0.8, "Mix": 0.0}},
    {"name": "output-minus-6dB-2x", "latency": LATENCY_2X, "expect": ("copy", 10.0 ** (-6.0 / 20.0)),
     "set": {"Cutoff": 200.0, "Oversampling": 2, "Mix": 0.0, "Output": -6.0}},
    {"name": "bypass", "latency": LATENCY_4X, "expect": ("copy", 1.0),
     "set": {"Cutoff": 200.0, "Resonance": 0.8, "Bypass": True}},
    {"name": "butterworth-low-pass", "latency": 0, "expect": ("butterworth", BUTTERWORTH_CUTOFF),
     "set": {"Model": MODELS.index("Butterworth"), "Mode": MODES.index("LP 24"),
             "Cutoff": BUTTERWORTH_CUTOFF, "Resonance": BUTTERWORTH_RESONANCE}},
)


def normalised_values(settings):
    unknown = set(settings) - {name for name, _, _ in PARAMETERS}
    if unknown:
        raise ValueError("unknown parameters: %s" % sorted(unknown))
    return [to_normalised(settings.get(name, default)) for name, default, to_normalised in PARAMETERS]


# ---------------------------------------------------------------- WAV files


def write_wav(path, channels):
    """32-bit float WAV; channels is a list of equally long sample lists."""
    frames = len(channels[0])
    interleaved = [channel[i] for i in range(frames) for channel in channels]
    data = struct.pack("<%df" % len(interleaved), *interleaved)
    count = len(channels)
    fmt = struct.pack("<HHIIHH", 3, count, RATE, RATE * 4 * count, 4 * count, 32)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def read_wav(path):
    """Reads a 32-bit float WAV (plain or extensible); returns (rate, list of channels)."""
    with open(path, "rb") as f:
        raw = f.read()
    if raw[:4] != b"RIFF" or raw[8:12] != b"WAVE":
        raise ValueError("%s: not a RIFF/WAVE file" % path)
    fmt = None
    data = None
    pos = 12
    while pos + 8 <= len(raw):
        chunk, size = raw[pos:pos + 4], struct.unpack("<I", raw[pos + 4:pos + 8])[0]
        body = raw[pos + 8:pos + 8 + size]
        if chunk == b"fmt ":
            fmt = body
        elif chunk == b"data":
            data = body
        pos += 8 + size + (size & 1)
    if fmt is None or data is None:
        raise ValueError("%s: no fmt or data chunk" % path)
    tag, count, rate, _, _, bits = struct.unpack("<HHIIHH", fmt[:16])
    if tag == 0xFFFE and len(fmt) >= 26:
        tag = struct.unpack("<H", fmt[24:26])[0]  # first two bytes of the sub-format GUID
    if tag != 3 or bits != 32:
        raise ValueError("%s: format tag %d with %d bits, expected 32-bit float" % (path, tag, bits))
    samples = struct.unpack("<%df" % (len(data) // 4), data[:len(data) // 4 * 4])
    return rate, [list(samples[c::count]) for c in range(count)]


# ---------------------------------------------------------------- prepare


def make_stimulus():
    rng = random.Random(20240611)
    channels = []
    for tones in TONES:
        noise = [NOISE_AMPLITUDE * (2.0 * rng.random() - 1.0) for _ in range(NOISE_FRAMES)]
        sines = [TONE_AMPLITUDE * sum(math.sin(2.0 * math.pi * f * (i - TONE_START) / RATE) for f in tones)
                 for i in range(TONE_START, FRAMES)]
        channels.append(noise + sines)
    return channels


def lua_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def prepare(work):
    stimulus = os.path.join(work, "stimulus.wav")
    write_wav(stimulus, make_stimulus())
    renders = os.path.join(work, "renders")
    os.makedirs(renders, exist_ok=True)

    lines = ["-- Written by daw_audio.py prepare: what render.lua loads, checks, sets and renders.", "return {"]
    lines.append("  session_dir = %s," % lua_string(os.path.join(work, SESSION_NAME)))
    lines.append("  session_name = %s," % lua_string(SESSION_NAME))
    lines.append("  track_name = %s," % lua_string(TRACK_NAME))
    lines.append("  render_dir = %s," % lua_string(renders))
    lines.append("  preset = %s," % lua_string(PRESET_ID))
    lines.append("  frames = %d," % FRAMES)
    lines.append('  plugin = { name = "Velmora Analog Filter", vendor = "Velmora", category = "Fx|Filter" },')
    lines.append("  parameters = {")
    for (name, _, _), default in zip(PARAMETERS, normalised_values({})):
        lines.append("    { name = %s, default = %.9g }," % (lua_string(name), default))
    lines.append("  },")
    lines.append("  cases = {")
    for case in CASES:
        values = ", ".join("%.9g" % v for v in normalised_values(case["set"]))
        lines.append("    { name = %s, latency = %d, values = { %s } }," % (lua_string(case["name"]), case["latency"], values))
    lines.append("  },")
    lines.append("}")
    with open(os.path.join(work, "plan.lua"), "w") as f:
        f.write("\n".join(lines) + "\n")

    # A user export preset: 32-bit float WAV at the session rate, no dither, no normalising.
    config = os.environ.get("XDG_CONFIG_HOME") or os.path.join(os.environ["HOME"], ".config")
    export_dir = os.path.join(config, "ardour7", "export")
    os.makedirs(export_dir, exist_ok=True)
    with open(os.path.join(export_dir, "velmora-float.format"), "w") as f:
        f.write(EXPORT_FORMAT.format(id=FORMAT_ID))
    with open(os.path.join(export_dir, "velmora-render.preset"), "w") as f:
        f.write(EXPORT_PRESET.format(id=PRESET_ID, format_id=FORMAT_ID))
    for case in CASES:
        print(case["name"])


EXPORT_FORMAT = """<?xml version="1.0" encoding="UTF-8"?>
<ExportFormatSpecification name="Velmora float" id="{id}" with-cue="false" with-toc="false" with-mp4chaps="false" command="" analyse="false" soundcloud-upload="false">
  <Encoding id="F_WAV" type="T_Sndfile" extension="wav" name="WAV" has-sample-format="true" channel-limit="256"/>
  <SampleRate rate="1"/>
  <SRCQuality quality="SRC_SincBest"/>
  <EncodingOptions>
    <Option name="sample-format" value="SF_Float"/>
    <Option name="dithering" value="D_None"/>
    <Option name="tag-metadata" value="false"/>
    <Option name="tag-support" value="false"/>
    <Option name="broadcast-info" value="false"/>
  </EncodingOptions>
  <Processing>
    <Normalize enabled="false" loudness="no" dbfs="0" lufs="-23" dbtp="-1"/>
    <Silence>
      <Start><Trim enabled="false"/><Add enabled="false"><Duration format="Timecode" hours="0" minutes="0" seconds="0" frames="0"/></Add></Start>
      <End><Trim enabled="false"/><Add enabled="false"><Duration format="Timecode" hours="0" minutes="0" seconds="0" frames="0"/></Add></End>
    </Silence>
  </Processing>
</ExportFormatSpecification>
"""

EXPORT_PRESET = """<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="{id}" name="Velmora render">
  <ExportFormat id="{format_id}"/>
  <ExportFilename>
    <Folder relative="1" path="export"/>
    <Field name="label" enabled="0"/>
    <Field name="session" enabled="0"/>
    <Field name="snapshot" enabled="0"/>
    <Field name="timespan" enabled="1"/>
    <Field name="revision" enabled="0"/>
    <Field name="time" enabled="0" value="T_None"/>
    <Field name="date" enabled="0" value="D_None"/>
  </ExportFilename>
</ExportPreset>
"""


# ---------------------------------------------------------------- import


def import_stimulus(session_dir, stimulus):
    """Writes into the session what importing a stereo file leaves there: one mono source file per
    channel in the session's interchange folder, a whole-file region over both, a copy of that
    region on the track's playlist at the session start, and a session range around it."""
    rate, channels = read_wav(stimulus)
    if rate != RATE or len(channels) != 2:
        raise ValueError("stimulus must be stereo at %d Hz" % RATE)
    frames = len(channels[0])
    session_file = os.path.join(session_dir, SESSION_NAME + ".ardour")
    tree = ET.parse(session_file)
    root = tree.getroot()
    # The interchange folder is named after the session folder.
    audio_dir = os.path.join(session_dir, "interchange", os.path.basename(session_dir), "audiofiles")
    if not os.path.isdir(audio_dir):
        raise ValueError("no interchange folder %s" % audio_dir)

    next_id = int(root.get("id-counter"))

    def new_id():
        nonlocal next_id
        next_id += 1
        return str(next_id)

    sources = root.find("Sources")
    source_ids = []
    for suffix, samples in zip(("L", "R"), channels):
        file_name = "stimulus%%%s.wav" % suffix
        write_wav(os.path.join(audio_dir, file_name), [samples])
        source_ids.append(new_id())
        # No origin: sources that name the same original file and channel make Ardour 7.3 feed
        # the first of them to every channel of a track that has a plug-in.
        ET.SubElement(sources, "Source", {
            "name": file_name, "type": "audio", "flags": "", "id": source_ids[-1], "captured-for": "",
            "channel": "0", "origin": "", "gain": "1"})

    region = {
        "muted": "0", "opaque": "1", "locked": "0", "video-locked": "0", "import": "1", "external": "0",
        "sync-marked": "0", "left-of-split": "0", "right-of-split": "0", "hidden": "0",
        "position-locked": "0", "valid-transients": "0", "start": "a0",
        "length": "a%d@a0" % (frames * SUPERCLOCK_PER_SAMPLE), "sync-position": "a0",
        "ancestral-start": "a0", "ancestral-length": "a0@a0", "stretch": "1", "shift": "1",
        "layering-index": "0", "tags": "", "contents": "0", "envelope-active": "0",
        "default-fade-in": "0", "default-fade-out": "0",
        # no fades: the render must begin and end with the stimulus itself
        "fade-in-active": "0", "fade-out-active": "0", "scale-amplitude": "1", "type": "audio",
        "first-edit": "nothing", "channels": "2",
        "source-0": source_ids[0], "source-1": source_ids[1],
        "master-source-0": source_ids[0], "master-source-1": source_ids[1]}
    ET.SubElement(root.find("Regions"), "Region",
                  dict(region, name="stimulus", automatic="1", id=new_id(), **{"whole-file": "1"}))

    track = next((r for r in root.find("Routes") if r.get("name") == TRACK_NAME), None)
    if track is None:
        raise ValueError("no track %s in %s" % (TRACK_NAME, session_file))
    playlist = next((p for p in root.find("Playlists") if p.get("id") == track.get("audio-playlist")), None)
    if playlist is None:
        raise ValueError("no playlist for track %s" % TRACK_NAME)
    placed = ET.SubElement(playlist, "Region",
                           dict(region, name="stimulus.1", automatic="0", id=new_id(), **{"whole-file": "0"}))
    ET.SubElement(placed, "Envelope", {"default": "yes"})

    locations = root.find("Locations")
    for old in [loc for loc in locations if "IsSessionRange" in loc.get("flags", "")]:
        locations.remove(old)
    ET.SubElement(locations, "Location", {
        "id": new_id(), "name": "session", "start": "a0", "end": "a%d" % (frames * SUPERCLOCK_PER_SAMPLE),
        "flags": "IsSessionRange", "locked": "0", "timestamp": "0", "cue": "0"})
    root.set("id-counter", str(next_id + 1))
    tree.write(session_file, encoding="UTF-8", xml_declaration=True)


# ---------------------------------------------------------------- check


def butterworth_response(f, cutoff):
    """Two fourth-order Butterworth low-passes in series, bilinear-transformed with the cutoff
    prewarped: each section 1 / (s^2 + 2 d s + 1) at s = j tan(pi f / rate) / tan(pi fc / rate)."""
    s = 1j * math.tan(math.pi * f / RATE) / math.tan(math.pi * cutoff / RATE)
    h = 1.0
    for d in (math.sin(math.pi / 8), math.sin(3 * math.pi / 8), math.sin(3 * math.pi / 8), math.sin(math.pi / 8)):
        h /= s * s + 2.0 * d * s + 1.0
    return h


def dft_bin(samples, f, start, end):
    w = -2.0 * math.pi * f / RATE
    return sum(samples[n] * cmath.exp(1j * w * n) for n in range(start, end))


def db(x):
    return 20.0 * math.log10(max(x, 1e-30))


class Report:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, ok, text):
        print(("ok      " if ok else "FAILED  ") + text)
        if ok:
            self.passed += 1
        else:
            self.failed += 1


def best_lag(reference, output, max_lag=64):
    """The shift (in samples, positive = output late) that best matches output to reference."""
    span = range(max_lag, NOISE_FRAMES - max_lag)

    def error(lag):
        return sum((output[n] - reference[n - lag]) ** 2 for n in span)

    return min(range(-max_lag, max_lag + 1), key=error)


def check_copy(report, name, stimulus, render, gain):
    """The render must be the stimulus scaled by gain, sample for sample: Ardour compensates the
    latency that the plug-in reports, so a plug-in whose delay matches its report renders aligned."""
    g32 = struct.unpack("<f", struct.pack("<f", gain))[0]
    for c, side in enumerate(("left", "right")):
        x, y = stimulus[c], render[c]
        worst = max(abs(y[n] - g32 * x[n]) for n in range(FRAMES))
        text = "%s %s: render = %.6f x stimulus, largest deviation %.2g" % (name, side, gain, worst)
        if worst > 1e-6:
            text += " (render best matches the stimulus shifted by %+d samples)" % best_lag(x, y)
        report.check(worst <= 1e-6, text)


def check_butterworth(report, name, stimulus, render, cutoff):
    for c, side in enumerate(("left", "right")):
        for f in TONES[c]:
            expected = butterworth_response(f, cutoff)
            measured = dft_bin(render[c], f, MEASURE_START, FRAMES) / dft_bin(stimulus[c], f, MEASURE_START, FRAMES)
            expected_db, measured_db = db(abs(expected)), db(abs(measured))
            if expected_db < -100.0:
                report.check(measured_db < -100.0, "%s %s %.0f Hz: %.1f dB, must be below -100 dB (closed form %.0f dB)"
                             % (name, side, f, measured_db, expected_db))
                continue
            phase_error = math.degrees(cmath.phase(measured / expected))
            db_tolerance = 0.05 if expected_db > -20.0 else 0.3
            report.check(abs(measured_db - expected_db) <= db_tolerance and abs(phase_error) <= 0.5,
                         "%s %s %.0f Hz: %.3f dB (closed form %.3f dB), phase off by %.3f deg"
                         % (name, side, f, measured_db, expected_db, phase_error))


def check(work):
    _, stimulus = read_wav(os.path.join(work, "stimulus.wav"))
    report = Report()
    for case in CASES:
        path = os.path.join(work, "renders", case["name"] + ".wav")
        try:
            rate, render = read_wav(path)
        except (OSError, ValueError) as e:
            report.check(False, "%s: cannot read the render: %s" % (case["name"], e))
            continue
        shape_ok = rate == RATE and len(render) == 2 and all(len(ch) == FRAMES for ch in render)
        report.check(shape_ok, "%s: render is stereo, %d Hz, %d frames (got %d channels, %d Hz, %s frames)"
                     % (case["name"], RATE, FRAMES, len(render), rate, [len(ch) for ch in render]))
        if not shape_ok:
            continue
        kind, value = case["expect"]
        if kind == "copy":
            check_copy(report, case["name"], stimulus, render, value)
        else:
            check_butterworth(report, case["name"], stimulus, render, value)
    print("%d passed, %d failed" % (report.passed, report.failed))
    return 0 if report.failed == 0 and report.passed > 0 else 1


def main(argv):
    if len(argv) == 3 and argv[1] == "prepare":
        prepare(argv[2])
        return 0
    if len(argv) == 3 and argv[1] == "import":
        import_stimulus(os.path.join(argv[2], SESSION_NAME), os.path.join(argv[2], "stimulus.wav"))
        return 0
    if len(argv) == 3 and argv[1] == "check":
        return check(argv[2])
    print("usage: daw_audio.py prepare WORK | import WORK | check WORK", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
