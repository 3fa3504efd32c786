#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""tools/check-links.py on small fixtures: a tree whose every link resolves
(Greek and upper-case headings, a heading with code, repeated headings, an
HTML id, a folder, a line of a file, links in code that are not followed),
and a file with one broken link of each kind, each reported with its line;
a file that quotes measured figures, each reported, beside goals, limits,
code and numbers that are not figures, which pass.

    check_links_test.py CHECK_LINKS.PY
"""

import subprocess
import sys
import unittest
from pathlib import Path

FIXTURES = Path(__file__).resolve().parent / "fixtures"
CHECKER = None


def run(*paths):
    result = subprocess.run([sys.executable, CHECKER, *map(str, paths)],
                            capture_output=True, text=True, encoding="utf-8")
    return result.returncode, result.stdout.splitlines(), result.stderr


class CheckLinksTest(unittest.TestCase):
    def test_a_tree_whose_links_all_resolve_passes_silently(self):
        status, lines, errors = run(FIXTURES / "README.md", FIXTURES / "docs")
        self.assertEqual((status, lines, errors), (0, [], ""))

    def test_each_broken_link_is_reported_with_its_line_and_why(self):
        status, lines, _ = run(FIXTURES / "broken.md")
        where = str(FIXTURES / "broken.md")
        self.assertEqual(status, 1)
        self.assertEqual(lines, [
            f"{where}:4: docs/nothing.md: no such file or folder",
            f"{where}:4: docs/nothing.png: no such file or folder",
            f"{where}:7: docs/guide.md#no-such-heading: no heading or id 'no-such-heading' in guide.md",
            f"{where}:7: docs/guide.md#notes-2: no heading or id 'notes-2' in guide.md",
            f"{where}:8: #nowhere: no heading or id 'nowhere' in broken.md",
            f"{where}:10: docs/guide.md#με-αναγνωστη-οθονης: "
            "no heading or id 'με-αναγνωστη-οθονης' in guide.md",
        ])

    def test_each_measured_figure_is_reported_and_nothing_else(self):
        status, lines, _ = run(FIXTURES / "figures.md")
        where = str(FIXTURES / "figures.md")
        self.assertEqual(status, 1)
        why = "a measured figure; say where the command that measures it writes it"
        self.assertEqual(lines, [f"{where}:{line}: {figure}: {why}" for line, figure in [
            (4, "12 s"), (4, "3 min"), (4, "3.5 minutes"), (4, "140 KB"),
            (5, "1,7 MB"), (5, "0.9 µs"), (5, "241 ns"), (5, "8.6ms"), (5, "2.6 GB"),
        ]])

    def test_a_missing_argument_is_an_error_of_its_own(self):
        status, lines, errors = run(FIXTURES / "no-such.md")
        self.assertEqual((status, lines), (2, []))
        self.assertIn("no-such.md", errors)


if __name__ == "__main__":
    CHECKER = sys.argv.pop(1)
    unittest.main()
