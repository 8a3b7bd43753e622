"""Slips that move, turn round or take back what a line does, each a change that compiles where the
code did: a check moved after the step it guards (a question, a write), a loop's order reversed, a
call given the other of two alike names in reach (any pair of names the file calls or the routine
holds, not a list), an offset or a slice's start dropped, and one of several lines a change made
alike left on the old rule (the line as it was before the change)."""

import re

from .kinds import declared_here, declares
from .source import IDENTIFIER, Slip, depth_at
from .spans import MOST_LINES

LEAVES = re.compile(r"\b(?:return|throw|continue|break)\b")
NOT_A_STEP = re.compile(r"^\s*(?:return\b|co_return\b|case\b|default\b|else\b|using\b|typedef\b|template\b|"
                        r"static_assert\b|public\b|private\b|protected\b|#|[.}{?:+\-*/|&<>=,)\]])")
WORDS = re.compile(r"[A-Z]+(?=[A-Z][a-z])|[A-Z]?[a-z]+|[A-Z]+|\d+")


# ---- a check moved after its step -----------------------------------------------------------------

def closing_at(src, number, at):
    """(line, index) of the bracket closing the one at index at of a line, or None past MOST_LINES."""
    depth = 0
    for k in range(number, min(len(src), number + MOST_LINES - 1) + 1):
        code = src.code_of(k)
        for i in range(at if k == number else 0, len(code)):
            if code[i] in "([{":
                depth += 1
            elif code[i] in ")]}":
                depth -= 1
                if depth == 0:
                    return k, i
    return None


def statement_end(src, number, start=0):
    """The line of the ; that ends the statement starting at index start of a line, or None."""
    depth = 0
    for k in range(number, min(len(src), number + MOST_LINES - 1) + 1):
        code = src.code_of(k)
        for i in range(start if k == number else 0, len(code)):
            c = code[i]
            if c in "([{":
                if c == "{" and depth == 0:
                    return None
                depth += 1
            elif c in ")]}":
                depth -= 1
                if depth < 0:
                    return None
            elif c == ";" and depth == 0:
                return k if not code[i + 1:].strip() else None
    return None


def unit_end(src, number):
    """The last line of the statement that starts a line: a plain statement up to its ;, or an if
    with its body (a block or one statement) and no else; None for anything else."""
    code = src.code_of(number)
    m = re.match(r"\s*if\s*(?:constexpr\s*)?\(", code)
    if m is None:
        if re.match(r"\s*(?:for|while|do|switch|try|else)\b", code):
            return None
        return statement_end(src, number)
    shut = closing_at(src, number, m.end() - 1)
    if shut is None:
        return None
    line, at = shut
    rest = src.code_of(line)[at + 1:]
    if rest.strip().startswith("{"):
        block = closing_at(src, line, at + 1 + rest.index("{"))
        if block is None or src.code_of(block[0])[block[1] + 1:].strip():
            return None
        end = block[0]
    elif rest.strip():
        end = statement_end(src, line, at + 1)
    elif line < len(src):
        end = statement_end(src, line + 1)
    else:
        return None
    if end is None:
        return None
    following = src.next_code(end)
    if following is not None and following.lstrip().startswith("else"):
        return None
    return end


def indent(text):
    return text[:len(text) - len(text.lstrip())]


def is_guard(src, number):
    """The last line of the if that starts this line when it leaves (returns, throws, breaks off),
    else None."""
    if not re.match(r"\s*if\b", src.code_of(number)):
        return None
    end = unit_end(src, number)
    if end is None or not LEAVES.search("\n".join(src.code_of(k) for k in range(number, end + 1))):
        return None
    return end


def is_step(src, number, level):
    """The last line of the statement that starts this line at the indent given, when taking it
    before or after a check can change what happens, else None."""
    code = src.code_of(number)
    if not code.strip() or indent(code) != level or NOT_A_STEP.match(code):
        return None
    end = unit_end(src, number)
    if end is None:
        return None
    # A declaration that calls and counts nothing changes nothing when taken first.
    text = "".join(src.code_of(k) for k in range(number, end + 1))
    if declares(code) and not re.search(r"\(|\+\+|--", text):
        return None
    return end


def swapped(src, first, first_end, second, second_end, kind):
    """The two statements from line first and from line second (right after it) in the other order,
    unless the second reads a name the first declares."""
    declared = re.match(r"\s*(?:const\s+|constexpr\s+|static\s+)*[A-Za-z_][\w:]*(?:<[^;=]*>)?[\s*&]+([A-Za-z_]\w*)\s*(?:=|\{|\()",
                        src.code_of(first))
    later = "\n".join(src.code_of(k) for k in range(second, second_end + 1))
    if declared and re.search(r"\b" + re.escape(declared.group(1)) + r"\b", later):
        return []
    before = tuple(src.text(k) for k in range(first, second_end + 1))
    after = tuple(src.text(k) for k in range(second, second_end + 1)) + tuple(src.text(k) for k in range(first, first_end + 1))
    return [Slip(src.path, first, kind, before, after)]


def check_moved(src, number):
    """An if that leaves (returns, throws, breaks off) and the statement next to it swapped: the step
    it guards taken before the check, or a step it should follow taken after it."""
    if not src.in_code_block(number):
        return []
    level = indent(src.code_of(number))
    found = []
    guard_end = is_guard(src, number)
    if guard_end is not None and guard_end < len(src):
        step_end = is_step(src, guard_end + 1, level)
        if step_end is not None:
            found += swapped(src, number, guard_end, guard_end + 1, step_end, "check and its step swapped")
    step_end = is_step(src, number, level)
    if step_end is not None and step_end < len(src) and indent(src.code_of(step_end + 1)) == level:
        guard_end = is_guard(src, step_end + 1)
        if guard_end is not None:
            found += swapped(src, number, step_end, step_end + 1, guard_end, "check and its step swapped")
    # A check the change added right after a step of one line: the two swapped as well.
    guard_end = is_guard(src, number)
    if guard_end is not None and number > 1 and is_step(src, number - 1, level) == number - 1:
        found += swapped(src, number - 1, number - 1, number, guard_end, "check and its step swapped")
    return found


# ---- a loop's order reversed ------------------------------------------------------------------------

COUNTING = re.compile(r"\bfor\s*\(\s*((?:const\s+)?[\w:]+\s+)?([A-Za-z_]\w*)\s*=\s*([^;]+?)\s*;\s*(\2)\s*(<=|<)\s*"
                      r"([^;]+?)\s*;\s*(?:\+\+\s*\2|\2\s*\+\+|\2\s*\+=\s*1)\s*\)")
SIMPLE = re.compile(r"[\w.:>()-]+")
REVERSED_PAIR = re.compile(r"([A-Za-z_][\w.>-]*?)(\.|->)(r?)begin\(\)(\s*,\s*)\1\2\3end\(\)")


def loop_reversed(src, number):
    """A counting loop run from its end to its start; a range's begin and end taken the other way
    round (rbegin/rend for begin/end, as a sort or a walk over it reads them)."""
    code, line, found = src.code_of(number), src.text(number), []
    for m in COUNTING.finditer(code):
        kind, name, start, bound, less = m.group(1) or "", m.group(2), m.group(3), m.group(6), m.group(5)
        if "unsigned" in kind or "size_t" in kind or "auto" in kind and "0" == start.strip():
            continue
        if not SIMPLE.fullmatch(bound.replace(" ", "")):
            bound = "(" + line[m.start(6):m.end(6)] + ")"
        else:
            bound = line[m.start(6):m.end(6)]
        last = bound if less == "<=" else bound + " - 1"
        header = f"for ({kind}{name} = {last}; {name} >= {line[m.start(3):m.end(3)]}; --{name})"
        found.append(src.line_slip(number, "loop order reversed", m.start(), m.end(), header))
    for m in REVERSED_PAIR.finditer(code):
        other = "" if m.group(3) else "r"
        text = f"{line[m.start(1):m.end(1)]}{m.group(2)}{other}begin(){m.group(4)}{line[m.start(1):m.end(1)]}{m.group(2)}{other}end()"
        found.append(src.line_slip(number, "loop order reversed", m.start(), m.end(), text))
    return found


# ---- a call given the other of two alike names ----------------------------------------------------

def words(name):
    return [w.group(0) for w in WORDS.finditer(name)]


def alike(a, b):
    """Two names of the same number of words, at least two, that differ in one word alone
    (SaveKeyInputSheet and SaveGroupInputSheet, lastRow and lastColumn, AppendData and AppendText)."""
    if a == b or a[:1].isupper() != b[:1].isupper():
        return False
    wa, wb = words(a), words(b)
    if len(wa) < 2 or len(wa) != len(wb) or "".join(wa) != a or "".join(wb) != b:
        return False
    return sum(x.lower() != y.lower() for x, y in zip(wa, wb)) == 1


def called_names(src):
    """The plain names the file calls or declares as routines, and those it calls as members or with
    a qualifier, with it."""
    if getattr(src, "_called", None) is None:
        plain, qualified = set(), set()
        for code in src.code:
            for m in re.finditer(r"(\.|->|[A-Za-z_]\w*::)?\s*\b([A-Za-z_]\w*)\s*\(", code):
                if m.group(1) in (".", "->"):
                    qualified.add((".", m.group(2)))
                elif m.group(1):
                    qualified.add((m.group(1), m.group(2)))
                else:
                    plain.add(m.group(2))
        src._called = (plain, qualified)
    return src._called


def alike_called(src, number):
    """A call, or a name the routine holds, put for the other of two alike names in reach on the
    line: a routine the file calls the same way, or a name written before in the routine."""
    code, found = src.code_of(number), []
    plain, qualified = called_names(src)
    in_scope = None
    for m in IDENTIFIER.finditer(code):
        name = m.group(0)
        if re.match(r"\s*::", code[m.end():]) or declared_here(code, m.start()):
            continue
        call = re.match(r"\s*\(", code[m.end():]) is not None
        qualifier = re.search(r"(\.|->|[A-Za-z_]\w*::)\s*$", code[:m.start()])
        if call:
            if qualifier is None:
                pool = plain
            else:
                key = "." if qualifier.group(1) in (".", "->") else qualifier.group(1)
                pool = {n for q, n in qualified if q == key}
        elif qualifier is None and not re.match(r"\s*(?:[A-Za-z_&*<]|\{)", code[m.end():]):
            if in_scope is None:
                in_scope = src.names_in_scope(number)
            pool = in_scope
        else:
            continue
        for partner in sorted(pool):
            if alike(name, partner):
                found.append(src.line_slip(number, "call given an alike name", m.start(), m.end(), partner))
    return found


# ---- an offset or a slice's start dropped -------------------------------------------------------------

OPERAND = r"(?:[A-Za-z_][\w]*(?:(?:\.|->|::)[A-Za-z_]\w*)*(?:\(\))?|\d+)"
SUM = re.compile(r"(?<=[(\[,])(\s*)(" + OPERAND + r")(\s+)([+-])(\s+)(" + OPERAND + r")(?=\s*[)\],])")
SLICE = re.compile(r"(?:\.substr|\bMid)\s*\(")


def offset_dropped(src, number):
    """In a call's argument or an index: one term of a sum of two dropped (lastRow + a read as a,
    slash + 1 as slash), the subtrahend of a difference dropped; a substr's or Mid's start put back
    to the text's start."""
    code, line, found = src.code_of(number), src.text(number), []
    for m in SUM.finditer(code):
        if depth_at(code, m.start(2)) < 1:
            continue
        found.append(src.line_slip(number, "offset dropped", m.start(3), m.end(6), ""))
        if m.group(4) == "+":
            found.append(src.line_slip(number, "offset dropped", m.start(2), m.start(6), ""))
    for m in SLICE.finditer(code):
        start, mid = m.end(), "Mid" in m.group(0)
        if mid:
            comma = code.find(",", start)
            if comma < 0:
                continue
            start = comma + 1
        k, depth = start, 0
        while k < len(code) and not (depth == 0 and code[k] in ",)"):
            depth += code[k] in "([{"
            depth -= code[k] in ")]}"
            k += 1
        argument = line[start:k].strip()
        first = "1" if mid else "0"
        if k >= len(code) or not argument or argument == first:
            continue
        lead = line[start:k][:len(line[start:k]) - len(line[start:k].lstrip())]
        found.append(src.line_slip(number, "offset dropped", start, k, lead + first))
    return found


# ---- one of several left on the old rule --------------------------------------------------------------

TOKEN = re.compile(r"[A-Za-z_]\w*|\d+|\S")


def old_rule_kept(src, number, replaced):
    """A line the change rewrote put back as it was, where the change rewrote another line of the
    file the same way (the same words taken out and put in): one of several paths left on the old
    rule. replaced: {line: the text it replaced} of the file."""
    if number not in replaced:
        return []
    def change(new, old):
        a, b = set(TOKEN.findall(new)), set(TOKEN.findall(old))
        return frozenset(b - a), frozenset(a - b)
    mine = change(src.text(number), replaced[number])
    if not mine[0] and not mine[1]:
        return []
    if sum(1 for n, old in replaced.items() if n <= len(src) and change(src.text(n), old) == mine) < 2:
        return []
    return [Slip(src.path, number, "left on the old rule", (src.text(number),), (replaced[number],))]


LINE_KINDS = (loop_reversed, alike_called, offset_dropped)
SPAN_KINDS = (check_moved,)


def moved_slips(src, number, replaced):
    """Every slip of these kinds that starts on this line."""
    if src.code_of(number).lstrip().startswith("#"):
        return []
    found = [slip for kind in LINE_KINDS + SPAN_KINDS for slip in kind(src, number)]
    found.extend(old_rule_kept(src, number, replaced))
    return [slip for slip in found if slip is not None]
