"""Figures: the report's own SVG, valid and self-contained, for the model,
every case and combination and the envelopes, shown by Jupyter."""

import xml.etree.ElementTree as ElementTree

import pytest

import planeframe
from frames import portal

SVG = "{http://www.w3.org/2000/svg}"


@pytest.fixture(scope="module")
def results():
    return portal().analyse()


def parsed(figure):
    root = ElementTree.fromstring(figure.svg)
    assert root.tag == SVG + "svg"
    assert "planeframe-figure" in root.get("class").split()
    style = root.find(SVG + "style")
    assert style is not None and "svg.planeframe-figure text" in style.text
    # The style applies to planeframe's figures only, on any page.
    for rule in filter(None, style.text.splitlines()):
        selectors = rule.split("{")[0].split(", ")
        assert all(selector.startswith("svg.planeframe-figure") for selector in selectors), rule
    return root


def texts(root):
    return [element.text for element in root.iter(SVG + "text") if element.text]


@pytest.mark.parametrize("what, of", [
    ("structure", {}), ("loads", {"case": "D"}),
    ("deformed", {"case": "D"}), ("M", {"case": "W"}), ("V", {"combination": "1.2D+1.6W"}),
    ("N", {"combination": "D-W"}), ("reactions", {"case": "W"}),
    ("M", {"envelope": "all"}), ("V", {"envelope": "all"}), ("N", {"envelope": "all"}),
])
def test_every_figure_is_valid_svg_with_its_style(results, what, of):
    figure = results.figure(what, **of)
    root = parsed(figure)
    assert float(root.get("width")) > 0 and texts(root)
    assert figure._repr_svg_() == figure.svg
    assert figure.svg in figure._repr_html_()


def test_the_moment_figure_writes_the_moments_of_the_results(results):
    # The roof load's end moment of the beam, as the figure writes it (four digits).
    end_moment = abs(results["D"].member_end_forces[1, 4])
    labels = texts(parsed(results.figure("M", "D")))
    assert any(label.startswith(f"{end_moment:.4g}"[:4]) for label in labels), labels


def test_a_model_draws_itself_before_it_is_analysed(tmp_path):
    model = portal()
    root = parsed(model.figure())
    assert model._repr_svg_() == model.figure().svg
    assert parsed(model.figure("loads", "W")) is not None
    model.figure("loads", "D").save(tmp_path / "loads.svg")
    assert ElementTree.parse(tmp_path / "loads.svg").getroot().tag == SVG + "svg"
    assert root.get("class")
    assert planeframe.Model()._repr_svg_() is None  # nothing to draw yet


def test_language_and_units(results):
    english = " ".join(texts(parsed(results.figure("M", "D"))))
    japanese = " ".join(texts(parsed(results.figure("M", "D", language="ja"))))
    in_tonnes = " ".join(texts(parsed(results.figure("M", "D", units="tf"))))
    assert english != japanese and english != in_tonnes


@pytest.mark.parametrize("what, of, error", [
    ("moment", {"case": "D"}, ValueError),
    ("loads", {}, ValueError),
    ("M", {}, ValueError),
    ("deformed", {"envelope": "all"}, ValueError),
    ("M", {"case": "X"}, KeyError),
    ("M", {"case": "D", "combination": "D-W"}, ValueError),
    ("M", {"case": "D", "language": "fr"}, ValueError),
    ("M", {"case": "D", "units": "lbf"}, ValueError),
])
def test_a_figure_that_does_not_exist_is_refused(results, what, of, error):
    with pytest.raises(error):
        results.figure(what, **of)
