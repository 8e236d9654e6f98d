"""run_input_dat: the legacy program in the process, byte for byte the
console program on every golden case (the layout of tests/golden/run_case.sh)."""

import pathlib
from concurrent.futures import ThreadPoolExecutor

import pytest

import planeframe
from conftest import EXAMPLES, GOLDEN_CASES

RUN_DIRECTORY = "/golden/run"
CASES = sorted(path for path in GOLDEN_CASES.iterdir() if path.is_dir())


def read(case, name, default=None):
    path = case / name
    return path.read_bytes() if path.exists() else default


def run_case(case):
    return planeframe.run_input_dat(read(case, "input.dat"), standard_input=read(case, "stdin", b"\n"),
                                    prior_output=read(case, "prior-output.dat"),
                                    directory=RUN_DIRECTORY)


def expected(case):
    stderr = read(case, "expected-stderr", b"").replace(b"@RUNDIR@", RUN_DIRECTORY.encode())
    output = read(case, "expected-output.dat", read(case, "prior-output.dat", b""))
    status = int(read(case, "expected-status", b"0"))
    return status, stderr.decode(), read(case, "expected-console"), output


def outcome(run):
    return run.status, run.message, run.console, run.output


def test_there_are_golden_cases():
    assert len(CASES) >= 30


@pytest.mark.parametrize("case", CASES, ids=lambda case: case.name)
def test_golden_case_byte_for_byte(case):
    assert outcome(run_case(case)) == expected(case)


def test_threads_take_turns_and_each_gets_its_own_run():
    with ThreadPoolExecutor(max_workers=4) as pool:
        runs = list(pool.map(run_case, CASES * 3))
    assert [outcome(run) for run in runs] == [expected(case) for case in CASES * 3]


def test_a_path_runs_in_its_folder(tmp_path):
    (tmp_path / "input.dat").write_bytes(read(GOLDEN_CASES / "member-of-zero-length", "input.dat"))
    run = planeframe.run_input_dat(tmp_path / "input.dat")
    assert run.status == 104 and run.condition == 0xC0000000 + 104
    assert run.message.endswith(f"file {tmp_path}/input.dat\n")
    assert not run.ok and run.output == b""


def test_an_example_by_path_gives_its_output_dat():
    run = planeframe.run_input_dat(str(EXAMPLES / "portal-frame" / "input.dat"))
    assert run.ok and run.message == ""
    assert run.output == (EXAMPLES / "portal-frame" / "output.dat").read_bytes()
    assert run.console.endswith(b" Press any key to continue\r\n")
