"""Reading C++ code as far as slips need it: comments and literals blanked out, brackets matched,
statements and the names in scope found by their lines."""

import re
from dataclasses import dataclass

IDENTIFIER = re.compile(r"[A-Za-z_]\w*")


@dataclass(frozen=True)
class Slip:
    """One change to a file: the lines from line on (1-based) read before and are made after. A
    change across lines keeps their number, so that the compiler's messages name the lines as they
    are."""

    path: str  # relative to the checkout
    line: int
    kind: str
    before: tuple
    after: tuple

    @property
    def end(self):
        return self.line + len(self.before) - 1

    def where(self):
        return f"{self.path}:{self.line}" + (f"-{self.end}" if self.end != self.line else "")

    def shown(self):
        """The change as a reader sees it: the lines taken out, then those put in."""
        taken = [f"  - {text.strip()}" for text in self.before]
        put = [f"  + {text.strip()}" for text in self.after if text.strip()]
        return "\n".join(taken + put)


def masked(text):
    """The text with comments and the insides of string and character literals blanked out (same
    length, newlines kept), so that no slip is planted in them."""
    out = list(text)
    i, n = 0, len(text)

    def blank(start, end):
        for k in range(start, end):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            blank(i, end)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            blank(i, end)
            i = end
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_") or text[i - 1] in "uUL8"):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren] if open_paren >= 0 else ""
            end = text.find(")" + delimiter + '"', open_paren + 1) if open_paren >= 0 else -1
            end = n if end < 0 else end + len(delimiter) + 2
            blank(i + 1, end)
            i = end
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum() and not re.match(r"(?:^|[^\w])(?:u8|[uUL])$", text[max(0, i - 3):i]):
                i += 1  # a digit separator, as in 1'000
                continue
            k = i + 1
            while k < n and text[k] != c and text[k] != "\n":
                k += 2 if text[k] == "\\" else 1
            end = min(k + 1, n)
            blank(i + 1, end - 1)
            i = end
        else:
            i += 1
    return "".join(out)


def closing(code, open_at):
    """Index of the bracket closing the one at open_at on this line, or -1."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    depth = 0
    for k in range(open_at, len(code)):
        if code[k] in pairs:
            depth += 1
        elif code[k] in pairs.values():
            depth -= 1
            if depth == 0:
                return k
    return -1


def balanced(code):
    depth = 0
    for c in code:
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth < 0:
                return False
    return depth == 0


def operand_end(code, start):
    """Where the operand of && or || that begins at start ends on this line (its last index + 1),
    or -1 when it runs on past the line."""
    depth = 0
    k = start
    while k < len(code):
        c = code[k]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                return k
            depth -= 1
        elif depth == 0 and (c in ";?,:" or code.startswith(" && ", k) or code.startswith(" || ", k)):
            return k
        k += 1
    return -1


def operand_start(code, end):
    """Where the operand ending at end begins, when it starts right after an opening bracket."""
    depth = 0
    k = end - 1
    while k >= 0:
        c = code[k]
        if c in ")]}":
            depth += 1
        elif c in "([{":
            if depth == 0:
                return k + 1
            depth -= 1
        elif depth == 0 and (code.startswith(" && ", k - 1) or code.startswith(" || ", k - 1) or c in ";?,"
                             or (c == "=" and code[k - 1:k] not in ("<", ">", "=", "!") and code[k + 1:k + 2] != "=")
                             or (c == ":" and ":" not in (code[k - 1:k], code[k + 1:k + 2]))):
            return -1
        k -= 1
    return -1


def depth_at(code, at):
    """The depth of brackets at index at of a line, counted from the line's start."""
    depth = 0
    for c in code[:at]:
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
    return depth


class SourceFile:
    """A file's lines and the same lines masked, numbered from 1."""

    def __init__(self, path, text):
        self.path = path
        self.lines = text.split("\n")
        self.code = masked(text).split("\n")
        self._members = None

    def __len__(self):
        return len(self.lines)

    def text(self, number):
        return self.lines[number - 1]

    def code_of(self, number):
        return self.code[number - 1]

    def previous_code(self, number):
        """The nearest line of code above this one, or None."""
        for k in range(number - 1, 0, -1):
            if self.code[k - 1].strip():
                return self.code[k - 1]
        return None

    def next_code(self, number):
        """The nearest line of code below this one, or None."""
        for k in range(number + 1, len(self.code) + 1):
            if self.code[k - 1].strip():
                return self.code[k - 1]
        return None

    def line_slip(self, number, kind, start, end, replacement):
        """The slip that puts replacement in place of the characters start..end of a line, or None
        when it changes nothing."""
        line = self.text(number)
        after = line[:start] + replacement + line[end:]
        return None if after == line else Slip(self.path, number, kind, (line,), (after,))

    def routine_start(self, number):
        """The first line of the routine around a line: the nearest line at or above it that starts
        at the left margin (the project's routines start there; namespaces are not indented)."""
        for k in range(number, 0, -1):
            code = self.code[k - 1]
            if code[:1].strip() and code[0] not in "}#":
                return k
        return 1

    def in_code_block(self, number):
        """Whether a line lies in the body of a routine (not right in a class, a namespace or an
        enumeration, where a line is a declaration)."""
        blocks, since = [], ""
        for k in range(self.routine_start(number), number):
            for c in self.code[k - 1] + "\n":
                if c == "{":
                    kind = "type" if re.search(r"\b(?:class|struct|union|namespace|enum)\b[^()]*$", since) else "code"
                    blocks.append(kind)
                    since = ""
                elif c == "}":
                    if blocks:
                        blocks.pop()
                    since = ""
                elif c == ";":
                    since = ""
                else:
                    since += c
        return "code" in blocks

    def names_in_scope(self, number):
        """The plain names (not members, not qualified) written in the routine around a line, up to
        the end of the line, that are not inside a block closed before it."""
        scopes = [set()]
        for k in range(self.routine_start(number), number + 1):
            code = self.code[k - 1]
            for m in re.finditer(r"[{}]|" + IDENTIFIER.pattern, code):
                token = m.group(0)
                if token == "{":
                    scopes.append(set())
                elif token == "}":
                    if len(scopes) > 1:
                        scopes.pop()
                elif not re.search(r"(?:\.|->|::)\s*$", code[:m.start()]):
                    scopes[-1].add(token)
        return set().union(*scopes)

    def members(self):
        """The names the file reaches as members (after . or ->) or with a qualifier (after ::),
        each with its qualifier: {('.', 'first'), ('std::', 'min'), ...}."""
        if self._members is None:
            found = set()
            for code in self.code:
                for m in re.finditer(r"(\.|->)\s*([A-Za-z_]\w*)", code):
                    found.add((".", m.group(2)))
                for m in re.finditer(r"([A-Za-z_]\w*)::([A-Za-z_]\w*)", code):
                    found.add((m.group(1) + "::", m.group(2)))
            self._members = found
        return self._members
