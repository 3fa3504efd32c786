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
one does. It looks at the interval again after every batch, and every look is
one more chance for a lucky stretch of noise to decide: so a look ends the
measuring early only from the benchmark's minimum of pairs on, and only when
the wider EARLY_CONFIDENCE interval decides too. The verdict printed is the
CONFIDENCE one, which then says the same."""

import random
import statistics

RESAMPLES = 2000
CONFIDENCE = 0.95
EARLY_CONFIDENCE = 0.99
# The same resamples for the same pairs, run after run.
SEED = 20261214


def ratio(pairs) -> float:
    return statistics.median(p for p, _ in pairs) / statistics.median(f for _, f in pairs)


def interval(pairs, confidence: float = CONFIDENCE) -> tuple:
    """The bootstrap interval of ratio(pairs)."""
    generator = random.Random(SEED)
    count = len(pairs)
    ratios = sorted(ratio([pairs[generator.randrange(count)] for _ in range(count)]) for _ in range(RESAMPLES))
    tail = (1 - confidence) / 2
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


def decided(pairs, goal: float, minimum: int = 2) -> bool:
    """Whether a benchmark may stop measuring: `minimum` pairs at least, and
    the EARLY_CONFIDENCE interval on one side of the goal."""
    return len(pairs) >= max(2, minimum) and verdict(pairs, goal, interval(pairs, EARLY_CONFIDENCE)) != "UNDECIDED"
