#!/usr/bin/env python3
"""bench/run-series: its table's verdicts over three series, and the committed figures files."""

import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "bench" / "run-series"


class RunSeriesTable(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        self.figures = self.folder / "figures"
        self.figures.mkdir()
        (self.folder / "bench").mkdir()
        (self.figures / "bench_fake.txt").write_text(
            "# a comment\n"
            "\n"
            "speed / peer | speed ratio ([0-9.]+) | x | <= 2\n"
            "frame | frame ([0-9.]+) ms | ms | < 33\n"
            "exact | exact: (\\S+) |  | = yes\n"
            "peer time | peer ([0-9.]+) us | us |\n")

    def series(self, number, outputs):
        folder = self.folder / "bench-series" / f"series-{number}"
        folder.mkdir(parents=True)
        runs = {}
        for name, text in outputs.items():
            (folder / f"{name}.out").write_text(text)
            runs[name] = {"load_before": 10 + number, "load_after": 12 + number, "started": 1000.0 * number,
                          "seconds": 60.0, "exit": 0, "cores": "0,1"}
        (folder / "runs.json").write_text(json.dumps(runs))

    def table(self, *extra):
        done = subprocess.run([sys.executable, str(SCRIPT), "--build", str(self.folder), "--table", "--figures",
                               str(self.figures), *extra], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout

    def row(self, table, label):
        for line in table.splitlines():
            cells = [cell.strip() for cell in line.strip("|").split("|")]
            if len(cells) > 2 and cells[2] == label:
                return cells
        self.fail(f"no row {label!r} in\n{table}")

    def test_a_goal_is_met_only_where_all_three_series_meet_it(self):
        self.series(1, {"bench_fake": "\x1b[0;32mspeed ratio 1.50\x1b[m frame 20.0 ms exact: yes peer 3.0 us"})
        self.series(2, {"bench_fake": "speed ratio 2.40 frame 21.0 ms exact: no peer 3.1 us"})
        self.series(3, {"bench_fake": "speed ratio 1.90 frame 40.0 ms exact: yes"})
        table = self.table()
        self.assertEqual(self.row(table, "speed / peer")[3:], ["1.50x", "2.40x", "1.90x", "at most 2x",
                                                              "missed in series 2"])
        self.assertEqual(self.row(table, "frame")[-1], "missed in series 3")
        self.assertEqual(self.row(table, "exact")[-1], "missed in series 2")
        self.assertEqual(self.row(table, "peer time")[3:], ["3.0 us", "3.1 us", "-", "none", ""])
        self.assertEqual(self.row(table, "speed / peer")[1], "11→13; 12→14; 13→15")
        self.assertIn("0 of 3 goals met in all 3 series.", table)

    def test_met_in_all_three_and_missed_in_all_three(self):
        for number in (1, 2, 3):
            self.series(number, {"bench_fake": "speed ratio 1.0 frame 50 ms exact: yes"})
        table = self.table()
        self.assertEqual(self.row(table, "speed / peer")[-1], "met")
        self.assertEqual(self.row(table, "frame")[-1], "missed in all 3")
        self.assertIn("2 of 3 goals met in all 3 series.", table)

    def test_fewer_series_and_absent_figures_are_never_met(self):
        self.series(1, {"bench_fake": "speed ratio 1.0 frame 10 ms", "bench_new": "anything"})
        self.series(2, {"bench_fake": "speed ratio 1.0"})
        table = self.table()
        self.assertEqual(self.row(table, "speed / peer")[-1], "held in 2 of 2 series run (3 needed)")
        self.assertEqual(self.row(table, "frame")[-1], "no figure in series 2")
        self.assertEqual(self.row(table, "exact")[-1], "no figure")
        # A benchmark without a figures file is listed all the same.
        self.assertEqual(self.row(table, "(no figures in bench/figures/bench_new.txt)")[3:5], ["ran", "not run"])

    def test_the_table_goes_between_the_markers_of_a_file(self):
        self.series(1, {"bench_fake": "speed ratio 1.0"})
        doc = self.folder / "doc.md"
        doc.write_text("# Head\n<!-- the table bench/run-series writes: -->\nold table\n"
                       "<!-- end of the table bench/run-series writes -->\nTail\n")
        self.table("--write", str(doc))
        text = doc.read_text()
        self.assertTrue(text.startswith("# Head\n<!-- the table bench/run-series writes: -->\nWritten by"))
        self.assertTrue(text.endswith("<!-- end of the table bench/run-series writes -->\nTail\n"))
        self.assertNotIn("old table", text)

    def test_a_faulty_figures_line_is_named(self):
        (self.figures / "bench_fake.txt").write_text("label | no group | x | <= 2\n")
        done = subprocess.run([sys.executable, str(SCRIPT), "--check", "--figures", str(self.figures)],
                              capture_output=True, text=True)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("bench_fake.txt:1", done.stderr)


class CommittedFigures(unittest.TestCase):
    def test_every_figures_file_reads(self):
        done = subprocess.run([sys.executable, str(SCRIPT), "--check"], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)


if __name__ == "__main__":
    unittest.main()
