"""The results of an analysis: NumPy tables per load case and combination,
the forces along each member, extremes with their positions, envelopes.

Every table is a read-only NumPy view of the C++ results, in the model's
units and the signs of the member table of ``output.dat``: N positive in
compression, V as S1 and S2, M positive when the member's right-hand side
(walking from i to j) is in tension. Nodes and members are numbered from 1;
row k - 1 of a table is node or member k.
"""

from dataclasses import dataclass

import numpy as np

from . import _planeframe

QUANTITIES = ("N", "V", "M")
DISPLACEMENT_COLUMNS = ("u", "v", "r")
REACTION_COLUMNS = ("Ru", "Rv", "M")
END_FORCE_COLUMNS = ("N1", "N2", "S1", "S2", "M1", "M2")
EXTREME_COLUMNS = ("max", "x_max", "min", "x_min")


def _pandas():
    try:
        import pandas
    except ImportError as error:  # pandas is optional
        raise ImportError("to_dataframe needs pandas (Debian: python3-pandas)") from error
    return pandas


@dataclass(frozen=True)
class Extreme:
    """The largest and smallest value of a quantity and where they are:
    along one member (``member`` None) or over all members."""

    max: float
    x_max: float
    min: float
    x_min: float
    max_member: int = None
    min_member: int = None


class MemberForces:
    """N, V and M along one member of one result: ``M(x)`` for a float or an
    array of distances from end i (0 to the member's length), evaluated by
    the core piece by piece (exact between point loads and load ends)."""

    def __init__(self, result, member):
        self._result = result
        self.member = member
        row = result.member_extremes[member - 1]
        self.extremes = {q: Extreme(*row[k]) for k, q in enumerate(QUANTITIES)}
        self.end_forces = dict(zip(END_FORCE_COLUMNS, result.member_end_forces[member - 1]))

    def values(self, x):
        """Rows (N, V, M) at each x (an array of shape x.shape + (3,))."""
        xs = np.asarray(x, dtype=float)
        rows = self._result._core.section_values(self._result._kind, self._result._index,
                                                 self.member, xs.ravel())
        return rows.reshape(xs.shape + (3,))

    def _one(self, x, column):
        values = self.values(x)[..., column]
        return float(values) if np.ndim(x) == 0 else values

    def N(self, x):
        return self._one(x, 0)

    def V(self, x):
        return self._one(x, 1)

    def M(self, x):
        return self._one(x, 2)

    def __repr__(self):
        return f"<member {self.member} of {self._result.name!r}>"


class LoadResult:
    """One load case or combination, solved."""

    def __init__(self, results, kind, index, name):
        self._results = results
        self._core = results._core
        self._kind = kind
        self._index = index
        self.name = name
        self.kind = "case" if kind == _planeframe.ResultKind.Case else "combination"

    @property
    def displacements(self):
        """(nodes, 3): u, v along global x and y, r counterclockwise."""
        return self._core.displacements(self._kind, self._index)

    @property
    def reactions(self):
        """(nodes, 3): the support's force on the node in its own axes; 0 where free."""
        return self._core.reactions(self._kind, self._index)

    @property
    def member_end_forces(self):
        """(members, 6): N1, N2, S1, S2, M1, M2 as the member table prints them."""
        return self._core.member_end_forces(self._kind, self._index)

    @property
    def member_extremes(self):
        """(members, 3, 4): for N, V, M the max, its x, the min, its x."""
        return self._core.member_extremes(self._kind, self._index)

    @property
    def equilibrium_residual(self):
        """The largest residual of the equilibrium equations, relative to the loads."""
        return self._core.equilibrium_residual(self._kind, self._index)

    def member(self, member):
        """The forces along member ``member`` (from 1)."""
        if not 1 <= member <= len(self.member_end_forces):
            raise IndexError(f"member {member} is not a member of the model (1 to {len(self.member_end_forces)})")
        return MemberForces(self, member)

    def extreme(self, quantity):
        """The largest and smallest N, V or M over all members, with the
        member and the distance from its end i (the first member on ties)."""
        column = QUANTITIES.index(quantity)
        table = self.member_extremes[:, column, :]
        top, bottom = int(np.argmax(table[:, 0])), int(np.argmin(table[:, 2]))
        return Extreme(float(table[top, 0]), float(table[top, 1]), float(table[bottom, 2]),
                       float(table[bottom, 3]), top + 1, bottom + 1)

    def to_dataframe(self, table="displacements"):
        """A pandas DataFrame of one table: displacements, reactions,
        member_end_forces or member_extremes (needs pandas)."""
        pandas = _pandas()
        if table == "displacements":
            frame = pandas.DataFrame(self.displacements, columns=DISPLACEMENT_COLUMNS)
        elif table == "reactions":
            frame = pandas.DataFrame(self.reactions, columns=REACTION_COLUMNS)
        elif table == "member_end_forces":
            frame = pandas.DataFrame(self.member_end_forces, columns=END_FORCE_COLUMNS)
        elif table == "member_extremes":
            columns = [f"{q}_{c}" for q in QUANTITIES for c in EXTREME_COLUMNS]
            frame = pandas.DataFrame(self.member_extremes.reshape(len(self.member_extremes), 12),
                                     columns=columns)
        else:
            raise ValueError(f"table {table!r}: expected displacements, reactions, "
                             "member_end_forces or member_extremes")
        frame.index = pandas.RangeIndex(1, len(frame) + 1, name="member" if table.startswith("member") else "node")
        return frame

    def __repr__(self):
        return f"<planeframe {self.kind} {self.name!r}>"


class EnvelopeResult:
    """The largest and smallest of every result over an envelope's
    combinations. Each table is a structured array with the fields ``max``,
    ``max_combination``, ``min``, ``min_combination`` (the combinations'
    places in the model, from 0; :meth:`governing` names them)."""

    def __init__(self, results, index, name):
        self._results = results
        self._core = results._core
        self._index = index
        self.name = name

    @property
    def displacements(self):
        """(nodes, 3) of u, v, r."""
        return self._core.envelope_displacements(self._index)

    @property
    def reactions(self):
        """(nodes, 3) of the reactions in the support's axes."""
        return self._core.envelope_reactions(self._index)

    @property
    def member_extremes(self):
        """(members, 3) of N, V, M along the whole member."""
        return self._core.envelope_member_extremes(self._index)

    def stations(self, member):
        """The stations of a member: fields x, and N, V, M each with max,
        max_combination, min, min_combination."""
        return self._core.envelope_member_stations(self._index, member)

    def governing(self, indices):
        """The names of the combinations at these places."""
        names = self._results.combination_names
        return np.vectorize(lambda k: names[k], otypes=[object])(indices)

    def __repr__(self):
        return f"<planeframe envelope {self.name!r}>"


class Results:
    """Every load case, combination and envelope of one analysis.

    ``results["D"]`` (or :meth:`case`, :meth:`combination`) is one result;
    ``results.member(12, "D").M(x)`` the moment along member 12 in case D;
    :meth:`figure` the report's drawing of a result as SVG.
    """

    def __init__(self, model, compiled, core):
        self.model = model
        self._core = core
        self.case_names = compiled.case_names
        self.combination_names = compiled.combination_names
        self.envelope_names = compiled.envelope_names

    def case(self, name):
        return LoadResult(self, _planeframe.ResultKind.Case, self.case_names.index(name), name) \
            if name in self.case_names else self._missing("load case", name)

    def combination(self, name):
        return LoadResult(self, _planeframe.ResultKind.Combination,
                          self.combination_names.index(name), name) \
            if name in self.combination_names else self._missing("combination", name)

    def envelope(self, name):
        return EnvelopeResult(self, self.envelope_names.index(name), name) \
            if name in self.envelope_names else self._missing("envelope", name)

    @staticmethod
    def _missing(what, name):
        raise KeyError(f"no {what} named {name!r}")

    @property
    def cases(self):
        return [self.case(name) for name in self.case_names]

    @property
    def combinations(self):
        return [self.combination(name) for name in self.combination_names]

    @property
    def envelopes(self):
        return [self.envelope(name) for name in self.envelope_names]

    def __getitem__(self, name):
        """The load case or combination named (a case first, when both have the name)."""
        if name in self.case_names:
            return self.case(name)
        if name in self.combination_names:
            return self.combination(name)
        if name in self.envelope_names:
            return self.envelope(name)
        raise KeyError(f"no load case, combination or envelope named {name!r}")

    def _default(self, name):
        if name is not None:
            return self[name]
        if len(self.case_names) == 1 and not self.combination_names:
            return self.case(self.case_names[0])
        raise ValueError("name the load case or combination: the model has "
                         f"{len(self.case_names)} cases and {len(self.combination_names)} combinations")

    def member(self, member, name=None):
        """The forces along a member in the case or combination named (the
        only load case by default)."""
        return self._default(name).member(member)

    def figure(self, what, case=None, *, combination=None, envelope=None, language="en", units=None):
        """The report's figure ``what`` as SVG (shown inline in Jupyter):
        ``"structure"``, ``"loads"`` of a case, or of a case, combination or
        envelope ``"deformed"``, ``"M"``, ``"V"``, ``"N"``, ``"reactions"``
        (an envelope: M, V, N). ``language`` "en" or "ja"; ``units`` "tf" or
        "kN" to convert the forces shown (default: the model's)."""
        from ._figures import figure_of
        names = {"case": self.case_names, "combination": self.combination_names,
                 "envelope": self.envelope_names}
        return figure_of(self._core, names, what, case, combination, envelope, language, units)

    def to_dataframe(self, table="displacements"):
        """One table of every case and combination, stacked, with a column
        ``result`` naming each (needs pandas)."""
        pandas = _pandas()
        frames = [r.to_dataframe(table).assign(result=r.name, kind=r.kind).reset_index()
                  for r in self.cases + self.combinations]
        return pandas.concat(frames, ignore_index=True)

    def __repr__(self):
        return (f"<planeframe.Results: {len(self.case_names)} cases, {len(self.combination_names)} "
                f"combinations, {len(self.envelope_names)} envelopes>")
