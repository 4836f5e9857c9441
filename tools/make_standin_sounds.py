#!/usr/bin/env python3
"""Makes the stand-in sounds from the sound tables (assets/sounds/*.tsv), for the build.

Every row `name<TAB>seconds[<TAB>what]` becomes the file `name` in the output folder, exactly
`seconds` long: a voice line spoken by espeak-ng, or an effect or a music loop synthesized by sox.
`what` is the words to speak, `effect:KIND` or `music:KIND` (docs/standins.md lists the kinds);
without it, a name in capitals is spoken as it reads and any other name gets the effect its words
suggest. The files hold WAV data under the game's names: SDL2_mixer reads effects by their
content, and the desktop host opens music by content too.

A row whose recipe has not changed since the last run is left alone; the rest are made in
parallel. Without espeak-ng the voice lines are silent files of their lengths, without sox every
sound is; either is said once.

    make_standin_sounds.py --tables assets/sounds --out build/debug/generated/sounds
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import wave

RATE = 44100
RECIPE_VERSION = "2"
VOICE = ["-v", "en-us+f3", "-s", "150", "-p", "62", "-a", "150"]
MANIFEST = ".manifest.json"

# --- the tables ---------------------------------------------------------------------------------


def read_tables(folder):
    """Rows of every table, in the order the engine reads them: a later row of a name wins."""
    rows, seen = {}, {}
    for table in sorted(f for f in os.listdir(folder) if f.endswith(".tsv")):
        path = os.path.join(folder, table)
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.rstrip("\r\n")
                if not line or line.startswith("#"):
                    continue
                cols = line.split("\t")
                try:
                    seconds = float(cols[1])
                except (IndexError, ValueError):
                    continue  # the engine logs such rows
                what = cols[2].strip() if len(cols) > 2 else ""
                name = cols[0]
                if name in seen and rows[name] != (seconds, what):
                    print(f"stand-in sounds: {table}:{number}: {name} is {seconds} s, {what!r} "
                          f"here, {rows[name][0]} s, {rows[name][1]!r} in {seen[name]}",
                          file=sys.stderr)
                rows[name], seen[name] = (seconds, what), table
    return rows


EFFECT_WORDS = [  # the first kind with a word in the name wins
    ("celebration", ["completion", "complete", "phasecomplete"]),
    ("chime", ["particle", "particlesound", "sparkle", "glowing", "glow", "star"]),
    ("shower", ["shower"]),
    ("fill", ["fill", "refill"]),
    ("splash", ["splash"]),
    ("pour", ["pour", "liquid"]),
    ("spray", ["spray"]),
    ("sponge", ["sponge"]),
    ("brush", ["brush"]),
    ("mop", ["mop", "sweep", "broom"]),
    ("vacuum", ["vacuum"]),
    ("machine", ["machine", "gas", "ac", "washing", "iron", "truck", "engine"]),
    ("rub", ["rub", "towel", "wipe", "clean", "scrub"]),
    ("drop", ["drop", "seed", "food", "bin"]),
    ("knock", ["hammer", "knock", "nail"]),
    ("put", ["put", "place", "joint", "glass"]),
    ("fire", ["fire"]),
    ("bubbles", ["aquarium", "bubble", "bubbles", "water"]),
    ("click", ["tap", "button", "click"]),
]


def recipe_of(name, seconds, what):
    """('speak', words) | ('effect', kind) | ('music', kind)."""
    if what.startswith("effect:"):
        return ("effect", what[len("effect:"):])
    if what.startswith("music:"):
        return ("music", what[len("music:"):])
    if what:
        return ("speak", what)
    stem = os.path.splitext(name)[0]
    letters = [c for c in stem if c.isalpha()]
    if letters and all(c.isupper() for c in letters):
        return ("speak", " ".join(stem.lower().split()))
    words = re.findall(r"[a-z]+", re.sub(r"([a-z])([A-Z])", r"\1 \2", stem).lower())
    if seconds >= 10 and any(w in words for w in ("screen", "music", "bg")):
        return ("music", "title")
    for kind, clues in EFFECT_WORDS:
        if any(w in clues for w in words):
            return ("effect", kind)
    return ("effect", "pop")


# --- fitting and writing ------------------------------------------------------------------------


def read_pcm(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1 and w.getframerate() == RATE, path
        return w.readframes(w.getnframes())


def write_fitted(pcm, seconds, target, lead=0.0):
    """Writes mono 16-bit PCM exactly `seconds` long: `lead` seconds of silence, the sound, then
    silence; a sound too long is cut with a short fade."""
    frames = int(round(seconds * RATE))
    body = bytearray(bytes(int(round(lead * RATE)) * 2) + pcm)
    if len(body) > frames * 2:
        del body[frames * 2:]
        fade = min(441, frames)
        for i in range(fade):  # 10 ms fade out at the cut
            at = (frames - fade + i) * 2
            v = int.from_bytes(body[at:at + 2], "little", signed=True)
            body[at:at + 2] = int(v * (fade - i) / fade).to_bytes(2, "little", signed=True)
    body += bytes(frames * 2 - len(body))
    tmp = target + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(body))
    os.replace(tmp, target)


def sox(*args):
    """sox with its repeatable noise, so a row sounds the same on every machine."""
    subprocess.run(["sox", "-R", *map(str, args)], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE)


def length_of(path):
    with wave.open(path, "rb") as w:
        return w.getnframes() / w.getframerate()


# --- voice lines --------------------------------------------------------------------------------


def speak(words, seconds, target, work):
    """The words at a friendly pace, sped up (pitch kept) where the row is shorter than that."""
    raw, clean = os.path.join(work, "raw.wav"), os.path.join(work, "clean.wav")
    subprocess.run(["espeak-ng", *VOICE, "-w", raw, words], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    sox(raw, "-r", RATE, "-c", 1, "-b", 16, clean, "silence", 1, 0.01, "0.5%",
        "reverse", "silence", 1, 0.01, "0.5%", "reverse", "highpass", 120, "norm", -3)
    lead, tail = min(0.06, seconds * 0.05), min(0.08, seconds * 0.06)
    room = max(seconds - lead - tail, 0.1)
    natural = length_of(clean)
    if natural > room:
        fast = os.path.join(work, "fast.wav")
        sox(clean, fast, "tempo", "-s", f"{natural / room:.4f}")
        clean = fast
    write_fitted(read_pcm(clean), seconds, target, lead)


# --- effects --------------------------------------------------------------------------------------


def note(n):
    """Frequency of a note counted in semitones from A4."""
    return 440.0 * 2 ** (n / 12)


def synth(out, seconds, *chain, channels=1):
    sox("-r", RATE, "-c", channels, "-n", "-c", 1, "-b", 16, out, "synth", f"{seconds:.4f}", *chain)


def plucks(out, notes, length, gain=0.9):
    """Several plucked notes (semitones from A4, onset in seconds, loudness) mixed into one."""
    chain, delays, mix = [], [], []
    for i, (n, at, loud) in enumerate(notes):
        chain += ["pluck", f"{note(n):.2f}"]
        delays.append(f"{at:.4f}")
        mix.append(f"{i + 1}v{loud * gain:.3f}")
    synth(out, length, *chain, "delay", *delays, "remix", ",".join(mix), channels=len(notes))


def effect(kind, seconds, target, work, name):
    out = os.path.join(work, "fx.wav")
    L = max(seconds, 0.05)
    fade = ["fade", "q", f"{min(0.04, L / 4):.3f}", f"{L:.4f}", f"{min(0.08, L / 4):.3f}"]
    rnd = random.Random(name)
    if kind == "rub":  # a towel rubbing back and forth
        synth(out, L, "pinknoise", "band", 1500, 1200, "tremolo", 5, 85, *fade, "norm", -8)
    elif kind == "sponge":  # a soft, wet squish
        synth(out, L, "brownnoise", "band", 650, 450, "tremolo", 3.5, 95, *fade, "norm", -6)
    elif kind == "brush":  # bristles scratching
        synth(out, L, "whitenoise", "highpass", 2200, "lowpass", 7000, "tremolo", 11, 75, *fade,
              "norm", -10)
    elif kind == "mop":  # long slow sweeps
        synth(out, L, "brownnoise", "band", 420, 300, "tremolo", 1.6, 95, *fade, "norm", -6)
    elif kind == "shower":  # running water, even so that it loops
        synth(out, L, "whitenoise", "highpass", 400, "lowpass", 6000, "tremolo", 14, 12,
              "fade", "q", 0.03, f"{L:.4f}", 0.03, "norm", -10)
    elif kind == "spray":  # short hisses
        synth(out, L, "whitenoise", "highpass", 3000, "tremolo", 3, 100, *fade, "norm", -10)
    elif kind == "fill":  # water filling up: rushing noise under a rising gurgle
        synth(out, L, "brownnoise", "sine", "220-660", "tremolo", 9, 60, "remix", "1v0.8,2v0.25",
              "lowpass", 1800, *fade, "norm", -6, channels=2)
    elif kind == "pour":  # liquid gurgling out of a bottle
        synth(out, L, "brownnoise", "sine", "500-300", "tremolo", 7, 80, "remix", "1v0.9,2v0.3",
              "band", 900, 700, *fade, "norm", -6, channels=2)
    elif kind == "splash":  # a splash that dies away
        d = min(L, 0.7)
        synth(out, d, "whitenoise", "lowpass", 3500, "fade", "h", 0, f"{d:.3f}", f"{d * 0.9:.3f}",
              "norm", -4)
    elif kind == "drop":  # a drop: one quick falling blip
        synth(out, 0.14, "sine", "1500-450", "fade", "h", 0.005, 0.14, 0.1, "norm", -3)
    elif kind == "put":  # a thing set down
        synth(out, 0.22, "sine", "220-110", "brownnoise", "remix", "1v0.9,2v0.3",
              "fade", "h", 0, 0.22, 0.2, "norm", -3, channels=2)
    elif kind == "knock":  # a hammer knock
        synth(out, 0.12, "sine", "320-90", "whitenoise", "remix", "1v0.9,2v0.2",
              "fade", "h", 0, 0.12, 0.1, "norm", -2, channels=2)
    elif kind == "click":  # a light tap on a button
        synth(out, 0.05, "sine", 1400, "fade", "h", 0.002, 0.05, 0.045, "norm", -4)
    elif kind == "button":  # the navigation buttons: a rising two-tone blip
        plucks(out, [(3, 0, 0.8), (10, 0.07, 0.8)], 0.3)
    elif kind == "pop":
        synth(out, 0.1, "sine", "300-900", "fade", "h", 0.005, 0.1, 0.08, "norm", -4)
    elif kind == "vacuum":  # a motor hum with rushing air
        synth(out, L, "sawtooth", 110, "brownnoise", "remix", "1v0.25,2v0.8", "lowpass", 2500,
              *fade, "norm", -8, channels=2)
    elif kind == "machine":  # a machine humming
        synth(out, L, "sawtooth", 70, "sine", 140, "remix", "1v0.3,2v0.6", "tremolo", 2, 30,
              "lowpass", 1500, *fade, "norm", -8, channels=2)
    elif kind == "fire":  # crackling
        synth(out, L, "brownnoise", "tremolo", 23, 90, "highpass", 300, *fade, "norm", -8)
    elif kind == "bubbles":  # an aquarium: bubbles rising over a soft hum
        notes = [(rnd.uniform(8, 20), rnd.uniform(0, max(L - 0.3, 0.05)), 0.5)
                 for _ in range(max(3, int(L * 3)))]
        plucks(out, notes, L)
    elif kind == "chime":  # a particle burst: a bright little arpeggio
        base = rnd.choice([15, 17, 19])
        step = min(0.09, L / 6)
        plucks(out, [(base, 0, 0.7), (base + 4, step, 0.7), (base + 7, 2 * step, 0.7),
                     (base + 12, 3 * step, 0.6)], L)
    elif kind == "celebration":  # the level's end: a fanfare with sparkles
        step = min(0.12, L / 8)
        seq = [(3, 0), (7, 1), (10, 2), (15, 3), (10, 4), (15, 5), (19, 6), (22, 7)]
        plucks(out, [(n, i * step, 0.8) for n, i in seq] +
               [(rnd.uniform(24, 31), rnd.uniform(0, L * 0.8), 0.35) for _ in range(6)], L)
    else:
        raise ValueError(f"no effect kind {kind}")
    write_fitted(read_pcm(out), seconds, target)


# --- music ----------------------------------------------------------------------------------------

TUNES = {  # chords (semitones from A4 of the root) and the pace of each loop
    "title": dict(bar=2.4, chords=[(-9, "maj"), (0, "min"), (-4, "maj"), (-2, "maj"),
                                   (-9, "maj"), (0, "min"), (-7, "min"), (-2, "maj"),
                                   (-4, "maj"), (-9, "maj")], pattern=[0, 1, 2, 3, 2, 1, 2, 1]),
    "levels": dict(bar=3.0, chords=[(-4, "maj"), (-7, "min"), (1, "maj"), (-9, "maj"),
                                    (-4, "maj"), (-7, "min"), (-14, "min"), (-9, "maj")],
                   pattern=[0, 2, 1, 3, 1, 2]),
}


def music(kind, seconds, target, work):
    """A calm music-box loop: a low note and an arpeggio each bar, ending where it begins."""
    tune = TUNES.get(kind, TUNES["title"])
    bar, chords, pattern = tune["bar"], tune["chords"], tune["pattern"]
    bars, t = [], 0.0
    while t < seconds - 1e-6:
        root, quality = chords[len(bars) % len(chords)]
        third = 3 if quality == "min" else 4
        tones = [root, root + third, root + 7, root + 12]
        length = min(bar, seconds - t)
        step = bar / len(pattern)
        notes = [(root - 12, 0, 0.7)] + [(tones[p], i * step, 0.45)
                                         for i, p in enumerate(pattern) if i * step < length]
        out = os.path.join(work, f"bar{len(bars)}.wav")
        plucks(out, notes, length)
        fitted = os.path.join(work, f"barfit{len(bars)}.wav")
        sox(out, fitted, "trim", 0, f"{length:.4f}", "fade", "t", 0, f"{length:.4f}", 0.02)
        bars.append(fitted)
        t += length
    joined = os.path.join(work, "joined.wav")
    sox(*bars, joined, "lowpass", 3200, "reverb", 35, "norm", -6)
    write_fitted(read_pcm(joined), seconds, target)


# --- the run --------------------------------------------------------------------------------------


def make(name, seconds, recipe, out, tools):
    target = os.path.join(out, name)
    way, what = recipe
    with tempfile.TemporaryDirectory(prefix="snug-sound-") as work:
        if not tools["sox"] or (way == "speak" and not tools["espeak-ng"]):
            write_fitted(b"", seconds, target)
        elif way == "speak":
            speak(what, seconds, target, work)
        elif way == "music":
            music(what, seconds, target, work)
        else:
            effect(what, seconds, target, work, name)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--tables", required=True, help="folder of the sound tables (*.tsv)")
    ap.add_argument("--out", required=True, help="folder the sounds are written to")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    args = ap.parse_args()

    tools = {t: shutil.which(t) is not None for t in ("sox", "espeak-ng")}
    if not tools["sox"]:
        print("stand-in sounds: sox not found, every sound is a silent stand-in of its length "
              "(install the packages of tools/deps.txt)", file=sys.stderr)
    elif not tools["espeak-ng"]:
        print("stand-in sounds: espeak-ng not found, voice lines are silent stand-ins of their "
              "lengths (install the packages of tools/deps.txt)", file=sys.stderr)

    os.makedirs(args.out, exist_ok=True)
    manifest_path = os.path.join(args.out, MANIFEST)
    try:  # {"rows": {name: recipe key}, "silent": [names made silent]}
        with open(manifest_path, encoding="utf-8") as f:
            old = json.load(f).get("rows", {})
    except (OSError, ValueError, AttributeError):
        old = {}

    rows = read_tables(args.tables)
    new, todo, silent = {}, [], set()
    for name, (seconds, what) in rows.items():
        if "/" in name or name.startswith("."):
            print(f"stand-in sounds: {name!r} is not a plain file name, skipped", file=sys.stderr)
            continue
        recipe = recipe_of(name, seconds, what)
        mute = not tools["sox"] or (recipe[0] == "speak" and not tools["espeak-ng"])
        key = hashlib.sha1(json.dumps([RECIPE_VERSION, VOICE, seconds, recipe, mute])
                           .encode()).hexdigest()
        new[name] = key
        if mute:
            silent.add(name)
        if old.get(name) != key or not os.path.isfile(os.path.join(args.out, name)):
            todo.append((name, seconds, recipe))

    for name in set(old) - set(new):  # rows that are gone
        try:
            os.remove(os.path.join(args.out, name))
        except OSError:
            pass

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        jobs = {pool.submit(make, n, s, r, args.out, tools): n for n, s, r in todo}
        for job in concurrent.futures.as_completed(jobs):
            try:
                job.result()
            except (subprocess.CalledProcessError, OSError, ValueError, AssertionError) as e:
                detail = getattr(e, "stderr", b"") or b""
                print(f"stand-in sounds: {jobs[job]}: {e} {detail.decode(errors='replace')}",
                      file=sys.stderr)
                failed.append(jobs[job])
    for name in failed:  # a silent stand-in of the right length, made again next time
        write_fitted(b"", rows[name][0], os.path.join(args.out, name))
        new.pop(name, None)
        silent.add(name)

    tmp = manifest_path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump({"rows": new, "silent": sorted(silent)}, f, indent=0, sort_keys=True)
    os.replace(tmp, manifest_path)
    if todo:
        print(f"stand-in sounds: made {len(todo) - len(failed)} of {len(new) + len(failed)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
