#!/usr/bin/env python3
"""Writes the stand-in skeletons under assets/skeletons/, their table in docs/skeletons.md and the
fuzzers' seed corpora under fuzz/corpus/.

The girls are box figures (legs, dress, arms with hands, hair, head, eyes, blush, goggles) whose
bones really move; the butterflies flap two wings. Each file carries the union of the animations,
slots, bones and skins the scenes use with it. The files are written in three exporter layouts
(3.6 with the object form of "skins", 3.8 with the array form and normalised curves, 4.0 with
absolute curves and "rgba"), so the reader is exercised on all of them.

Run from anywhere: python3 tools/make_standin_skeletons.py
"""
import json
import os
import shutil

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "skeletons")
DOCS = os.path.join(ROOT, "docs", "skeletons.md")
CORPUS = os.path.join(ROOT, "fuzz", "corpus")

EASE = (0.25, 0.0, 0.75, 1.0)   # the bezier used for "ease" keys

# --- the girl figure ---------------------------------------------------------------------------
# Skeleton units, feet at y = 0, about 790 tall. Bone "21" is the hand held out to the front
# (the sponge and towel hand, with "bone11" the towel grip held out past it); the other arm hangs.
GIRL_BONES = [
    dict(name="root"),
    dict(name="hip", parent="root", y=330),
    dict(name="torso", parent="hip", length=260),
    dict(name="neck", parent="torso", y=260, length=20),
    dict(name="head", parent="neck", y=20, length=180),
    dict(name="R_Arm", parent="torso", x=70, y=230, rotation=-10, length=150),
    dict(name="21", parent="R_Arm", x=150, length=40),
    # The towel grip of the kitchen: the towel on it lies where the kitchen's hint hand starts
    # (screen 332, 432 with the girl at (152, 76) scaled 0.48 × 0.6), held out past the hand.
    dict(name="bone11", parent="21", x=157, y=98),
    dict(name="L_Arm", parent="torso", x=-70, y=230, rotation=-110, length=150),
    dict(name="L_Hand", parent="L_Arm", x=150, length=40),
    dict(name="L_Leg", parent="hip", x=-45, rotation=-90, length=330),
    dict(name="R_Leg", parent="hip", x=45, rotation=-90, length=330),
]

# slot, bone, setup attachment, slot colour
GIRL_SLOTS = [
    ("L_Leg", "L_Leg", "leg", "ffffffff"),
    ("R_Leg", "R_Leg", "leg", "ffffffff"),
    ("L_Arm", "L_Arm", "arm", "ffffffff"),
    ("L_Hand", "L_Hand", "hand", "ffffffff"),
    ("Body", "torso", "body", "ffffffff"),
    ("Hair", "head", "hair", "ffffffff"),
    ("Head", "head", "head", "ffffffff"),
    ("Eyes", "head", "eyes_open", "ffffffff"),
    ("Blush", "head", "blush", "ff7f7f00"),
    ("Goggle", "head", "goggle", "ffffffff"),
    ("R_Arm", "R_Arm", "arm", "ffffffff"),
    ("R_Hand", "21", "hand", "ffffffff"),
]


def girl_attachments(dress, legs, hair):
    # slot -> attachment name -> (region, x, y, width, height, colour)
    return {
        "L_Leg": {"leg": ("leg", 165, 0, 330, 60, legs)},
        "R_Leg": {"leg": ("leg", 165, 0, 330, 60, legs)},
        "L_Arm": {"arm": ("arm", 75, 0, 150, 44, dress)},
        "L_Hand": {"hand": ("hand", 22, 0, 54, 54, "f2c6a0ff")},
        "Body": {"body": ("body", 0, 130, 190, 300, dress)},
        "Hair": {"hair": ("hair", 0, 105, 210, 210, hair)},
        "Head": {"head": ("head", 0, 85, 170, 170, "f2c6a0ff")},
        "Eyes": {"eyes_open": ("eyes_open", 0, 100, 110, 24, "2a2a2aff"),
                 "eyes_closed": ("eyes_closed", 0, 95, 110, 8, "2a2a2aff")},
        "Blush": {"blush": ("blush", 0, 62, 140, 20, "ffffffff")},
        "Goggle": {"goggle": ("goggle", 0, 142, 164, 40, "4fc3f7ff")},
        "R_Arm": {"arm": ("arm", 75, 0, 150, 44, dress)},
        "R_Hand": {"hand": ("hand", 22, 0, 54, 54, "f2c6a0ff")},
    }


# --- animations, in a neutral form --------------------------------------------------------------
# bones: {bone: {"rotate": [(t, angle, curve)], "translate": [(t, x, y, curve)],
#                "scale": [(t, x, y, curve)]}}
# slots: {slot: {"attachment": [(t, name)], "color": [(t, "rrggbbaa", curve)]}}
# curve: "linear", "stepped" or "ease"; the last key's curve is ignored.

def anim(bones=None, slots=None):
    return {"bones": bones or {}, "slots": slots or {}}


def sway(d, amount):
    return [(0, 0, "ease"), (d / 2, amount, "ease"), (d, 0, "linear")]


def idle(d=2.0):
    return anim({
        "torso": {"rotate": sway(d, 2)},
        "head": {"rotate": sway(d, -4)},
        "hip": {"translate": [(0, 0, 0, "ease"), (d / 2, 0, 6, "ease"), (d, 0, 0, "linear")]},
        "L_Arm": {"rotate": sway(d, 6)},
        "R_Arm": {"rotate": sway(d, -6)},
    })


def blink(d):
    return anim({"head": {"rotate": sway(d, 3)}},
                {"Eyes": {"attachment": [(0, "eyes_open"), (d * 0.4, "eyes_closed"),
                                         (d * 0.6, "eyes_open"), (d, "eyes_open")]}})


def happy(d=2.0, blush=True):
    arm_r = [(0, 0, "ease")]
    arm_l = [(0, 0, "ease")]
    t = 0.3
    up = True
    while t < d - 0.35:
        arm_r.append((round(t, 3), 100 if up else 70, "ease"))
        arm_l.append((round(t, 3), -100 if up else -70, "ease"))
        up = not up
        t += 0.3
    arm_r.append((d, 0, "linear"))
    arm_l.append((d, 0, "linear"))
    hop = [(0, 0, 0, "ease")]
    t = 0.25
    while t < d - 0.2:
        hop.append((round(t, 3), 0, 28, "ease"))
        hop.append((round(t + 0.25, 3), 0, 0, "ease"))
        t += 0.5
    hop.append((d, 0, 0, "linear"))
    slots = {}
    if blush:
        slots["Blush"] = {"color": [(0, "ff7f7f00", "ease"), (0.4, "ff7f7fcc", "linear"),
                                    (d - 0.4, "ff7f7fcc", "ease"), (d, "ff7f7f00", "linear")]}
    return anim({
        "R_Arm": {"rotate": arm_r},
        "L_Arm": {"rotate": arm_l},
        "hip": {"translate": hop},
        "head": {"scale": [(0, 1, 1, "ease"), (d / 4, 1.08, 1.08, "ease"), (d / 2, 1, 1, "ease"),
                           (3 * d / 4, 1.08, 1.08, "ease"), (d, 1, 1, "linear")]},
    }, slots)


def look(tilt, dx=0, dy=0, arm=0, d=1.5):
    hold = d - 0.4
    bones = {
        "head": {"rotate": [(0, 0, "ease"), (0.4, tilt, "linear"), (hold, tilt, "ease"),
                            (d, 0, "linear")],
                 "translate": [(0, 0, 0, "ease"), (0.4, dx, dy, "linear"), (hold, dx, dy, "ease"),
                               (d, 0, 0, "linear")]},
        "torso": {"rotate": [(0, 0, "ease"), (0.4, tilt / 3, "linear"), (hold, tilt / 3, "ease"),
                             (d, 0, "linear")]},
    }
    if arm:
        bones["R_Arm"] = {"rotate": [(0, 0, "ease"), (0.4, arm, "linear"), (hold, arm, "ease"),
                                     (d, 0, "linear")]}
    return anim(bones)


def down(tilt, d=1.5):
    a = look(tilt, 0, -14, 0, d)
    a["slots"]["Eyes"] = {"attachment": [(0, "eyes_open"), (0.4, "eyes_closed"),
                                         (d - 0.4, "eyes_open")]}
    return a


def sad_eb(d=1.5):
    return anim({
        "head": {"rotate": [(0, 0, "ease"), (d, -10, "linear")],
                 "translate": [(0, 0, 0, "ease"), (d, 0, -12, "linear")]},
        "R_Arm": {"rotate": [(0, 0, "ease"), (d, -55, "linear")]},
        "L_Arm": {"rotate": [(0, 0, "ease"), (d, 15, "linear")]},
    }, {"Eyes": {"attachment": [(0, "eyes_open"), (d * 0.7, "eyes_closed")]}})


def sad(d=2.0):
    steps = [(round(i * 0.5, 3), -10 if i % 2 == 0 else -13, "stepped") for i in range(int(d / 0.5))]
    steps.append((d, -10, "linear"))
    return anim({
        "head": {"rotate": steps, "translate": [(0, 0, -12, "linear"), (d, 0, -12, "linear")]},
        "R_Arm": {"rotate": [(0, -55, "linear"), (d, -55, "linear")]},
        "L_Arm": {"rotate": [(0, 15, "ease"), (d / 2, 20, "ease"), (d, 15, "linear")]},
    }, {"Eyes": {"attachment": [(0, "eyes_closed")]}})


def hand_lift(d=0.8):
    return anim({"R_Arm": {"rotate": [(0, 0, "ease"), (d, 25, "linear")]},
                 "21": {"rotate": [(0, 0, "ease"), (d, 15, "linear")]}})


def hand_scrub(d=1.5):
    return anim({"R_Arm": {"rotate": [(0, 25, "ease"), (d / 2, 10, "ease"), (d, 25, "linear")]},
                 "21": {"rotate": [(0, 15, "ease"), (d / 2, -10, "ease"), (d, 15, "linear")]}})


def hand_scrub_blink(d=0.7):
    a = blink(d)
    a["bones"]["R_Arm"] = {"rotate": [(0, 25, "linear"), (d, 25, "linear")]}
    a["bones"]["21"] = {"rotate": [(0, 15, "linear"), (d, 15, "linear")]}
    return a


def hand_down(d=0.8):
    return anim({"R_Arm": {"rotate": [(0, 25, "ease"), (d, 0, "linear")]},
                 "21": {"rotate": [(0, 15, "ease"), (d, 0, "linear")]}})


def laugh(d=2.0):
    shake = [(round(i * 0.1, 3), (3 if i % 2 else -3), "stepped") for i in range(int(d / 0.1))]
    shake.append((d, 0, "linear"))
    return anim({
        "torso": {"rotate": shake},
        "head": {"rotate": [(0, 0, "ease"), (0.3, 8, "linear"), (d - 0.3, 8, "ease"),
                            (d, 0, "linear")]},
        "R_Arm": {"rotate": [(0, 0, "ease"), (0.3, -40, "linear"), (d - 0.3, -40, "ease"),
                             (d, 0, "linear")]},
    }, {"Eyes": {"attachment": [(0, "eyes_open"), (0.2, "eyes_closed"), (d - 0.2, "eyes_open")]},
        "Blush": {"color": [(0, "ff7f7f00", "linear"), (0.3, "ff7f7fcc", "linear"),
                            (d - 0.3, "ff7f7fcc", "linear"), (d, "ff7f7f00", "linear")]}})


GIRL_ANIMATIONS = [   # "Girl.json": the kitchen, the bath tub and the drying scene
    ("Idle", idle(2.0)),
    ("Idle_EB", blink(1.2)),
    ("Down", down(0)),
    ("Down_Left", down(10)),
    ("Down_Right", down(-10)),
    ("Left", look(12, -10)),
    ("Right", look(-12, 10)),
    ("Up", look(0, 0, 12, 60)),
    ("Up_Left", look(12, -8, 10, 60)),
    ("Up_Right", look(-12, 8, 10, 60)),
    ("Happy", happy(2.0)),
    ("Sad_EB", sad_eb(1.5)),
    ("Sad", sad(2.0)),
    ("Thing_On_Hand_Step_1", hand_lift(0.8)),
    # The bath tub queues one "Thing_On_Hand_Step_2" (after "_Eb" on odd draws) every 1.5 s:
    # both together last less, so her queue stays short however long the child waits.
    ("Thing_On_Hand_Step_2", hand_scrub(0.75)),
    ("Thing_On_Hand_Step_2_Eb", hand_scrub_blink(0.7)),
    ("Thing_On_Hand_Step_3", hand_down(0.8)),
]

UI_GIRL_ANIMATIONS = [   # "UI_Girl.json": the title screen
    ("Idle", idle(2.0)),
    ("Laugh", laugh(2.0)),
    ("Happy", happy(2.0)),
    ("Idle_Down", down(0)),
    ("Idle_Left", look(12, -10)),
    ("Idle_Right", look(-12, 10)),
    ("Idle_Happy", happy(2.0, blush=False)),
    ("Idle_EB", blink(1.0)),
]

GIRL_2_ANIMATIONS = [   # "Girl_2.json": the level screen
    ("Idle", idle(2.0)),
    ("Happy", happy(2.0)),
    ("Left", look(12, -10)),
    ("Right", look(-12, 10)),
    ("Idle_EB", blink(1.0)),
]

# --- butterflies -------------------------------------------------------------------------------
BUTTERFLY_BONES = [
    dict(name="root"),
    dict(name="body", parent="root", rotation=90, length=160),
    dict(name="wing_L", parent="body", x=80, rotation=90),
    dict(name="wing_R", parent="body", x=80, rotation=-90),
]
BUTTERFLY_SLOTS = [
    ("wing_L", "wing_L", "wing", "ffffffff"),
    ("wing_R", "wing_R", "wing", "ffffffff"),
    ("body", "body", "body", "ffffffff"),
]


def butterfly_attachments(wing):
    return {
        "wing_L": {"wing": ("wing", 115, 0, 230, 200, wing)},
        "wing_R": {"wing": ("wing", 115, 0, 230, 200, wing)},
        "body": {"body": ("body", 80, 0, 170, 34, "2b2b2bff")},
    }


def flap(d=0.6):
    wing = [(0, 1, 1, "ease"), (d / 2, 0.25, 1, "ease"), (d, 1, 1, "linear")]
    return anim({"wing_L": {"scale": wing}, "wing_R": {"scale": wing},
                 "body": {"translate": [(0, 0, 0, "ease"), (d / 2, 0, 12, "ease"),
                                        (d, 0, 0, "linear")]}})


# --- writers -----------------------------------------------------------------------------------

def curve_of(style, curve, t0, t1, channels):
    """The "curve" value of a key in one exporter layout; channels: [(v0, v1)] per value."""
    if curve == "stepped":
        return "stepped"
    if curve != "ease":
        return None
    if style == "4.0":
        out = []
        for v0, v1 in channels:
            out += [round(t0 + EASE[0] * (t1 - t0), 4), v0, round(t0 + EASE[2] * (t1 - t0), 4), v1]
        return out
    return list(EASE)


def write_keys(style, keys, fields, defaults):
    """keys: [(t, v..., curve)]; fields: names of the values."""
    out = []
    for i, k in enumerate(keys):
        t, values, curve = k[0], k[1:-1], k[-1]
        o = {}
        if t != 0 or style != "4.0":
            o["time"] = round(t, 4)
        for f, v, dflt in zip(fields, values, defaults):
            if v != dflt or style != "4.0":
                o[f] = v
        if i + 1 < len(keys):
            nxt = keys[i + 1]
            c = curve_of(style, curve, t, nxt[0], list(zip(values, nxt[1:-1])))
            if c is not None:
                if style == "3.6" and c != "stepped":
                    o["curve"] = c
                elif style == "3.6":
                    o["curve"] = "stepped"
                else:
                    o["curve"] = c
        out.append(o)
    return out


def write_animation(style, a):
    out = {}
    bones = {}
    rotate_field = "value" if style == "4.0" else "angle"
    for bone, tls in a["bones"].items():
        b = {}
        if "rotate" in tls:
            b["rotate"] = write_keys(style, tls["rotate"], [rotate_field], [0])
        if "translate" in tls:
            b["translate"] = write_keys(style, tls["translate"], ["x", "y"], [0, 0])
        if "scale" in tls:
            b["scale"] = write_keys(style, tls["scale"], ["x", "y"], [1, 1])
        bones[bone] = b
    if bones:
        out["bones"] = bones
    slots = {}
    for slot, tls in a["slots"].items():
        s = {}
        if "attachment" in tls:
            s["attachment"] = [dict(({"time": round(t, 4)} if t or style != "4.0" else {}),
                                    name=n) for t, n in tls["attachment"]]
        if "color" in tls:
            name = "rgba" if style == "4.0" else "color"
            keys = []
            for i, (t, c, curve) in enumerate(tls["color"]):
                o = {"time": round(t, 4), "color": c} if t or style != "4.0" else {"color": c}
                if i + 1 < len(tls["color"]) and curve == "stepped":
                    o["curve"] = "stepped"
                keys.append(o)
            s[name] = keys
        slots[slot] = s
    if slots:
        out["slots"] = slots
    return out


def duration(a):
    t = 0
    for tls in a["bones"].values():
        for keys in tls.values():
            t = max([t] + [k[0] for k in keys])
    for tls in a["slots"].values():
        for keys in tls.values():
            t = max([t] + [k[0] for k in keys])
    return t


def layout_regions(attachments):
    """One region per distinct picture, packed in rows on a page of 1024 × 1024."""
    regions = {}
    x = y = row = 2
    x, y, row = 2, 2, 0
    for slot in attachments.values():
        for region, _x, _y, w, h, _c in slot.values():
            if region in regions:
                continue
            if x + w + 2 > 1024:
                x, y, row = 2, y + row + 2, 0
            regions[region] = (x, y, int(w), int(h))
            x += int(w) + 2
            row = max(row, int(h))
    return regions


def write_atlas(page, regions, newer):
    lines = ["", page] if not newer else [page]
    if newer:
        lines += ["size:1024,1024", "filter:Linear,Linear"]
        for name, (x, y, w, h) in regions.items():
            lines += [name, "bounds:%d,%d,%d,%d" % (x, y, w, h)]
    else:
        lines += ["size: 1024,1024", "format: RGBA8888", "filter: Linear,Linear", "repeat: none"]
        for name, (x, y, w, h) in regions.items():
            lines += [name, "  rotate: false", "  xy: %d, %d" % (x, y), "  size: %d, %d" % (w, h),
                      "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
    return "\n".join(lines) + "\n"


def write_skeleton(name, style, bones, slots, skins, animations, page):
    version = {"3.6": "3.6.53", "3.8": "3.8.99", "4.0": "4.0.64"}[style]
    doc = {"skeleton": {"hash": name, "spine": version, "images": "./images/"}}
    doc["bones"] = bones
    doc["slots"] = [dict(name=s, bone=b, color=c, attachment=a) for s, b, a, c in slots]
    skin_docs = {}
    for skin_name, atts in skins.items():
        sd = {}
        for slot, named in atts.items():
            sd[slot] = {}
            for att_name, (region, x, y, w, h, colour) in named.items():
                o = {"x": x, "y": y, "width": w, "height": h, "color": colour}
                if region != att_name:
                    o["path" if style != "3.6" else "name"] = region
                sd[slot][att_name] = o
        skin_docs[skin_name] = sd
    if style == "3.6":
        doc["skins"] = skin_docs
    else:
        doc["skins"] = [{"name": n, "attachments": a} for n, a in skin_docs.items()]
    doc["animations"] = {n: write_animation(style, a) for n, a in animations}
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    regions = layout_regions(skins["default"])
    for skin in skins.values():
        for k, v in layout_regions(skin).items():
            regions.setdefault(k, v)
    with open(os.path.join(OUT, name + ".atlas"), "w") as f:
        f.write(write_atlas(page, regions, style == "4.0"))


SKELETONS = [
    # file, layout, kind, colours / skins, animations, used by
    ("Girl", "3.8", "girl", ("e0457bff", "3b4a8cff", "6b3e26ff"), GIRL_ANIMATIONS,
     "kitchen (both views), bath tub, drying scene"),
    ("UI_Girl", "3.6", "girl", ("f4a020ff", "355c7dff", "2e1a12ff"), UI_GIRL_ANIMATIONS,
     "title screen"),
    ("Girl_2", "4.0", "girl", ("5bbf5bff", "6c4a9eff", "a0522dff"), GIRL_2_ANIMATIONS,
     "level screen"),
    ("orangeBlue1", "3.8", "butterfly", "f28c28ff", [("Fly", flap(0.6))], "pool scene"),
    ("orange_Butterfly", "3.8", "butterfly", "ff9800ff", [("Fly", flap(0.5))], "pool scene"),
    ("pinkBlueButterfly1png", "3.8", "butterfly", "e91e8cff", [("animation", flap(0.6))],
     "pool scene"),
    ("pinkBlueButterfly2png", "3.6", "butterfly", "3f7fe0ff", [("animation", flap(0.5))],
     "pool scene"),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    table = []
    for name, style, kind, colours, animations, users in SKELETONS:
        if kind == "girl":
            bones, slots = GIRL_BONES, GIRL_SLOTS
            if name == "Girl_2":   # the level-screen girl stands between the icons, not over them
                bones = [dict(b, scaleX=0.6, scaleY=0.6) if b["name"] == "root" else b
                         for b in GIRL_BONES]
            skins = {"default": girl_attachments(*colours)}
            if name == "Girl":   # a second outfit, for skin switching
                winter = girl_attachments("2f6fdfff", "20304fff", colours[2])
                skins["winter"] = {"Body": winter["Body"], "L_Arm": winter["L_Arm"],
                                   "R_Arm": winter["R_Arm"]}
                skins["winter"]["Body"] = {"body": ("body_winter",) + winter["Body"]["body"][1:]}
        else:
            bones, slots = BUTTERFLY_BONES, BUTTERFLY_SLOTS
            skins = {"default": butterfly_attachments(colours)}
        write_skeleton(name, style, bones, slots, skins, animations, name + ".png")
        table.append((name, style, animations, slots, bones, skins, users))

    with open(DOCS, "w") as f:
        f.write("# Stand-in skeletons\n\n")
        f.write("Box figures under `assets/skeletons/`, written by `tools/make_standin_skeletons.py`"
                " (run it again after changing it; the generated files are committed). Each file"
                " carries the union of the animations, slots, bones and skins the scenes use with"
                " it. Their atlas pages are not shipped as pictures, so the runtime draws each"
                " region as a box in its attachment's colour; real files put on the search path"
                " win. Durations are in seconds.\n\n")
        f.write("| file (atlas) | used by | layout | animations (duration) | slots | bones | skins |\n")
        f.write("|---|---|---|---|---|---|---|\n")
        for name, style, animations, slots, bones, skins, users in table:
            anims = ", ".join('"%s" %.2f' % (n, duration(a)) for n, a in animations)
            f.write('| "%s.json" ("%s.atlas") | %s | %s | %s | %s | %s | %s |\n' % (
                name, name, users, style, anims,
                ", ".join('"%s"' % s[0] for s in slots),
                ", ".join('"%s"' % b["name"] for b in bones),
                ", ".join('"%s"' % s for s in skins)))
        f.write("\nThe girls: feet at the skeleton origin, about 790 units tall; bone \"21\" is the"
                " hand held out in front (the sponge hand) and \"bone11\" the towel grip held out"
                " past it (the kitchen towel); slot \"Goggle\" shows goggles on the forehead, which the scenes hide."
                " The \"_EB\" animations close the eyes (the \"Eyes\" slot swaps"
                " \"eyes_open\" for \"eyes_closed\"); \"Happy\" and \"Laugh\" key the \"Blush\""
                " slot's colour. No animation keys \"Goggle\", \"R_Hand\" or \"L_Hand\", so a"
                " hidden goggle or hand stays hidden.\n\n")
        f.write("What the runtime reads (engine/skeleton/skeleton_data.h): bones with their setup"
                " pose, slots with colour, attachment and blend, region attachments in both forms"
                " of \"skins\", rotate / translate / scale timelines (also the split x / y forms),"
                " slot attachment and colour timelines (\"color\", \"rgba\", \"rgb\", \"alpha\"),"
                " linear, stepped and bezier curves in the 3.x and 4.x layouts, and \".atlas\""
                " pages and regions in the older and newer layouts. Meshes, bounding-box and other"
                " attachment kinds, ik / transform / path constraints, events, draw-order and"
                " deform timelines, shear timelines and two-colour tint are skipped and named in"
                " one log line per file.\n")

    for sub, ext in (("skeleton_json", ".json"), ("skeleton_atlas", ".atlas")):
        d = os.path.join(CORPUS, sub)
        os.makedirs(d, exist_ok=True)
        for name, *_ in SKELETONS:
            shutil.copy(os.path.join(OUT, name + ext), os.path.join(d, name + ext))


if __name__ == "__main__":
    main()
