#!/usr/bin/env python3
"""Writes a zip whose bytes depend only on the files: members sorted by name, one fixed
time for all (the release's SOURCE_DATE_EPOCH), fixed permissions, no owner.

Usage: deterministic_zip.py <out.zip> <base folder> <folder in base to store> <epoch seconds>
"""
import os
import sys
import time
import zipfile


def main():
    out, base, top, epoch = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    # A zip cannot hold a time before 1980; it keeps local time with two-second steps.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    names = []
    for folder, dirs, files in os.walk(os.path.join(base, top)):
        rel = os.path.relpath(folder, base)
        names.append(rel + "/")
        names.extend(os.path.join(rel, f) for f in files)
    with zipfile.ZipFile(out, "w") as archive:
        for name in sorted(names):
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 3  # permissions below are Unix ones
            path = os.path.join(base, name)
            if name.endswith("/"):
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
                continue
            mode = 0o755 if os.access(path, os.X_OK) else 0o644
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)


if __name__ == "__main__":
    main()
