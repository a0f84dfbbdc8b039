"""Prints what openpyxl reads of the pictures placed on each sheet of a workbook, one per line, sorted."""
import sys

import openpyxl


def anchor_fields(anchor):
    kind = type(anchor).__name__
    if kind == "AbsoluteAnchor":
        return [kind, "x=%d" % anchor.pos.x, "y=%d" % anchor.pos.y,
                "cx=%d" % anchor.ext.width, "cy=%d" % anchor.ext.height]
    start = anchor._from
    fields = [kind, "row=%d" % start.row, "col=%d" % start.col,
              "rowOff=%d" % start.rowOff, "colOff=%d" % start.colOff]
    if kind == "OneCellAnchor":
        fields += ["cx=%d" % anchor.ext.width, "cy=%d" % anchor.ext.height]
    else:
        end = anchor.to
        fields += ["toRow=%d" % end.row, "toCol=%d" % end.col, "toRowOff=%d" % end.rowOff,
                   "toColOff=%d" % end.colOff]
    return fields


def main(path):
    book = openpyxl.load_workbook(path)
    lines = []
    for sheet in book.worksheets:
        for image in sheet._images:
            fields = [sheet.title, image.format.lower(), "bytes=%d" % len(image._data())]
            lines.append("\t".join(fields + anchor_fields(image.anchor)))
    for line in sorted(lines):
        print(line)


if __name__ == "__main__":
    main(sys.argv[1])
