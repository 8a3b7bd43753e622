"""Slips of a statement or a condition written across several lines: the statement removed whole,
the condition negated. The lines keep their number (the removed statement's lines are left
empty), so that the compiler's messages name the lines as they are."""

import re

from .kinds import CONDITION, DECLARATION, NOT_A_STATEMENT
from .source import Slip

# The most lines a statement or condition may span to be taken whole.
MOST_LINES = 12


def span_end(src, number, start_at, stop_at_block):
    """Where the bracket or statement that begins at index start_at of a line ends: (line, index)
    of the bracket closing the one at start_at, or, with start_at None, of the statement's ; at its
    own level, or None past MOST_LINES lines or where a block opens at that level (stop_at_block)."""
    depth = 0
    last = min(len(src), number + MOST_LINES - 1)
    for k in range(number, last + 1):
        code = src.code_of(k)
        for i in range(start_at if (k == number and start_at is not None) else 0, len(code)):
            c = code[i]
            if c in "([{":
                if c == "{" and depth == 0 and stop_at_block:
                    return None
                depth += 1
            elif c in ")]}":
                depth -= 1
                if depth < 0:
                    return None
                if depth == 0 and start_at is not None:
                    return k, i
            elif c == ";" and depth == 0:
                return (k, i) if start_at is None else None
    return None


def statement_removed(src, number):
    """A statement that starts on this line and ends on a later one, removed whole."""
    code = src.code_of(number)
    previous = src.previous_code(number)
    if (not code.strip() or NOT_A_STATEMENT.match(code) or DECLARATION.match(code)
            or re.match(r"\s*(?:else|do)\b", code) or code.rstrip().endswith(";")
            or (previous is not None and previous.rstrip()[-1:] not in ("", ";", "{", "}", ")", ":"))
            or not src.in_code_block(number)):
        return []
    end = span_end(src, number, None, True)
    if end is None or end[0] == number or src.code_of(end[0])[end[1] + 1:].strip():
        return []
    following = src.next_code(end[0])
    if following is not None and following.lstrip().startswith("else"):
        return []  # the else would lose its if
    before = tuple(src.text(k) for k in range(number, end[0] + 1))
    indent = before[0][:len(before[0]) - len(before[0].lstrip())]
    return [Slip(src.path, number, "statement removed across lines", before, (indent + ";",) + ("",) * (len(before) - 1))]


def condition_negated(src, number):
    """A condition of an if or while that opens on this line and closes on a later one, negated."""
    found = []
    for m in CONDITION.finditer(src.code_of(number)):
        open_at = m.end() - 1
        end = span_end(src, number, open_at, False)
        if end is None or end[0] == number:
            continue
        last, close_at = end
        inside = "\n".join(src.code_of(k) for k in range(number, last + 1))
        if ";" in inside[open_at:inside.rfind("\n") + 1 + close_at]:
            continue
        before = tuple(src.text(k) for k in range(number, last + 1))
        first = before[0][:open_at + 1] + "!(" + before[0][open_at + 1:]
        closed = before[-1][:close_at] + ")" + before[-1][close_at:]
        found.append(Slip(src.path, number, "condition negated across lines", before,
                          (first,) + before[1:-1] + (closed,)))
    return found


SPAN_KINDS = (statement_removed, condition_negated)


def slips_across_lines(src, number):
    """Every slip that starts on this line and spans later ones."""
    if src.code_of(number).lstrip().startswith("#"):
        return []
    return [slip for kind in SPAN_KINDS for slip in kind(src, number)]
