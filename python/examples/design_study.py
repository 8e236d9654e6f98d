"""A design study on a Dask cluster: the lightest beam and column sections of
a 10-storey, 3-bay steel frame whose storey drifts under wind stay within
h/200, every candidate analysed by planeframe.

    python3 design_study.py                      # a LocalCluster of 2 workers
    python3 design_study.py --threads            # threads of this process
    python3 design_study.py --scheduler tcp://scheduler.example:8786

The same `map_models` call runs the candidates in threads, on the local
cluster or on a real cluster's scheduler: only the client changes. Each
worker needs planeframe installed (the same version).
"""

import argparse
import itertools
import time

import planeframe

STOREYS, BAYS = 10, 3
STOREY_HEIGHT, BAY_WIDTH = 3.5, 6.0  # m
E = 2.05e8  # kN/m², steel
STEEL_DENSITY = 7.85  # t/m³
DRIFT_LIMIT = 1 / 200

# Rolled H-sections: (name, A m², I m⁴ about the strong axis).
BEAMS = [("H-350x175", 62.91e-4, 13500e-8), ("H-400x200", 83.37e-4, 23500e-8),
         ("H-450x200", 95.43e-4, 32900e-8), ("H-500x200", 112.2e-4, 46800e-8),
         ("H-600x200", 131.7e-4, 75600e-8)]
COLUMNS = [("H-250x250", 91.43e-4, 10700e-8), ("H-300x300", 118.4e-4, 20200e-8),
           ("H-350x350", 171.9e-4, 39800e-8), ("H-400x400", 218.7e-4, 66600e-8),
           ("H-414x405", 295.4e-4, 92800e-8)]


def frame(beam, lower_columns, upper_columns):
    """The frame with these sections: the columns of storeys 1-5 and 6-10
    chosen apart; dead and live loads on the beams, wind at every floor."""
    m = planeframe.Model("10-storey frame", force="kN", length="m")
    m.material("steel", E=E)
    for name, area, inertia in {beam, lower_columns, upper_columns}:
        m.section(name, A=area, I=inertia)
    levels = [[m.node(bay * BAY_WIDTH, 0.0, "fixed") for bay in range(BAYS + 1)]]
    for storey in range(1, STOREYS + 1):
        levels.append([m.node(bay * BAY_WIDTH, storey * STOREY_HEIGHT) for bay in range(BAYS + 1)])
    dead, live, wind = m.load_case("D", "dead"), m.load_case("L", "live"), m.load_case("W", "wind")
    for storey in range(1, STOREYS + 1):
        column = lower_columns if storey <= STOREYS // 2 else upper_columns
        for below, above in zip(levels[storey - 1], levels[storey]):
            m.member(below, above, column[0], "steel")
        for left, right in zip(levels[storey], levels[storey][1:]):
            beam_member = m.member(left, right, beam[0], "steel")
            dead.distributed(beam_member, -25.0)
            live.distributed(beam_member, -12.0)
        wind.nodal(levels[storey][0], fx=60.0 if storey < STOREYS else 30.0)
    m.combination("D+L", {"D": 1.0, "L": 1.0})
    m.combination("D+W", {"D": 1.0, "W": 1.0})
    return m, [level[0] for level in levels]


def steel_tonnes(beam, lower_columns, upper_columns):
    columns = (lower_columns[1] + upper_columns[1]) * (STOREYS // 2) * (BAYS + 1) * STOREY_HEIGHT
    return STEEL_DENSITY * (columns + beam[1] * STOREYS * BAYS * BAY_WIDTH)


def candidate(sections):
    """The largest storey drift ratio under wind and the largest beam moment
    under dead + live of one choice of sections."""
    model, left_line = frame(*sections)
    results = model.analyse()
    sway = results["W"].displacements[[node - 1 for node in left_line], 0]
    drift = max(abs(upper - lower) for lower, upper in zip(sway, sway[1:])) / STOREY_HEIGHT
    moment = results["D+L"].extreme("M")
    return {"sections": [s[0] for s in sections], "drift": drift,
            "moment": max(moment.max, -moment.min), "tonnes": steel_tonnes(*sections)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scheduler", help="address of a Dask scheduler (default: a LocalCluster)")
    parser.add_argument("--workers", type=int, default=2, help="workers of the LocalCluster")
    parser.add_argument("--threads", action="store_true", help="threads of this process, no Dask")
    args = parser.parse_args()

    designs = [(b, lo, up) for b, lo, up in itertools.product(BEAMS, COLUMNS, COLUMNS)
               if lo[2] >= up[2]]  # the lower columns at least as stiff as the upper ones
    if args.threads:
        start = time.perf_counter()
        rows = planeframe.map_models(candidate, designs)
        seconds = time.perf_counter() - start
        where = "threads"
    else:
        from dask.distributed import Client, LocalCluster
        if args.scheduler:
            client, cluster = Client(args.scheduler), None
        else:
            cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, dashboard_address=None)
            client = Client(cluster)
        with client:
            start = time.perf_counter()
            rows = planeframe.map_models(candidate, designs, client=client)
            seconds = time.perf_counter() - start
            where = f"{len(client.scheduler_info()['workers'])} Dask workers"
        if cluster is not None:
            cluster.close()

    passing = sorted((row for row in rows if row["drift"] <= DRIFT_LIMIT), key=lambda row: row["tonnes"])
    print(f"{len(designs)} designs of a {STOREYS}-storey, {BAYS}-bay frame analysed on {where} "
          f"in {seconds:.2f} s; {len(passing)} keep the storey drift within h/200")
    print(f"{'beams':<11}{'columns 1-5':<13}{'columns 6-10':<14}{'drift':>9}{'M (kN·m)':>10}{'steel (t)':>11}")
    for row in passing[:5]:
        beam, lower, upper = row["sections"]
        print(f"{beam:<11}{lower:<13}{upper:<14}{'1/%d' % round(1 / row['drift']):>9}"
              f"{row['moment']:>10.1f}{row['tonnes']:>11.1f}")
    if not passing:
        raise SystemExit("no design keeps the drift within the limit")


if __name__ == "__main__":
    main()
