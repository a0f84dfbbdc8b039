# Reads BIFF8 token lists with xlrd's formula decompiler, an independent reader of our token bytes.
#
# Arguments: the sheet names, then "--names" and the defined names (1-based in that order), then "--externsheet"
# and the EXTERNSHEET entries as "first:last" sheet indexes. Standard input: one "rgce-hex<TAB>kind" line per
# formula (kind: cell, name or validation); standard output: one line per formula, its text or "ERROR <message>".
import sys

import xlrd.formula as formula


class Name:
    def __init__(self, name):
        self.name = name
        self.scope = -1


class Book:
    biff_version = 80
    encoding = "utf-16-le"

    def __init__(self, sheets, names, externsheet):
        self.logfile = sys.stderr
        self._sheet_names = sheets
        self._all_sheets_map = list(range(len(sheets)))
        self.name_obj_list = [Name(name) for name in names]
        self._supbook_locals_inx = 0
        self._supbook_addins_inx = 1
        self._externsheet_info = [(0, first, last) for first, last in externsheet]
        self.addin_func_names = []

    def sheet_names(self):
        return self._sheet_names


def main():
    args = sys.argv[1:]
    names_at = args.index("--names")
    extern_at = args.index("--externsheet")
    sheets = args[:names_at]
    names = args[names_at + 1:extern_at]
    externsheet = [tuple(int(x) for x in entry.split(":")) for entry in args[extern_at + 1:]]
    book = Book(sheets, names, externsheet)
    kinds = {"cell": formula.FMLA_TYPE_CELL, "name": formula.FMLA_TYPE_NAME, "validation": formula.FMLA_TYPE_DATA_VAL}
    for line in sys.stdin:
        line = line.rstrip("\n")
        if not line:
            continue
        hex_tokens, kind = line.split("\t")
        data = bytes.fromhex(hex_tokens)
        try:
            text = formula.decompile_formula(book, data, len(data), kinds[kind], 0, 0)
            print(text)
        except Exception as error:  # report and go on with the next formula
            print("ERROR %s" % error)


main()
