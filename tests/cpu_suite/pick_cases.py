#!/usr/bin/env python3
"""Picks the tree's own 8086 cases from the shared suite (not run by the build).

    tests/cpu_suite/pick_cases.py ../shared/cpu-8086/v1 tests/cpu_suite/cases

Keeps the first EACH cases of every file and every case listed in
earlier_differences.txt (the cases the processor ended in a state of its own
before its corrections), without their bus cycles, which the comparison does
not use.
"""
import gzip
import json
import pathlib
import shutil
import sys

EACH = 25


def main(source, target):
    source, target = pathlib.Path(source), pathlib.Path(target)
    listed = pathlib.Path(__file__).with_name("earlier_differences.txt").read_text().split("\n")
    keep = {}
    for line in filter(None, listed):
        name, index = line.split()
        keep.setdefault(name, set()).add(int(index))
    target.mkdir(parents=True, exist_ok=True)
    for path in sorted(source.glob("*.json.gz")):
        cases = json.loads(gzip.open(path).read())
        chosen = [dict((k, v) for k, v in case.items() if k != "cycles")
                  for index, case in enumerate(cases)
                  if index < EACH or index in keep.get(path.name, ())]
        with gzip.GzipFile(target / path.name, "wb", mtime=0) as out:
            out.write(json.dumps(chosen, separators=(",", ":")).encode())
    shutil.copy(source / "metadata.json", target / "metadata.json")


if __name__ == "__main__":
    main(*sys.argv[1:])
