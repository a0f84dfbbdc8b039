"""Writes, with openpyxl, a workbook whose sheet "Data" has an auto-filter over B2:E21 (a value filter
with blanks on its first column, a bottom 15 percent filter on the second, a custom filter on the
fourth, a descending sort on the third) and two data validations: a literal list over A2:A10 with the
drop-down suppressed, and a decimal range over A1 C5:C6 (two ranges).

Usage: filters_fixture.py OUT.xlsx
"""
import sys

import openpyxl
from openpyxl.worksheet.datavalidation import DataValidation
from openpyxl.worksheet.filters import (CustomFilter, CustomFilters, Filters, FilterColumn, SortCondition,
                                        SortState, Top10)


def make(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Data"
    sheet["B2"] = "Region"
    auto = sheet.auto_filter
    auto.ref = "B2:E21"
    auto.filterColumn.append(FilterColumn(colId=0, filters=Filters(blank=True, filter=["North", "East"])))
    auto.filterColumn.append(FilterColumn(colId=1, top10=Top10(top=False, percent=True, val=15)))
    auto.filterColumn.append(
        FilterColumn(colId=3,
                     customFilters=CustomFilters(customFilter=[CustomFilter(operator="lessThan", val="7")])))
    auto.sortState = SortState(ref="B3:E21", sortCondition=[SortCondition(ref="D3:D21", descending=True)])
    literal = DataValidation(type="list", formula1='"a,b"', allow_blank=False, showDropDown=True,
                             showInputMessage=False, showErrorMessage=True, errorStyle="warning",
                             promptTitle="T", prompt="P")
    literal.add("A2:A10")
    sheet.add_data_validation(literal)
    decimal = DataValidation(type="decimal", operator="notBetween", formula1="0.5", formula2="$Z$1",
                             allow_blank=True, showInputMessage=True, showErrorMessage=False)
    decimal.add("A1")
    decimal.add("C5:C6")
    sheet.add_data_validation(decimal)
    book.save(path)


if __name__ == "__main__":
    make(sys.argv[1])
