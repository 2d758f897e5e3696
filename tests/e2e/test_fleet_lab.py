"""The demo fleet in the fleet lab: what the run command starts and the README promises."""

import json
import os
import re
import unittest

from tolvo_harness import DEMO_FLEET, SOURCE_DIR, Scenario, wait_until


def read(*path):
    with open(os.path.join(*path), encoding="utf-8") as f:
        return f.read()


class DemoFleet(unittest.TestCase):
    def setUp(self):
        self.fleet = json.loads(read(DEMO_FLEET))

    def test_demo_fleet_comes_online_and_is_controllable(self):
        with Scenario("fleet-lab") as s:
            s.start_prosody()
            lab = s.start_fleet_lab(DEMO_FLEET, "--banner")
            robots = {r["sn"]: r for r in lab.wait_online()}

            self.assertEqual(len(robots), 6)
            self.assertEqual({r["company"] for r in robots.values()}, {"TolvoDemo"})
            self.assertEqual({r["model"] for r in robots.values()}, {"tolvo", "tolvo1s", "tolvo1c"})
            self.assertEqual(sum(r["encrypt"] for r in robots.values()), 1)
            self.assertEqual(sum(not r["battery"] for r in robots.values()), 1)
            self.assertEqual(sum(bool(r["locked_by"]) for r in robots.values()), 1)
            self.assertFalse(any(r["bound"] for r in robots.values()), "a new user binds the robots")

            # The banner tells a new user the company and every serial with its password.
            banner = read(s.dir, "fleet-lab.log")
            self.assertIn("TolvoDemo", banner)
            for robot in self.fleet["robots"]:
                self.assertRegex(banner, re.escape(robot["sn"]) + r"\s+" + re.escape(robot["password"]))
            wait_until(lambda: "All 6 robots are online." in read(s.dir, "fleet-lab.log"),
                       what="the banner's last line")

            # The robots log in under their serials and sit in the company's room.
            prosody_log = read(s.dir, "prosody", "prosody.log")
            for sn in robots:
                self.assertIn("Authenticated as %s@tolvo.local" % sn.lower(), prosody_log)

            sn = self.fleet["robots"][0]["sn"]
            lab.offline(sn)
            wait_until(lambda: not lab.robot(sn)["online"], what="the robot to go offline")
            lab.online(sn)
            lab.wait_online([sn])
            self.assertEqual(lab.set_status(sn, "19")["status"], "19")
            self.assertEqual(lab.set_status(sn, "")["status"], "1")
            self.assertEqual(lab.lock(sn, "PC_ELSEWHERE")["locked_by"], "PC_ELSEWHERE")
            self.assertEqual(lab.unlock(sn)["locked_by"], "")
            self.assertEqual(lab.low_battery(sn)["battery_level"], 8)
            self.assertEqual(lab.received(sn), [])
            self.assertEqual(lab.violations()["count"], 0)

    def test_readme_names_the_demo_robots(self):
        readme = read(SOURCE_DIR, "README.md")
        self.assertIn(self.fleet["company"], readme)
        for robot in self.fleet["robots"]:
            self.assertRegex(readme, re.escape(robot["sn"]) + r".*" + re.escape(robot["password"]))


if __name__ == "__main__":
    unittest.main()
