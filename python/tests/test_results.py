"""model.analyse(): closed forms through the Python API, the tables, the
forces along a member, extremes, envelopes, DataFrames, and threads."""

from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

import planeframe
from frames import E, portal

I = 2.0e-4  # noqa: E741 (a second moment of area)


def propped_cantilever(span, at, load):
    m = planeframe.Model("propped cantilever")
    m.material("steel", E=E)
    m.section("s", A=1e-2, I=I)
    m.node(0, 0, "fixed")
    m.node(span, 0, "roller")
    m.member(1, 2, "s", "steel")
    m.load_case("P").point(1, at=at, value=-load)
    return m


def test_a_propped_cantilever_under_a_point_load_between_its_nodes():
    L, a, P = 6.0, 2.0, 30.0
    b = L - a
    prop = P * a**2 * (3 * L - a) / (2 * L**3)
    fixed_end_moment = P * a * b * (L + b) / (2 * L**2)
    results = propped_cantilever(L, a, P).analyse()
    case = results["P"]
    assert case.reactions[1, 1] == pytest.approx(prop, rel=1e-12)
    assert case.reactions[0, 1] == pytest.approx(P - prop, rel=1e-12)
    assert abs(case.reactions[0, 2]) == pytest.approx(fixed_end_moment, rel=1e-12)
    member = results.member(1)
    # The moment is linear on each side of the load, zero at the prop.
    assert abs(member.M(L)) < 1e-9 * fixed_end_moment
    assert abs(member.M(a)) == pytest.approx(prop * b, rel=1e-12)
    xs = np.linspace(a, L, 7)
    assert np.abs(member.M(xs)) == pytest.approx(prop * (L - xs), rel=1e-12, abs=1e-9)
    assert member.M(xs).shape == (7,) and isinstance(member.M(1.0), float)
    assert member.M(np.array([[0.0, a], [a, L]])).shape == (2, 2)
    # The shear jumps by P at the load.
    assert abs(member.V(a + 1e-9) - member.V(a - 1e-9)) == pytest.approx(P, rel=1e-6)
    # Extremes and where they are: |M| largest at the fixed end or under the load.
    extreme = member.extremes["M"]
    assert {extreme.x_max, extreme.x_min} <= {0.0, a, L}
    governing = case.extreme("M")
    assert governing.max_member == 1 and governing.min_member == 1
    with pytest.raises(ValueError, match="outside member 1"):
        member.M(L + 0.5)


def test_a_three_hinged_portal_under_a_uniform_load_on_its_beam():
    L, h, w = 8.0, 4.0, 12.0
    m = planeframe.Model("three-hinged portal")
    m.material("steel", E=E)
    m.section("s", A=1e-2, I=I)
    m.node(0, 0, "pinned")
    m.node(0, h)
    m.node(L / 2, h)
    m.node(L, h)
    m.node(L, 0, "pinned")
    m.member(1, 2, "s", "steel")
    m.member(2, 3, "s", "steel", hinge_j=True)
    m.member(3, 4, "s", "steel")
    m.member(5, 4, "s", "steel")
    roof = m.load_case("roof")
    roof.distributed(2, -w)
    roof.distributed(3, -w)
    case = m.analyse()["roof"]
    H = w * L**2 / (8 * h)
    assert case.reactions[0, 0] == pytest.approx(H, rel=1e-10)
    assert case.reactions[4, 0] == pytest.approx(-H, rel=1e-10)
    assert case.reactions[[0, 4], 1] == pytest.approx([w * L / 2] * 2, rel=1e-10)
    # No moment at the hinge; H h at the knees.
    assert abs(case.member(2).M(L / 2)) < 1e-8 * H * h
    assert abs(case.member(1).M(h)) == pytest.approx(H * h, rel=1e-10)
    assert case.equilibrium_residual < 1e-10


def test_a_combination_is_the_factored_sum_of_its_cases_and_an_envelope_their_extremes():
    results = portal().analyse()
    D, W = results["D"], results["W"]
    for name, (d, w) in {"1.2D+1.6W": (1.2, 1.6), "D-W": (1.0, -1.0)}.items():
        combination = results[name]
        assert combination.kind == "combination"
        for table in ("displacements", "reactions", "member_end_forces"):
            expected = d * getattr(D, table) + w * getattr(W, table)
            assert getattr(combination, table) == pytest.approx(expected, rel=1e-12, abs=1e-12)
        xs = np.linspace(0, 6, 13)
        assert combination.member(2).M(xs) == pytest.approx(d * D.member(2).M(xs) + w * W.member(2).M(xs),
                                                            rel=1e-12, abs=1e-9)
    envelope = results.envelope("all")
    both = np.stack([results["1.2D+1.6W"].displacements, results["D-W"].displacements])
    assert (envelope.displacements["max"] == both.max(axis=0)).all()
    assert (envelope.displacements["min"] == both.min(axis=0)).all()
    governing = envelope.governing(envelope.displacements["max_combination"])
    assert set(governing.ravel()) <= {"1.2D+1.6W", "D-W"}
    stations = envelope.stations(2)
    assert stations["x"][0] == 0.0 and stations["x"][-1] == pytest.approx(6.0)
    assert (stations["M"]["max"] >= stations["M"]["min"]).all()


def test_tables_are_read_only_views_that_outlive_their_results():
    case = portal().analyse()["D"]
    table = case.displacements
    del case
    assert table.shape == (4, 3) and not table.flags.writeable
    with pytest.raises(ValueError):
        table[0, 0] = 1.0
    assert table[1, 0] != 0.0


def test_a_result_asks_for_its_name_when_the_model_has_several():
    results = portal().analyse()
    with pytest.raises(ValueError, match="name the load case"):
        results.member(1)
    with pytest.raises(KeyError):
        results["X"]
    with pytest.raises(IndexError):
        results["D"].member(4)


def test_dataframes_where_pandas_is_installed():
    pandas = pytest.importorskip("pandas")
    results = portal().analyse()
    frame = results["D"].to_dataframe("member_end_forces")
    assert list(frame.columns) == ["N1", "N2", "S1", "S2", "M1", "M2"]
    assert frame.index[0] == 1 and len(frame) == 3
    stacked = results.to_dataframe("displacements")
    assert isinstance(stacked, pandas.DataFrame) and len(stacked) == 4 * 4
    assert set(stacked["result"]) == {"D", "W", "1.2D+1.6W", "D-W"}


def test_threads_give_the_results_of_one_thread():
    params = [(6.0 + k / 10, 4.0 + k / 20, -10.0 - k, 5.0 + k) for k in range(40)]

    def analyse(p):
        results = portal(*p).analyse()
        return [(r.displacements.copy(), r.member_end_forces.copy()) for r in results.cases + results.combinations]

    serial = [analyse(p) for p in params]
    with ThreadPoolExecutor(max_workers=4) as pool:
        threaded = list(pool.map(analyse, params * 2))
    for one, other in zip(serial * 2, threaded):
        for (d1, f1), (d2, f2) in zip(one, other):
            assert (d1 == d2).all() and (f1 == f2).all()
