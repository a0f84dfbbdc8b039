"""Prints the cell formats openpyxl sees in a workbook, one line per cell of the first sheet that has a value.

Usage: styles_peer.py FILE

Each line: CELL font=NAME,SIZE,b,i,strike,UNDERLINE,VERTALIGN,COLOR fill=PATTERN,FG,BG
border=L/R/T/B/D(style:color),up,down align=H,V,ROT,wrap,INDENT,shrink prot=locked,hidden num=CODE
followed by the workbook's date1904 flag.
"""
import sys

import openpyxl


def color(c):
    if c is None:
        return "-"
    if c.type == "rgb":
        return "rgb:" + str(c.rgb)
    if c.type == "indexed":
        return "idx:" + str(c.indexed)
    if c.type == "theme":
        return "theme:" + str(c.theme)
    if c.type == "auto":
        return "auto"
    return "?"


def side(s):
    if s is None:
        return "none:-"
    return "%s:%s" % (s.style or "none", color(s.color))


def flag(v):
    return "1" if v else "0"


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    sheet = book.worksheets[0]
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            f, fill, b, a, p = cell.font, cell.fill, cell.border, cell.alignment, cell.protection
            print(
                "%s font=%s,%s,%s,%s,%s,%s,%s,%s fill=%s,%s,%s border=%s/%s/%s/%s/%s,%s,%s "
                "align=%s,%s,%s,%s,%s,%s prot=%s,%s num=%s"
                % (
                    cell.coordinate,
                    f.name, int(f.sz) if f.sz is not None else "-", flag(f.b), flag(f.i), flag(f.strike),
                    f.u or "none", f.vertAlign or "baseline", color(f.color),
                    fill.fill_type or "none", color(fill.fgColor), color(fill.bgColor),
                    side(b.left), side(b.right), side(b.top), side(b.bottom), side(b.diagonal),
                    flag(b.diagonalUp), flag(b.diagonalDown),
                    a.horizontal or "general", a.vertical or "bottom", int(a.textRotation or 0),
                    flag(a.wrap_text), int(a.indent or 0), flag(a.shrink_to_fit),
                    flag(p.locked), flag(p.hidden),
                    cell.number_format,
                )
            )
    print("date1904=%s" % flag(book.epoch.year == 1904))


if __name__ == "__main__":
    main()
