"""Frames for the tests, built with the public API."""

import planeframe

E = 2.05e8  # kN/m², steel


def portal(span=6.0, height=4.0, w=-10.0, wind=5.0, scale=1.0):
    """A fixed-base portal with a roof load (case D) and wind at the eaves
    (case W), their combination and an envelope."""
    m = planeframe.Model("portal", force="kN", length="m")
    m.material("steel", E=E)
    m.section("column", A=1.2e-2 * scale, I=2.0e-4 * scale)
    m.section("beam", A=8.0e-3 * scale, I=2.35e-4 * scale)
    a, b = m.node(0, 0, "fixed"), m.node(0, height)
    c, d = m.node(span, height), m.node(span, 0, "fixed")
    m.member(a, b, "column", "steel")
    m.member(b, c, "beam", "steel")
    m.member(d, c, "column", "steel")
    m.load_case("D", "dead").distributed(2, w)
    m.load_case("W", "wind").nodal(b, fx=wind)
    m.combination("1.2D+1.6W", {"D": 1.2, "W": 1.6})
    m.combination("D-W", {"D": 1.0, "W": -1.0})
    m.envelope("all", ["1.2D+1.6W", "D-W"])
    return m


def portal_results(params):
    """What a study keeps of one generated portal: every table of every case
    and combination."""
    results = portal(*params).analyse()
    return [(r.displacements.copy(), r.reactions.copy(), r.member_end_forces.copy())
            for r in results.cases + results.combinations]
