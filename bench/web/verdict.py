# SPDX-License-Identifier: GPL-3.0-or-later
"""Verdicts on a ratio to a floor that the machine's noise cannot flip.

Each measurement of the page is paired with its floor's, taken right beside
it (the same round, the same moment's load from the machine's other work).
The ratio is the median of the page's over the median of the floor's; its
interval is a paired bootstrap's: the pairs resampled with replacement,
RESAMPLES times, the ratio of each resample, and the central CONFIDENCE of
them. The verdict is

  MET        when the whole interval lies at or under the goal,
  MISSED     when the whole interval lies over it,
  UNDECIDED  otherwise: more pairs are needed to tell.

A benchmark takes more rounds while a verdict is UNDECIDED, up to a bound in
time that it states; an UNDECIDED verdict at the bound fails it as a MISSED
one does."""

import random
import statistics

RESAMPLES = 2000
CONFIDENCE = 0.95
# The same resamples for the same pairs, run after run.
SEED = 20261214


def ratio(pairs) -> float:
    return statistics.median(p for p, _ in pairs) / statistics.median(f for _, f in pairs)


def interval(pairs) -> tuple:
    """The bootstrap interval of ratio(pairs)."""
    generator = random.Random(SEED)
    count = len(pairs)
    ratios = sorted(ratio([pairs[generator.randrange(count)] for _ in range(count)]) for _ in range(RESAMPLES))
    tail = (1 - CONFIDENCE) / 2
    return ratios[int(tail * RESAMPLES)], ratios[min(RESAMPLES - 1, int((1 - tail) * RESAMPLES))]


def verdict(pairs, goal: float, bounds=None) -> str:
    low, high = bounds or interval(pairs)
    if high <= goal:
        return "MET"
    if low > goal:
        return "MISSED"
    return "UNDECIDED"


def describe(pairs, goal: float) -> str:
    """'R x (95% interval L to H, N pairs; goal <= G x): VERDICT'."""
    low, high = bounds = interval(pairs)
    return (f"{ratio(pairs):.3f} x ({CONFIDENCE:.0%} interval {low:.3f} to {high:.3f}, {len(pairs)} pairs; "
            f"goal <= {goal:.2f} x): {verdict(pairs, goal, bounds)}")


def decided(pairs, goal: float) -> bool:
    return len(pairs) > 1 and verdict(pairs, goal) != "UNDECIDED"
