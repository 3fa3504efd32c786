# SPDX-License-Identifier: GPL-3.0-or-later
"""The web benchmarks' verdicts (bench/web/verdict.py): which side of a goal
an interval lies on, and when a look may end the measuring early.

    verdict_test.py BENCH_WEB_DIRECTORY"""

import random
import sys
import unittest

sys.path.insert(0, sys.argv.pop(1))
import verdict  # noqa: E402


def pairs(ratio: float, count: int, spread: float, seed: int = 1):
    """`count` pairs whose page takes `ratio` times its floor, each side
    with its own noise of up to `spread` (a share of the floor's 1.0)."""
    generator = random.Random(seed)
    return [(ratio * (1 + generator.uniform(-spread, spread)), 1 + generator.uniform(-spread, spread))
            for _ in range(count)]


class Verdict(unittest.TestCase):
    def test_which_side_of_the_goal(self):
        cases = [
            # ratio, pairs, noise, goal, verdict
            (1.00, 400, 0.05, 1.05, "MET"),
            (1.12, 400, 0.05, 1.05, "MISSED"),
            (1.05, 400, 0.05, 1.05, "UNDECIDED"),  # on the goal: never decided either way
            (1.00, 6, 0.40, 1.05, "UNDECIDED"),    # too few and too noisy to tell
        ]
        for ratio, count, spread, goal, expected in cases:
            with self.subTest(ratio=ratio, count=count, spread=spread):
                measured = pairs(ratio, count, spread)
                self.assertEqual(verdict.verdict(measured, goal), expected)
                self.assertTrue(verdict.describe(measured, goal).endswith(": " + expected))

    def test_the_interval_holds_the_ratio(self):
        measured = pairs(1.03, 300, 0.1)
        low, high = verdict.interval(measured)
        self.assertLessEqual(low, verdict.ratio(measured))
        self.assertLessEqual(verdict.ratio(measured), high)
        wide_low, wide_high = verdict.interval(measured, verdict.EARLY_CONFIDENCE)
        self.assertLessEqual(wide_low, low)
        self.assertGreaterEqual(wide_high, high)

    def test_a_look_ends_the_measuring_only_past_the_minimum(self):
        measured = pairs(1.00, 150, 0.05)
        self.assertEqual(verdict.verdict(measured, 1.05), "MET")
        self.assertFalse(verdict.decided(measured, 1.05, minimum=200))
        self.assertTrue(verdict.decided(measured, 1.05, minimum=100))

    def test_a_look_ends_the_measuring_only_when_the_wider_interval_decides(self):
        # Decided at 95 % but not at 99 %: a look goes on measuring.
        for seed in range(200):
            measured = pairs(1.035, 120, 0.15, seed)
            low, high = verdict.interval(measured)
            wide_low, wide_high = verdict.interval(measured, verdict.EARLY_CONFIDENCE)
            if high <= 1.05 < wide_high:
                self.assertEqual(verdict.verdict(measured, 1.05), "MET")
                self.assertFalse(verdict.decided(measured, 1.05))
                return
        self.fail("no sample decided at 95 % alone")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
