"""planeframe.Model: built in code, read and written as a model file or an
input.dat, refused with the core's messages."""

import json
import math
import pickle

import pytest

import planeframe
from conftest import EXAMPLES, GOLDEN_CASES

# Every kind of thing a model says, as a model file.
MODEL_FILE = """{
  "format": "planeframe-model", "version": 1, "title": "Everything once",
  "units": {"force": "kN", "length": "m"},
  "materials": [{"name": "steel", "E": 2.05e8, "alpha": 1.2e-5, "unitWeight": 77.0}],
  "sections": [{"name": "H-400x200", "A": 8.337e-3, "I": 2.35e-4, "depth": 0.4}],
  "nodes": [
    {"x": 0, "y": 0, "support": {"u": "fixed", "v": "fixed", "r": "fixed"}},
    {"x": 0, "y": 4},
    {"x": 6, "y": 4},
    {"x": 6, "y": 0, "support": {"angle": 30, "v": "fixed"}},
    {"x": 9, "y": 4, "support": {"v": {"spring": 5000}}}
  ],
  "members": [
    {"i": 1, "j": 2, "section": "H-400x200", "material": "steel"},
    {"i": 2, "j": 3, "section": "H-400x200", "material": "steel", "releases": {"j": "hinge"}},
    {"i": 4, "j": 3, "section": "H-400x200", "material": "steel"},
    {"i": 3, "j": 5, "section": "H-400x200", "material": "steel"}
  ],
  "loadCases": [
    {"name": "D", "kind": "dead", "selfWeight": 1.0,
     "nodalLoads": [{"node": 2, "fx": 10, "fy": 0, "m": 0}],
     "memberLoads": [
       {"member": 1, "type": "point", "at": 2.0, "direction": "globalY", "value": -10},
       {"member": 1, "type": "moment", "at": 2.0, "value": 5},
       {"member": 2, "type": "distributed", "direction": "globalY", "w": -5},
       {"member": 2, "type": "distributed", "direction": "localY", "from": 1, "to": 3,
        "wStart": -2, "wEnd": -4},
       {"member": 4, "type": "distributed", "direction": "globalY", "projected": true, "w": -1}
     ],
     "temperatureLoads": [{"member": 4, "uniform": 20, "gradient": 10}],
     "settlements": [{"node": 1, "v": -0.01}]},
    {"name": "L", "kind": "live", "nodalLoads": [{"node": 3, "fx": 0, "fy": -20, "m": 0}]}
  ],
  "combinations": [{"name": "1.2D+1.6L", "factors": {"D": 1.2, "L": 1.6}},
                   {"name": "D", "factors": {"D": 1.0}}],
  "envelopes": [{"name": "ULS", "combinations": ["1.2D+1.6L", "D"]}]
}
"""


def everything_in_code():
    m = planeframe.Model("Everything once", force="kN", length="m")
    m.material("steel", E=2.05e8, alpha=1.2e-5, unit_weight=77.0)
    m.section("H-400x200", A=8.337e-3, I=2.35e-4, depth=0.4)
    m.node(0, 0, "fixed")
    m.node(0, 4)
    m.node(6, 4)
    m.node(6, 0, "roller", angle=30)
    m.node(9, 4, v=planeframe.spring(5000))
    m.member(1, 2, "H-400x200", "steel")
    m.member(2, 3, "H-400x200", "steel", hinge_j=True)
    m.member(4, 3, "H-400x200", "steel")
    m.member(3, 5, "H-400x200", "steel")
    dead = m.load_case("D", "dead", self_weight=1.0)
    dead.nodal(2, fx=10)
    dead.point(1, at=2.0, value=-10)
    dead.moment(1, at=2.0, value=5)
    dead.distributed(2, -5)
    dead.distributed(2, w_start=-2, w_end=-4, span=(1, 3), direction="localY")
    dead.distributed(4, -1, projected=True)
    dead.temperature(4, uniform=20, gradient=10)
    dead.settlement(1, v=-0.01)
    m.load_case("L", "live").nodal(3, fy=-20)
    m.combination("1.2D+1.6L", {"D": 1.2, "L": 1.6})
    m.combination("D", {"D": 1.0})
    m.envelope("ULS", ["1.2D+1.6L", "D"])
    return m


def test_a_model_built_in_code_is_the_model_read_from_its_file(tmp_path):
    built = everything_in_code()
    path = tmp_path / "everything.json"
    path.write_text(MODEL_FILE)
    read = planeframe.Model.read(path)
    assert built == read
    assert built.to_json() == read.to_json()
    # Written and read back, either one is the same model again.
    built.write(tmp_path / "written.json")
    assert planeframe.Model.read(tmp_path / "written.json") == read
    assert planeframe.Model.from_json(read.to_json()) == built
    # And their analyses agree to the bit.
    a, b = built.analyse(), read.analyse()
    for name in ("D", "L", "1.2D+1.6L"):
        assert (a[name].displacements == b[name].displacements).all()
        assert (a[name].member_end_forces == b[name].member_end_forces).all()


def test_models_that_differ_are_not_equal():
    other = everything_in_code()
    other.update_section("H-400x200", I=2.36e-4)
    assert other != everything_in_code()
    assert other.copy() == other


@pytest.mark.parametrize("example", ["fixed-fixed-beam", "continuous-beam", "portal-frame", "gable-frame"])
def test_an_input_dat_converts_and_back(example):
    path = EXAMPLES / example / "input.dat"
    model = planeframe.Model.from_input_dat(path)
    assert model.units == {"force": "tf", "length": "m"}
    assert model.to_input_dat() == planeframe.Model.from_input_dat(model.to_input_dat()).to_input_dat()
    assert planeframe.read_model(path) == model


def test_the_fixed_fixed_example_through_the_model_gives_its_closed_form():
    # Span 4 m in two members, w = 1 tf/m, EI = 100: mid deflection
    # wL^4/384EI, end moments wL^2/12, reactions wL/2.
    results = planeframe.Model.from_input_dat(EXAMPLES / "fixed-fixed-beam" / "input.dat").analyse()
    case = results.cases[0]
    assert case.displacements[1, 1] == pytest.approx(-4**4 / 384 / 100, rel=1e-12)
    assert case.reactions[:, 1] == pytest.approx([2.0, 0.0, 2.0], abs=1e-12)
    assert case.member_end_forces[0, 4] == pytest.approx(-4 / 3, rel=1e-12)


# Refusals ------------------------------------------------------------------

def refused(model):
    with pytest.raises(planeframe.ModelError) as caught:
        model.analyse()
    return caught.value


def with_node(**node):
    m = planeframe.Model()
    m.material("steel", E=2e8)
    m.section("s", A=1e-2, I=1e-4)
    m.node(0, 0, "fixed")
    m._document["nodes"].append(node)
    m.member(1, 2, "s", "steel")
    m.load_case("P").nodal(2, fy=-1)
    return m


@pytest.mark.parametrize("change, path", [
    (lambda m: m.member(1, 7, "s", "steel"), "members[1].j"),
    (lambda m: m.member(1, 2, "t", "steel"), "members[1].section"),
    (lambda m: m.section("s", A=1, I=1), "sections[1].name"),
    (lambda m: m.node(math.nan, 0), "nodes[2].x"),
    (lambda m: m.node(0, math.inf), "nodes[2].y"),
    (lambda m: m.case("P").nodal(3, fx=1), "loadCases[0].nodalLoads[1].node"),
    (lambda m: m.case("P").point(1, at=9.0, value=1), "loadCases[0].memberLoads[0].at"),
    (lambda m: m.case("P").settlement(2, v=0.01), "loadCases[0].settlements[0].v"),
    (lambda m: m.combination("C", {"Q": 1.0}), "combinations[0].factors.Q"),
    (lambda m: m.load_case("P"), "loadCases[1].name"),
    (lambda m: m._document["members"][0].update(releases={"j": "pin"}), "members[0].releases.j"),
    (lambda m: m._document["nodes"][1].update(z=0), "nodes[1]"),
])
def test_a_refusal_names_its_place(change, path):
    m = with_node(x=3, y=0)
    change(m)
    error = refused(m)
    assert isinstance(error, ValueError)
    assert error.path == path
    assert str(error) == f"{path}: {error.what}" and error.what
    copy = pickle.loads(pickle.dumps(error))  # as a Dask worker sends it back
    assert (type(copy), str(copy), copy.path, copy.what) == (type(error), str(error), error.path, error.what)


def test_text_that_is_not_json_is_refused():
    with pytest.raises(planeframe.ModelError):
        planeframe.Model.from_json("{\"format\": ")
    with pytest.raises(planeframe.ModelError) as caught:
        planeframe.Model.from_json(json.dumps({"format": "planeframe-model", "version": 2}))
    assert caught.value.path == "version"


def test_a_mechanism_names_its_node_and_freedom():
    m = with_node(x=3, y=0)
    m._document["members"][0]["releases"] = {"i": "hinge"}
    with pytest.raises(planeframe.MechanismError) as caught:
        m.analyse()
    error = caught.value
    assert str(error).startswith("the structure is unstable (a mechanism or a missing support)")
    assert (error.node, error.freedom) in {(1, 2), (2, 2)}
    assert f"at node {error.node}" in str(error)
    copy = pickle.loads(pickle.dumps(error))
    assert (type(copy), str(copy), copy.node, copy.freedom) == (type(error), str(error), error.node, error.freedom)


def test_a_refused_input_dat_gives_planeframes_message():
    with pytest.raises(planeframe.ModelError) as caught:
        planeframe.Model.from_input_dat(GOLDEN_CASES / "member-of-zero-length" / "input.dat")
    assert str(caught.value).startswith("velnor: severe (104): line 7: member 2 has zero length")


def test_what_input_dat_cannot_say_is_listed():
    m = everything_in_code()
    with pytest.raises(planeframe.ModelError) as caught:
        m.to_input_dat()
    assert "members[1].releases.j" in str(caught.value)


def test_a_support_shorthand_that_does_not_exist_is_a_python_error():
    with pytest.raises(ValueError, match="support 'clamped'"):
        planeframe.Model().node(0, 0, "clamped")
