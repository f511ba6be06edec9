"""Every unit test that CTest runs gets the whole environment the build gives
them: the headless SDL drivers, the SDL 1.2 to load, and in a sanitized build
the sanitizers' options. A list handed to gtest_discover_tests as
PROPERTIES ENVIRONMENT once kept only its first entry, silently; this reads
what CTest will run and fails if any entry is lost again.

    test_unit_environment.py CTEST BUILD_DIR UNIT_BINARY NAME=VALUE...
"""
import json
import os
import subprocess
import sys
import unittest

CTEST, BUILD_DIR, UNIT_BINARY = sys.argv[1:4]
EXPECTED = sys.argv[4:]


def program(test):
    """The program a test runs, behind a leading 'cmake -E env NAME=VALUE...'."""
    command = test.get("command", [])
    if len(command) > 3 and command[1:3] == ["-E", "env"]:
        rest = [arg for arg in command[3:] if "=" not in arg or arg.startswith("-")]
        return rest[0] if rest else ""
    return command[0] if command else ""


def effective_environment(test):
    """The NAME=VALUE entries a test runs with: those that a leading
    'cmake -E env' on its command sets, then its ENVIRONMENT property."""
    command = test.get("command", [])
    entries = []
    if len(command) > 3 and command[1:3] == ["-E", "env"]:
        for arg in command[3:]:
            if "=" not in arg or arg.startswith("-"):
                break
            entries.append(arg)
    for prop in test.get("properties", []):
        if prop["name"] == "ENVIRONMENT":
            entries += prop["value"] if isinstance(prop["value"], list) else [prop["value"]]
    return entries


class UnitEnvironmentTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shown = subprocess.run([CTEST, "--show-only=json-v1", "--test-dir", BUILD_DIR],
                               capture_output=True, text=True, timeout=120, check=True)
        binary = os.path.realpath(UNIT_BINARY)
        cls.unit_tests = [test for test in json.loads(shown.stdout)["tests"]
                          if program(test) and os.path.realpath(program(test)) == binary]

    def test_the_expected_list_is_not_empty(self):
        self.assertIn("SDL_AUDIODRIVER=dummy", EXPECTED)
        self.assertIn("SDL_VIDEODRIVER=dummy", EXPECTED)

    def test_every_unit_test_gets_every_entry(self):
        self.assertTrue(self.unit_tests, "no test of %s in %s" % (UNIT_BINARY, BUILD_DIR))
        for test in self.unit_tests:
            environment = effective_environment(test)
            missing = [entry for entry in EXPECTED if entry not in environment]
            self.assertEqual(missing, [], "%s runs without them" % test["name"])

    def test_no_entry_turned_into_a_property(self):
        # The old fault's trace: the second entry became a property's name.
        for test in self.unit_tests:
            names = [prop["name"] for prop in test.get("properties", []) if "=" in prop["name"]]
            self.assertEqual(names, [], test["name"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
