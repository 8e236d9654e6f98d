"""The legacy program, ``input.dat`` to ``output.dat``, run inside the process."""

import os
from dataclasses import dataclass
from typing import Optional

from . import _planeframe

# The console program waits for Enter after writing the results: one empty
# line on standard input, as `echo | planeframe` gives it.
ENTER = b"\n"


@dataclass(frozen=True)
class LegacyRun:
    """How a run of the legacy program ended and what it wrote.

    ``status`` is the exit status the program's process has on Linux (the
    low byte of ``condition``, its full 32-bit condition value); ``message``
    is its standard error, ``console`` its standard output (the echo and the
    prompt, Shift_JIS titles as bytes) and ``output`` the bytes of
    ``output.dat`` (None when the run left none).
    """

    status: int
    condition: int
    message: str
    console: bytes
    output: Optional[bytes]

    @property
    def ok(self):
        return self.status == 0


def input_bytes_and_directory(source, directory):
    """The bytes of ``input.dat`` and the folder the run is said to work in:
    the folder of a path, else the current one. None: no input.dat."""
    if source is None:
        return None, os.path.abspath(directory or os.getcwd())
    if isinstance(source, (bytes, bytearray, memoryview)):
        return bytes(source), os.path.abspath(directory or os.getcwd())
    path = os.fspath(source)
    with open(path, "rb") as file:
        data = file.read()
    return data, os.path.abspath(directory or os.path.dirname(os.path.abspath(path)))


def run_input_dat(source, *, standard_input=ENTER, prior_output=None, directory=None):
    """Runs planeframe on ``source`` (the bytes of an ``input.dat``, a path
    to one, or None for a folder without one) on memory files, as the console program runs in a folder holding
    that file, and returns a :class:`LegacyRun` whose bytes are the console
    program's, byte for byte.

    ``standard_input`` is what the console delivers (by default one empty
    line, the Enter key the closing prompt waits for); ``prior_output`` the
    bytes of an ``output.dat`` already in the folder (kept by a run that is
    refused). Messages name ``input.dat`` in ``directory``: by default the
    folder of the path given, or the current folder for bytes. Nothing is
    read or written on disk but the path given. The legacy program's state
    is the process's: runs from several threads take turns, without holding
    the GIL.
    """
    data, folder = input_bytes_and_directory(source, directory)
    condition, message, console, output = _planeframe.run_input_dat(
        data, bytes(standard_input),
        None if prior_output is None else bytes(prior_output), folder)
    return LegacyRun(condition & 0xFF, condition,
                     message.decode("utf-8", "surrogateescape"), console, output)
