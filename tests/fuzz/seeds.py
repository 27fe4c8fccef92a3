#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: a few valid inputs and one of
each kind of damage a file or an argument can carry. The files are committed;
run this again after changing it (python3 tests/fuzz/seeds.py)."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# --- WAV -------------------------------------------------------------------

def chunk(tag, body, size=None):
    size = len(body) if size is None else size
    pad = b"\0" if len(body) % 2 else b""
    return tag + struct.pack("<I", size) + body + pad


def fmt(tag=1, channels=1, rate=22050, bits=16, extra=b""):
    align = channels * bits // 8
    return struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits) + extra


def wav(*chunks, magic=b"RIFF", kind=b"WAVE"):
    body = kind + b"".join(chunks)
    return magic + struct.pack("<I", len(body)) + body


samples = bytes(range(0, 256, 4)) * 4
write("wav", "mono16", wav(chunk(b"fmt ", fmt()), chunk(b"data", samples)))
write("wav", "mono8", wav(chunk(b"fmt ", fmt(bits=8)), chunk(b"data", samples)))
write("wav", "stereo8", wav(chunk(b"fmt ", fmt(channels=2, bits=8)), chunk(b"data", samples)))
write("wav", "stereo16", wav(chunk(b"fmt ", fmt(channels=2)), chunk(b"data", samples)))
write("wav", "list_before_data", wav(chunk(b"fmt ", fmt()), chunk(b"LIST", b"INFOISFT\3\0\0\0ab\0"),
                                     chunk(b"data", samples)))
guid = struct.pack("<H", 1) + b"\0\0\0\0\x10\0\x80\0\0\xaa\0\x38\x9b\x71"
write("wav", "extensible", wav(chunk(b"fmt ", fmt(tag=0xFFFE, extra=struct.pack("<HHI", 22, 16, 4) + guid)),
                               chunk(b"data", samples)))
write("wav", "empty", b"")
write("wav", "truncated_header", wav(chunk(b"fmt ", fmt()), chunk(b"data", samples))[:30])
write("wav", "riff_only", b"RIFF")
write("wav", "wrong_magic", wav(chunk(b"fmt ", fmt()), chunk(b"data", samples), magic=b"RIFX"))
write("wav", "not_wave", wav(chunk(b"fmt ", fmt()), chunk(b"data", samples), kind=b"AVI "))
write("wav", "absurd_data_size", wav(chunk(b"fmt ", fmt()), chunk(b"data", samples, size=0xFFFFFFFF)))
write("wav", "absurd_fmt_size", wav(chunk(b"fmt ", fmt(), size=0x7FFFFFFF), chunk(b"data", samples)))
write("wav", "short_fmt", wav(chunk(b"fmt ", fmt()[:10]), chunk(b"data", samples)))
write("wav", "odd_data", wav(chunk(b"fmt ", fmt(channels=2)), chunk(b"data", samples[:7])))
write("wav", "data_short_of_size", wav(chunk(b"fmt ", fmt()), chunk(b"data", samples, size=4096))[:-100])
write("wav", "no_data", wav(chunk(b"fmt ", fmt())))
write("wav", "bits24", wav(chunk(b"fmt ", fmt(channels=2, bits=24)), chunk(b"data", samples)))
write("wav", "float", wav(chunk(b"fmt ", fmt(tag=3, bits=32)), chunk(b"data", samples)))
write("wav", "zero_channels", wav(chunk(b"fmt ", fmt(channels=0)), chunk(b"data", samples)))
write("wav", "many_chunks", wav(chunk(b"fmt ", fmt()), *[chunk(b"junk", b"")] * 200, chunk(b"data", samples)))
write("wav", "junk", bytes((i * 131 + 7) % 256 for i in range(512)))

# --- High scores -----------------------------------------------------------

write("scores", "valid", "12 95.5 180\n7 40 120\n3 1.23457e+06 15\n")
write("scores", "windows_line_ends", "12 95.5 180\r\n7 40 120\r\n")
write("scores", "no_final_line_end", "12 95.5 180\n7 40 120")
write("scores", "empty", "")
write("scores", "zero_kills", "0 12 0\n5 30 75\n")
write("scores", "huge_numbers", "99999999999999999999 1e99999 -99999999999999999999\n1 3.4e38 2147483647\n")
write("scores", "non_numeric", "12 95.5 180\nkills time score\n7 40 120\n")
write("scores", "nan_inf", "1 nan 5\n2 inf 6\n3 -0 7\n")
write("scores", "truncated", "12 95.5 180\n7 40")
write("scores", "negative", "-3 -40 -120\n")
write("scores", "blanks", "  \t12\n\n95.5\v180  \f\n")
write("scores", "junk", bytes((i * 197 + 3) % 256 for i in range(256)))

# --- Command line (arguments separated by zero bytes) -----------------------

def argv(*words):
    return b"\0".join(w.encode("latin-1") for w in words)


write("options", "small", argv("-t", "20", "-a", "5", "-r", "320x240"))
write("options", "usage", argv("-?"))
write("options", "fullscreen_music", argv("-f", "-m", "-m"))
write("options", "wide", argv("-r", "2560x1440"))
write("options", "tall", argv("-r", "800x2400"))
write("options", "no_width", argv("-r", "x600"))
write("options", "no_x", argv("-r", "800X600"))
write("options", "value_last", argv("-t", "10", "-r"))
write("options", "huge_numbers", argv("-a", "99999999999999999999", "-r", "4294967295x4294967296"))
write("options", "negative", argv("-t", "-5", "-r", "-1x-1"))
write("options", "non_numeric", argv("-a", "many", "-r", "wide x tall"))
write("options", "long_words", argv("-am", "5", "-", "--", "-rr", "x"))
write("options", "empty_words", argv("", "", "-r", ""))
write("options", "junk", bytes((i * 89 + 1) % 256 for i in range(128)))

# --- Settings file -----------------------------------------------------------

full_settings = ("# mine\nmouse_sensitivity = 2\ninvert_mouse = true\nfield_of_view = 90\n"
                 "music_volume = 0.5\neffects_volume = 1\nfullscreen = false\nresolution = 1280x720\n")
write("settings", "full", full_settings)
write("settings", "windows_line_ends", full_settings.replace("\n", "\r\n"))
write("settings", "bad_lines", "music_volume = loud\nfield_of_view = 200\nmy_key = 5\n# comment\nnovalue\n=\n")
write("settings", "desktop", "resolution = DESKTOP # my screen\nfullscreen = yes\ninvert_mouse = off")
write("settings", "extremes", "resolution = 99999999999x1\nmouse_sensitivity = -3 # slow\nmusic_volume = nan\n"
      "effects_volume = 1e40\nfield_of_view = 0x1p6\nresolution = 800x\n")
write("settings", "twice", "music_volume = 0.1\nmusic_volume = 0.9\n  effects_volume=0.5#quiet\n")
write("settings", "bindings", "key_forward = place Z\nkey_back = Down\nkey_fire = space # thumb\n"
      "key_aim = Mouse1\nkey_left = Escape\nkey_right =\nkey_fire = place Up\ngamepad = off\n"
      "gamepad_look_speed = 2000\ngamepad_dead_zone = 0.1\ngamepad_invert = yes\n")
write("settings", "junk", bytes((i * 61 + 7) % 256 for i in range(200)))

# --- Tree designs -----------------------------------------------------------

with open(os.path.join(ROOT, "data", "pine.xml"), "rb") as f:
    pine = f.read()
write("tree_design", "pine", pine)
write("tree_design", "pine_windows_line_ends", pine.replace(b"\n", b"\r\n"))
write("tree_design", "pine_utf16", pine.decode("utf-8").encode("utf-16"))
write("tree_design", "pine_truncated", pine[:len(pine) // 2])
unclosed = pine.replace(b"-->", b"", 1)
write("tree_design", "comment_unclosed", unclosed[:len(unclosed) // 2])
write("tree_design", "end_tag_unclosed", b"<t><branch></branch")
write("tree_design", "definition_unclosed", b"<?xml version")
write("tree_design", "short_comments", "<t><!><!-><!--><!---><!a><!<>><!----><![CDATA[x]]></t>")
write("tree_design", "short_comment_at_end", "<t>s<!<>")
# Found by a run: "<![" is CDATA to the reader, and a "]]>" too soon after it
# gives the text a negative length.
write("tree_design", "short_cdata", "<t><!!><!-><!-!>--<--><!a><!<>><!----><![CDATA[x]]><!-><!--><!--"
      "-><!a><!<>><!----><![CDA[x]]></t>t>")
write("tree_design", "empty", b"")
write("tree_design", "minimal", '<tree><root ref="0" levels="1"/><branch id="0"></branch></tree>')
write("tree_design", "two_levels",
      '<tree><root ref="0" levels="2"/><branch id="0"><child ref="1"><count value="3"/></child>'
      '<leaf><count value="2"/><axis value="0,1,0"/></leaf></branch>'
      '<branch id="1"><length min="2" max="4"/></branch></tree>')
write("tree_design", "recursive_same_level",
      '<t><root ref="0"/><branch id="0"><child ref="0" level="0"></child></branch></t>')
write("tree_design", "recursive_rising",
      '<t><root ref="0"/><branch id="0"><child ref="1"><relativeLevel value="1"/></child></branch>'
      '<branch id="1"><child ref="0"><relativeLevel min="-1" max="1"/></child></branch></t>')
write("tree_design", "deep_levels",
      '<t><root ref="0" levels="2147483647"/><branch id="0"><child ref="0"></child></branch></t>')
write("tree_design", "over_index_limit",
      '<t><root ref="0" levels="6"/><branch id="0"><child ref="0"><count value="12"/></child></branch></t>')
write("tree_design", "huge_counts",
      '<t><root ref="0" levels="2"/><branch id="0"><child ref="0"><count value="2147483647"/></child>'
      '<leaf><count value="2000000000"/></leaf></branch></t>')
write("tree_design", "huge_numbers",
      '<t><root ref="0"/><branch id="0"><length value="3.4e38"/><radius min="-1e300" max="1e300"/>'
      '<child ref="0"><count min="-2147483648" max="2147483647"/><pitch value="1e30"/>'
      '<gravity value="1e30"/><position min="1e30" max="-1e30"/></child>'
      '<leaf><red value="99999999999"/><axis value="1e38 1e38 1e38"/></leaf></branch></t>')
write("tree_design", "non_numeric",
      '<t><root ref="pine" levels="four"/><branch id="x"><length value="long"/><child ref="">'
      '<count min="a" max="b"/></child><leaf><axis value="up, left; right"/></leaf></branch></t>')
write("tree_design", "deep_nesting", "<a>" * 3000 + "</a>" * 3000)
write("tree_design", "empty_element_containers",
      '<t><branch id="0"><child ref="0"/><leaf/><count value="4"/></branch><branch/></t>')
write("tree_design", "unterminated", '<t><branch id="0"><child ref="0"><count value="3"/>')
write("tree_design", "broken_markup", '<t <branch id="0" length value=>"<</ <!-- <![CDATA[ ]]> &amp;&#0;&#xFFFFFFFF;')
write("tree_design", "junk", bytes((i * 53 + 11) % 256 for i in range(600)))
# A NUL is the end of the text to the engine's reader, but the scan of a tag runs
# on over it, and in big-endian text into a guard it never turned round: here the
# zero that completes the cut last character ends the text inside "<width m".
be = pine.decode("utf-8").encode("utf-16-be")
cut = pine.decode("utf-8").index("<width") + len("<width m")
write("tree_design", "nul_in_tag_utf16be", b"\xfe\xff" + be[:2 * cut] + b"\0")

# Inputs that runs found are kept in the corpus as they were found, next to what
# this script writes (bom_mismatch: a big-endian mark before little-endian text).

# --- Meshes (.x text as tools/xfile_writer.cpp writes it) --------------------

def num(v):
    text = "%.6f" % v
    return "0.000000" if text == "-0.000000" else text


def entries(items):
    """Each entry on its own line, "," after all but the last, ";" after it."""
    return "".join("  %s%s\n" % (item, "," if i + 1 < len(items) else ";") for i, item in enumerate(items))


def matrix(m):
    return ",".join(num(v) for v in m) + ";;"


def translation(x, y, z):
    return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1]


def xmesh(name, bones=(), frames=0, key_type=4, texture="vumo.png"):
    """A box of eight vertices and twelve triangles; with bones, each bone moves
    half of it and an animation of `frames` keys per bone follows."""
    corners = [(x, y, z) for x in (-0.5, 0.5) for y in (0.0, 2.0) for z in (-0.5, 0.5)]
    quads = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    faces = [f for a, b, c, d in quads for f in ((a, b, c), (a, c, d))]
    vectors = ["%s;%s;%s;" % tuple(num(v) for v in p) for p in corners]
    face_list = "  %d;\n" % len(faces) + entries(["3;%d,%d,%d;" % f for f in faces])
    out = " Mesh %s {\n  %d;\n" % (name, len(corners)) + entries(vectors) + face_list
    out += "  MeshNormals {\n  %d;\n" % len(corners) + entries(vectors) + face_list + "  }\n"
    out += "  MeshTextureCoords {\n  %d;\n" % len(corners)
    out += entries(["%s;%s;" % (num(p[0] + 0.5), num(p[1] / 2)) for p in corners]) + "  }\n"
    out += "  MeshVertexColors {\n  %d;\n" % len(corners)
    out += entries(["%d;%s;%s;%s;%s;;" % (i, num(0.5), num(0.25), num(1), num(1)) for i in range(len(corners))])
    out += "  }\n  MeshMaterialList {\n   2;\n   %d;\n" % len(faces)
    out += entries([str(i % 2) for i in range(len(faces))])
    for textured in (True, False):
        out += "   Material {\n    %s;%s;%s;%s;;\n    %s;\n    %s;%s;%s;;\n    %s;%s;%s;;\n" % (
            (num(1),) * 4 + (num(8),) + (num(0),) * 6)
        if textured:
            out += '    TextureFilename {\n     "%s";\n    }\n' % texture
        out += "   }\n"
    out += "  }\n"
    if bones:
        out += "  XSkinMeshHeader {\n   1;\n   3;\n   %d;\n  }\n" % len(bones)
        for b, bone in enumerate(bones):
            owned = [i for i in range(len(corners)) if i % len(bones) == b]
            out += '  SkinWeights {\n   "%s";\n   %d;\n' % (bone, len(owned))
            out += entries([str(i) for i in owned]) + entries([num(1)] * len(owned))
            out += "   " + matrix(translation(0, -b, 0)) + "\n  }\n"
    out += " }\n"
    text = "xof 0303txt 0032\n\n"
    if not bones:
        return text + "Frame Body {\n FrameTransformMatrix {\n  " + matrix(translation(0, 0, 0)) + \
            "\n }\n" + out + "}\n"
    text += out + "\n"
    for b, bone in enumerate(bones):
        text += " " * b + "Frame %s {\n" % bone + " " * b + " FrameTransformMatrix {\n  " + \
            matrix(translation(0, b, 0)) + "\n }\n"
    text += "".join(" " * b + "}\n" for b in reversed(range(len(bones))))
    if frames:
        values = {0: lambda f: [1, 0, 0, 0], 1: lambda f: [1, 1, 1], 2: lambda f: [0, f * 0.1, 0],
                  3: lambda f: translation(0, f * 0.1, 0), 4: lambda f: translation(0, f * 0.1, 0)}[key_type]
        text += "\nAnimationSet Clips {\n"
        for bone in bones:
            keys = ["%d;%d;%s" % (f, len(values(f)), ",".join(num(v) for v in values(f)) + ";;")
                    for f in range(frames)]
            text += " Animation {\n  {%s}\n  AnimationKey {\n   %d;\n   %d;\n" % (bone, key_type, frames)
            text += entries(keys) + "  }\n }\n"
        text += "}\n"
    return text


gun = xmesh("CoachGun", texture="coach_gun.png")
vumo = xmesh("Vumo", bones=("Hips", "Chest"), frames=4)
for name, damaged in (("face_index_past_end", gun.replace("3;0,1,3;", "3;0,1,8;", 1)),
                      ("vertex_count_high", gun.replace("\n  8;\n", "\n  9;\n", 1)),
                      ("material_past_end", gun.replace("   2;\n   12;\n", "   3;\n   12;\n", 1))):
    assert damaged != gun, name
write("mesh", "gun", gun)
write("mesh", "vumo", vumo)
for key_type, kind in ((0, "rotation"), (1, "scale"), (2, "position"), (3, "matrix3")):
    write("mesh", "vumo_" + kind + "_keys", xmesh("Vumo", bones=("Hips", "Chest"), frames=3, key_type=key_type))
write("mesh", "vumo_windows_line_ends", vumo.replace("\n", "\r\n"))
write("mesh", "vumo_no_animation", xmesh("Vumo", bones=("Hips",)))
for percent in (15, 20, 50, 90):
    write("mesh", "vumo_cut_%d" % percent, vumo[:len(vumo) * percent // 100])
write("mesh", "gun_cut_after_number", gun[:gun.rindex(";")])
write("mesh", "gun_face_index_past_end", gun.replace("3;0,1,3;", "3;0,1,8;", 1))
write("mesh", "gun_vertex_count_high", gun.replace("\n  8;\n", "\n  9;\n", 1))
write("mesh", "gun_material_past_end", gun.replace("   2;\n   12;\n", "   3;\n   12;\n", 1))
write("mesh", "vumo_unknown_bone", vumo.replace("{Chest}", "{Nobody}", 1))
write("mesh", "vumo_unclosed", vumo[:vumo.rindex("}")])
write("mesh", "gun_comment", gun.replace("\nFrame", "\n// the gun\nFrame", 1))
write("mesh", "empty", b"")
write("mesh", "junk", bytes((i * 71 + 5) % 256 for i in range(700)))


# --- Replays ----------------------------------------------------------------

def replay_file(runs, version="1.0.0", fmt=1, clones=60, trees=1000):
    payload = struct.pack("<B", len(version)) + version.encode()
    payload += struct.pack("<IIIQ", clones, trees, 0xDEADBEEF, 12345)
    payload += struct.pack("<5f", 110.0, 27.5, 102.0, 3.0, -12.5)
    payload += struct.pack("<iiif", 2, 10, 7, 9.59375)
    payload += struct.pack("<I", len(runs)) + b"".join(runs)
    return (b"SKARROWR" + struct.pack("<HHII", fmt, 0, len(payload), zlib.crc32(payload)) + payload)


def count(n):
    out = b""
    while n >= 0x80:
        out += bytes([n & 0x7F | 0x80])
        n >>= 7
    return out + bytes([n])


runs = [b"\0" + count(300), b"\4" + struct.pack("<ff", 6.0, -1.25) + count(1),
        b"\x08" + struct.pack("<bb", -127, 42) + count(128),
        b"\x0f" + struct.pack("<ffbb", 0.5, 0.0, 127, 0) + count(2), b"\x10" + count(45),
        b"\0" + count(100000)]
good = replay_file(runs)
write("replay", "valid", good)
write("replay", "no_steps", replay_file([]))
write("replay", "cut", good[:len(good) // 2])
write("replay", "header_only", good[:20])
write("replay", "newer_format", replay_file(runs, fmt=2))
write("replay", "byte_changed", good[:30] + b"x" + good[31:])
write("replay", "unknown_flags", replay_file([b"\x70" + count(1)]))
write("replay", "zero_count", replay_file([b"\0\0"]))
write("replay", "paused_with_fire", replay_file([b"\x11" + count(3)]))
write("replay", "long_count", replay_file([b"\0" + b"\xff" * 6]))
write("replay", "too_many_clones", replay_file(runs, clones=99999))
write("replay", "foreign", b"RIFF\x24\0\0\0WAVEfmt ")
write("replay", "empty", b"")
