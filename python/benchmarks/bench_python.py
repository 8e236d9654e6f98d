"""planeframe from Python, timed (`make bench-python`; not a test).

1. A regular frame of 1,025 nodes (24 bays, 40 storeys, 1,960 members) with
   three load cases and two combinations, built from Python node by node and
   member by member, then analysed: the times of building, of the core's
   reading of the model, of the analysis and of the whole, the median of
   several runs.
2. 10,000 small frames, the bundled examples with their sections varied,
   each analysed through map_models with 1 and 2 workers, in threads and on
   a Dask LocalCluster: frames per second.
"""

import pathlib
import statistics
import sys
import time

import planeframe

REPOSITORY = pathlib.Path(__file__).resolve().parents[2]
EXAMPLES = ["fixed-fixed-beam", "continuous-beam", "portal-frame", "gable-frame"]


def regular_frame(bays=24, storeys=40, span=6.0, height=3.5):
    m = planeframe.Model("regular frame", force="kN", length="m")
    m.material("steel", E=2.05e8)
    m.section("column", A=2.187e-2, I=6.66e-4)
    m.section("beam", A=9.543e-3, I=3.29e-4)
    dead, live, wind = m.load_case("D", "dead"), m.load_case("L", "live"), m.load_case("W", "wind")
    below = [m.node(bay * span, 0.0, "fixed") for bay in range(bays + 1)]
    for storey in range(1, storeys + 1):
        level = [m.node(bay * span, storey * height) for bay in range(bays + 1)]
        for a, b in zip(below, level):
            m.member(a, b, "column", "steel")
        for a, b in zip(level, level[1:]):
            beam = m.member(a, b, "beam", "steel")
            dead.distributed(beam, -25.0)
            live.distributed(beam, -12.0)
        wind.nodal(level[0], fx=20.0)
        below = level
    m.combination("1.2D+1.6L", {"D": 1.2, "L": 1.6})
    m.combination("D+L+W", {"D": 1.0, "L": 1.0, "W": 1.0})
    return m


def median_ms(times):
    return 1000 * statistics.median(times)


def bench_large_frame(runs=15):
    """The median wall time of each step, and of the process's CPU time (the
    same work, less what other programs on the machine take from it)."""
    steps = {"build": [], "read": [], "analyse": [], "whole": []}
    cpu = {key: [] for key in steps}
    for _ in range(runs):
        for clock, table in ((time.perf_counter, steps), (time.process_time, cpu)):
            t0 = clock()
            model = regular_frame()
            t1 = clock()
            compiled = model._compile()  # what model.analyse() does, in its two steps
            t2 = clock()
            results = planeframe.Results(model, compiled, compiled.analyse())
            sway = results["D+L+W"].displacements[:, 0].max()
            t3 = clock()
            table["build"].append(t1 - t0)
            table["read"].append(t2 - t1)
            table["analyse"].append(t3 - t2)
            table["whole"].append(t3 - t0)
    print(f"1,025-node frame ({model.node_count} nodes, {model.member_count} members, 3 cases, "
          f"2 combinations; largest sway {sway:.4f} m), {runs} runs:")
    print(f"  {'':<46} {'wall, median':>12} {'best':>7} {'CPU, median':>12}")
    for key, what in (("build", "built in Python"), ("read", "read by the core (JSON text, ReadModelFile)"),
                      ("analyse", "analysed (AnalyseFrame, the tables)"),
                      ("whole", "built and analysed (target: under 30 ms)")):
        print(f"  {what:<46} {median_ms(steps[key]):9.1f} ms {1000 * min(steps[key]):4.1f} ms "
              f"{median_ms(cpu[key]):9.1f} ms")
    return median_ms(steps["whole"])


def example_models():
    return [planeframe.Model.from_input_dat(REPOSITORY / "examples" / name / "input.dat") for name in EXAMPLES]


class VariedExample:
    """One frame of the study: a bundled example with every section's A and
    I scaled, analysed; returns its largest displacement."""

    def __init__(self, models):
        self.models = models

    def __call__(self, params):
        example, scale = params
        model = self.models[example].copy()
        for section in model.sections:
            model.update_section(section["name"], A=section["A"] * scale, I=section["I"] * scale)
        return float(abs(model.analyse().cases[0].displacements).max())


def bench_many(count=10_000):
    fn = VariedExample(example_models())
    params = [(k % len(EXAMPLES), 0.5 + (k % 101) / 100) for k in range(count)]
    serial = None
    rows = []
    for workers in (1, 2):
        start = time.perf_counter()
        values = planeframe.map_models(fn, params, max_workers=workers)
        seconds = time.perf_counter() - start
        serial = serial or values
        assert values == serial
        rows.append((f"threads, {workers}", seconds))
    try:
        from dask.distributed import Client, LocalCluster
    except ImportError:
        print("  (dask.distributed not installed: no cluster rows)")
        LocalCluster = None
    if LocalCluster is not None:
        for workers in (1, 2):
            with LocalCluster(n_workers=workers, threads_per_worker=1, dashboard_address=None,
                              silence_logs=40) as cluster, Client(cluster) as client:
                planeframe.map_models(fn, params[:100], client=client)  # workers started and warm
                start = time.perf_counter()
                values = planeframe.map_models(fn, params, client=client)
                seconds = time.perf_counter() - start
                assert values == serial
                rows.append((f"Dask LocalCluster, {workers}", seconds))
    print(f"{count:,} small frames (the 4 bundled examples, sections scaled 0.5 to 1.5) through map_models:")
    for where, seconds in rows:
        print(f"  {where:<24} {seconds:6.2f} s   {count / seconds:8.0f} frames/s")


def main():
    print(f"planeframe {planeframe.__version__}, Python {sys.version.split()[0]}")
    bench_large_frame()
    bench_many()


if __name__ == "__main__":
    main()
