#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every relative link and anchor in Markdown files resolves,
and that no file quotes a measured figure.

    check-links.py PATH...

A PATH is a Markdown file, or a folder whose *.md files are checked. For each
link, image and reference definition outside code, a relative target must
name an existing file or folder, and an anchor (#name) must name a heading of
the Markdown file it points into (or of the same file), as GitHub forms
heading anchors, or an HTML id or name there. Links with a scheme (https:,
mailto:, ...) are not followed: the check runs offline.

A measured figure is a duration or a size outside code: a number and its
unit ("12 s", "3.5 minutes", "140 KB"). It changes with every run and
lives where the command that measures it writes it (`make bench`'s output,
CI's log); a document says where. A figure right after a bound (<, >, <=,
>=, ≤, ≥) is a goal or a limit, which is set rather than measured, and
passes.

Prints one line per problem, FILE:LINE: TARGET: why, and exits with 1 when
there is one. Python's standard library only.
"""

import re
import sys
import unicodedata
from pathlib import Path
from urllib.parse import unquote

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
ATX_HEADING = re.compile(r"^ {0,3}(#{1,6})(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$")
SETEXT_UNDERLINE = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
# A code span: a run of backticks, text without a blank line, the same run.
CODE_SPAN = re.compile(r"(`+)((?:(?!\1)[^\n]|\n(?![ \t]*\n))+?)\1")
# [text](target "title") and ![alt](target); the text may run over lines.
INLINE_LINK = re.compile(r"!?\[((?:[^\[\]]|\[[^\[\]]*\])*)\]\(\s*(<[^>\n]*>|[^)\s]+)(?:\s+(?:\"[^\"]*\"|'[^']*'))?\s*\)")
REFERENCE_DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:[ \t]*(<[^>\n]*>|\S+)", re.MULTILINE)
HTML_TARGET = re.compile(r"<(?:a|img)\b[^>]*?\b(?:href|src)\s*=\s*[\"']([^\"']*)[\"']", re.IGNORECASE)
HTML_ANCHOR = re.compile(r"<[a-z][^>]*?\b(?:id|name)\s*=\s*[\"']([^\"']+)[\"']", re.IGNORECASE)
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")
# GitHub's anchors to lines of a file that is not Markdown: #L12, #L12-L20.
LINE_ANCHOR = re.compile(r"^L\d+(-L\d+)?$")
# A duration or a size: a number, a space (none before a unit of two or more
# letters) and the unit; a bound (and the spaces after it) just before it.
FIGURE = re.compile(
    r"(?P<bound>(?:[<>]=?|[≤≥])(?:[ \t\u00a0\u202f]|&nbsp;)*)?"
    r"(?<![\w.,+\-/])\d+(?:[.,]\d+)?"
    r"(?:(?:[ \u00a0\u202f]|&nbsp;)(?:s|h|seconds?|minutes?|hours?)"
    r"|(?:[ \u00a0\u202f]|&nbsp;)?(?:ns|µs|ms|min|[kK]B|MB|GB|KiB|MiB|GiB))(?![\w])")


def blank_code(text):
    """The text with fenced blocks, indented blocks and code spans blanked
    out, line breaks kept, so that offsets still give line numbers."""
    lines = text.split("\n")
    fence = None
    previous_blank = True
    in_list = False
    for n, line in enumerate(lines):
        opening = FENCE.match(line)
        if fence is not None:
            if opening and opening.group(1)[0] == fence[0] and len(opening.group(1)) >= len(fence):
                fence = None
            lines[n] = ""
            continue
        if opening:
            fence = opening.group(1)
            lines[n] = ""
            continue
        stripped = line.strip()
        if re.match(r"^ {0,3}([-*+]|\d+[.)])[ \t]", line):
            in_list = True
        elif previous_blank and stripped and not line.startswith(" "):
            in_list = False
        # An indented block: four spaces after a blank line, outside a list.
        if previous_blank and line.startswith("    ") and not in_list:
            lines[n] = ""
            continue
        previous_blank = not stripped
    text = "\n".join(lines)
    return CODE_SPAN.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def plain_heading(markdown):
    """The text of a heading as GitHub renders it: code spans keep their text,
    links their text, images, tags and emphasis marks go."""
    text = re.sub(r"(`+)(.+?)\1", lambda m: m.group(2).strip(), markdown)
    text = re.sub(r"!\[[^\]]*\]\([^)]*\)", "", text)
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"<[^>]+>", "", text)
    text = re.sub(r"(?<!\w)_+|_+(?!\w)", "", text)
    return text.strip()


def slug(heading):
    """GitHub's anchor for a heading: lower case, every character that is not
    a letter, a mark, a decimal or letter number, a connector, a hyphen or a
    space removed, and each space made a hyphen (runs are not merged). Each
    character is lowered on its own, with no rule for its context (a final
    capital sigma becomes σ), so a heading whose anchor differs by that rule
    should not be linked to."""
    kept = []
    for ch in heading:
        lower = ch.lower()
        for c in lower:
            category = unicodedata.category(c)
            if category[0] in "LM" or category in ("Nd", "Nl", "Pc") or c in "- ":
                kept.append(c)
    return "".join(kept).replace(" ", "-")


def anchors_of(path, cache={}):
    """The anchors a Markdown file offers: its headings' slugs (a repeated
    slug gets -1, -2, ...) and the ids and names of its HTML elements."""
    if path in cache:
        return cache[path]
    text = path.read_text(encoding="utf-8")
    lines = blank_code(text).split("\n")
    # Headings are read from the original lines, so that their code spans count.
    original = text.split("\n")
    found = set()
    counts = {}

    def add(heading):
        base = slug(plain_heading(heading))
        n = counts.get(base, 0)
        counts[base] = n + 1
        found.add(base if n == 0 else f"{base}-{n}")

    for n, line in enumerate(lines):
        if not line.strip():
            continue
        heading = ATX_HEADING.match(line)
        if heading:
            add(ATX_HEADING.match(original[n]).group(2) or "")
            continue
        underline = n + 1 < len(lines) and SETEXT_UNDERLINE.match(lines[n + 1])
        paragraph_start = n == 0 or not lines[n - 1].strip()
        if underline and paragraph_start and not re.match(r"^ {0,3}([-*+>|#]|\d+[.)])", line):
            add(original[n])
    found.update(HTML_ANCHOR.findall("\n".join(lines)))
    cache[path] = found
    return found


def targets(text):
    """(offset, target) of every link, image and reference definition."""
    for match in INLINE_LINK.finditer(text):
        yield match.start(), match.group(2).strip("<>")
    for match in REFERENCE_DEFINITION.finditer(text):
        yield match.start(), match.group(1).strip("<>")
    for match in HTML_TARGET.finditer(text):
        yield match.start(), match.group(1)


def check(path):
    """One line per broken link of the Markdown file at path."""
    text = path.read_text(encoding="utf-8")
    visible = blank_code(text)
    problems = []
    for offset, target in sorted(targets(visible)):
        if not target or SCHEME.match(target):
            continue
        line = visible.count("\n", 0, offset) + 1
        file_part, _, anchor = target.partition("#")
        file_part, anchor = unquote(file_part), unquote(anchor)
        where = f"{path}:{line}: {target}:"
        if file_part.startswith("/"):
            problems.append(f"{where} an absolute path; links must be relative")
            continue
        destination = (path.parent / file_part).resolve() if file_part else path
        if not destination.exists():
            problems.append(f"{where} no such file or folder")
            continue
        if not anchor:
            continue
        if destination.suffix.lower() != ".md":
            if destination.is_dir() or not LINE_ANCHOR.match(anchor):
                problems.append(f"{where} an anchor into a file that is not Markdown")
            continue
        if anchor not in anchors_of(destination):
            problems.append(f"{where} no heading or id '{anchor}' in {destination.name}")
    return problems


def figures(path):
    """One line per measured figure the Markdown file at path quotes."""
    visible = blank_code(path.read_text(encoding="utf-8"))
    problems = []
    for match in FIGURE.finditer(visible):
        if match.group("bound"):
            continue
        line = visible.count("\n", 0, match.start()) + 1
        figure = match.group(0).replace("&nbsp;", " ")
        problems.append(f"{path}:{line}: {figure}: a measured figure; "
                        "say where the command that measures it writes it")
    return problems


def main(arguments):
    if not arguments:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    files = []
    for argument in arguments:
        path = Path(argument)
        if path.is_dir():
            files.extend(sorted(path.glob("*.md")))
        elif path.is_file():
            files.append(path)
        else:
            print(f"check-links: no such file or folder: {argument}", file=sys.stderr)
            return 2
    problems = [problem for path in files for problem in check(path) + figures(path)]
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
