"""The README's complete short example runs as printed."""

import re

from conftest import REPOSITORY


def test_the_readme_example_runs(tmp_path, monkeypatch):
    readme = (REPOSITORY / "README.md").read_text(encoding="utf-8")
    section = readme[readme.index("## planeframe from Python"):]
    example = re.search(r"```python\n(.*?)```", section, re.S).group(1)
    try:
        import pandas  # noqa: F401
    except ImportError:  # optional: its line is left out
        example = "\n".join(line for line in example.splitlines() if "to_dataframe" not in line)
    monkeypatch.chdir(tmp_path)
    names = {}
    exec(compile(example, "README.md", "exec"), names)  # noqa: S102 (our own README)
    assert (tmp_path / "portal.json").exists()
    assert names["results"].model == names["m"]
    assert names["uls"].displacements.shape == (4, 3)
