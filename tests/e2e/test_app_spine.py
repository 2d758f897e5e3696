"""The application spine as an operator meets it: first start, a second start,
logging switched off, and crash reports."""

import configparser
import datetime
import glob
import os
import subprocess
import time
import unittest

from tolvo_harness import BIN_DIR, Scenario, wait_until


def read_ini(path):
    parser = configparser.ConfigParser()
    parser.read(path)
    return parser


class FirstStart(unittest.TestCase):
    def test_first_start_lays_out_the_storage_root_and_logs(self):
        with Scenario("first-start") as s:
            console = s.start_console()
            self.assertTrue(console.wait_visible("mainWindow"))
            for sub in ("Databases", "editor", "Log", "TempData"):
                self.assertTrue(os.path.isdir(os.path.join(s.storage_root, sub)), sub)
            settings = read_ini(os.path.join(s.storage_root, "setting.ini"))
            self.assertEqual(settings["Common"]["log"], "true")
            self.assertEqual(settings["Common"]["agreeGdpr"], "false")
            # The first line comes before the logger is set up, so it reaches standard output.
            self.assertIn("Application temp data path: ", s.log_text())
            console.stop()
            with open(os.path.join(s.dir, "console-0.log"), errors="replace") as f:
                self.assertIn("QTolvoCtrlApp::QTolvoCtrlApp", f.read())

    def test_stored_consent_is_kept(self):
        with Scenario("consent-kept") as s:
            os.makedirs(s.storage_root)
            with open(os.path.join(s.storage_root, "setting.ini"), "w") as f:
                f.write("[Common]\nagreeGdpr=true\n")
            s.start_console()
            settings = read_ini(os.path.join(s.storage_root, "setting.ini"))
            self.assertEqual(settings["Common"]["agreeGdpr"], "true")
            self.assertEqual(settings["Common"]["log"], "true")

    def test_logging_switched_off_writes_no_file(self):
        with Scenario("log-off") as s:
            os.makedirs(s.storage_root)
            with open(os.path.join(s.storage_root, "setting.ini"), "w") as f:
                f.write("[Common]\nlog=false\n")
            console = s.start_console()
            console.wait_visible("mainWindow")
            self.assertEqual(glob.glob(os.path.join(s.storage_root, "Log", "*.log")), [])
            console.stop()
            with open(os.path.join(s.dir, "console-0.log"), errors="replace") as f:
                self.assertIn("QTolvoCtrlApp::QTolvoCtrlApp", f.read())


class SecondInstance(unittest.TestCase):
    def test_second_start_wakes_the_first_and_exits_zero(self):
        with Scenario("second-instance") as s:
            first = s.start_console()
            window = first.wait_visible("mainWindow")
            screen_w, screen_h = 1920, 1080
            centred = (screen_w // 2 - window["w"] // 2, screen_h // 2 - window["h"] // 2)
            wid = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(first.process.pid)],
                                 env=s.x_env(), capture_output=True, text=True).stdout.split()[0]
            s.xdotool("windowmove", "--sync", wid, "7", "9")
            wait_until(lambda: first.find("mainWindow")["x"] == 7, what="the window to move away")

            started = time.monotonic()
            second = subprocess.run([os.path.join(BIN_DIR, "tolvo-console")], env=s.env(), timeout=30,
                                    capture_output=True)
            self.assertEqual(second.returncode, 0)
            self.assertLess(time.monotonic() - started, 10)
            self.assertEqual(len([w for w in first.windows() if w["visible"]]), 1)
            wait_until(lambda: (first.find("mainWindow")["x"], first.find("mainWindow")["y"]) == centred,
                       what="the first window to come back to the centre")
            self.assertIsNone(first.process.poll())


class CrashReports(unittest.TestCase):
    # The child is its own program, so its storage root carries its own name.
    @staticmethod
    def log_dir(s):
        return os.path.join(s.config_home, "tolvo-crash-child", "Log")

    @staticmethod
    def log_text(s):
        return "".join(open(p, errors="replace").read() for p in sorted(glob.glob(
            os.path.join(CrashReports.log_dir(s), "*.log"))))

    def run_child(self, s, how):
        return subprocess.run([os.path.join(BIN_DIR, "tolvo-crash-child"), how], env=s.env(), timeout=30,
                              capture_output=True)

    def test_crash_leaves_a_dump_and_a_log_line(self):
        with Scenario("crash") as s:
            result = self.run_child(s, "segv")
            self.assertEqual(result.returncode, -11)
            dumps = glob.glob(os.path.join(self.log_dir(s), "*.dmp"))
            self.assertEqual(len(dumps), 1)
            name = os.path.basename(dumps[0])
            datetime.datetime.strptime(name, "%Y-%m-%d-%H-%M-%S.dmp")
            with open(dumps[0], errors="replace") as f:
                dump = f.read()
            # assertTrue, not assertIn: a failure should not print the whole dump.
            self.assertTrue("signal: 11 (SIGSEGV)" in dump, dump[:300])
            self.assertTrue("crashDeepInside" in dump, dump[:2000])
            self.assertTrue("tolvo-crash-child" in dump.split("modules (/proc/self/maps):")[1])
            self.assertIn("Critical:]: Application crash: " + dumps[0], self.log_text(s))

    def test_second_crash_of_the_same_second_only_logs(self):
        with Scenario("crash-same-second") as s:
            log_dir = self.log_dir(s)
            os.makedirs(log_dir)
            # Dumps of the coming seconds already exist, as after a first crash.
            now = datetime.datetime.now()
            taken = []
            for ahead in range(0, 6):
                path = os.path.join(log_dir, (now + datetime.timedelta(seconds=ahead)).strftime(
                    "%Y-%m-%d-%H-%M-%S.dmp"))
                with open(path, "w") as f:
                    f.write("first crash")
                taken.append(path)
            result = self.run_child(s, "abort")
            self.assertEqual(result.returncode, -6)
            self.assertEqual(sorted(glob.glob(os.path.join(log_dir, "*.dmp"))), sorted(taken))
            for path in taken:
                with open(path) as f:
                    self.assertEqual(f.read(), "first crash")
            self.assertIn("Application crash: ", self.log_text(s))


if __name__ == "__main__":
    unittest.main()
