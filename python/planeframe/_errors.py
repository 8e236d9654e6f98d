"""The exceptions of the planeframe package, raised by its C++ core too."""


class ModelError(ValueError):
    """A model refused: the core's message, naming the place in the model.

    ``path`` is the place in the model file's terms (``members[12].releases.j``,
    empty for the model as a whole) and ``what`` the fault found there; the
    message joins them as ``members[12].releases.j: expected "hinge" or "rigid"``.
    """

    def __init__(self, message, path="", what=None):
        super().__init__(message)
        self.path = path
        self.what = message if what is None else what

    def __reduce__(self):
        # Whole, when a Dask worker sends it back.
        return type(self), (str(self), self.path, self.what)


class MechanismError(ModelError):
    """The structure is a mechanism: it has no stiffness against ``freedom``
    (0 u, 1 v, 2 r, in the support's axes) at ``node`` (numbered from 1)."""

    def __init__(self, message, node=0, freedom=0):
        super().__init__(message)
        self.node = node
        self.freedom = freedom

    def __reduce__(self):
        return type(self), (str(self), self.node, self.freedom)
