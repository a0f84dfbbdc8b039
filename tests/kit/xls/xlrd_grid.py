# Prints what xlrd, an independent reader, sees of the grid of each sheet of an XLS file, one fact a line:
#   sheet <TAB> name
#   merged <TAB> rowFirst <TAB> rowLast <TAB> colFirst <TAB> colLast      (bounds inclusive)
#   col <TAB> index <TAB> width in 1/256 <TAB> hidden <TAB> outline level <TAB> collapsed
#   row <TAB> index <TAB> height in twips <TAB> hidden <TAB> outline level <TAB> custom height
#   defaults <TAB> default column width <TAB> default row height in twips
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for sheet in book.sheets():
    print("sheet\t" + sheet.name)
    for rlo, rhi, clo, chi in sheet.merged_cells:
        print("merged\t%d\t%d\t%d\t%d" % (rlo, rhi - 1, clo, chi - 1))
    for col in sorted(sheet.colinfo_map):
        info = sheet.colinfo_map[col]
        print("col\t%d\t%d\t%d\t%d\t%d" % (col, info.width, info.hidden, info.outline_level, info.collapsed))
    for row in sorted(sheet.rowinfo_map):
        info = sheet.rowinfo_map[row]
        print("row\t%d\t%d\t%d\t%d\t%d" % (row, info.height, info.hidden, info.outline_level,
                                           info.height_mismatch))
    print("defaults\t%s\t%s" % (sheet.defcolwidth, sheet.default_row_height))
