"""What the LV2 session check in Ardour needs beyond Lua: the test signal, the track's
region written into the saved session, and sample-by-sample comparison of renders.

  ardour_lv2_session.py signal <stereo.wav> <left.wav> <right.wav>
  ardour_lv2_session.py region <session.ardour> <frames>
  ardour_lv2_session.py compare <a.wav> <b.wav> <bound>   prints the largest difference
"""
import random
import struct
import sys
import wave
import xml.etree.ElementTree as ET

RATE = 44100
FRAMES = RATE * 2
SUPERCLOCK_PER_SAMPLE = 282240000 // RATE  # Ardour 7's time unit for positions


def signal(stereo_path, left_path, right_path):
    # Drum-like hits (noise bursts with fast decays) over a quiet tone: transients for the
    # shaper to act on, and the same bytes on every run.
    rng = random.Random(7)
    left, right = [], []
    for n in range(FRAMES):
        t = n % (RATE // 4)
        env = 0.8 * (0.9993 ** t)
        tone = 0.1 * ((n * 220 * 2 // RATE) % 2 * 2 - 1) * 0.5
        left.append(env * (rng.random() * 2 - 1) + tone)
        right.append(env * 0.7 * (rng.random() * 2 - 1) - tone)

    def write(path, channels):
        with wave.open(path, "wb") as w:
            w.setnchannels(len(channels))
            w.setsampwidth(2)
            w.setframerate(RATE)
            frames = bytearray()
            for values in zip(*channels):
                for v in values:
                    frames += struct.pack("<h", max(-32767, min(32767, round(v * 32767))))
            w.writeframes(bytes(frames))

    write(stereo_path, [left, right])
    write(left_path, [left])
    write(right_path, [right])


def region(session_path, frames):
    # The two mono files in the session's audio folder as sources, one region of both on
    # the track's playlist from the start, and the session range around it.
    frames = int(frames)
    tree = ET.parse(session_path)
    root = tree.getroot()
    next_id = int(root.get("id-counter"))
    ids = {}
    for key in ("left", "right", "region", "range"):
        ids[key] = str(next_id)
        next_id += 1
    root.set("id-counter", str(next_id))
    sources = root.find("Sources")
    for channel, key in enumerate(("left", "right")):
        ET.SubElement(sources, "Source", {
            "name": f"drums-{key}.wav", "type": "audio", "flags": "", "id": ids[key],
            "captured-for": "", "take-id": "", "channel": "0", "origin": "", "gain": "1"})
    end = f"a{frames * SUPERCLOCK_PER_SAMPLE}"
    length = f"{end}@a0"  # a duration, and where it is measured from
    playlist = root.find("Playlists/Playlist[@name='Drums']")
    ET.SubElement(playlist, "Region", {
        "name": "drums", "muted": "0", "opaque": "1", "locked": "0", "whole-file": "0",
        "start": "a0", "length": length, "position": "a0", "sync-position": "a0",
        "layering-index": "0", "envelope-active": "0", "default-fade-in": "0",
        "default-fade-out": "0", "fade-in-active": "0", "fade-out-active": "0",
        "scale-amplitude": "1", "id": ids["region"], "type": "audio", "channels": "2",
        "source-0": ids["left"], "master-source-0": ids["left"],
        "source-1": ids["right"], "master-source-1": ids["right"]})
    locations = root.find("Locations")
    ET.SubElement(locations, "Location", {
        "id": ids["range"], "name": "session", "start": "a0", "end": end,
        "flags": "IsSessionRange", "locked": "0", "timestamp": "0", "cue": "0"})
    tree.write(session_path, encoding="UTF-8", xml_declaration=True)


def read(path):
    # Float WAV by its chunks (the wave module reads PCM only).
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path}: not a WAV file")
    at, channels, bits, samples = 12, 0, 0, None
    while at + 8 <= len(data):
        name, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        if name == b"fmt ":
            channels, bits = struct.unpack("<H", body[2:4])[0], struct.unpack("<H", body[14:16])[0]
        elif name == b"data":
            samples = body
        at += 8 + size + (size & 1)
    if bits != 32 or samples is None or not channels:
        sys.exit(f"{path}: {bits}-bit samples, the check reads float WAV only")
    return channels, struct.unpack(f"<{len(samples) // 4}f", samples)


def compare(a_path, b_path, bound):
    a_channels, a = read(a_path)
    b_channels, b = read(b_path)
    if a_channels != b_channels or len(a) != len(b):
        print(f"shapes differ: {a_channels}x{len(a) // a_channels} and {b_channels}x{len(b) // b_channels}")
        return 1
    peak = max(abs(x) for x in a)
    worst = max(abs(x - y) for x, y in zip(a, b))
    print(f"largest difference {worst:.3g} (peak {peak:.3g}, bound {float(bound):.3g})")
    return 0 if peak > 0.01 and worst <= float(bound) else 1


if __name__ == "__main__":
    if sys.argv[1] == "signal":
        signal(*sys.argv[2:5])
    elif sys.argv[1] == "region":
        region(*sys.argv[2:4])
    elif sys.argv[1] == "compare":
        sys.exit(compare(*sys.argv[2:5]))
    else:
        sys.exit(__doc__)
