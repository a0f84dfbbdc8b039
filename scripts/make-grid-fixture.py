#!/usr/bin/python3
"""Writes tests/kit/fixtures/xlsxwriter-grid.xlsx with XlsxWriter (Debian package python3-xlsxwriter):
column widths, row heights, hidden rows and columns, outline groups with collapsed marks, summary rows
above and columns left of their groups, merged ranges and a sheet with its own default row height.
tests/kit/xlsx_grid_fixture_test.cpp checks that our reader sees what this script asks for.

Usage: scripts/make-grid-fixture.py [OUTPUT]
"""
import os
import sys

import xlsxwriter

here = os.path.dirname(os.path.abspath(__file__))
output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "tests", "kit", "fixtures",
                                                            "xlsxwriter-grid.xlsx")

book = xlsxwriter.Workbook(output)
bold = book.add_format({"bold": True})

grid = book.add_worksheet("Grid")
grid.outline_settings(True, False, False, False)  # summary rows above, summary columns left
grid.set_column("B:B", 30)
grid.set_column("C:D", 12, None, {"hidden": True})
grid.set_column("F:H", 10, None, {"level": 1, "hidden": True})
grid.set_column("E:E", None, None, {"collapsed": True})
grid.set_row(1, 40)
grid.set_row(3, None, None, {"hidden": True})
for row in range(5, 8):
    grid.set_row(row, None, None, {"level": 2, "hidden": True})
grid.set_row(4, None, None, {"collapsed": True})
grid.set_row(12, 18, bold)
grid.write("A1", "Name")
grid.write("B2", "A wide column")
grid.write_number("A7", 42)
grid.merge_range("B10:D12", "Merged", bold)
grid.merge_range("F2:G3", "Second")

defaults = book.add_worksheet("Defaults")
defaults.set_default_row(20)
defaults.write("A1", "Taller rows")

book.close()
