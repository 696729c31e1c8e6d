#!/usr/bin/python3
"""Writes data/app/jiaming.svg and data/app/jiaming-small.svg: the program's icon, the character 名
cut from a seal-red square, and its version for the smallest sizes.

The character's outline is taken from the Noto CJK fonts (fonts-noto-cjk, SIL Open Font License)
and written into the SVG as a path, so that the icon renders the same everywhere and needs no font.
Everything else (the square, the colours, the frame) is drawn here.

    /usr/bin/python3 tools/icon/make_icon.py            # needs python3-fonttools
"""
import os
import sys

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTCollection

FONTS = '/usr/share/fonts/opentype/noto/'
CHARACTER = '名'
SIZE = 512

# The icon, and the version for 16 to 24 pixels: there a frame would blur into the red and the
# serif's thin strokes vanish, so the square fills the picture and the character is the heavy sans.
VARIANTS = {
    'jiaming.svg': {
        'font': ('NotoSerifCJK-Bold.ttc', 'Noto Serif CJK SC'),
        'square': (32, 32, 448, 448, 92),      # x, y, width, height, corner radius
        'frame': (70, 70, 372, 372, 54, 14),   # x, y, width, height, corner radius, line width
        'glyph_box': 250,                      # the longer side of the character
        'glyph_centre': (256, 258),
    },
    'jiaming-small.svg': {
        'font': ('NotoSansCJK-Bold.ttc', 'Noto Sans CJK SC'),
        'square': (0, 0, 512, 512, 80),
        'frame': None,
        'glyph_box': 400,
        'glyph_centre': (256, 256),
    },
}


def face(file, name):
    for font in TTCollection(FONTS + file).fonts:
        if font['name'].getDebugName(1) == name:
            return font
    sys.exit(f'{name} not found in {FONTS + file}')


def glyph_path(font, box, centre):
    glyphs = font.getGlyphSet()
    name = font.getBestCmap()[ord(CHARACTER)]
    bounds = BoundsPen(glyphs)
    glyphs[name].draw(bounds)
    x0, y0, x1, y1 = bounds.bounds
    scale = box / max(x1 - x0, y1 - y0)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    # Font units grow upwards, SVG units downwards: flip y, then centre the outline.
    transform = (scale, 0, 0, -scale, centre[0] - cx * scale, centre[1] + cy * scale)
    pen = SVGPathPen(glyphs, ntos=lambda v: f'{v:.1f}'.rstrip('0').rstrip('.'))
    glyphs[name].draw(TransformPen(pen, transform))
    return pen.getCommands()


def svg(variant):
    x, y, w, h, r = variant['square']
    font_file, font_name = variant['font']
    path = glyph_path(face(font_file, font_name), variant['glyph_box'], variant['glyph_centre'])
    frame = ''
    if variant['frame']:
        fx, fy, fw, fh, fr, line = variant['frame']
        frame = (f'  <rect x="{fx}" y="{fy}" width="{fw}" height="{fh}" rx="{fr}" ry="{fr}" '
                 f'fill="none" stroke="#f7dfae" stroke-width="{line}"/>\n')
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- 嘉名: the program's icon. Written by tools/icon/make_icon.py; the outline of 名 comes from
     {font_name} Bold (SIL Open Font License 1.1). -->
<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
  <title>嘉名</title>
  <defs>
    <linearGradient id="red" x1="0" y1="{y}" x2="0" y2="{y + h}" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#e4503c"/>
      <stop offset="1" stop-color="#b3241b"/>
    </linearGradient>
  </defs>
  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" fill="url(#red)"/>
{frame}  <path fill="#fff5e0" d="{path}"/>
</svg>
'''


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for file, variant in VARIANTS.items():
        target = os.path.normpath(os.path.join(here, '..', '..', 'data', 'app', file))
        with open(target, 'w', encoding='utf-8') as f:
            f.write(svg(variant))
        print(target)


if __name__ == '__main__':
    main()
