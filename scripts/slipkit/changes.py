"""The lines a change added to the code, the slips they allow and the slips a seed chooses."""

import random
import re
import subprocess
from fnmatch import fnmatch
from pathlib import Path

from .kinds import slips_of_line
from .moves import moved_slips
from .source import SourceFile
from .spans import slips_across_lines

AREAS = ("addin", "common", "platform", "setup")
NOT_CODE = {"tests", "bench", "fuzz"}
SOURCE_SUFFIXES = {".cpp", ".cc", ".cxx", ".h", ".hpp"}


def added_lines(root, base, paths):
    """{file: [line numbers]} of the lines the work tree adds in the code folders to where it left
    base (their merge base: what base gained since is no part of the change)."""
    fork = subprocess.run(["git", "merge-base", base, "HEAD"], cwd=root, capture_output=True, text=True).stdout.strip()
    diff = subprocess.run(["git", "diff", "-U0", "--no-color", "--no-ext-diff", fork or base, "--", *AREAS],
                          cwd=root, check=True, capture_output=True, text=True).stdout
    added = {}
    current = None
    for text in diff.splitlines():
        if text.startswith("+++ "):
            name = text[4:]
            current = name[2:] if name.startswith("b/") else None
            if current is not None:
                parts = Path(current).parts
                if (Path(current).suffix not in SOURCE_SUFFIXES or NOT_CODE.intersection(parts)
                        or not wanted(current, paths)):
                    current = None
        elif text.startswith("@@") and current is not None:
            m = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", text)
            first, count = int(m.group(1)), int(m.group(2) or "1")
            added.setdefault(current, []).extend(n for n in range(first, first + count) if wanted(current, paths, n))
    return added


def replaced_lines(root, base, paths):
    """{file: {line: text}}: each line the change rewrote in place (a hunk that takes out as many
    lines as it puts in), with the text it had before."""
    fork = subprocess.run(["git", "merge-base", base, "HEAD"], cwd=root, capture_output=True, text=True).stdout.strip()
    diff = subprocess.run(["git", "diff", "-U0", "--no-color", "--no-ext-diff", fork or base, "--", *AREAS],
                          cwd=root, check=True, capture_output=True, text=True).stdout
    replaced, current, hunk = {}, None, None

    def settle():
        if current is not None and hunk is not None and len(hunk[1]) == len(hunk[2]):
            for k, (old, _new) in enumerate(zip(hunk[1], hunk[2])):
                replaced.setdefault(current, {})[hunk[0] + k] = old

    for text in diff.splitlines():
        if text.startswith("+++ "):
            settle()
            hunk = None
            name = text[4:]
            current = name[2:] if name.startswith("b/") and wanted(name[2:], paths) else None
        elif text.startswith("@@"):
            settle()
            m = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", text)
            hunk = (int(m.group(1)), [], [])
        elif hunk is not None and text.startswith("-") and not text.startswith("---"):
            hunk[1].append(text[1:])
        elif hunk is not None and text.startswith("+"):
            hunk[2].append(text[1:])
    settle()
    return replaced


def split_line(selection):
    """A selection "PATH" or "PATH:LINE": the path and the line (None for every line)."""
    m = re.fullmatch(r"(.*):(\d+)", selection)
    return (m.group(1), int(m.group(2))) if m else (selection, None)


def wanted(path, selected, line=None):
    if not selected:
        return True
    for selection in selected:
        s, only = split_line(selection)
        if (path == s or path.startswith(s.rstrip("/") + "/") or fnmatch(path, s)) and (line is None or only in (None, line)):
            return True
    return False


def candidates(root, added, replaced=None):
    """Every slip that starts on an added line (replaced: what replaced_lines gives, for the lines
    left on the old rule), each change once."""
    found, seen = [], set()
    for path, numbers in sorted(added.items()):
        src = SourceFile(path, (root / path).read_text(encoding="utf-8"))
        before = (replaced or {}).get(path, {})
        for number in sorted(set(numbers)):
            if number <= len(src):
                for slip in (slips_of_line(src, number) + slips_across_lines(src, number)
                             + moved_slips(src, number, before)):
                    if (slip.path, slip.line, slip.before, slip.after) not in seen:
                        seen.add((slip.path, slip.line, slip.before, slip.after))
                        found.append(slip)
    return found


def choose(found, seed, count, per_file):
    """The slips the seed chooses: the lines in an order of its own, each line's slips too, one slip
    of every line before a second of any, so that every added line has the same chance whatever
    number of slips it allows."""
    rng = random.Random(seed)
    by_line = {}
    for slip in found:
        by_line.setdefault((slip.path, slip.line), []).append(slip)
    lines = sorted(by_line)
    rng.shuffle(lines)
    for key in lines:
        rng.shuffle(by_line[key])
    chosen, per = [], {}
    for round_ in range(max((len(slips) for slips in by_line.values()), default=0)):
        for key in lines:
            if count is not None and len(chosen) >= count:
                return chosen
            slips = by_line[key]
            if round_ >= len(slips) or (per_file is not None and per.get(key[0], 0) >= per_file):
                continue
            per[key[0]] = per.get(key[0], 0) + 1
            chosen.append(slips[round_])
    return chosen


def kinds_counted(slips):
    """'kind n, kind n, ...' of these slips, the most frequent first."""
    counts = {}
    for slip in slips:
        counts[slip.kind] = counts.get(slip.kind, 0) + 1
    return ", ".join(f"{kind} {n}" for kind, n in sorted(counts.items(), key=lambda item: (-item[1], item[0])))
