#!/usr/bin/env python3
"""Draws the scale benchmark's figures (tools/bench/run-scale.sh writes them
as <build>/scale/figures.tsv) as one SVG chart: a panel per product, in it a
group of bars per run (the installer's median time against each peer's, the
floor beside the fresh installation and as a dashed line across the panel),
each bar with its milliseconds, and the installer's ratios with their
targets; a target also shows as a tick on the installer's bar at the time it
would have to reach.

usage: draw-scale-chart.py FIGURES OUT.svg

FIGURES has tab-separated lines:
  # pairs   N
  # load    TEXT
  product   NAME  DESCRIPTION
  time      NAME  RUN  SERIES  MEDIAN_MS
  ratio     NAME  RUN  SERIES  MEDIAN  [TARGET]
"""

import sys
from xml.sax.saxutils import escape

RUNS = (
    ("fresh", "fresh installation"),
    ("reinstall", "reinstallation over its fresh tree"),
    ("uninstall", "quiet uninstall"),
    ("same", "same version again"),
    ("upgrade", "10% upgrade (A to B)"),
)
SERIES = (
    ("installer", "installer", "#2b6cb0"),
    ("nsis", "NSIS zlib (rewrites every file)", "#dd6b20"),
    ("nsis-ifdiff", "NSIS zlib, SetOverwrite ifdiff", "#38a169"),
    ("floor", "floor: bench-floor writing the files once", "#718096"),
)
COLOURS = {key: colour for key, _, colour in SERIES}
PEER_NAMES = {"nsis": "NSIS", "nsis-ifdiff": "ifdiff", "floor": "floor"}

WIDTH = 960
LABEL_WIDTH = 230
BAR_AREA = 470
BAR = 14
GAP = 4
GROUP_GAP = 14
FONT = "font-family='DejaVu Sans, Arial, sans-serif'"


def read(path):
    meta, products, times, ratios = {}, [], {}, {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            fields = line.rstrip("\n").split("\t")
            if fields[0].startswith("#"):
                meta[fields[0][1:].strip()] = fields[1] if len(fields) > 1 else ""
            elif fields[0] == "product":
                products.append((fields[1], fields[2]))
            elif fields[0] == "time":
                times[(fields[1], fields[2], fields[3])] = float(fields[4])
            elif fields[0] == "ratio":
                target = fields[5] if len(fields) > 5 and fields[5] else None
                ratios[(fields[1], fields[2], fields[3])] = (float(fields[4]), target)
    return meta, products, times, ratios


def text(x, y, content, size=12, anchor="start", weight="normal", colour="#1a202c"):
    return (f"<text x='{x:.1f}' y='{y:.1f}' {FONT} font-size='{size}' "
            f"text-anchor='{anchor}' font-weight='{weight}' fill='{colour}'>"
            f"{escape(content)}</text>")


def panel(name, description, times, ratios, top):
    """The panel of one product from TOP: its SVG elements and its height."""
    out = []
    runs = [(key, label) for key, label in RUNS if (name, key, "installer") in times]
    largest = max([v for (p, _, _), v in times.items() if p == name] + [1.0])
    scale = BAR_AREA / largest
    y = top + 22
    out.append(text(20, y, f"{name}: {description}", 14, weight="bold"))
    y += 14
    panel_top = y
    for key, label in runs:
        series = [s for s, _, _ in SERIES if (name, key, s) in times]
        rows = len(series)
        height = rows * (BAR + GAP)
        out.append(text(20, y + height / 2 + 4, label, 12))
        # The installer's ratios and the times its targets ask for.
        notes, goals = [], []
        for s in series:
            if s == "installer" or (name, key, s) not in ratios:
                continue
            median, target = ratios[(name, key, s)]
            note = f"{median:.2f} of {PEER_NAMES[s]}"
            if target:
                note += f" (target {target})"
                goals.append((float(target) * times[(name, key, s)] * scale, s))
            notes.append(note)
        for row, s in enumerate(series):
            value = times[(name, key, s)]
            bar_y = y + row * (BAR + GAP)
            width = max(value * scale, 1.0)
            out.append(f"<rect x='{LABEL_WIDTH}' y='{bar_y:.1f}' width='{width:.1f}' "
                       f"height='{BAR}' fill='{COLOURS[s]}'/>")
            end = width
            if s == "installer":
                for goal, peer in goals:
                    out.append(f"<line x1='{LABEL_WIDTH + goal:.1f}' y1='{bar_y - 3:.1f}' "
                               f"x2='{LABEL_WIDTH + goal:.1f}' y2='{bar_y + BAR + 3:.1f}' "
                               f"stroke='{COLOURS[peer]}' stroke-width='3'/>")
                    end = max(end, goal + 2)
            out.append(text(LABEL_WIDTH + end + 4, bar_y + BAR - 3, f"{value:,.0f} ms", 11))
        for line, note in enumerate(notes):
            out.append(text(WIDTH - 20, y + 11 + line * 14, note, 11, anchor="end"))
        y += max(height, len(notes) * 14) + GROUP_GAP
    floor = times.get((name, "fresh", "floor"))
    if floor is not None:
        x = LABEL_WIDTH + floor * scale
        out.append(f"<line x1='{x:.1f}' y1='{panel_top - 4:.1f}' x2='{x:.1f}' "
                   f"y2='{y - GROUP_GAP + 4:.1f}' stroke='{COLOURS['floor']}' "
                   f"stroke-dasharray='4 3'/>")
    out.append(f"<line x1='{LABEL_WIDTH}' y1='{panel_top - 4:.1f}' x2='{LABEL_WIDTH}' "
               f"y2='{y - GROUP_GAP + 4:.1f}' stroke='#4a5568'/>")
    return out, y - top + 6


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    meta, products, times, ratios = read(sys.argv[1])
    body = []
    y = 10
    body.append(text(20, y + 18, "Scale benchmark: medians of whole silent processes under Wine "
                     "(tools/bench/run-scale.sh)", 15, weight="bold"))
    y += 30
    legend_x = 20
    for key, label, colour in SERIES:
        body.append(f"<rect x='{legend_x}' y='{y + 4}' width='12' height='12' fill='{colour}'/>")
        body.append(text(legend_x + 16, y + 14, label, 11))
        legend_x += 40 + 6.2 * len(label)
    y += 22
    body.append(text(20, y + 10, "Ticks on the installer's bars: the times its targets ask for "
                     "(in the colour of the peer); dashed line: the floor.", 11,
                     colour="#4a5568"))
    y += 16
    for name, description in products:
        elements, height = panel(name, description, times, ratios, y)
        body.extend(elements)
        y += height
    pairs = meta.get("pairs", "?")
    footer = (f"{pairs} pair{'' if pairs == '1' else 's'} after a warm-up; "
              f"load average at the end {meta.get('load', '?')}")
    body.append(text(20, y + 14, footer, 11, colour="#4a5568"))
    y += 26
    svg = [f"<svg xmlns='http://www.w3.org/2000/svg' width='{WIDTH}' height='{y:.0f}' "
           f"viewBox='0 0 {WIDTH} {y:.0f}'>",
           f"<rect width='{WIDTH}' height='{y:.0f}' fill='white'/>"]
    svg.extend(body)
    svg.append("</svg>")
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        out.write("\n".join(svg) + "\n")


if __name__ == "__main__":
    main()
