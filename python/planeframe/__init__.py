"""planeframe from Python: the linear static analysis of plane frames.

- :func:`run_input_dat` runs the legacy program (``input.dat`` to
  ``output.dat``) inside the process, byte for byte as the console program;
- :class:`Model` builds a frame in code, or reads and writes the model file
  (``"format": "planeframe-model"``) or an ``input.dat``;
- ``model.analyse()`` solves it, giving :class:`Results` whose tables are
  NumPy arrays, with the forces along every member and the report's figures;
- :func:`map_models` runs many analyses in threads or on a Dask cluster.

Every number comes from planeframe's C++ core; nothing of the analysis is
computed in Python.
"""

from ._planeframe import version as __version__
from ._errors import MechanismError, ModelError
from ._figures import Figure
from ._legacy import LegacyRun, run_input_dat
from ._many import map_models
from ._model import LoadCase, Model, read_model, spring
from ._results import EnvelopeResult, Extreme, LoadResult, MemberForces, Results

__all__ = [
    "EnvelopeResult", "Extreme", "Figure", "LegacyRun", "LoadCase", "LoadResult", "MechanismError",
    "MemberForces", "Model", "ModelError", "Results", "map_models", "read_model",
    "run_input_dat", "spring", "__version__",
]
