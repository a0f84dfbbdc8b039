#!/usr/bin/env python3
"""Writes ZIP archives with Python's zipfile into the folder DIR, in the forms other writers use:
  deflated.zip   deflated entries
  stored.zip     stored entries
  zip64.zip      deflated entries written with force_zip64 (ZIP64 extra fields in the local headers)
  streamed.zip   deflated entries written to a stream that cannot seek (data descriptors)
  many.zip       COUNT stored entries, more than 65,535, so the ZIP64 end records are needed
Entry j of the first four is named "xl/part{j}.xml" and holds entry_data(j); entry j of many.zip is named
"e/{j}" and holds str(j)."""
import sys
import zipfile

ENTRIES = 6


def entry_data(j):
    return ("<row r=\"%d\"><c><v>%d</v></c></row>" % (j, j * 7)).encode() * (j * 300 + 1)


class Unseekable:
    """A file that can only be written forwards, as a pipe or a socket."""

    def __init__(self, out):
        self.out = out

    def write(self, data):
        return self.out.write(data)

    def flush(self):
        self.out.flush()

    def tell(self):
        raise OSError("cannot tell")


def write_entries(package, compression, force_zip64=False):
    for j in range(ENTRIES):
        info = zipfile.ZipInfo("xl/part%d.xml" % j, date_time=(2020, 1, 2, 3, 4, 6))
        info.compress_type = compression
        with package.open(info, "w", force_zip64=force_zip64) as entry:
            entry.write(entry_data(j))


def main(folder, count):
    with zipfile.ZipFile(folder + "/deflated.zip", "w") as package:
        write_entries(package, zipfile.ZIP_DEFLATED)
    with zipfile.ZipFile(folder + "/stored.zip", "w") as package:
        write_entries(package, zipfile.ZIP_STORED)
    with zipfile.ZipFile(folder + "/zip64.zip", "w") as package:
        write_entries(package, zipfile.ZIP_DEFLATED, force_zip64=True)
    with open(folder + "/streamed.zip", "wb") as out:
        with zipfile.ZipFile(Unseekable(out), "w") as package:
            write_entries(package, zipfile.ZIP_DEFLATED)
    with zipfile.ZipFile(folder + "/many.zip", "w") as package:
        for j in range(count):
            package.writestr("e/%d" % j, str(j))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2])))
