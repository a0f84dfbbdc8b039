#!/usr/bin/env python3
"""openpyxl in the side-by-side table: openpyxl_peer.py JOB FILE REPS. Writing fills a new workbook row
by row with append() and saves it; reading loads in read-only mode (openpyxl's way for large files) and
reads every value. Prints one line of JSON (peer_workload.py)."""
import sys
import time

import openpyxl

from peer_workload import number_check, number_rows, report, text_rows


def write(path, rows):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Data"
    for row in rows:
        sheet.append(row)
    book.save(path)
    return ""


def read(path, numbers):
    book = openpyxl.load_workbook(path, read_only=True)
    sheet = book.worksheets[0]
    total = 0.0
    length = 0
    for row in sheet.iter_rows(values_only=True):
        for value in row:
            if numbers:
                total += value
            else:
                length += len(value)
    book.close()
    return number_check(total) if numbers else str(length)


def main(job, path, reps):
    numbers = job.endswith("numbers")
    rows = (number_rows() if numbers else text_rows()) if job.startswith("write") else None
    times = []
    check = ""
    for _ in range(reps):
        start = time.perf_counter()
        check = write(path, rows) if rows is not None else read(path, numbers)
        times.append(time.perf_counter() - start)
    report("openpyxl", job, times, check)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]))
