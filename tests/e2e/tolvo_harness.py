"""End-to-end harness: real processes, a real window, real input.

A Scenario starts what a test needs -- a private Xvfb display, the embedded
Prosody, the fleet lab -- and runs the console in a sandbox of its own
(XDG_CONFIG_HOME, XDG_RUNTIME_DIR, installation settings). The console's test
probe (TOLVO_TEST_PROBE) tells where an item with a given objectName is on the
screen; clicks and keys are sent through the X server with xdotool, as an
operator's would be. Everything is stopped and removed when the scenario ends.
"""

import configparser
import glob
import json
import os
import shutil
import signal
import socket
import sqlite3
import subprocess
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

BUILD_DIR = os.environ.get("TOLVO_BUILD_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
SOURCE_DIR = os.environ.get("TOLVO_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
BIN_DIR = os.path.join(BUILD_DIR, "bin")
CONSOLE = os.path.join(BIN_DIR, "tolvo-console")
FLEET_LAB = os.path.join(BIN_DIR, "tolvo-fleet-lab")
LAB_CAMERAS = os.path.join(BIN_DIR, "tolvo-lab-video")
DEPLOY = os.path.join(SOURCE_DIR, "deploy")
DEMO_FLEET = os.path.join(SOURCE_DIR, "fleetlab", "demo-fleet.json")


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_until(predicate, timeout=20.0, interval=0.1, what="condition"):
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        last = predicate()
        if last:
            return last
        time.sleep(interval)
    raise TimeoutError("timed out after %.1fs waiting for %s" % (timeout, what))


def port_open(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=0.2):
            return True
    except OSError:
        return False


def wait_for_port(port, timeout=15.0):
    wait_until(lambda: port_open(port), timeout, what="port %d" % port)


class Image:
    """A screenshot's pixels, decoded by ImageMagick into plain RGB bytes."""

    def __init__(self, path):
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                              capture_output=True, text=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                                   capture_output=True).stdout

    def pixel(self, x, y):
        o = (y * self.width + x) * 3
        return tuple(self.data[o:o + 3])


class Probe:
    def __init__(self, path):
        self.path = path
        self.sock = None

    def _connect(self):
        if self.sock is None:
            self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            self.sock.connect(self.path)
            self.reader = self.sock.makefile("rb")

    def ask(self, **request):
        self._connect()
        self.sock.sendall(json.dumps(request).encode() + b"\n")
        line = self.reader.readline()
        if not line:
            raise ConnectionError("the console closed the probe connection")
        return json.loads(line)

    def close(self):
        if self.sock:
            self.sock.close()
            self.sock = None


class FleetLabControl:
    """The fleet lab's control interface: JSON over HTTP on 127.0.0.1."""

    def __init__(self, port, process):
        self.port = port
        self.process = process

    def call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else b""
        request = urllib.request.Request("http://127.0.0.1:%d%s" % (self.port, path), data=data if method == "POST" else None,
                                         method=method, headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=5) as answer:
                return json.loads(answer.read())
        except urllib.error.HTTPError as e:
            raise RuntimeError("fleet lab: %s %s: %s" % (method, path, e.read().decode("utf-8", "replace")))

    def robots(self):
        return self.call("GET", "/robots")

    def robot(self, sn):
        return self.call("GET", "/robots/" + sn)

    def offline(self, sn):
        return self.call("POST", "/robots/%s/offline" % sn)

    def online(self, sn):
        return self.call("POST", "/robots/%s/online" % sn)

    def set_status(self, sn, code):
        """A status code such as "11" (upgrading), "19" (emergency stop), "24" (e-skin); "" for idle."""
        return self.call("POST", "/robots/%s/status" % sn, {"code": code})

    def lock(self, sn, by=None):
        """Lock the robot by a console that the lab only pretends."""
        return self.call("POST", "/robots/%s/lock" % sn, {"by": by} if by else {})

    def unlock(self, sn):
        return self.call("POST", "/robots/%s/unlock" % sn)

    def low_battery(self, sn, level=8):
        return self.call("POST", "/robots/%s/battery" % sn, {"level": level})

    def set_bound(self, sn, bound):
        return self.call("POST", "/robots/%s/bound" % sn, {"bound": bound})

    def received(self, sn):
        """What the robot received: time, from, enciphered, title, text (passwords masked), problems."""
        return self.call("GET", "/robots/%s/received" % sn)

    def violations(self):
        """{"count": n, "recent": [{"sn", "from", "title", "problem"}, ...]}"""
        return self.call("GET", "/violations")

    def wait_online(self, sns=None, timeout=20.0):
        def ready():
            robots = self.robots()
            return all(r["online"] for r in robots if sns is None or r["sn"] in sns)
        wait_until(ready, timeout, what="fleet lab robots online")
        return self.robots()


class Console:
    def __init__(self, scenario, process, probe_path):
        self.scenario = scenario
        self.process = process
        self.probe = Probe(probe_path)

    # --- looking ---
    def wait_ready(self, timeout=30.0):
        wait_until(lambda: os.path.exists(self.probe.path) or self.process.poll() is not None,
                   timeout, what="the console's probe")
        if self.process.poll() is not None:
            raise RuntimeError("the console ended early with %s" % self.process.returncode)
        wait_until(lambda: any(w["visible"] for w in self.probe.ask(cmd="windows")["windows"]),
                   timeout, what="a visible window")

    def find(self, name):
        items = self.probe.ask(cmd="find", name=name)["items"]
        return items[0] if items else None

    def wait_visible(self, name, timeout=20.0):
        return wait_until(lambda: (lambda i: i if i and i.get("visible") else None)(self.find(name)),
                          timeout, what="item %s to be visible" % name)

    def get(self, name, prop):
        answer = self.probe.ask(cmd="get", name=name, property=prop)
        if not answer["ok"]:
            raise KeyError(answer["error"])
        return answer["value"]

    def windows(self):
        return self.probe.ask(cmd="windows")["windows"]

    def eval(self, expression, name=None):
        """Evaluates a QML script expression in the main window's scope, or in
        that of the item whose objectName is NAME."""
        request = dict(cmd="eval", expr=expression)
        if name is not None:
            request["name"] = name
        answer = self.probe.ask(**request)
        if not answer["ok"]:
            raise RuntimeError(answer["error"])
        return answer.get("value")

    # --- frame timing (benchmarks) ---
    def record_frames(self):
        """Makes the window render continuously and notes when each frame is shown."""
        answer = self.probe.ask(cmd="frames", action="start")
        if not answer["ok"]:
            raise RuntimeError(answer["error"])

    def frame_intervals(self):
        """Ends the recording: [(shown, interval)] of every frame since record_frames, in ms
        (shown: when it was on screen, since 1970; interval: since the frame before)."""
        answer = self.probe.ask(cmd="frames", action="stop")
        if not answer["ok"]:
            raise RuntimeError(answer["error"])
        return list(zip(answer["shown"], answer["intervals"]))

    def grab(self, filename="window.png", window=None):
        path = os.path.join(self.scenario.dir, filename)
        request = dict(cmd="grab", path=path)
        if window:
            request["name"] = window
        answer = self.probe.ask(**request)
        if not answer["ok"]:
            raise RuntimeError(answer["error"])
        return Image(path)

    def screenshot(self, filename="screen.png"):
        """The whole X screen, as the operator would see it."""
        path = os.path.join(self.scenario.dir, filename)
        subprocess.run(["import", "-window", "root", path], env=self.scenario.x_env(), check=True)
        return path

    # --- acting (real X input) ---
    def click(self, name, button=1, dx=None, dy=None):
        item = self.wait_visible(name)
        x = item["x"] + (dx if dx is not None else item["w"] // 2)
        y = item["y"] + (dy if dy is not None else item["h"] // 2)
        # "mousemove --sync" waits for a motion that never comes when the pointer is already there.
        if self.scenario.pointer() != (x, y):
            self.scenario.xdotool("mousemove", "--sync", str(x), str(y))
        self.scenario.xdotool("click", str(button))

    def type_text(self, text):
        self.scenario.xdotool("type", "--delay", "20", text)

    def key(self, *keys):
        self.scenario.xdotool("key", *keys)

    # --- ending ---
    def wait_exit(self, timeout=20.0):
        return self.process.wait(timeout=timeout)

    def stop(self):
        self.probe.close()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Scenario:
    """One isolated run. Use as a context manager."""

    def __init__(self, name="scenario", keep=False):
        self.name = name
        self.keep = keep or bool(os.environ.get("TOLVO_KEEP_SCENARIO"))
        self.dir = tempfile.mkdtemp(prefix="tolvo-%s-" % name)
        self.config_home = os.path.join(self.dir, "config")
        self.runtime_dir = os.path.join(self.dir, "runtime")
        os.makedirs(self.config_home)
        os.makedirs(self.runtime_dir, mode=0o700)
        self.settings_path = os.path.join(self.dir, "tolvo.ini")
        self.processes = []
        self.display = None
        self.xmpp_port = None
        self.consoles = []
        self.fleet_lab = None
        self.fleet_lab_strict = False

    def __enter__(self):
        return self

    def __exit__(self, exc_type, exc, tb):
        self.close(failed=exc_type is not None)
        return False

    # --- paths ---
    @property
    def storage_root(self):
        return os.path.join(self.config_home, "tolvo-console")

    def log_text(self):
        text = ""
        for path in sorted(glob.glob(os.path.join(self.storage_root, "Log", "tolvo_pc_log*.log"))):
            with open(path, "rb") as f:
                text += f.read().decode("utf-8", "replace")
        return text

    def database(self):
        """The interface's local database, found by its version as the console finds it."""
        for ini in sorted(glob.glob(os.path.join(self.storage_root, "Databases", "*.ini")), key=str.lower):
            parser = configparser.ConfigParser()
            with open(ini) as f:
                parser.read_string("[top]\n" + f.read())
            if any(parser[section].get("version", "") == "1.0.6" for section in parser.sections()):
                return sqlite3.connect(ini[:-4] + ".sqlite")
        raise FileNotFoundError("no local database under " + self.storage_root)

    # --- services ---
    def env(self, **extra):
        env = dict(os.environ)
        env.update(XDG_CONFIG_HOME=self.config_home, XDG_RUNTIME_DIR=self.runtime_dir,
                   TOLVO_SETTINGS=self.settings_path, LANG=env.get("LANG", "C.UTF-8"))
        if self.display:
            env["DISPLAY"] = self.display
        if os.geteuid() == 0:
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        env.pop("QT_QPA_PLATFORM", None)
        env.update(extra)
        return env

    def x_env(self):
        return self.env()

    def spawn(self, args, log_name, **kwargs):
        with open(os.path.join(self.dir, log_name), "wb") as log:
            process = subprocess.Popen(args, stdout=log, stderr=subprocess.STDOUT, start_new_session=True,
                                       **kwargs)
        self.processes.append(process)
        return process

    def start_display(self, size="1920x1080x24"):
        read_fd, write_fd = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", size, "-nolisten", "tcp",
                    "-noreset"], "xvfb.log", pass_fds=(write_fd,))
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        return self.display

    def write_settings(self, **groups):
        """Embedded-default settings, with groups={key: value} overriding or adding values."""
        port = self.xmpp_port or free_port()
        if not os.path.exists(self.settings_path):
            subprocess.run([os.path.join(DEPLOY, "embedded-settings"), self.settings_path, str(port),
                            str(free_port())], check=True)
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(self.settings_path)
        for group, values in groups.items():
            if not parser.has_section(group):
                parser.add_section(group)
            for key, value in values.items():
                parser[group][key] = str(value)
        with open(self.settings_path, "w") as f:
            parser.write(f)

    def settings(self):
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(self.settings_path)
        return parser

    def start_prosody(self):
        self.xmpp_port = free_port()
        self.write_settings(xmpp={"port": self.xmpp_port})
        self.spawn([os.path.join(DEPLOY, "prosody", "tolvo-prosody"), os.path.join(self.dir, "prosody"),
                    str(self.xmpp_port)], "prosody.out")
        wait_for_port(self.xmpp_port)
        return self.xmpp_port

    def start_fleet_lab(self, fleet=DEMO_FLEET, *extra_args, test_mode=True):
        """Starts the fleet lab with FLEET (a file, or a dict written to one) and returns its
        FleetLabControl. In test mode any protocol violation the robots saw fails the scenario."""
        if not os.path.exists(self.settings_path):
            self.write_settings()
        if isinstance(fleet, dict):
            path = os.path.join(self.dir, "fleet.json")
            with open(path, "w") as f:
                json.dump(fleet, f)
            fleet = path
        port = free_port()
        args = [FLEET_LAB, "--settings", self.settings_path, "--fleet", fleet,
                "--state", os.path.join(self.dir, "fleet-lab"), "--control", str(port)]
        if self.cloud_port:
            args += ["--cloud-port", str(self.cloud_port)]
        if test_mode:
            args.append("--test-mode")
        process = self.spawn(args + list(extra_args), "fleet-lab.log", env=self.env())
        wait_until(lambda: process.poll() is not None or port_open(port), 15.0, what="the fleet lab's control port")
        if process.poll() is not None:
            raise RuntimeError("the fleet lab ended early with %s" % process.returncode)
        if self.cloud_port:
            wait_for_port(self.cloud_port)
        self.fleet_lab = FleetLabControl(port, process)
        self.fleet_lab_strict = test_mode
        return self.fleet_lab

    @property
    def cloud_port(self):
        """The fleet lab's vendor cloud port, as the settings' service URL names it (None without one)."""
        url = self.settings().get("rest", "serviceUrl", fallback="")
        return urllib.parse.urlsplit(url).port if url.startswith("https://127.0.0.1:") else None

    def vendor_cloud_state(self):
        """What the fleet lab's vendor cloud has kept: verifications, piles, status and upload calls."""
        with open(os.path.join(self.dir, "fleet-lab", "vendor-cloud.json")) as f:
            return json.load(f)

    def start_lab_cameras(self, channel, uid, count=1, mirror_port=0):
        """Lab robots' cameras (uid, uid + 1, ...) publishing their test pattern
        into a video channel. Write "stop", "start" or "quit" lines to the
        returned process's stdin; its report lines go to lab-cameras.log."""
        if not os.path.exists(self.settings_path):
            self.write_settings()
        args = [LAB_CAMERAS, "--settings", self.settings_path, "--channel", channel, "--uid", str(uid),
                "--count", str(count), "--mirror-port", str(mirror_port)]
        with open(os.path.join(self.dir, "lab-cameras.log"), "wb") as log:
            process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=log, stderr=subprocess.STDOUT,
                                       start_new_session=True, env=self.env())
        self.processes.append(process)
        return process

    def lab_cameras_log(self):
        path = os.path.join(self.dir, "lab-cameras.log")
        if not os.path.exists(path):
            return ""
        with open(path, errors="replace") as f:
            return f.read()

    def start_console(self, *args, wait=True, **env):
        if not os.path.exists(self.settings_path):
            self.write_settings()
        if not self.display:
            self.start_display()
        number = len(self.consoles)
        probe = os.path.join(self.runtime_dir, "probe-%d.sock" % number)
        process = self.spawn([CONSOLE] + list(args), "console-%d.log" % number,
                             env=self.env(TOLVO_TEST_PROBE=probe, **env))
        console = Console(self, process, probe)
        self.consoles.append(console)
        if wait:
            console.wait_ready()
        return console

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.x_env(), check=True)

    def pointer(self):
        shell = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=self.x_env(), check=True,
                               capture_output=True, text=True).stdout
        where = dict(line.split("=", 1) for line in shell.split())
        return int(where["X"]), int(where["Y"])

    # --- ending ---
    def close(self, failed=False):
        violations = None
        if self.fleet_lab and self.fleet_lab_strict and self.fleet_lab.process.poll() is None:
            try:
                violations = self.fleet_lab.violations()
            except (OSError, RuntimeError):
                pass
        for console in self.consoles:
            console.probe.close()
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        strict_failure = not failed and violations and violations["count"] > 0
        if failed or self.keep or strict_failure:
            print("scenario files kept in", self.dir)
        else:
            shutil.rmtree(self.dir, ignore_errors=True)
        if strict_failure:
            raise AssertionError("the fleet lab's robots saw %d protocol violations:\n%s" % (
                violations["count"], "\n".join("%(sn)s: %(title)s from %(from)s: %(problem)s" % v
                                                 for v in violations["recent"])))
