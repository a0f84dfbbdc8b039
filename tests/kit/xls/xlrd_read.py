# Prints what xlrd, an independent reader, sees in an XLS file, one fact per line, for the peer tests:
#   datemode <TAB> 0|1
#   sheet <TAB> name
#   cell <TAB> row <TAB> col <TAB> type <TAB> value <TAB> style
# type is xlrd's cell type name; style lists the cell's font, number format, alignment, borders, fill
# and protection as key=value pairs separated by spaces.
import sys

import xlrd

TYPES = {xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number",
         xlrd.XL_CELL_DATE: "date", xlrd.XL_CELL_BOOLEAN: "bool", xlrd.XL_CELL_ERROR: "error",
         xlrd.XL_CELL_BLANK: "blank"}


def esc(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
print("datemode\t%d" % book.datemode)
for sheet in book.sheets():
    print("sheet\t" + esc(sheet.name))
    for row in range(sheet.nrows):
        for col in range(sheet.ncols):
            cell = sheet.cell(row, col)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            value = esc(cell.value) if cell.ctype == xlrd.XL_CELL_TEXT else repr(cell.value)
            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            a, b, p, pr = xf.alignment, xf.border, xf.background, xf.protection
            style = " ".join([
                "font=%s" % font.name.replace(" ", "_"), "height=%d" % font.height, "bold=%d" % font.bold,
                "italic=%d" % font.italic, "underline=%d" % font.underline_type,
                "strike=%d" % font.struck_out, "script=%d" % font.escapement,
                "fontcolour=%d" % font.colour_index,
                "numfmt=%s" % book.format_map[xf.format_key].format_str.replace(" ", "_"),
                "halign=%d" % a.hor_align, "valign=%d" % a.vert_align, "wrap=%d" % a.text_wrapped,
                "rotation=%d" % a.rotation, "indent=%d" % a.indent_level, "shrink=%d" % a.shrink_to_fit,
                "left=%d/%d" % (b.left_line_style, b.left_colour_index),
                "right=%d/%d" % (b.right_line_style, b.right_colour_index),
                "top=%d/%d" % (b.top_line_style, b.top_colour_index),
                "bottom=%d/%d" % (b.bottom_line_style, b.bottom_colour_index),
                "diag=%d/%d/%d/%d" % (b.diag_line_style, b.diag_colour_index, b.diag_down, b.diag_up),
                "fill=%d/%d/%d" % (p.fill_pattern, p.pattern_colour_index, p.background_colour_index),
                "locked=%d" % pr.cell_locked, "hidden=%d" % pr.formula_hidden,
            ])
            print("cell\t%d\t%d\t%s\t%s\t%s" % (row, col, TYPES[cell.ctype], value, style))
