"""The report's own figures as SVG, shown inline by Jupyter."""

import html

from . import _planeframe

FIGURES = ("structure", "loads", "deformed", "M", "V", "N", "reactions")


class Figure:
    """One figure of the report, drawn by planeframe's C++ core: ``svg`` is
    a self-contained SVG document (its style inside, scoped to planeframe's
    figures), shown inline by Jupyter and written by :meth:`save`."""

    def __init__(self, svg, title):
        self.svg = svg
        self.title = title

    def _repr_svg_(self):
        return self.svg

    def _repr_html_(self):
        return f'<figure style="margin:0">{self.svg}<figcaption>{html.escape(self.title)}</figcaption></figure>'

    def save(self, path):
        """Writes the figure as an .svg file."""
        with open(path, "w", encoding="utf-8", newline="\n") as file:
            file.write('<?xml version="1.0" encoding="UTF-8"?>\n')
            file.write(self.svg)

    def __repr__(self):
        return f"<planeframe.Figure {self.title!r}>"


def figure_of(core, names, what, case, combination, envelope, language, units):
    """The figure ``what`` of the result named by one of case, combination
    or envelope (none: the model's structure), from core (a compiled model
    or results); names gives the names of each kind."""
    if what not in FIGURES:
        raise ValueError(f"figure {what!r}: expected one of {', '.join(FIGURES)}")
    chosen = [(kind, name) for kind, name in (("case", case), ("combination", combination),
                                                ("envelope", envelope)) if name is not None]
    if len(chosen) > 1:
        raise ValueError("name one of case, combination and envelope")
    if not chosen:
        of, index, title = _planeframe.FigureOf.Model, 0, what
    else:
        kind, name = chosen[0]
        if name not in names[kind]:
            raise KeyError(f"no {kind} named {name!r}")
        of = {"case": _planeframe.FigureOf.Case, "combination": _planeframe.FigureOf.Combination,
              "envelope": _planeframe.FigureOf.Envelope}[kind]
        index, title = names[kind].index(name), f"{what}, {kind} {name}"
    return Figure(core.figure_svg(what, of, index, language, units or ""), title)
