#!/usr/bin/env python3
"""The model file's JSON Schema against the files it describes: every
example model and every valid fixture must pass it, every invalid fixture
(tests/model_file/fixtures/invalid, each also refused by the reader in
ReadModelFile.FixturesAgreeWithTheSchemaTest) must fail it.

    check_schema.py <repository root>

Exits 77 (skipped) without Debian's python3-jsonschema.
"""
import json
import pathlib
import sys

try:
    import jsonschema
except ImportError:
    print("skipped: python3-jsonschema is not installed")
    sys.exit(77)


def main():
    root = pathlib.Path(sys.argv[1])
    schema = json.loads((root / "docs" / "planeframe-model.schema.json").read_text(encoding="utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    fixtures = root / "tests" / "model_file" / "fixtures"

    valid = sorted(root.glob("examples/**/model.json")) + sorted((fixtures / "valid").glob("*.json"))
    invalid = sorted((fixtures / "invalid").glob("*.json"))
    failed = False
    for path in valid:
        errors = list(validator.iter_errors(json.loads(path.read_text(encoding="utf-8"))))
        for error in errors:
            print(f"{path.relative_to(root)}: {'/'.join(map(str, error.absolute_path))}: {error.message}")
            failed = True
    for path in invalid:
        if validator.is_valid(json.loads(path.read_text(encoding="utf-8"))):
            print(f"{path.relative_to(root)}: the schema accepts it")
            failed = True
    if len(valid) < 13 or len(invalid) < 5:
        print(f"too few files: {len(valid)} valid, {len(invalid)} invalid")
        failed = True
    print(f"{len(valid)} models valid, {len(invalid)} refused")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
