"""Prints how openpyxl reads the print settings, view, protection and state of every sheet of a
workbook, and checks the protection hashes against ones computed here with hashlib.

Usage: HQ_PEER_PASSWORDS=... page_view_peer.py BOOK.xlsx

The environment variable HQ_PEER_PASSWORDS holds, one per line, SHEET<tab>PASSWORD for the sheets whose
password the test set (made up at run time); the passwords stay out of every file and out of this
script's output. One line per property: SHEET, a
tab, the property's name, a tab, its value.
"""
import base64
import hashlib
import os
import struct
import sys
import zipfile

import openpyxl


def iterated_sha512(password, salt, spin):
    digest = hashlib.sha512(salt + password.encode("utf-16-le")).digest()
    for i in range(spin):
        digest = hashlib.sha512(digest + struct.pack("<I", i)).digest()
    return base64.b64encode(digest).decode()


def main():
    path = sys.argv[1]
    passwords = {}
    for line in os.environ.get("HQ_PEER_PASSWORDS", "").split("\n"):
        if line:
            sheet, password = line.split("\t", 1)
            passwords[sheet] = password
    with zipfile.ZipFile(path) as z:
        for name in z.namelist():
            text = z.read(name)
            for password in passwords.values():
                if password.encode("utf-8") in text or password.encode("utf-16-le") in text:
                    print("LEAK", name)

    book = openpyxl.load_workbook(path)
    for ws in book.worksheets:
        out = lambda key, value: print(f"{ws.title}\t{key}\t{value}")
        out("state", ws.sheet_state)
        m = ws.page_margins
        out("margins", f"{m.left:g} {m.right:g} {m.top:g} {m.bottom:g} {m.header:g} {m.footer:g}")
        ps = ws.page_setup
        out("orientation", ps.orientation)
        out("paper", ps.paperSize)
        out("scale", ps.scale)
        out("fit", f"{int(bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage))}"
            f" {ps.fitToWidth} {ps.fitToHeight}")
        out("header", ws.HeaderFooter.oddHeader.center.text)
        out("footer", ws.HeaderFooter.oddFooter.left.text)
        po = ws.print_options
        out("print", f"{int(bool(po.gridLines))} {int(bool(po.headings))} {int(bool(po.horizontalCentered))}"
            f" {int(bool(po.verticalCentered))}")
        out("rowBreaks", " ".join(str(b.id) for b in ws.row_breaks.brk))
        out("colBreaks", " ".join(str(b.id) for b in ws.col_breaks.brk))
        out("printArea", ws.print_area)
        out("printTitleRows", ws.print_title_rows)
        out("printTitleCols", ws.print_title_cols)
        view = ws.sheet_view
        out("view", f"{int(view.showGridLines is None or bool(view.showGridLines))} {view.zoomScale} {int(bool(view.rightToLeft))}"
            f" {view.topLeftCell}")
        pane = view.pane
        out("pane", "none" if pane is None else f"{pane.state} {pane.xSplit} {pane.ySplit} {pane.topLeftCell}")
        tab = ws.sheet_properties.tabColor
        out("tabColor", "none" if tab is None else (f"rgb:{tab.rgb}" if tab.type == "rgb" else f"indexed:{tab.indexed}"))
        p = ws.protection
        out("protected", int(bool(p.sheet)))
        if p.sheet:
            flags = ["objects", "scenarios", "formatCells", "formatColumns", "formatRows", "insertColumns",
                     "insertRows", "insertHyperlinks", "deleteColumns", "deleteRows", "selectLockedCells",
                     "sort", "autoFilter", "pivotTables", "selectUnlockedCells"]
            out("locks", " ".join(f for f in flags if getattr(p, f)))
            out("algorithm", p.algorithmName)
            if ws.title in passwords:
                expected = iterated_sha512(passwords[ws.title], base64.b64decode(p.saltValue), int(p.spinCount))
                out("hashMatches", int(expected == p.hashValue))
                out("saltBytes", len(base64.b64decode(p.saltValue)))
                out("spinCount", p.spinCount)


main()
