"""Prints what openpyxl sees of the auto-filter and data validations of each sheet, one fact a line,
fields separated by tabs:
    autofilter SHEET REF
    values     SHEET COL_ID BLANK VALUE|VALUE...
    top10      SHEET COL_ID TOP PERCENT VAL
    custom     SHEET COL_ID AND OPERATOR VALUE|OPERATOR VALUE
    sort       SHEET KEY_REF DESCENDING
    validation SHEET SQREF TYPE OPERATOR ALLOW_BLANK SHOW_DROP_DOWN SHOW_INPUT SHOW_ERROR ERROR_STYLE
               PROMPT_TITLE PROMPT ERROR_TITLE ERROR FORMULA1 FORMULA2
Absent texts print as "-", flags as 1 or 0.

Usage: filters_peer.py BOOK.xlsx
"""
import sys

import openpyxl


def flag(value):
    return "1" if value else "0"


def text(value):
    return "-" if value is None else str(value)


def dump(path):
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        name = sheet.title
        auto = sheet.auto_filter
        if auto.ref:
            print("autofilter\t%s\t%s" % (name, auto.ref))
            for column in auto.filterColumn:
                if column.filters is not None:
                    print("values\t%s\t%d\t%s\t%s" % (name, column.colId, flag(column.filters.blank),
                                                      "|".join(column.filters.filter)))
                if column.top10 is not None:
                    t = column.top10
                    print("top10\t%s\t%d\t%s\t%s\t%r" % (name, column.colId, flag(t.top), flag(t.percent),
                                                         float(t.val)))
                if column.customFilters is not None:
                    c = column.customFilters
                    print("custom\t%s\t%d\t%s\t%s" % (name, column.colId, flag(c._and), "|".join(
                        "%s %s" % (f.operator, f.val) for f in c.customFilter)))
            if auto.sortState is not None:
                for condition in auto.sortState.sortCondition:
                    print("sort\t%s\t%s\t%s" % (name, condition.ref, flag(condition.descending)))
        for rule in sheet.data_validations.dataValidation:
            print("\t".join([
                "validation", name, str(rule.sqref), text(rule.type), text(rule.operator),
                flag(rule.allow_blank), flag(rule.showDropDown), flag(rule.showInputMessage),
                flag(rule.showErrorMessage), text(rule.errorStyle), text(rule.promptTitle), text(rule.prompt),
                text(rule.errorTitle), text(rule.error), text(rule.formula1), text(rule.formula2)
            ]))


if __name__ == "__main__":
    dump(sys.argv[1])
