#!/usr/bin/env python3
"""Reads a ZIP archive with Python's zipfile: checks every entry's CRC, then writes the entries' bytes one
after another to the file DATA and prints one line per entry: position, name as UTF-8 hex, size,
compression method. Exit status 1 with the reason when the archive or an entry does not read."""
import sys
import zipfile


def main(archive, data_path):
    with zipfile.ZipFile(archive) as package, open(data_path, "wb") as out:
        bad = package.testzip()
        if bad is not None:
            print(f"bad entry: {bad}")
            return 1
        for position, info in enumerate(package.infolist()):
            data = package.read(info)
            out.write(data)
            print(f"{position}\t{info.filename.encode('utf-8').hex()}\t{len(data)}\t{info.compress_type}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1], sys.argv[2]))
    except (zipfile.BadZipFile, OSError, ValueError) as error:
        print(f"unreadable: {error}")
        sys.exit(1)
