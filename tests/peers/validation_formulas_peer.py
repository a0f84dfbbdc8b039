"""Prints each data validation's first formula as the file holds it, one a line: SHEET SQREF FORMULA1.

Usage: validation_formulas_peer.py BOOK.xlsx
"""
import sys

import openpyxl


def main(path):
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        for rule in sheet.data_validations.dataValidation:
            print(f"{sheet.title}\t{rule.sqref}\t{rule.formula1}")


if __name__ == "__main__":
    main(sys.argv[1])
