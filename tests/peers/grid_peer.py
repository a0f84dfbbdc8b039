"""Prints what openpyxl sees of the grid of each sheet of a workbook, one fact a line, fields separated
by tabs:
    summary  SHEET  BELOW  RIGHT                          outline summary sides (1 or 0)
    format   SHEET  DEFAULT_ROW_HEIGHT  ROW_LEVELS  COL_LEVELS
    col      SHEET  FIRST:LAST  WIDTH  HIDDEN  LEVEL  COLLAPSED   each column record (its width as the file has it)
    row      SHEET  ROW  HEIGHT  HIDDEN  LEVEL  COLLAPSED                 each row with an attribute
    merge    SHEET  RANGE                                                 merged ranges, sorted
Widths and heights print as Python's repr of the float, absent ones as "-".

Usage: grid_peer.py BOOK.xlsx
"""
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def flag(value):
    return "1" if value else "0"


def number(value):
    return "-" if value is None else repr(float(value))


def dump(path):
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        name = sheet.title
        outline = sheet.sheet_properties.outlinePr
        below = outline.summaryBelow if outline is not None and outline.summaryBelow is not None else True
        right = outline.summaryRight if outline is not None and outline.summaryRight is not None else True
        print("\t".join(["summary", name, flag(below), flag(right)]))
        fmt = sheet.sheet_format
        print("\t".join(["format", name, number(fmt.defaultRowHeight), str(fmt.outlineLevelRow or 0),
                         str(fmt.outlineLevelCol or 0)]))
        for key, dim in sorted(sheet.column_dimensions.items(), key=lambda item: item[1].min or 0):
            if dim.min is None:
                continue
            span = get_column_letter(dim.min) + ":" + get_column_letter(dim.max)
            print("\t".join(["col", name, span, number(dim.width), flag(dim.hidden), str(dim.outlineLevel or 0),
                             flag(dim.collapsed)]))
        for index, dim in sorted(sheet.row_dimensions.items()):
            height = dim.height if dim.customHeight else None
            if height is None and not dim.hidden and not dim.outlineLevel and not dim.collapsed:
                continue
            print("\t".join(["row", name, str(index), number(height), flag(dim.hidden), str(dim.outlineLevel or 0),
                             flag(dim.collapsed)]))
        for ref in sorted(str(r) for r in sheet.merged_cells.ranges):
            print("\t".join(["merge", name, ref]))


if __name__ == "__main__":
    dump(sys.argv[1])
