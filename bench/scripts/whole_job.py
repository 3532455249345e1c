#!/usr/bin/env python3
"""The whole job side by side: zynedit against xmllint on the same page.

Each pair runs alternately, N times; the medians of wall time, CPU time (user + system)
and peak memory (max RSS) are printed with the ratios the goals are stated in:

  open and save      zynedit PAGE --save-as OUT   against  xmllint --html --output OUT PAGE
  edit and save      zynedit PAGE --select T --bold --save-as OUT  against the open and save
  opening scales     zynedit BIG against zynedit SMALL (no save)

Usage: bench/scripts/whole_job.py ZYNEDIT [--runs N] [--testdata DIR]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(argv):
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) not in (0,):
        # xmllint reports the page's HTML errors with status 1 and still writes the output.
        if not (argv[0].endswith("xmllint") and os.waitstatus_to_exitcode(status) == 1):
            sys.exit(f"failed: {' '.join(argv)}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def compare(label, commands, runs):
    """commands: {name: argv}; runs them alternately; prints medians; answers {name: medians}."""
    samples = {name: [] for name in commands}
    for _ in range(runs):
        for name, argv in commands.items():
            samples[name].append(run_once(argv))
    result = {}
    print(f"\n{label} (medians of {runs} runs)")
    for name, values in samples.items():
        wall = statistics.median(v[0] for v in values)
        cpu = statistics.median(v[1] for v in values)
        rss = statistics.median(v[2] for v in values)
        result[name] = (wall, cpu, rss)
        print(f"  {name:<28} wall {wall:7.3f} s   cpu {cpu:7.3f} s   max RSS {rss:7.1f} MiB")
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zynedit")
    parser.add_argument("--runs", type=int, default=10)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--testdata", default=os.path.join(here, "..", "..", "..", "shared", "testdata"))
    args = parser.parse_args()

    pages = os.path.join(args.testdata, "pages")
    big = os.path.join(pages, "nodejs-api-all.html")
    small = os.path.join(pages, "python3.11-contents.html")
    xmllint = shutil.which("xmllint")
    if not os.path.exists(big) or not os.path.exists(small):
        print(f"the test pages are not in {pages}: nothing measured")
        return 0
    if not xmllint:
        print("xmllint is not installed: nothing measured")
        return 0

    with tempfile.TemporaryDirectory() as work:
        out_zyn = os.path.join(work, "zyn.html")
        out_xml = os.path.join(work, "xml.html")
        # The page is copied beside the outputs, so that saving does not move it to another folder.
        page = os.path.join(work, "page.html")
        shutil.copyfile(big, page)
        save = compare("open and save", {
            "zynedit --save-as": [args.zynedit, page, "--save-as", out_zyn],
            "xmllint --html --output": [xmllint, "--html", "--output", out_xml, page],
            "xmllint --html --noout": [xmllint, "--html", "--noout", page],
        }, args.runs)
        edit = compare("edit and save", {
            "zynedit --save-as": [args.zynedit, page, "--save-as", out_zyn],
            "zynedit --select --bold": [args.zynedit, page, "--select", "Stability", "--bold", "--save-as", out_zyn],
        }, args.runs)
        scale = compare("opening", {
            "zynedit 5.85 MB page": [args.zynedit, big],
            "zynedit 2.57 MB page": [args.zynedit, small],
        }, args.runs)

    z, x = save["zynedit --save-as"], save["xmllint --html --output"]
    print("\nratios (goal)")
    print(f"  open and save / xmllint --output: wall {z[0] / x[0]:.2f}  cpu {z[1] / x[1]:.2f}  (<= 1)")
    print(f"  peak memory / xmllint's:          {z[2] / x[2]:.2f}  (<= 1)")
    e, p = edit["zynedit --select --bold"], edit["zynedit --save-as"]
    print(f"  edit and save / open and save:    wall {e[0] / p[0]:.2f}  cpu {e[1] / p[1]:.2f}  (<= 1.1)")
    b, s = scale["zynedit 5.85 MB page"], scale["zynedit 2.57 MB page"]
    print(f"  5.85 MB page / 2.57 MB page:      wall {b[0] / s[0]:.2f}  cpu {b[1] / s[1]:.2f}  (<= 2.6)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
