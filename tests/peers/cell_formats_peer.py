"""Prints how openpyxl reads the formats of the cells of a workbook's first sheet.

Usage: cell_formats_peer.py BOOK.xlsx

One line per property of every cell that holds a value: CELL, a tab, the property's name, a tab, its
value. Flags print as 1 or 0, colours as indexed:N, rgb:AARRGGBB, theme:N, auto or none, styles and
alignments by their names in the file ("none" or "general" when absent).
"""
import sys

import openpyxl


def color(c):
    if c is None:
        return "none"
    if c.type == "rgb":
        return "rgb:" + str(c.rgb)
    if c.type == "indexed":
        return "indexed:" + str(c.indexed)
    if c.type == "theme":
        return "theme:" + str(c.theme)
    if c.type == "auto":
        return "auto"
    return "?"


def flag(value):
    return "1" if value else "0"


def properties(cell):
    font, fill, border, align, prot = cell.font, cell.fill, cell.border, cell.alignment, cell.protection
    yield "value", str(cell.value)
    yield "font.name", str(font.name)
    yield "font.size", "%g" % font.sz if font.sz is not None else "none"
    yield "font.bold", flag(font.b)
    yield "font.italic", flag(font.i)
    yield "font.strike", flag(font.strike)
    yield "font.underline", font.u or "none"
    yield "font.vertAlign", font.vertAlign or "baseline"
    yield "font.color", color(font.color)
    yield "fill.pattern", fill.fill_type or "none"
    yield "fill.fg", color(fill.fgColor) if fill.fill_type else "none"
    yield "fill.bg", color(fill.bgColor) if fill.fill_type else "none"
    for name in ("left", "right", "top", "bottom", "diagonal"):
        side = getattr(border, name)
        yield "border." + name, (side.style if side is not None and side.style else "none")
        yield "border." + name + ".color", color(side.color if side is not None else None)
    yield "border.diagonalUp", flag(border.diagonalUp)
    yield "border.diagonalDown", flag(border.diagonalDown)
    yield "align.horizontal", align.horizontal or "general"
    yield "align.vertical", align.vertical or "bottom"
    yield "align.rotation", str(int(align.textRotation or 0))
    yield "align.wrap", flag(align.wrap_text)
    yield "align.indent", str(int(align.indent or 0))
    yield "align.shrink", flag(align.shrink_to_fit)
    yield "prot.locked", flag(prot.locked)
    yield "prot.hidden", flag(prot.hidden)
    yield "numFormat", cell.number_format


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    sheet = book.worksheets[0]
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            for name, value in properties(cell):
                print("%s\t%s\t%s" % (cell.coordinate, name, value))


if __name__ == "__main__":
    main()
