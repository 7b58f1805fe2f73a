#!/usr/bin/python3
"""Takes the pictures of the README's first walk from the running unit: the optimised program
of BUILD (default build/release) started headless as scripts/run starts it (the simulated sonar and
GPS receiver, the sample harbour), driven through its key device, its presented page copied at each
step. Writes, 800 x 480 PNG each, into DIR (default docs/):

    pc-first-view.png   the first view after the quick set-up: the chart with down-looking imaging
    pc-chart.png        the chart view, the boat in the harbour
    pc-sonar.png        the 2D sonar view
    pc-waypoints.png    the waypoint manager with the two waypoints marked on the way

    tools/pc_pictures/pc_pictures.py [DIR [BUILD]]
"""

import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

KEY_CODES = {"power": 46, "menu": 50, "exit": 30, "view": 28, "zoomin": 106, "zoomout": 103, "mark": 36,
             "goto": 18, "info": 24, "up": 105, "down": 108, "left": 23, "right": 49}
# The key click sounds for every press the key scan sees, also one the screen shown refuses; where
# it matters that the right screen took a key, the script waits for what that screen logs instead.
CLICK = r"buzzer: \d+ Hz"
MARKED = r"nav: mark: waypoint \d+ \(\w*\) created"


class Unit:
    def __init__(self, build, work):
        self.work = work
        self.root, self.data = os.path.join(work, "root"), os.path.join(work, "data")
        for d in (self.data, os.path.join(self.root, "dev", "input")):
            os.makedirs(d)
        subprocess.run([os.path.join(build, "tools", "harbour_gen"), self.root], check=True, stdout=subprocess.DEVNULL)
        env = {k: v for k, v in os.environ.items() if not k.startswith("TESSIX_") and k != "DISPLAY"}
        env.update(TESSIX_CWD=self.data, TESSIX_ROOT=self.root, TESSIX_SONAR="sim", TESSIX_GPS="sim",
                   TESSIX_DISPLAY="none", TESSIX_SCREENSHOT=os.path.join(work, "screen.png"))
        subprocess.run([os.path.join(build, "tools", "set_setting"), "SENU", "12345"], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        fifo = os.path.join(self.root, "dev", "input", "event6")
        os.mkfifo(fifo)
        self.keys = os.open(fifo, os.O_RDWR)
        self.log_path = os.path.join(work, "tessix.log")
        with open(self.log_path, "wb") as out:
            self.proc = subprocess.Popen([os.path.join(build, "tessix"), "nodisclaimer"], env=env, stdout=out,
                                         stderr=subprocess.STDOUT)

    def log(self):
        return open(self.log_path, encoding="utf-8", errors="replace").read()

    def wait(self, pattern, timeout=60, after=0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            m = re.compile(pattern).search(self.log(), after)
            if m:
                return m
            if self.proc.poll() is not None:
                sys.exit(f"pc_pictures: the unit ended (status {self.proc.returncode})")
            time.sleep(0.1)
        sys.exit(f"pc_pictures: no /{pattern}/ in the log after {timeout} s")

    def key(self, name, hold=0.15):
        for value in (1, 0):
            os.write(self.keys, struct.pack("llHHi", 0, 0, 1, KEY_CODES[name], value))
            time.sleep(hold if value else 0.3)

    def press_until(self, name, pattern, tries=8):
        for _ in range(tries):
            mark = len(self.log())
            self.key(name)
            end = time.monotonic() + 4
            while time.monotonic() < end:
                m = re.compile(pattern).search(self.log(), mark)
                if m:
                    return m
                time.sleep(0.1)
        sys.exit(f"pc_pictures: {name} was not taken")

    def view(self, number, key="exit"):
        """Steps with the key until the view is the background."""
        for _ in range(80):
            views = re.findall(r"update CVEW to (\d+)", self.log())
            if views and views[-1] == str(number):
                return
            self.press_until(key, r"update CVEW to \d+")
        sys.exit(f"pc_pictures: view {number} not reached")

    def shot(self, path, settle=6):
        """The page presented after `settle` seconds."""
        time.sleep(settle)
        shutil.copyfile(os.path.join(self.work, "screen.png"), path)
        print(path)

    def stop(self):
        self.proc.send_signal(signal.SIGINT)
        self.proc.wait(30)
        os.close(self.keys)


def main():
    out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "docs")
    build = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "build/release")
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="tessix-pictures-")
    unit = Unit(build, work)
    try:
        # The quick set-up of the first start opens over the first view a moment after that view
        # is up; an EXIT before it is refused, and the set-up would then take the MARK after it.
        unit.wait(r"eCurrentView 54,", timeout=90)
        unit.wait(r"menu: quick set-up open", timeout=60)
        unit.press_until("exit", r"menu: quick set-up closed by EXIT")
        unit.shot(os.path.join(out, "pc-first-view.png"), settle=20)
        unit.press_until("mark", MARKED)
        unit.view(41)
        unit.shot(os.path.join(out, "pc-chart.png"), settle=12)
        unit.press_until("mark", MARKED)
        unit.view(21)
        unit.shot(os.path.join(out, "pc-sonar.png"), settle=20)
        # MENU twice: the main menu, the second once the view's hot menu is open.
        unit.view(41, key="view")
        unit.press_until("menu", r"menu: hot menu of view 41 open")
        unit.press_until("menu", CLICK)
        # The menu opens on its Setup tab; three tabs to the left is Nav, whose second line opens
        # the waypoint manager.
        for k in ["left", "left", "left", "down", "down", "right"]:
            unit.press_until(k, CLICK)
        unit.shot(os.path.join(out, "pc-waypoints.png"), settle=4)
    finally:
        unit.stop()
    print(work)


if __name__ == "__main__":
    main()
