#!/usr/bin/env python3
"""Whether two simulator runs play alike: compares the per-game columns of two
`mergelane simulate --csv` files with two-sample tests that assume no distribution.

    python3 tools/compare-games.py before.csv after.csv

For each figure it prints the mean, median and 90th percentile of both runs, the
Mann-Whitney U test's two-sided p-value (normal approximation with the tie correction)
and the two-sample Kolmogorov-Smirnov test's (asymptotic). A small p-value (below 0.05)
says the two runs are unlikely to come from the same play. Python's standard library only.
"""
import csv
import math
import sys

COLUMNS = [
    ("score", "score"),
    ("highest", "highest cube"),
    ("throws", "throws"),
    ("merges_per_throw", "merges per throw"),
    ("heavy_seen", "heavy cubes seen"),
    ("chain_payments", "chain payments"),
    ("coins_earned", "coins earned"),
    ("game_over", "game over"),
]


def read(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    if not rows:
        sys.exit(f"{path}: no games")
    missing = [c for c, _ in COLUMNS if c not in rows[0]]
    if missing:
        sys.exit(f"{path}: no column {', '.join(missing)}")
    return {c: [float(r[c]) for r in rows] for c, _ in COLUMNS}


def percentile(values, share):
    """The value that `share` of the games reach or stay below (nearest rank)."""
    ordered = sorted(values)
    rank = max(1, math.ceil(share * len(ordered)))
    return ordered[rank - 1]


def median(values):
    ordered = sorted(values)
    n = len(ordered)
    return (ordered[(n - 1) // 2] + ordered[n // 2]) / 2


def mann_whitney(x, y):
    """Two-sided p-value of the Mann-Whitney U test, normal approximation with ties."""
    n1, n2 = len(x), len(y)
    pooled = sorted([(v, 0) for v in x] + [(v, 1) for v in y])
    ranks_x = 0.0
    ties = 0.0
    i = 0
    while i < len(pooled):
        j = i
        while j < len(pooled) and pooled[j][0] == pooled[i][0]:
            j += 1
        rank = (i + 1 + j) / 2  # mean of the ranks i+1 .. j
        ranks_x += rank * sum(1 for k in range(i, j) if pooled[k][1] == 0)
        t = j - i
        ties += t**3 - t
        i = j
    u = ranks_x - n1 * (n1 + 1) / 2
    n = n1 + n2
    var = n1 * n2 / 12 * ((n + 1) - ties / (n * (n - 1)))
    if var <= 0:
        return 1.0  # every game gave the same value on both sides
    z = (abs(u - n1 * n2 / 2) - 0.5) / math.sqrt(var)
    return min(1.0, math.erfc(max(z, 0) / math.sqrt(2)))


def kolmogorov_smirnov(x, y):
    """Two-sided asymptotic p-value of the two-sample Kolmogorov-Smirnov test."""
    xs, ys = sorted(x), sorted(y)
    n1, n2 = len(xs), len(ys)
    i = j = 0
    d = 0.0
    while i < n1 and j < n2:
        v = min(xs[i], ys[j])
        while i < n1 and xs[i] == v:
            i += 1
        while j < n2 and ys[j] == v:
            j += 1
        d = max(d, abs(i / n1 - j / n2))
    ne = n1 * n2 / (n1 + n2)
    lam = (math.sqrt(ne) + 0.12 + 0.11 / math.sqrt(ne)) * d
    if lam < 1e-9:
        return 1.0
    p = 2 * sum((-1) ** (k - 1) * math.exp(-2 * k * k * lam * lam) for k in range(1, 101))
    return max(0.0, min(1.0, p))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: python3 tools/compare-games.py before.csv after.csv")
    a, b = read(sys.argv[1]), read(sys.argv[2])
    n1, n2 = len(a["score"]), len(b["score"])
    print(f"{n1} games against {n2} games")
    head = ("", "mean", "", "median", "", "p90", "", "Mann-Whitney", "KS")
    print("%-18s %10s %10s %10s %10s %10s %10s %13s %8s" % head)
    print("%-18s %10s %10s %10s %10s %10s %10s %13s %8s" %
          ("", "before", "after", "before", "after", "before", "after", "p", "p"))
    for column, name in COLUMNS:
        x, y = a[column], b[column]
        print("%-18s %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %13.3f %8.3f" %
              (name, sum(x) / n1, sum(y) / n2, median(x), median(y), percentile(x, 0.9),
               percentile(y, 0.9), mann_whitney(x, y), kolmogorov_smirnov(x, y)))


if __name__ == "__main__":
    main()
