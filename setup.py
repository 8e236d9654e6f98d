"""Builds the extension planeframe._planeframe with CMake (cmake/python.cmake),
from the same sources and with the same compiler flags as the programs, for
the Python that runs this script. The package's metadata is pyproject.toml's;
the version is the one of project() in CMakeLists.txt.

    python3 setup.py build_ext --inplace      # `make python`: into python/planeframe
    python3 -m pip install --no-build-isolation .
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = pathlib.Path(__file__).resolve().parent


def project_version():
    text = (SOURCE / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(planeframe VERSION (\S+)", text).group(1)


class CMakeBuild(build_ext):
    """Configures a CMake build of the module alone (no tests, no programs)
    under the build's temporary folder and copies the extension where
    setuptools wants it. CMAKE_BUILD_PARALLEL_LEVEL sets the jobs (2)."""

    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        subprocess.run([
            "cmake", "-S", str(SOURCE), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
            # The programs' optimisation, without their debugging symbols.
            "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG",
            f"-DPython_EXECUTABLE={sys.executable}",
            "-DPLANEFRAME_TESTS=OFF", "-DPLANEFRAME_PYTHON=ON",
        ], check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "2")
        subprocess.run(["cmake", "--build", str(build), "--target", "planeframe_python", "-j", jobs],
                       check=True)
        built = build / "python" / "planeframe" / pathlib.Path(self.get_ext_filename("_planeframe")).name
        if not built.exists():
            sys.exit(f"setup.py: CMake did not build {built} (pybind11-dev and python3-dev installed?)")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=project_version(),
    package_dir={"": "python"},
    packages=["planeframe"],
    ext_modules=[Extension("planeframe._planeframe", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # Beside CMake's own build folders, not in them.
    options={"build": {"build_base": "build-python"}},
)
