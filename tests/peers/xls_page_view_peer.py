"""Prints how xlrd reads the page breaks, view and state of every sheet of an XLS file (xlrd reads no
header, footer, margins or SETUP).

Usage: xls_page_view_peer.py BOOK.xls

One line per property: SHEET, a tab, the property's name, a tab, its value.
"""
import sys

import xlrd


book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for sh in book.sheets():
    out = lambda key, value: print(f"{sh.name}\t{key}\t{value}")
    out("visibility", sh.visibility)
    out("breaks", f"{[b[0] for b in sh.horizontal_page_breaks]} {[b[0] for b in sh.vertical_page_breaks]}")
    out("view", f"{getattr(sh, 'show_grid_lines', '?')} {sh.scl_mag_factor} {sh.first_visible_rowx} {sh.first_visible_colx}")
    out("pane", f"{getattr(sh, 'panes_are_frozen', '?')} {sh.horz_split_pos} {sh.vert_split_pos}")
