"""A frame model built in code, or read from a model file or an ``input.dat``.

A :class:`Model` holds the model file's document as it is being built
(``"format": "planeframe-model"``, version 1). The core's reader checks it
whenever the model is analysed or written, so a model built here is refused
exactly as the same file would be, with the same message naming the place
(``members[3].j: ...``): nodes, members and cases are numbered from 1 in the
order they were added, and the places in messages count from 0 as the file's
lists do.
"""

import json
import math
import os
import pickle

from . import _planeframe
from ._legacy import input_bytes_and_directory

FORMAT = "planeframe-model"
VERSION = 1

# Support shorthands: the freedoms each one fixes.
SUPPORTS = {
    "free": (),
    "fixed": ("u", "v", "r"),
    "pinned": ("u", "v"),
    "roller": ("v",),
}


def spring(stiffness):
    """A spring support of one freedom: force/length for u and v,
    moment/radian for r."""
    return {"spring": stiffness}


def _support_of(support, u, v, r, angle):
    if support is None:
        support = "free"
    if isinstance(support, dict):
        held = dict(support)
    elif support in SUPPORTS:
        held = {freedom: "fixed" for freedom in SUPPORTS[support]}
    else:
        raise ValueError(f"support {support!r}: expected one of {', '.join(SUPPORTS)} or a dict")
    for name, value in (("u", u), ("v", v), ("r", r)):
        if value is not None:
            held[name] = value
    if angle is not None:
        held = {"angle": angle, **held}
    return held or None


def _copied(document):
    """A deep copy of a document of JSON values (several times faster than
    copy.deepcopy, which a parameter study calls for every frame)."""
    return pickle.loads(pickle.dumps(document, pickle.HIGHEST_PROTOCOL))


def _finite_json(document):
    """The document as JSON text. A number that is not finite, which JSON
    cannot say, is written as one beyond the range of a double, so that the
    core's reader refuses it at its place."""
    try:
        return json.dumps(document, allow_nan=False, ensure_ascii=False, separators=(",", ":"))
    except ValueError:
        pass
    markers = {}

    def replace(value):
        if isinstance(value, float) and not math.isfinite(value):
            marker = f"\x00nonfinite{len(markers)}\x00"
            markers[marker] = "-1e999" if value < 0 else "1e999"
            return marker
        if isinstance(value, dict):
            return {key: replace(item) for key, item in value.items()}
        if isinstance(value, (list, tuple)):
            return [replace(item) for item in value]
        return value

    text = json.dumps(replace(document), ensure_ascii=False, separators=(",", ":"))
    for marker, number in markers.items():
        text = text.replace(json.dumps(marker, ensure_ascii=False), number)
    return text


class LoadCase:
    """One load case of a model, to add loads to. Nodes and members are
    named by their numbers (from 1); distances along a member from its end
    i; directions ``"globalX"``, ``"globalY"``, ``"localX"``, ``"localY"``."""

    def __init__(self, model, case):
        self._model = model
        self._case = case

    @property
    def name(self):
        return self._case["name"]

    def _add(self, key, load):
        self._case.setdefault(key, []).append(load)
        return self

    def nodal(self, node, fx=0.0, fy=0.0, m=0.0):
        """Forces along global x and y and a moment (counterclockwise) at a node."""
        return self._add("nodalLoads", {"node": node, "fx": fx, "fy": fy, "m": m})

    def point(self, member, at, value, direction="globalY"):
        """A point force at distance ``at`` along a member."""
        return self._add("memberLoads", {"member": member, "type": "point", "at": at,
                                         "direction": direction, "value": value})

    def moment(self, member, at, value):
        """A point moment (counterclockwise) at distance ``at`` along a member."""
        return self._add("memberLoads", {"member": member, "type": "moment", "at": at, "value": value})

    def distributed(self, member, w=None, *, w_start=None, w_end=None, span=None,
                    direction="globalY", projected=False):
        """A distributed load: uniform ``w``, or linear from ``w_start`` to
        ``w_end``; over the whole member, or over ``span=(from, to)``; per
        length of member, or of its projection (``projected``, a global
        direction only)."""
        load = {"member": member, "type": "distributed", "direction": direction}
        if span is not None:
            load["from"], load["to"] = span
        if w is not None:
            load["w"] = w
        if w_start is not None:
            load["wStart"] = w_start
        if w_end is not None:
            load["wEnd"] = w_end
        if projected:
            load["projected"] = True
        return self._add("memberLoads", load)

    def temperature(self, member, uniform=0.0, gradient=0.0):
        """A change of temperature of a whole member: uniform, and the
        difference of its +y face over its -y face (kelvin)."""
        return self._add("temperatureLoads", {"member": member, "uniform": uniform, "gradient": gradient})

    def settlement(self, node, u=None, v=None, r=None):
        """Prescribed displacements of fixed freedoms, in the support's axes."""
        load = {"node": node}
        for name, value in (("u", u), ("v", v), ("r", r)):
            if value is not None:
                load[name] = value
        return self._add("settlements", load)


class Model:
    """A plane frame: nodes, supports, sections, materials, members with
    their releases, load cases, combinations and envelopes.

    >>> m = Model("Cantilever", force="kN", length="m")
    >>> m.material("steel", E=2.05e8)
    >>> m.section("H-300", A=1.2e-2, I=2.0e-4)
    >>> a, b = m.node(0, 0, "fixed"), m.node(3, 0)
    >>> m.member(a, b, "H-300", "steel")
    >>> m.load_case("P").nodal(b, fy=-10)
    >>> results = m.analyse()
    """

    def __init__(self, title="", *, force="kN", length="m"):
        self._document = {
            "format": FORMAT, "version": VERSION, "title": title,
            "units": {"force": force, "length": length},
            "materials": [], "sections": [], "nodes": [], "members": [], "loadCases": [],
        }

    # Reading and writing ------------------------------------------------

    @classmethod
    def from_json(cls, text):
        """A model from a model file's text (ModelError when the core's reader refuses it)."""
        if isinstance(text, (bytes, bytearray)):
            text = bytes(text).decode("utf-8")
        _planeframe.compile_model(text)
        model = cls.__new__(cls)
        model._document = json.loads(text)
        return model

    @classmethod
    def read(cls, path):
        """A model from a model file."""
        with open(path, "rb") as file:
            return cls.from_json(file.read())

    @classmethod
    def from_input_dat(cls, source, *, directory=None):
        """A model from an ``input.dat`` (bytes or a path), read as planeframe
        reads it and converted without loss (ModelError with planeframe's
        message when it refuses the file)."""
        data, folder = input_bytes_and_directory(source, directory)
        return cls.from_json(_planeframe.model_from_input_dat(data, folder))

    def to_json(self):
        """The model file's text, as the core writes it (indented, every
        number in the shortest form that reads back to the same double)."""
        return self._compile().to_json()

    def write(self, path):
        """Writes the model file."""
        text = self.to_json()
        with open(path, "w", encoding="utf-8", newline="\n") as file:
            file.write(text)

    def to_input_dat(self):
        """The bytes of an ``input.dat`` that planeframe reads as this model,
        or ModelError listing what the model says that input.dat cannot."""
        return self._compile().to_input_dat()

    def as_dict(self):
        """A copy of the model file's document as built."""
        return _copied(self._document)

    def copy(self):
        """An independent copy, to vary."""
        model = Model.__new__(Model)
        model._document = _copied(self._document)
        return model

    def _compile(self):
        return _planeframe.compile_model(_finite_json(self._document))

    def check(self):
        """Raises ModelError when the core's reader refuses the model."""
        self._compile()

    def analyse(self):
        """Solves every load case, combination and envelope (without holding
        the GIL: several models may be analysed in threads at once). Raises
        ModelError for a model refused, MechanismError for a mechanism."""
        from ._results import Results
        compiled = self._compile()
        return Results(self, compiled, compiled.analyse())

    def figure(self, what="structure", case=None, *, language="en", units=None):
        """The report's drawing of the model as SVG (shown inline in
        Jupyter): ``"structure"``, or ``"loads"`` of the case named."""
        from ._figures import figure_of
        names = {"case": self.case_names, "combination": [], "envelope": []}
        return figure_of(self._compile(), names, what, case, None, None, language, units)

    def _repr_svg_(self):
        # A model still being built shows as text until the core reads it.
        from ._errors import ModelError
        try:
            return self.figure()._repr_svg_()
        except ModelError:
            return None

    def __eq__(self, other):
        if not isinstance(other, Model):
            return NotImplemented
        return self.to_json() == other.to_json()

    __hash__ = None

    def __repr__(self):
        d = self._document
        return (f"<planeframe.Model {d.get('title', '')!r}: {len(d['nodes'])} nodes, "
                f"{len(d['members'])} members, {len(d['loadCases'])} load cases>")

    # Building -----------------------------------------------------------

    @property
    def title(self):
        return self._document.get("title", "")

    @property
    def units(self):
        return dict(self._document["units"])

    @property
    def node_count(self):
        return len(self._document["nodes"])

    @property
    def member_count(self):
        return len(self._document["members"])

    @property
    def section_names(self):
        return [section["name"] for section in self._document["sections"]]

    @property
    def material_names(self):
        return [material["name"] for material in self._document["materials"]]

    @property
    def sections(self):
        """The sections as the file gives them (copies): name, A, I, depth."""
        return [dict(section) for section in self._document["sections"]]

    @property
    def materials(self):
        """The materials as the file gives them (copies): name, E, alpha, unitWeight."""
        return [dict(material) for material in self._document["materials"]]

    @property
    def case_names(self):
        return [case["name"] for case in self._document["loadCases"]]

    def material(self, name, E, *, alpha=None, unit_weight=None):
        """A material: modulus E (force/length²), optionally the thermal
        expansion alpha (per kelvin) and the unit weight (force/length³)."""
        material = {"name": name, "E": E}
        if alpha is not None:
            material["alpha"] = alpha
        if unit_weight is not None:
            material["unitWeight"] = unit_weight
        self._document["materials"].append(material)
        return name

    def section(self, name, A, I, *, depth=None):  # noqa: E741 (the section's I)
        """A section: area A, second moment of area I, optionally its depth."""
        section = {"name": name, "A": A, "I": I}
        if depth is not None:
            section["depth"] = depth
        self._document["sections"].append(section)
        return name

    def update_section(self, name, **values):
        """Changes values (A, I, depth) of the section named."""
        self._update("sections", name, values)

    def update_material(self, name, **values):
        """Changes values (E, alpha, unitWeight) of the material named."""
        self._update("materials", name, values)

    def _update(self, key, name, values):
        for item in self._document[key]:
            if item["name"] == name:
                item.update(values)
                return
        raise KeyError(f"no {key[:-1]} named {name!r}")

    def node(self, x, y, support=None, *, u=None, v=None, r=None, angle=None):
        """A node at (x, y); returns its number. ``support``: ``"fixed"``,
        ``"pinned"``, ``"roller"`` (v held), ``"free"`` or a dict of the file;
        ``u``, ``v``, ``r`` each ``"fixed"``, ``"free"`` or :func:`spring`;
        ``angle`` turns the support's axes counterclockwise (degrees)."""
        node = {"x": x, "y": y}
        held = _support_of(support, u, v, r, angle)
        if held:
            node["support"] = held
        self._document["nodes"].append(node)
        return len(self._document["nodes"])

    def support(self, node, support=None, *, u=None, v=None, r=None, angle=None):
        """Sets the support of a node already added (replacing any)."""
        held = _support_of(support, u, v, r, angle)
        entry = self._document["nodes"][node - 1]
        entry.pop("support", None)
        if held:
            entry["support"] = held

    def member(self, i, j, section, material, *, hinge_i=False, hinge_j=False):
        """A member from node i to node j; returns its number. ``hinge_i``,
        ``hinge_j``: a moment hinge at that end."""
        member = {"i": i, "j": j, "section": section, "material": material}
        releases = {}
        if hinge_i:
            releases["i"] = "hinge"
        if hinge_j:
            releases["j"] = "hinge"
        if releases:
            member["releases"] = releases
        self._document["members"].append(member)
        return len(self._document["members"])

    def load_case(self, name, kind="other", *, self_weight=None):
        """A load case (kind: dead, live, snow, wind, seismic, other), to
        which loads are added; ``self_weight``, a factor on the members'
        weight along global -y."""
        case = {"name": name, "kind": kind}
        if self_weight is not None:
            case["selfWeight"] = self_weight
        self._document["loadCases"].append(case)
        return LoadCase(self, case)

    def case(self, name):
        """The load case named, to add loads to."""
        for case in self._document["loadCases"]:
            if case["name"] == name:
                return LoadCase(self, case)
        raise KeyError(f"no load case named {name!r}")

    def combination(self, name, factors):
        """A combination: {case name: factor}, summed in the order given."""
        self._document.setdefault("combinations", []).append({"name": name, "factors": dict(factors)})
        return name

    def envelope(self, name, combinations):
        """An envelope over the combinations named."""
        self._document.setdefault("envelopes", []).append({"name": name, "combinations": list(combinations)})
        return name


def read_model(path):
    """A model from a model file, or from an ``input.dat`` (by its name)."""
    if os.path.basename(os.fspath(path)).lower().endswith(".dat"):
        return Model.from_input_dat(path)
    return Model.read(path)
