#!/usr/bin/env python3
"""The instructions of a site's copy a file, against the goal.

A site of 2,001 small files is made as site_run_cost.py makes them (folders of 100: 25 pages
and 75 pictures of six bytes, and the front page) and copied into a new folder by

  zynedit --site SITE --copy-site DEST

under valgrind's callgrind, whose count does not depend on the machine's load. The
instructions of the whole run and a file are printed against the goal: under 400,000
instructions a file, so that a copy costs what its bytes cost, not a fixed price a file.
With --files N another size is made.

Usage: bench/scripts/copy_instructions.py ZYNEDIT [--files N]
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_cost import instructions  # noqa: E402
from site_run_cost import make_files_site  # noqa: E402

GOAL = 400_000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zynedit")
    parser.add_argument("--files", type=int, default=2001)
    args = parser.parse_args()
    zynedit = os.path.abspath(args.zynedit)
    work = tempfile.mkdtemp(prefix="zyn-copy-instructions-")
    try:
        site = os.path.join(work, "site")
        make_files_site(site, args.files - 1)
        files = sum(len(names) for _, _, names in os.walk(site))
        count = instructions([zynedit, "--site", site, "--copy-site", os.path.join(work, "copy")])
        each = count / files
        print(f"copy of {files} files: {count:,} instructions, {each:,.0f} a file "
              f"(goal: under {GOAL:,}) {'ok' if each < GOAL else 'OVER'}")
        return 0 if each < GOAL else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
