#!/usr/bin/env python3
"""xlrd (1.2, the last version that reads XLSX) in the side-by-side table: xlrd_peer.py JOB FILE REPS,
where JOB is read-numbers or read-strings: the file opened and every value read. Prints one line of JSON
(peer_workload.py)."""
import sys
import time

import xlrd

from peer_workload import COLS, ROWS, number_check, report


def read(path, numbers):
    book = xlrd.open_workbook(path)
    sheet = book.sheet_by_index(0)
    total = 0.0
    length = 0
    for row in range(ROWS):
        for value in sheet.row_values(row, 0, COLS):
            if numbers:
                total += value
            else:
                length += len(value)
    book.release_resources()
    return number_check(total) if numbers else str(length)


def main(job, path, reps):
    if not job.startswith("read"):
        sys.exit("xlrd only reads")
    numbers = job.endswith("numbers")
    times = []
    check = ""
    for _ in range(reps):
        start = time.perf_counter()
        check = read(path, numbers)
        times.append(time.perf_counter() - start)
    report("xlrd", job, times, check)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]))
