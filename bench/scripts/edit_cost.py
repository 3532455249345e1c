#!/usr/bin/env python3
"""What an edit costs on pages laid out against it: edit and save against the plain save.

Each page is made here (none is kept in the project): one line of 100,000 paragraphs, one line
of a table of 10,000 rows, a P of 100,000 attributes, 20,000 DIVs nested on one line, and one
PRE of several MB of spans (a source listing). On each

  plain save      zynedit PAGE --save-as OUT
  edit and save   zynedit PAGE --select WORD --bold --save-as OUT

are run, and their instructions (valgrind's callgrind, whose count does not depend on the
machine's load) and peak memory (GNU time's max RSS, the median of N runs) are printed with
the ratios of the goals: edit and save at most 1.1 of the plain save in both. On the listing
the search alone is measured too: the peak of --select WORD against the opening alone, which
must grow by less than 1 MiB.

With --test-pages every page of the test pages is measured the same way too (copied beside the
output first), the edit being the one whole_job.py makes: a word from the middle of the page's
shown text made bold.

Usage: bench/scripts/edit_cost.py ZYNEDIT [--runs N] [--no-instructions] [--keep DIR] [--test-pages [DIR]]
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from whole_job import edit_command  # noqa: E402  (the same edit on a test page as there)
from run_cost import instructions, peak_mib  # noqa: E402

WORD = "needle"
GOAL = 1.1
SEARCH_GOAL_MIB = 1.0

HEAD = '<!DOCTYPE html><html><head><meta charset="utf-8"><title>t</title></head><body>'
TAIL = "</body></html>\n"


def paragraphs():
    parts = [f"<p>Paragraph {i} of a long line.</p>" for i in range(100000)]
    parts[50000] = f"<p>Paragraph with the {WORD} in it.</p>"
    return HEAD + "".join(parts) + TAIL


def table():
    rows = [f"<tr><td>row {i}</td><td>cell of row {i}</td></tr>" for i in range(10000)]
    rows[5000] = f"<tr><td>row 5000</td><td>cell with the {WORD}</td></tr>"
    return HEAD + "<table>" + "".join(rows) + "</table>" + TAIL


def attributes():
    attrs = "".join(f' data-a{i}="value {i}"' for i in range(100000))
    return HEAD + f"<p{attrs}>Text of a paragraph with the {WORD} in it.</p>" + TAIL


def nesting():
    depth = 20000
    return HEAD + "<div>" * depth + f"Text deep down with the {WORD} in it." + "</div>" * depth + TAIL


def listing():
    lines = []
    size = 0
    i = 0
    while size < 6 * 1024 * 1024:
        line = (f'<span class="k">def</span> <span class="f">step_{i}</span>(value):\n'
                f'    <span class="k">return</span> value + <span class="n">{i}</span>\n')
        if i == 30000:
            line = f'<span class="c"># the {WORD} of the listing</span>\n' + line
        lines.append(line)
        size += len(line)
        i += 1
    return HEAD + "<pre>" + "".join(lines) + "</pre>" + TAIL


PAGES = [
    ("100,000 paragraphs, one line", "paragraphs.html", paragraphs),
    ("10,000-row table, one line", "table.html", table),
    ("P of 100,000 attributes", "attributes.html", attributes),
    ("20,000 nested DIVs, one line", "nesting.html", nesting),
    ("one-PRE listing", "listing.html", listing),
]


def measure(label, plain, edit, runs, counting):
    """Prints one page's line: edit against plain save, instructions and peak memory. False
    when a ratio is over the goal."""
    save_mib = statistics.median(peak_mib(plain) for _ in range(runs))
    edit_mib = statistics.median(peak_mib(edit) for _ in range(runs))
    line = f"{label:<32}"
    ratios = [edit_mib / save_mib]
    if counting:
        save_i = instructions(plain)
        edit_i = instructions(edit)
        ratios.insert(0, edit_i / save_i)
        line += f" {save_i / 1e6:12.1f} {edit_i / 1e6:12.1f} {edit_i / save_i:6.3f}"
    else:
        line += f" {'-':>12} {'-':>12} {'-':>6}"
    line += f" {save_mib:9.1f} {edit_mib:9.1f} {edit_mib / save_mib:6.3f}"
    over = any(r > GOAL for r in ratios)
    if over:
        line += f"   over {GOAL}"
    print(line, flush=True)
    return not over


def test_pages(args, folder, out, counting):
    """Every test page, copied beside the output, edited as whole_job.py edits it."""
    if not os.path.isdir(args.test_pages):
        print(f"the test pages are not in {args.test_pages}: none measured")
        return True
    good = True
    for name in sorted(os.listdir(args.test_pages)):
        if not name.endswith((".html", ".htm", ".xhtml")):
            continue
        page = os.path.join(folder, name)
        shutil.copyfile(os.path.join(args.test_pages, name), page)
        edit = edit_command(args.zynedit, page, out)
        if edit is None:
            print(f"{name[:32]:<32} no word of it is selected: not measured")
            continue
        good = measure(name[:32], [args.zynedit, page, "--save-as", out], edit, args.runs, counting) and good
        os.remove(page)
    return good


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zynedit")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--no-instructions", action="store_true")
    parser.add_argument("--keep", help="make the pages in this folder and keep them")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--test-pages", nargs="?", const=os.path.join(here, "..", "..", "..", "shared", "testdata", "pages"),
                        help="measure every page of this folder too (the project's test pages when no folder is named)")
    args = parser.parse_args()
    counting = not args.no_instructions and shutil.which("valgrind")
    folder = args.keep or tempfile.mkdtemp(prefix="edit-cost-")
    os.makedirs(folder, exist_ok=True)
    out = os.path.join(folder, "out.html")
    failed = False
    try:
        print(f"{'page':<32} {'save Minstr':>12} {'edit Minstr':>12} {'ratio':>6}"
              f" {'save MiB':>9} {'edit MiB':>9} {'ratio':>6}")
        for label, name, make in PAGES:
            page = os.path.join(folder, name)
            with open(page, "w", encoding="utf-8") as f:
                f.write(make())
            edit = [args.zynedit, page, "--select", WORD, "--bold", "--save-as", out]
            failed = not measure(label, [args.zynedit, page, "--save-as", out], edit, args.runs, counting) or failed
            if name == "listing.html":
                opened = statistics.median(peak_mib([args.zynedit, page]) for _ in range(args.runs))
                searched = statistics.median(peak_mib([args.zynedit, page, "--select", WORD])
                                             for _ in range(args.runs))
                extra = searched - opened
                mark = "" if extra < SEARCH_GOAL_MIB else f"   over {SEARCH_GOAL_MIB} MiB"
                failed = failed or bool(mark)
                print(f"{'  its search alone':<32} opening {opened:.1f} MiB, with --select {searched:.1f} MiB,"
                      f" {extra:+.2f} MiB{mark}", flush=True)
        if args.test_pages is not None:
            failed = not test_pages(args, folder, out, counting) or failed
    finally:
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
