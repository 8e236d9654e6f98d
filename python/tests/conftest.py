"""Shared by the tests: where the repository's test data and examples are."""

import pathlib

REPOSITORY = pathlib.Path(__file__).resolve().parents[2]
GOLDEN_CASES = REPOSITORY / "tests" / "golden"
EXAMPLES = REPOSITORY / "examples"
