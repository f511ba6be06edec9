"""scripts/ctest-figures, the reader of CTest's JUnit report that gives each
pass of scripts/test its closing line: every way a test can end is counted
once and in the right column, every skip says why, and a missing or broken
report is a failure rather than a clean pass of nothing."""
import os
import subprocess
import sys
import tempfile
import unittest

READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "ctest-figures")

# One test for each way a test ends in CTest's report, with what its output
# says, as GoogleTest, Python's unittest and the project's scripts say it.
REPORT = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="6" failures="2" disabled="1" skipped="2" time="3">
  <testcase name="Motion.Rolls" status="run"><system-out>[  PASSED  ] 1 test.</system-out></testcase>
  <testcase name="Scene.Draws" status="fail"><failure message="Failed"/></testcase>
  <testcase name="e2e.test_window" status="fail"><failure message="Timeout"/></testcase>
  <testcase name="Widgets.Hidden" status="notrun"><skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
    <system-out>/src/tests/overlay/widgets_test.cpp:264: Skipped
the dummy window always has the mouse over it
[  SKIPPED ] Widgets.Hidden (1 ms)</system-out></testcase>
  <testcase name="e2e.test_libraries" status="notrun"><skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
    <system-out>test_same (__main__.Same.test_same) ... skipped "only one SDL 1.2 here"</system-out></testcase>
  <testcase name="memcheck.session" status="disabled"><skipped message="Disabled"/>
    <system-out>Skipped: valgrind is not installed</system-out></testcase>
</testsuite>
"""


def read(report_text):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "junit.xml")
        if report_text is not None:
            with open(path, "w") as report:
                report.write(report_text)
        result = subprocess.run([sys.executable, READER, path, "sdl-classic in build"],
                                capture_output=True, text=True, timeout=60)
    return result.returncode, result.stdout.splitlines()


class CTestFiguresTest(unittest.TestCase):
    def test_every_ending_is_counted_once_and_every_skip_says_why(self):
        status, lines = read(REPORT)
        self.assertEqual(status, 0)
        self.assertEqual(lines, [
            "  skipped Widgets.Hidden: the dummy window always has the mouse over it",
            '  skipped e2e.test_libraries: "only one SDL 1.2 here"',
            "  skipped memcheck.session: valgrind is not installed",
            "sdl-classic in build: 1 passed, 2 failed, 3 skipped",
        ])

    def test_a_pass_without_a_readable_report_fails(self):
        for name, text in [("missing", None), ("cut short", REPORT[:200]), ("empty", "")]:
            with self.subTest(name):
                status, lines = read(text)
                self.assertEqual(status, 1)
                self.assertEqual(len(lines), 1)
                self.assertIn("sdl-classic in build: CTest gave no figures", lines[0])


if __name__ == "__main__":
    unittest.main()
