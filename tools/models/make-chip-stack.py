#!/usr/bin/env python3
"""Writes the game's chip stack model as OBJ/MTL text into res/: six casino chips stacked a
little askew, each with a red edge broken by ivory inlays and a top face that shows the
layout chip picture (res/ui_chip.png). A hierarchy file makes each chip a node of its own.
Run from anywhere:

    python3 tools/models/make-chip-stack.py

Units: a chip is 2 across and 0.2 thick; the stack stands on y = 0, centred on the y axis,
and leans 35 degrees toward +z: the game lights models only from the camera, so a stack that
stood upright in front of it would show a black top face.
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "res")

SEGMENTS = 32
RADIUS = 1.0
THICKNESS = 0.2
# Every fourth pair of edge segments is an ivory inlay.
INLAY_EVERY = 4
# The chip fills 112 of the picture's 128 units across.
UV_RADIUS = 56.0 / 128.0
# The lean toward the camera, in degrees about the x axis.
LEAN = 35.0
# Small sideways offsets and turns that make the stack look hand-made.
CHIPS = [(0.00, 0.00, 0), (0.05, -0.03, 20), (-0.04, 0.04, 47), (0.03, 0.05, 75), (-0.05, -0.02, 101),
         (0.02, -0.05, 130)]


class Writer:
    """Keeps file-wide, 1-based index counters across objects, as OBJ requires."""

    def __init__(self):
        self.lines = []
        self.positions = 0
        self.normals = 0
        self.texcoords = 0

    def object(self, name, material, quads_or_triangles, with_texcoords):
        """quads_or_triangles: faces as lists of (position, normal, texcoord) corners."""
        self.lines.append(f"o {name}")
        self.lines.append(f"usemtl {material}")
        positions, normals, texcoords, faces = [], [], [], []

        def index(table, value):
            if value not in table:
                table.append(value)
            return table.index(value)

        for face in quads_or_triangles:
            corners = []
            for p, n, t in face:
                pi = index(positions, p) + 1 + self.positions
                ni = index(normals, n) + 1 + self.normals
                if with_texcoords:
                    ti = index(texcoords, t) + 1 + self.texcoords
                    corners.append(f"{pi}/{ti}/{ni}")
                else:
                    corners.append(f"{pi}//{ni}")
            faces.append("f " + " ".join(corners))
        self.lines += ["v {:.5f} {:.5f} {:.5f}".format(*lean(p)) for p in positions]
        self.lines += ["vn {:.5f} {:.5f} {:.5f}".format(*lean(n)) for n in normals]
        self.lines += [f"vt {u:.5f} {v:.5f}" for u, v in texcoords]
        self.lines += faces
        self.positions += len(positions)
        self.normals += len(normals)
        self.texcoords += len(texcoords)


def lean(v):
    """Turns a point or normal about the x axis so that +y tips toward +z."""
    a = math.radians(LEAN)
    x, y, z = v
    return (x, y * math.cos(a) - z * math.sin(a), y * math.sin(a) + z * math.cos(a))


def rim_point(cx, cz, turn, k, y):
    a = 2 * math.pi * k / SEGMENTS + math.radians(turn)
    return (round(cx + RADIUS * math.cos(a), 5), round(y, 5), round(cz + RADIUS * math.sin(a), 5))


def rim_normal(turn, k):
    a = 2 * math.pi * k / SEGMENTS + math.radians(turn)
    return (round(math.cos(a), 5), 0.0, round(math.sin(a), 5))


def chip(writer, n, cx, cz, turn):
    bottom, top = n * THICKNESS, (n + 1) * THICKNESS
    red, ivory = [], []
    for k in range(SEGMENTS):
        # Counter-clockwise seen from outside: bottom k, bottom k+1, top k+1, top k.
        quad = [(rim_point(cx, cz, turn, k + 1, bottom), rim_normal(turn, k + 1), None),
                (rim_point(cx, cz, turn, k, bottom), rim_normal(turn, k), None),
                (rim_point(cx, cz, turn, k, top), rim_normal(turn, k), None),
                (rim_point(cx, cz, turn, k + 1, top), rim_normal(turn, k + 1), None)]
        (ivory if (k // 2) % INLAY_EVERY == 0 else red).append(quad)
    writer.object(f"chip{n}_edge", "chip_red", red, False)
    writer.object(f"chip{n}_inlay", "chip_ivory", ivory, False)
    # The top face as a fan around the centre, facing up, with the picture laid on it.
    up = (0.0, 1.0, 0.0)
    centre = ((round(cx, 5), round(top, 5), round(cz, 5)), up, (0.5, 0.5))
    fan = []
    for k in range(SEGMENTS):
        corners = []
        for j in (k + 1, k):
            p = rim_point(cx, cz, turn, j, top)
            a = 2 * math.pi * j / SEGMENTS
            uv = (round(0.5 + UV_RADIUS * math.cos(a), 5), round(0.5 + UV_RADIUS * math.sin(a), 5))
            corners.append((p, up, uv))
        fan.append([centre] + corners)
    writer.object(f"chip{n}_face", "chip_face", fan, True)


def main():
    writer = Writer()
    writer.lines += ["# The chip stack of the game, written by tools/models/make-chip-stack.py.",
                     "mtllib chip_stack.mtl"]
    for n, (cx, cz, turn) in enumerate(CHIPS):
        chip(writer, n, cx, cz, turn)
    with open(os.path.join(RES, "chip_stack.obj"), "w") as f:
        f.write("\n".join(writer.lines) + "\n")

    materials = [
        "# Materials of the chip stack, written by tools/models/make-chip-stack.py.",
        "newmtl chip_red", "Kd 0.56 0.11 0.11", "Ns 30", "",
        "newmtl chip_ivory", "Kd 0.96 0.94 0.86", "Ns 30", "",
        "newmtl chip_face", "Kd 1 1 1", "Ns 60", "map_Kd ui_chip.png", ""]
    with open(os.path.join(RES, "chip_stack.mtl"), "w") as f:
        f.write("\n".join(materials))

    # Each chip becomes a node named after its edge, holding its inlays and face.
    hierarchy = ["# Each chip of the stack as a node of its own (tools/models/make-chip-stack.py)."]
    for n in range(len(CHIPS)):
        hierarchy += [f"parent chip{n}_edge", f"- chip{n}_inlay", f"- chip{n}_face", "root"]
    with open(os.path.join(RES, "chip_stack.hir"), "w") as f:
        f.write("\n".join(hierarchy) + "\n")
    print("make-chip-stack: wrote res/chip_stack.obj, res/chip_stack.mtl, res/chip_stack.hir")


if __name__ == "__main__":
    main()
