#!/usr/bin/env python3
"""Several edits in one run, and one command over many blocks, against the plain save.

Edits: on every test page (each copied beside the output first) and on a page of 104 bytes,

  plain save          zynedit PAGE --save-as OUT
  two edits, saved    zynedit PAGE --select W1 --bold --select W2 --italic --save-as OUT
  five edits, saved   ... W1 to W5, made bold, italic, underlined, bold and italic

are measured in instructions (valgrind's callgrind, whose count does not depend on the
machine's load) and peak memory (GNU time's max RSS, the median of N runs, the three runs of a
round one after another), with the ratios of the goal: on the test pages any number of edits
at most 1.1 of the plain save in both. The page of 104 bytes, whose save is mostly the
program's start, has its goal on one edit (at most 1.1 of its save in instructions, as
whole_job.py edits it); its two and five edits are listed beside it. The words are those
whole_job.py edits (the shown text nearest the middle of the page), the first of them that
zynedit selects.

Align: one line of 10,000 and of 100,000 paragraphs, every one selected and centred and the
page saved (--select-range from the first paragraph to the last, --align center), in
instructions: ten times the paragraphs must cost at most 12 times as much.

Usage: bench/scripts/many_edits.py ZYNEDIT [--runs N] [--test-pages [DIR]] [--no-align] [--no-edits]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from whole_job import SMALL_PAGE, edit_words  # noqa: E402  (the same page and words as there)
from run_cost import instructions, peak_mib  # noqa: E402

EDIT_GOAL = 1.1
ALIGN_GOAL = 12.0
COMMANDS = ["--bold", "--italic", "--underline", "--bold", "--italic"]


def selected_words(zynedit, page, wanted):
    """Up to `wanted` words of the page that zynedit selects, nearest the middle first."""
    words = []
    for word in edit_words(page):
        if word in words:
            continue
        if subprocess.run([zynedit, page, "--select", word], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0:
            words.append(word)
            if len(words) == wanted:
                break
    return words


def edits_page(zynedit, label, page, out, runs, counting, one_edit_goal=False):
    """The page's line: plain save, two and five edits, instructions and peak memory. False
    when a ratio is over the goal (with `one_edit_goal`, the goal is one edit's instructions,
    printed after the line)."""
    words = selected_words(zynedit, page, 5)
    if len(words) < 5:
        words = (words * 5)[:5] if words else []
    if not words:
        print(f"{label[:32]:<32} no word of it is selected: not measured", flush=True)
        return True
    plain = [zynedit, page, "--save-as", out]
    runs_of = {"save": plain}
    for count in (1, 2, 5) if one_edit_goal else (2, 5):
        argv = [zynedit, page]
        for word, command in zip(words[:count], COMMANDS):
            argv += ["--select", word, command]
        runs_of[f"{count} edits"] = argv + ["--save-as", out]
    samples = {name: [] for name in runs_of}
    for _ in range(runs):
        for name, argv in runs_of.items():
            samples[name].append(peak_mib(argv))
    mib = {name: statistics.median(values) for name, values in samples.items()}
    counts = {name: instructions(argv) for name, argv in runs_of.items()} if counting else {}
    line = f"{label[:32]:<32}"
    good = True
    for name in ("2 edits", "5 edits"):
        ratios = [mib[name] / mib["save"]]
        if counting:
            ratios.insert(0, counts[name] / counts["save"])
            line += f" {counts[name] / counts['save']:7.3f}"
        else:
            line += f" {'-':>7}"
        line += f" {mib[name] / mib['save']:7.3f}"
        good = good and all(r <= EDIT_GOAL for r in ratios)
    if counting:
        line += f" {counts['save'] / 1e6:10.1f}"
    line += f" {mib['save']:8.1f}"
    if one_edit_goal:
        good = not counting or counts["1 edits"] / counts["save"] <= EDIT_GOAL
        if counting:
            line += f"   one edit {counts['1 edits'] / counts['save']:.3f} (its goal)"
    if not good:
        line += f"   over {EDIT_GOAL}"
    print(line, flush=True)
    return good


def paragraphs_page(count):
    head = '<!DOCTYPE html><html><head><meta charset="utf-8"><title>t</title></head><body>'
    body = "".join(f"<p>Paragraph {i} of a long line.</p>" for i in range(count))
    return head + body + "</body></html>\n"


def align(zynedit, folder, counting):
    """--align center over every paragraph of 10,000 and of 100,000."""
    if not counting:
        print("align: valgrind is needed to count instructions: not measured")
        return True
    measured = {}
    for count in (10000, 100000):
        page = os.path.join(folder, f"paragraphs-{count}.html")
        with open(page, "w", encoding="utf-8") as f:
            f.write(paragraphs_page(count))
        argv = [zynedit, page, "--select-range", "Paragraph 0 of", f"Paragraph {count - 1} of", "--align", "center",
                "--save-as", os.path.join(folder, "aligned.html")]
        measured[count] = instructions(argv)
        print(f"align center, {count:7,d} paragraphs   {measured[count] / 1e6:10.1f} M instructions", flush=True)
    ratio = measured[100000] / measured[10000]
    mark = "" if ratio <= ALIGN_GOAL else f"   over {ALIGN_GOAL}"
    print(f"align center, 10x the paragraphs    {ratio:10.2f} x{mark}", flush=True)
    return not mark


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zynedit")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--no-instructions", action="store_true")
    parser.add_argument("--no-align", action="store_true")
    parser.add_argument("--no-edits", action="store_true")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--test-pages", nargs="?", default=os.path.join(here, "..", "..", "..", "shared", "testdata", "pages"),
                        help="the folder of the test pages (the project's by default)")
    args = parser.parse_args()
    counting = not args.no_instructions and bool(shutil.which("valgrind"))
    print(f"load {os.getloadavg()[0]:.1f}")
    good = True
    with tempfile.TemporaryDirectory(prefix="many-edits-") as folder:
        out = os.path.join(folder, "out.html")
        if not args.no_edits:
            print(f"{'page':<32} {'2/save':>7} {'2 mem':>7} {'5/save':>7} {'5 mem':>7} {'save Minstr':>10} {'save MiB':>8}")
            pages = []
            if os.path.isdir(args.test_pages):
                pages = [(name, os.path.join(args.test_pages, name)) for name in sorted(os.listdir(args.test_pages))
                         if name.endswith((".html", ".htm", ".xhtml"))]
            else:
                print(f"the test pages are not in {args.test_pages}: only the small page is measured")
            tiny = os.path.join(folder, "tiny.html")
            with open(tiny, "w") as f:
                f.write(SMALL_PAGE)
            pages.append(("(104-byte page)", tiny))
            for name, source in pages:
                page = os.path.join(folder, "page.html")
                shutil.copyfile(source, page)
                good = edits_page(args.zynedit, name, page, out, args.runs, counting, source == tiny) and good
        if not args.no_align:
            good = align(args.zynedit, folder, counting) and good
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
