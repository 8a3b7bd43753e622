"""The slips a line of code allows, each a single change on that line that compiles where the line
did: a comparison's bound moved, == and != flipped, && and || swapped, a condition negated or one of
its terms dropped, a named constant, an initial value or a returned literal off by one (true and
false swapped), a conditional's two branches swapped, the wrong one of two alike names (row and col,
Rows() and Columns(), width and height, first and second, begin and end, min and max, x and y, ...)
where both are in reach on the line, a statement removed."""

import re

from .source import IDENTIFIER, balanced, closing, depth_at, operand_end, operand_start

COMPARISON = re.compile(r"(?<=\s)(<=|>=|<|>)(?=\s)")
LITERAL_BOUND = re.compile(r"(?<=\s)(<=|>=|<|>)(\s+)(-?\d+)(?![\w.'])(?=\s*(?:[);,?:]|&&|\|\||$))")
CONDITION = re.compile(r"\b(if|while)(\s*)\(")
JOINED = re.compile(r"\s(&&|\|\|)\s")
LOGICAL = re.compile(r"(?:(?<=\s)|^)(&&|\|\|)(?=\s|$)")
EQUALITY = re.compile(r"(?<=\s)(==|!=)(?=\s)")
DECLARATION = re.compile(
    r"^\s*(?:(?:const|constexpr|static|inline|thread_local|mutable|unsigned|signed|struct|enum|class|virtual|"
    r"explicit|extern)\s+)*"
    r"[A-Za-z_][\w:]*(?:<[^;=]*>)?[\s*&]+[A-Za-z_]\w*\s*(?:=|\{|;|\(|\[|:|,)")
NOT_A_STATEMENT = re.compile(r"^\s*(?:return\b|co_return\b|case\b|default\b|using\b|typedef\b|namespace\b|template\b|"
                             r"static_assert\b|friend\b|public\b|private\b|protected\b|#|[.}{?:+\-*/|&<>=,])")
# Words that may stand before a name without declaring it.
NOT_A_TYPE = {"return", "co_return", "co_yield", "case", "else", "goto", "throw", "delete", "new", "do", "sizeof",
              "not", "and", "or", "typename", "operator"}
# What ends a type written before a declared name: a name or a template's closing > (not a
# comparison's, which has a space before it), then a space or * or & (Foo* p, Foo& p).
TYPE_BEFORE = re.compile(r"(?:\b([A-Za-z_]\w*)|(?<![\s<>=-])>)(?:\s+|[*&]+\s*)$")
SWAP = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}
INTEGER = r"(0[xX][0-9A-Fa-f']+|\d[\d']*)([uUlLzZ]*)"
# A name declared with a literal value: the name, how the value is given, its sign, then the value.
INITIALISED = re.compile(r"(?<![\w.>:])([A-Za-z_]\w*)(\s*=\s*|\s*\{\s*)(-\s*)?(?:(true|false)|" + INTEGER + r")(?![\w.'])")
RETURNED = re.compile(r"\breturn\s+(-\s*)?(?:(true|false)|" + INTEGER + r")\s*;")

# Names alike that a slip mixes up, as words of a name: row and col make rowCount colCount,
# first and last make firstRow lastRow, 1 and 2 make row1 row2.
ALIKE = [("row", "col"), ("row", "column"), ("rows", "cols"), ("rows", "columns"), ("width", "height"),
         ("first", "second"), ("first", "last"), ("begin", "end"), ("start", "end"), ("min", "max"),
         ("x", "y"), ("left", "top"), ("right", "bottom"), ("left", "right"), ("top", "bottom"),
         ("low", "high"), ("lo", "hi"), ("1", "2")]
PARTNERS = {}
for a, b in ALIKE:
    PARTNERS.setdefault(a, []).append(b)
    PARTNERS.setdefault(b, []).append(a)
WORDS = re.compile(r"[A-Z]+(?=[A-Z][a-z])|[A-Z]?[a-z]+|[A-Z]+|\d+")
# The standard library's names that come in pairs, each there whenever the other is.
STD_PAIRED = {"min", "max", "begin", "end", "cbegin", "cend", "rbegin", "rend"}


def integer_moved(sign, digits, suffix, delta, braced):
    """The literal -digits (sign given) or digits moved by delta, written as the code writes it, or
    None where the move would make braces narrow (an unsigned value below zero)."""
    hexadecimal = digits[:2].lower() == "0x"
    value = int(digits.replace("'", ""), 16 if hexadecimal else 10) * (-1 if sign else 1) + delta
    if value < 0 and (braced or "u" in suffix.lower()):
        return None
    magnitude = abs(value)
    if hexadecimal:
        text = digits[:2] + (format(magnitude, "X") if digits[2:].upper() == digits[2:] else format(magnitude, "x"))
    else:
        text = str(magnitude)
    return ("-" if value < 0 else "") + text + suffix


def bounds_moved(src, number):
    code, found = src.code_of(number), []
    for m in COMPARISON.finditer(code):
        found.append(src.line_slip(number, "bound moved", m.start(), m.end(), SWAP[m.group(1)]))
    for m in LITERAL_BOUND.finditer(code):
        value = int(m.group(3))
        for moved in (value + 1, value - 1):
            found.append(src.line_slip(number, "bound moved", m.start(3), m.end(3), str(moved)))
    return found


def equality_flipped(src, number):
    return [src.line_slip(number, "equality flipped", m.start(), m.end(), "!=" if m.group(1) == "==" else "==")
            for m in EQUALITY.finditer(src.code_of(number))]


def logic_swapped(src, number):
    return [src.line_slip(number, "and/or swapped", m.start(1), m.end(1), "||" if m.group(1) == "&&" else "&&")
            for m in LOGICAL.finditer(src.code_of(number))]


def conditions_negated(src, number):
    """A condition that closes on its own line negated (one running on is negated across lines)."""
    code, line, found = src.code_of(number), src.text(number), []
    for m in CONDITION.finditer(code):
        open_at = m.end() - 1
        close_at = closing(code, open_at)
        inside = code[open_at + 1:close_at]
        if close_at < 0 or ";" in inside or not inside.strip():
            continue
        found.append(src.line_slip(number, "condition negated", open_at + 1, close_at,
                                   "!(" + line[open_at + 1:close_at] + ")"))
    return found


def conditions_dropped(src, number):
    code, found = src.code_of(number), []
    for m in JOINED.finditer(code):
        end = operand_end(code, m.end())
        if end > m.end():
            found.append(src.line_slip(number, "condition dropped", m.start(), end, ""))
        begin = operand_start(code, m.start())
        if 0 <= begin < m.start():
            found.append(src.line_slip(number, "condition dropped", begin, m.end(), ""))
    return found


def is_statement(code, previous_code):
    """Whether a line of code is a whole statement that can go: not a declaration, a return, a label
    or a part of something larger."""
    statement = code.strip()
    return (statement.endswith(";") and statement != ";" and balanced(statement)
            and not NOT_A_STATEMENT.match(code) and not DECLARATION.match(code)
            and "= default" not in statement and "= delete" not in statement
            and (previous_code is None or previous_code.rstrip()[-1:] in ("", ";", "{", "}", ")", ":")))


def declares(code):
    m = re.match(r"\s*([A-Za-z_]\w*)", code)
    return bool(DECLARATION.match(code)) and not (m and m.group(1) in NOT_A_TYPE)


def statement_removed(src, number):
    code = src.code_of(number)
    if not is_statement(code, src.previous_code(number)) or not src.in_code_block(number):
        return []
    line = src.text(number)
    return [src.line_slip(number, "statement removed", 0, len(line), line[:len(line) - len(line.lstrip())] + ";")]


def in_for_header(code, at):
    """Whether index at lies in the first clause of a for statement's header on this line."""
    depth = 0
    for k in range(at - 1, -1, -1):
        c = code[k]
        if c in ")]}":
            depth += 1
        elif c in "([{":
            if depth == 0:
                return c == "(" and re.search(r"\bfor\s*$", code[:k]) is not None and ";" not in code[k:at]
            depth -= 1
    return False


def declared_here(code, start):
    """Whether the name starting at index start is being declared: written after a type (int row,
    Foo* p, std::vector<long> rows), or a later name of a declaration at the statement's level."""
    m = TYPE_BEFORE.search(code[:start])
    if m and m.group(1) not in NOT_A_TYPE:
        return True
    return declares(code) and depth_at(code, start) == 0 and re.match(r"\s*(?:=|\{|,|;)", code[IDENTIFIER.match(code, start).end():]) is not None


def initialisers_changed(src, number):
    """A literal a name is declared with, moved by one (true and false swapped): named constants
    (constexpr or const) and other declarations, for headers included."""
    code, found = src.code_of(number), []
    for m in INITIALISED.finditer(code):
        braced = "{" in m.group(2)
        after = code[m.end():]
        if not re.match(r"\s*\}" if braced else r"\s*[,;]", after):
            continue
        depth = depth_at(code, m.start())
        if not ((depth == 0 and declares(code)) or (depth == 1 and in_for_header(code, m.start())
                                                    and declared_here(code, m.start()))):
            continue
        constant = re.search(r"\b(?:constexpr|const)\b", code[:m.start()]) is not None
        start = m.start(3) if m.group(3) else (m.start(4) if m.group(4) else m.start(5))
        end = m.end(4) if m.group(4) else m.end(6)
        if m.group(4):
            found.append(src.line_slip(number, "initial value changed", start, end,
                                       "false" if m.group(4) == "true" else "true"))
            continue
        kind = "constant off by one" if constant else "initial value changed"
        for delta in (1, -1):
            moved = integer_moved(m.group(3), m.group(5), m.group(6), delta, braced)
            if moved is not None:
                found.append(src.line_slip(number, kind, start, end, moved))
    return found


def returns_changed(src, number):
    """A literal returned, moved by one; true and false swapped."""
    code, found = src.code_of(number), []
    for m in RETURNED.finditer(code):
        start = m.start(1) if m.group(1) else (m.start(2) if m.group(2) else m.start(3))
        end = m.end(2) if m.group(2) else m.end(4)
        if m.group(2):
            found.append(src.line_slip(number, "return value changed", start, end,
                                       "false" if m.group(2) == "true" else "true"))
            continue
        for delta in (1, -1):
            moved = integer_moved(m.group(1), m.group(3), m.group(4), delta, False)
            if moved is not None:
                found.append(src.line_slip(number, "return value changed", start, end, moved))
    return found


def ternary_branches(code, question):
    """For the ? at index question: the index of its : and the end of its second branch on this
    line, or None where a branch runs on past the line."""
    depth, nested, colon = 0, 0, None
    for k in range(question + 1, len(code)):
        c = code[k]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                return (colon, k) if colon is not None else None
            depth -= 1
        elif depth == 0 and c in ";,":
            return (colon, k) if colon is not None else None
        elif depth == 0 and c == "?":
            nested += 1
        elif depth == 0 and c == ":" and code[k - 1] != ":" and code[k + 1:k + 2] != ":":
            if colon is None and nested == 0:
                colon = k
            elif nested:
                nested -= 1
    return None


def ternaries_swapped(src, number):
    code, line, found = src.code_of(number), src.text(number), []
    for m in re.finditer(r"(?<=\s)\?(?=\s)", code):
        branches = ternary_branches(code, m.start())
        if branches is None:
            continue
        colon, end = branches
        first, second = line[m.end():colon].strip(), line[colon + 1:end].strip()
        between = code[m.end():colon]
        # A first branch holding a comma would read differently in the second place.
        if not first or not second or any(c == "," and depth_at(between, i) == 0 for i, c in enumerate(between)):
            continue
        trailing = line[colon + 1:end][len(line[colon + 1:end].rstrip()):]
        found.append(src.line_slip(number, "ternary swapped", m.end(), end, f" {second} : {first}{trailing}"))
    return found


def partner_names(name):
    """The names a slip could put for name: one of its words replaced by its alike partner."""
    for m in WORDS.finditer(name):
        word = m.group(0)
        for partner in PARTNERS.get(word.lower(), ()):
            if word.isdigit() and m.start() == 0:
                continue
            if word.isupper() and len(word) > 1:
                written = partner.upper()
            elif word[0].isupper():
                written = partner[:1].upper() + partner[1:]
            else:
                written = partner
            yield name[:m.start()] + written + name[m.end():]


def names_mixed_up(src, number):
    """A name put for its alike partner, where the partner is in reach on this line: a plain name
    written in the routine before (in a block still open), a member the file reaches the same way,
    or the standard library's pair."""
    code, found = src.code_of(number), []
    in_scope = None
    for m in IDENTIFIER.finditer(code):
        name = m.group(0)
        if re.match(r"\s*::", code[m.end():]) or declared_here(code, m.start()):
            continue
        qualifier = re.search(r"(\.|->|[A-Za-z_]\w*::)\s*$", code[:m.start()])
        for partner in partner_names(name):
            if qualifier is None:
                if in_scope is None:
                    in_scope = src.names_in_scope(number)
                reachable = partner in in_scope
            elif qualifier.group(1) in (".", "->"):
                reachable = (".", partner) in src.members()
            else:
                reachable = (qualifier.group(1), partner) in src.members() or (
                    qualifier.group(1) == "std::" and name in STD_PAIRED and partner in STD_PAIRED)
            if reachable:
                found.append(src.line_slip(number, "wrong one of two alike", m.start(), m.end(), partner))
    return found


LINE_KINDS = (bounds_moved, equality_flipped, logic_swapped, conditions_negated, conditions_dropped,
              initialisers_changed, returns_changed, ternaries_swapped, names_mixed_up, statement_removed)


def slips_of_line(src, number):
    """Every slip on one line of a file."""
    if src.code_of(number).lstrip().startswith("#"):
        return []
    return [slip for kind in LINE_KINDS for slip in kind(src, number) if slip is not None]
