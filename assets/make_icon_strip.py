#!/usr/bin/python3
# Draws the tree icon strip "KX7_Zunder_Icones_TV.bmp": eight 16x16 icons side by side, by id from
# 1 (closed letter, artist, -, artist linked to Music Story, -, -, -, opened letter). Run from the
# repository root; the strip is kept in assets/ and copied beside the programs by the build.
import struct
# 16x16 icons; '.' background, letters are palette entries.
P = {'.': (255,239,178), 'k': (60,40,20), 'y': (240,190,60), 'o': (200,140,30),
     'r': (205,92,92), 's': (230,180,150), 'b': (40,90,170), 'w': (255,255,255), 'g': (90,90,90)}
closed = """
................
................
..kkkkk.........
.kyyyyyk........
.kyyyyyykkkkkkk.
.kooooooooooook.
.kyyyyyyyyyyyyk.
.kyyyyyyyyyyyyk.
.kyyyyyyyyyyyyk.
.kyyyyyyyyyyyyk.
.kyyyyyyyyyyyyk.
.kyyyyyyyyyyyyk.
.kkkkkkkkkkkkkk.
................
................
................"""
opened = """
................
................
..kkkkk.........
.kyyyyyk........
.kyyyyyykkkkkk..
.kyyyyyyyyyyyk..
.kyykkkkkkkkkkkk
.kykooooooooooko
.kykoyyyyyyyyok.
.kkoyyyyyyyyyok.
.kkoyyyyyyyyok..
.koyyyyyyyyyok..
.kkkkkkkkkkkkk..
................
................
................"""
person = """
................
......kkkk......
.....kssssk.....
....kssssssk....
....kssssssk....
....kssssssk....
.....kssssk.....
......kkkk......
....kkrrrrkk....
...krrrrrrrrk...
..krrrrrrrrrrk..
..krrrrrrrrrrk..
..krrrrrrrrrrk..
..kkkkkkkkkkkk..
................
................"""
linked = """
................
......kkkk......
.....kssssk.....
....kssssssk....
....kssssssk..bb
....kssssssk.bwb
.....kssssk..bwb
......kkkk...bwb
....kkrrrrkk.bwb
...krrrrrrrrbbwb
..krrrrrrrrbwwwb
..krrrrrrrrbwwwb
..krrrrrrrrrbbbk
..kkkkkkkkkkkkk.
................
................"""
blank = "\n".join(["." * 16] * 16)
dot = "\n".join(["." * 16] * 6 + ["......gggg......"] * 4 + ["." * 16] * 6)
icons = [closed, person, dot, linked, dot, dot, dot, opened]  # ids 1..8
rows = [[l for l in i.strip("\n").split("\n")] for i in icons]
W, H = 16 * len(icons), 16
stride = (W * 3 + 3) & ~3
data = bytearray()
for y in range(H - 1, -1, -1):
    line = bytearray()
    for ic in rows:
        for ch in ic[y]:
            r, g, b = P[ch]
            line += bytes((b, g, r))
    line += b"\0" * (stride - len(line))
    data += line
hdr = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
open("assets/KX7_Zunder_Icones_TV.bmp", "wb").write(hdr + info + bytes(data))
