#!/usr/bin/env python3
"""Runs the how-tos of README.md and the guides (docs/guide-*.md) as they are written, each in a
scratch folder laid out like the checkout (scripts/, tests/ and tools/ of the sources, build/release
the tree under test, an empty var/), with the unit started by scripts/run from that tree
(RUN_BUILD_DIR) and headless. Every indented command block of those files belongs to one case below,
or is listed with the reason it is not run here; the case "coverage" fails on a block nobody runs, so
a new how-to gets its test.

    howto_test.py --source DIR --build DIR CASE      run one case ("--list" prints their names)
"""

import argparse
import fcntl
import json
import math
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

# The keypad's Linux key codes, in the key device's order of docs/guide-pc.md, "Starting on a PC".
KEY_CODES = {"power": 46, "menu": 50, "exit": 30, "view": 28, "zoomin": 106, "zoomout": 103, "mark": 36,
             "goto": 18, "info": 24, "up": 105, "down": 108, "left": 23, "right": 49}
POWER_OFF_STATUS = 10


# The unit's key click in its log: the first tone of a good or a bad click at the pitch a new unit has
# (the power-on beep is another tone).
CLICK = r"buzzer: 1010 Hz"
# Logged by the ping task when the start-up tells the tasks to run, which it does once the quick
# set-up of a first start is open: from then on EXIT goes to that menu, not to the views.
UNIT_RUNS = r"T_N_PING_vMain: state "


class Failure(Exception):
    pass


GUIDES = "docs"


def guide_files(source):
    """README.md, then the guides, as paths relative to source."""
    guides = sorted(n for n in os.listdir(os.path.join(source, GUIDES)) if re.fullmatch(r"guide-.*\.md", n))
    return ["README.md"] + [f"{GUIDES}/{n}" for n in guides]


def read_all_blocks(source):
    """The indented code blocks of README.md and the guides as (file, heading, text), file by file."""
    return [(name, h, t) for name in guide_files(source) for h, t in read_blocks(os.path.join(source, name))]


def read_blocks(readme):
    """The indented code blocks of the file as (heading, text), in order."""
    blocks, heading, current, previous_blank = [], None, None, True
    for line in open(readme, encoding="utf-8").read().split("\n"):
        if line.startswith("#"):
            heading, current = line.lstrip("#").strip(), None
        if line.startswith("    ") and (current is not None or previous_blank):
            if current is None:
                current = []
                blocks.append((heading, current))
            current.append(line[4:])
        elif not line.strip() and current is not None:
            current.append("")
        else:
            current = None
        previous_blank = not line.strip()
    return [(h, "\n".join(b).rstrip("\n")) for h, b in blocks]


def png_size(path):
    """Width and height of a PNG whose chunks all check out."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(f"{path} is not a PNG")
    pos, size, idat = 8, None, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise Failure(f"{path}: bad CRC in {kind!r}")
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    zlib.decompress(idat)
    return size


def png_pixels(path):
    """Width, height and the RGB rows (tuples per pixel; 1-tuples for grey) of an 8-bit grey, RGB or RGBA PNG."""
    data = open(path, "rb").read() if isinstance(path, str) else path
    pos, idat, width, height, depth, colour = 8, b"", 0, 0, 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if depth != 8 or colour not in (0, 2, 6):
        raise Failure("not an 8-bit grey, RGB or RGBA PNG")
    bpp = {0: 1, 2: 3, 6: 4}[colour]
    raw, stride, rows, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b, c = prev[x], prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[i:i + min(bpp, 3)]) for i in range(0, stride, bpp)])
        prev = line
    return width, height, rows


class Unit:
    """tessix started by scripts/run in the checkout, with the key device held open."""

    def __init__(self, checkout, args, env, log):
        self.checkout = checkout
        self.log_path = log
        fifo = checkout.path("var/root/dev/input/event6")
        os.makedirs(os.path.dirname(fifo), exist_ok=True)
        if not os.path.exists(fifo):
            os.mkfifo(fifo)
        self.keys = os.open(fifo, os.O_RDWR)
        with open(log, "ab") as out:
            self.proc = subprocess.Popen(["scripts/run", *args], cwd=checkout.dir, env=env, stdout=out,
                                         stderr=subprocess.STDOUT, start_new_session=True)
        checkout.groups.append(self.proc.pid)

    def log(self):
        return open(self.log_path, encoding="utf-8", errors="replace").read()

    def wait_log(self, pattern, timeout=30, after=0):
        """The first match of pattern in the log past offset after; fails after timeout seconds."""
        end = time.monotonic() + timeout
        while True:
            m = re.compile(pattern).search(self.log(), after)
            if m:
                return m
            if self.proc.poll() is not None:
                raise Failure(f"the unit ended (status {self.proc.returncode}) before /{pattern}/")
            if time.monotonic() > end:
                raise Failure(f"no /{pattern}/ in the log after {timeout} s")
            time.sleep(0.1)

    def key(self, name, hold=0.15):
        for value in (1, 0):
            os.write(self.keys, struct.pack("llHHi", 0, 0, 1, KEY_CODES[name], value))
            time.sleep(hold if value else 0.3)

    def press_until(self, name, pattern, timeout, tries, what=None, ended_ok=False):
        """A key, pressed again (up to tries times) until pattern shows in the log after it: the unit
        scans its keys, and a loaded machine can miss a short press. The match; None when the unit
        ended meanwhile and ended_ok (its status then says how), else a failure."""
        for _ in range(tries):
            mark = len(self.log())
            self.key(name)
            try:
                return self.wait_log(pattern, timeout=timeout, after=mark)
            except Failure:
                if self.proc.poll() is not None:
                    if ended_ok:
                        return None
                    raise
        raise Failure(f"{what or name} was not taken")

    def leave_splash(self):
        """EXIT on the splash screen, pressed again until the unit's click says it was taken. A loaded
        machine can log the click seconds late, and an EXIT pressed again then lands on whatever
        comes after the splash (a card's question, a menu): only a long silence means a missed press."""
        self.wait_log(r"KBDTASK pthread_create \(keyboard\)")
        self.wait_log(r"buzzer: \d+ Hz")  # the power-on beep
        self.press_until("exit", CLICK, timeout=10, tries=6, what="EXIT on the splash screen")

    def power_off(self):
        """POWER held until the unit switches off, which saves the settings; held again while it
        still runs some seconds later, should its key scan have missed the hold."""
        for _ in range(3):
            self.key("power", hold=4)
            try:
                self.proc.wait(20)
                break
            except subprocess.TimeoutExpired:
                pass
        self.wait_exit(POWER_OFF_STATUS)

    def interrupt(self):
        self.proc.send_signal(signal.SIGINT)
        self.wait_exit(2)

    def wait_exit(self, status, timeout=30):
        try:
            code = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the unit still runs {timeout} s after it should have ended")
        os.close(self.keys)
        if code != status:
            raise Failure(f"the unit ended with status {code}, not {status}")


class Checkout:
    def __init__(self, source, build):
        self.source, self.build = source, build
        self.dir = tempfile.mkdtemp(prefix="tessix-howto-")
        for name in ("scripts", "tests", "tools"):
            os.symlink(os.path.join(source, name), self.path(name))
        os.makedirs(self.path("build"))
        os.symlink(build, self.path("build/release"))
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("TESSIX_") and k != "DISPLAY"
                    and k != "WAYLAND_DISPLAY"}
        # The cases feed their own fixes into the GPS port: no simulated receiver there, as the guide
        # says for feeding one (TESSIX_GPS= scripts/run).
        self.env.update(RUN_BUILD_DIR=build, TESSIX_DISPLAY="none", TESSIX_GPS="")
        self.groups = []
        self.units = 0
        self.shells = 0
        self.closed = False

    def path(self, name):
        return os.path.join(self.dir, name)

    def eventually(self, condition, timeout=15):
        end = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > end:
                return False
            time.sleep(0.1)
        return True

    def read(self, name):
        try:
            return open(self.path(name), encoding="utf-8", errors="replace").read()
        except FileNotFoundError:
            return ""

    def shell(self, text, timeout=60, background=False, env=None):
        """Runs text with bash in the checkout; a background one runs until the case ends."""
        self.shells += 1
        name = f"shell{self.shells}.log"
        # A file, not a pipe: a job the text leaves in the background must not hold the call up.
        with open(self.path(name), "wb") as log:
            proc = subprocess.Popen(["bash", "-c", text], cwd=self.dir, env={**self.env, **(env or {})},
                                    stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        self.groups.append(proc.pid)
        if background:
            return proc
        try:
            proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"still running after {timeout} s:\n{text}")
        out = self.read(name)
        if proc.returncode != 0:
            raise Failure(f"status {proc.returncode}:\n{text}\n{out}")
        return out

    def stop(self, proc):
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait()

    def start(self, *args, env=None):
        self.units += 1
        return Unit(self, args, {**self.env, **(env or {})}, self.path(f"unit{self.units}.log"))

    def setting(self, key, folder="var/data"):
        out = subprocess.run([os.path.join(self.build, "tools/set_setting"), key], capture_output=True,
                             text=True, env={**self.env, "TESSIX_CWD": self.path(folder)}).stdout
        m = re.match(rf"{key} (\d+)$", out.strip())
        return int(m.group(1)) if m else None

    def sample_harbour(self):
        """The sample harbour's charts in the internal storage, as the first scripts/run (with its
        simulated receiver, which the cases leave out) writes them into a user's checkout. It is
        set-up, not a how-to's text: the first case of a build tree runs the tree's harbour_gen into
        a folder of the tree, the cases running beside it wait for that, and each copies it."""
        gen = os.stat(os.path.join(self.build, "tools/harbour_gen"))
        cache = os.path.join(self.build, "tests/howto/sample-harbour")
        made = os.path.join(cache, f"{gen.st_mtime_ns}-{gen.st_size}")
        os.makedirs(cache, exist_ok=True)
        with open(os.path.join(cache, "lock"), "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if not os.path.isdir(made):
                # An older harbour_gen's harbour, or one a stopped case left half written.
                for old in os.listdir(cache):
                    if old != "lock":
                        shutil.rmtree(os.path.join(cache, old), ignore_errors=True)
                self.shell(f"build/release/tools/harbour_gen '{made}.part'", timeout=120)
                os.rename(made + ".part", made)
        self.shell(f"mkdir -p var/root && cp -a '{made}/.' var/root/")

    def first_run(self):
        """A first run ended by power-off, after which stored settings stay."""
        unit = self.start("nodisclaimer")
        unit.leave_splash()
        unit.power_off()

    def close(self):
        self.closed = True
        for pid in self.groups:
            try:
                os.killpg(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.dir, ignore_errors=True)


def expect(condition, text):
    if not condition:
        raise Failure(text)


def fed_until_stored(co, stored, feed=None, rounds=3):
    """Runs the unit with a GPS fed beside it (the block feed, started once the unit runs, or a feed
    already running) and switches it off, which stores the position; again while stored(SLAT) does
    not hold yet, since the fix's way through identification takes longer on a loaded machine."""
    for _ in range(rounds):
        unit = co.start("nodisclaimer")
        unit.leave_splash()
        feeder = co.shell(feed, background=True) if feed else None
        time.sleep(8)
        unit.power_off()
        if feeder:
            co.stop(feeder)
        if stored(co.setting("SLAT")):
            return
    raise Failure(f"no such position stored after {rounds} runs: SLAT {co.setting('SLAT')}")


# --- the cases; each takes the checkout and its blocks, in the order of the guides ---

def case_first_start(co, blocks):
    run, other_states = blocks
    expect(run == "scripts/run", run)
    burn_in, demonstration = other_states.split("\n")
    expect(demonstration == "TESSIX_SONAR= scripts/run", "the shop demonstration case runs this")
    # quit_sec 1 has passed on any machine: the run ends at once, as the guide warns.
    out = co.shell(run + " quit_sec 1; echo status $?")
    expect("serial number 12345 stored" in out and "status 4" in out, out)
    expect(os.path.isdir(co.path("var/root/dev")), "scripts/run made no var/root/dev")
    expect(co.setting("SENU") == 12345, "no serial number stored")
    again = co.start("nodisclaimer")
    again.leave_splash()
    again.interrupt()
    expect("serial number" not in again.log(), "a second run stored the serial number again")
    # The factory burn-in: the program on a folder of its own, no serial number stored there.
    proc = co.shell(burn_in + " > var/burn-in.log 2>&1", background=True)
    deadline = time.monotonic() + 20
    while "uart:" not in co.read("var/burn-in.log") and time.monotonic() < deadline:
        time.sleep(0.1)
    os.killpg(proc.pid, signal.SIGINT)
    proc.wait(30)
    expect("uart:" in co.read("var/burn-in.log"), "the burn-in run did not start")
    expect(co.setting("SENU", "var/factory") is None, "the burn-in folder has a serial number")


def case_keys(co, blocks):
    (block,) = blocks
    out = co.shell(block + """
scripts/run nodisclaimer > var/keys.log 2>&1 &
unit=$!
until grep -q "buzzer: 1000 Hz" var/keys.log; do sleep 0.2; done
for i in 1 2 3 4 5; do key exit; sleep 1; grep -q "buzzer: 1010 Hz" var/keys.log && break; done
while kill -0 $unit 2>/dev/null; do key power 4; sleep 5; done
wait $unit; echo "status $?"
""", timeout=90)
    expect("status 10" in out, f"the unit did not switch off on POWER held: {out}")
    expect(re.search(CLICK, co.read("var/keys.log")), "no key click logged")


def case_sensors(co, blocks):
    moving, dead = blocks
    unit = co.start("nodisclaimer")
    unit.leave_splash()
    co.shell(moving)
    expect(co.eventually(lambda: paddle_count(co) >= 100), "the paddle wheel did not turn")
    expect(unit.proc.poll() is None, "the unit ended at 11.5 V")
    co.shell(dead)
    unit.wait_exit(POWER_OFF_STATUS)
    expect("powering off" in unit.log(), "no power-off line")


def paddle_count(co):
    """The paddle wheel's count as the loop last wrote it; -1 while echo has emptied the file."""
    text = co.read("var/root/dev/paddlewheel").strip()
    return int(text) if text.isdigit() else -1


def case_alarm_limit(co, blocks):
    (store,) = blocks
    co.first_run()
    co.shell(store)
    unit = co.start("nodisclaimer")
    unit.leave_splash()
    mark = len(unit.log())
    co.shell("echo 1900 > var/root/dev/ainput0")
    unit.wait_log(r"buzzer: (1[5-9]|[2-9]\d)\d\d Hz", after=mark)
    unit.interrupt()


def case_gps(co, blocks):
    fix, usb = blocks
    fed_until_stored(co, north, fix)  # 45.5 N
    # After a power-off the links are gone; a USB receiver stands in as a pseudo-terminal of ours.
    expect(not os.path.lexists(co.path("var/root/dev/ttyO5")), "a link outlived the power-off")
    master, slave = os.openpty()
    co.shell(usb.replace("/dev/ttyUSB0", os.ttyname(slave)), background=True)
    expect(co.eventually(lambda: os.path.lexists(co.path("var/root/dev/ttyO5"))), "socat made no link")
    body = b"GPRMC,101500,A,2000.000,S,04000.000,E,5.2,90.0,150624,,,A"
    sentence = b"$%s*%02X\r\n" % (body, _checksum(body))
    receiver = threading.Thread(target=_send_every_second, args=(master, sentence, co), daemon=True)
    receiver.start()
    shutil.rmtree(co.path("var/data"))
    fed_until_stored(co, south)  # 20 S


def north(slat):
    return slat is not None and 0 < slat < 1 << 31


def south(slat):
    return slat is not None and slat >= 1 << 31


def _send_every_second(fd, data, co):
    while not co.closed:
        os.write(fd, data)
        time.sleep(1)


def _checksum(body):
    c = 0
    for b in body:
        c ^= b
    return c


def case_serial_links(co, blocks):
    unit = co.start("nodisclaimer")
    unit.wait_log(r"ttyO3 is pseudo-terminal")
    unit.interrupt()
    expect(os.path.islink(co.path("var/root/dev/ttyO3")), "Ctrl-C removed the links")
    again = co.start("nodisclaimer")
    again.wait_log(r"ttyO3 pointed at /dev/pts/\d+, .*left by an earlier run, replaced")
    again.interrupt()


def case_nmea_output(co, blocks):
    store, watch, gps = blocks
    co.first_run()
    co.shell(store)
    unit = co.start("nodisclaimer")
    unit.leave_splash()
    co.shell(gps, background=True)
    out = co.shell("timeout 60 " + watch + " | tee var/nmea.log | grep -a -m 1 -E '^\\$INRMC,[0-9]{6},A,'", timeout=70)
    # Within a ten-thousandth of a minute of the fix.
    expect(re.search(r",45(29\.9999|30\.0000),N,084(11\.9999|12\.0000),W,", out), f"RMC: {out}")
    unit.interrupt()


def case_ais(co, blocks):
    store, feed = blocks
    co.first_run()
    co.shell(store)
    unit = co.start("nodisclaimer")
    unit.leave_splash()
    mark = len(unit.log())
    co.shell(feed, background=True)
    unit.wait_log(r"buzzer: (1[5-9]|[2-9]\d)\d\d Hz", timeout=40, after=mark)
    unit.interrupt()


def case_nmea_replay(co, blocks):
    replay, relay = blocks
    co.shell(replay, background=True)
    deadline = time.monotonic() + 10
    while not os.path.lexists(co.path("var/root/dev/ttyO5")) and time.monotonic() < deadline:
        time.sleep(0.1)
    fed_until_stored(co, north)  # 37.4 N
    expect("ttyO5 is pseudo-terminal" not in co.read("unit1.log"), "the unit made its own link over socat's")
    # gpsd is not run here; the relay's socat half is the replay's.
    expect(relay.startswith("gpspipe -r | socat -u - PTY,link=var/root/dev/"), relay)


def case_remote(co, blocks):
    (session,) = blocks
    # The guide's session gives the unit 40 s to let the silent port go; a loaded sanitizer build
    # can take longer, and a key whose line is lost leaves the remote holding it, so here the
    # session waits until the unit says so.
    expect(session.count("{ sleep 40;") == 1, session)
    session = session.replace("{ sleep 40;", "{ while [ ! -e var/remote-go ]; do sleep 0.2; done;")
    co.shell(session, background=True)
    begun = time.monotonic()
    deadline = begun + 10
    while not os.path.lexists(co.path("var/root/dev/ttyO3")) and time.monotonic() < deadline:
        time.sleep(0.1)
    unit = co.start("nodisclaimer")
    unit.leave_splash()
    mark = len(unit.log())
    unit.wait_log(r"nmea: no sentence on the external port: released", timeout=90)
    open(co.path("var/remote-go"), "w").close()
    # The keys come 2 s later; each is confirmed with a tone.
    try:
        unit.wait_log(r"buzzer: \d+ Hz", timeout=60, after=mark)
    except Failure as e:
        # What the port and the remote's task saw, for a run that took no key.
        port = co.path("var/root/dev/ttyO3")
        seen = [l for l in unit.log().splitlines() if re.search(r"uart|ttyO3|remote|BTREMOTE|NMEA", l)]
        target = os.readlink(port) if os.path.islink(port) else "no link"
        raise Failure(f"{e}\nttyO3 -> {target}\n" + "\n".join(seen[-30:]))
    unit.interrupt()


def case_card(co, blocks):
    (card,) = blocks
    insert, remove = card.split("\n")
    unit = co.start("nodisclaimer")
    unit.leave_splash()
    co.shell(insert)
    unit.wait_log(r"PMP DD_SD inserting MMC \d")
    co.shell(remove)
    unit.wait_log(r"PMP DD_SD removing MMC \d")
    unit.interrupt()


def case_software_update(co, blocks):
    (block,) = blocks
    co.shell(block)
    unit = co.start("nodisclaimer")
    unit.leave_splash()
    unit.wait_log(r"File ver 2400 Cur ver \d+", timeout=60)
    # Each answer once its question is up (the signature is checked first), pressed again until
    # the unit moves on: the unit scans its keys, and a loaded machine can miss a short press.
    unit.wait_log(r"Update question 1 up", timeout=60)
    unit.press_until("right", r"Update question 2 up", timeout=10, tries=5, what="RIGHT on the first question")
    unit.press_until("left", r"Update confirmed", timeout=10, tries=5, what="LEFT on the second question",
                     ended_ok=True)
    unit.wait_exit(20, timeout=60)
    # The update is handed over as the unit's own copy of the verified bytes, not as the card's file.
    staged = co.path("var/root/tmp/tessix/update.bin")
    expect(co.read("var/root/tmp/up_fname.txt") == staged, "the hand-over file does not name the unit's copy")
    with open(staged, "rb") as a, open(co.path("var/root/mnt/mmc0/UPDATE.BIN"), "rb") as b:
        expect(a.read() == b.read(), "the copy handed over is not the update")


def case_vector_cards(co, blocks):
    (card,) = blocks
    unit = co.start("nodisclaimer")
    unit.leave_splash()
    unit.wait_log(r"vector chart files: 0")
    mark = len(unit.log())
    co.shell(card)
    unit.wait_log(r"vector chart files: 2", after=mark)
    unit.wait_log(r"vector chart card 0: MYCARD", after=mark)
    unit.interrupt()


def case_chart_info(co, blocks):
    (card,) = blocks
    co.shell(card)
    unit = co.start("nodisclaimer")
    unit.leave_splash()
    unit.wait_log(r"vector chart card 0: MYCARD", timeout=60)
    expect(co.eventually(lambda: os.path.lexists(co.path("var/root/dev/ttyO5")), timeout=30), "no GPS link")
    co.shell("printf '%s\\r\\n' '$GPRMC,101500,A,4248.000,N,01018.000,E,5.2,90.0,150624,,,A*4D' "
             "'$GPGGA,101500,4248.000,N,01018.000,E,1,08,0.9,176.0,M,-35.0,M,,*6F' > var/fix.nmea; "
             "while sleep 1; do cat var/fix.nmea; done > var/root/dev/ttyO5", background=True)
    # In a chart view (the fix brings them; EXIT leaves the quick set-up of the first start and
    # then steps through the views) INFO opens "Chart Info" on its first page, "Nearest Port", and
    # RIGHT moves the cursor there.
    for _ in range(20):
        mark = len(unit.log())
        unit.key("info")
        unit.key("right")
        try:
            unit.wait_log(r"vNearest: nearest site at 42\.8167 10\.3167", timeout=3, after=mark)
            break
        except Failure:
            unit.key("exit")
            unit.key("exit")
    else:
        raise Failure("no cursor moved to the nearest port")
    unit.interrupt()


def case_pilot_book(co, blocks):
    (card,) = blocks
    unit = co.start("nodisclaimer")
    unit.leave_splash()
    mark = len(unit.log())
    co.shell(card)
    unit.wait_log(r"pilot book found", after=mark)
    unit.wait_log(r"chart and pilot-book view registered", after=mark)
    mark = len(unit.log())
    co.shell("rm -r var/root/dev/mmcblk0")
    unit.wait_log(r"pilot book none", after=mark)
    unit.wait_log(r"chart and pilot-book view removed", after=mark)
    unit.interrupt()


def case_card_kinds(co, blocks):
    (card,) = blocks
    unit = co.start("nodisclaimer")
    unit.leave_splash()
    mark = len(unit.log())
    co.shell(card)
    unit.wait_log(r"update CSL0 0, CSL1 -1", after=mark)
    unit.interrupt()


def case_shop_demonstration(co, blocks):
    (demo,) = blocks
    expect(demo.startswith("TESSIX_SONAR= scripts/run"), demo)
    unit = co.start(env={"TESSIX_SONAR": ""})
    unit.wait_log(r"serial number 12345 stored")
    unit.wait_log(r"no coprocessor at /dev/sonar1")
    unit.interrupt()


def case_settings_tool(co, blocks):
    read, store = blocks[0].split("\n")
    co.first_run()
    expect("SENU 12345" in co.shell(read), "the serial number does not read back")
    co.shell(store)
    expect(co.setting("SUSR") == 2 and co.setting("SLBV") == 0x41400000, "not stored")


def case_settings_next_start(co, blocks):
    """What the guide says of set_setting and the next start, on the unit: while the next start would
    restore the factory defaults, a setting is not stored, and the tool says so with status 2. The
    low-battery alarm ("SLBV", off by default and after a restore) stands for any setting."""
    twelve_volts = struct.unpack("<I", struct.pack("<f", 12.0))[0]

    def tool(*args):
        r = subprocess.run([os.path.join(co.build, "tools/set_setting"), *args], capture_output=True, text=True,
                           env={**co.env, "TESSIX_CWD": co.path("var/data")})
        return r.returncode, r.stderr

    def run_without_keys():
        # The start goes on by itself; the view it brings says the system runs.
        unit = co.start("nodisclaimer")
        unit.wait_log(r"update CVEW to \d+", timeout=90, after=unit.wait_log(r"KBDTASK pthread_create").end())
        unit.power_off()

    # The folder as scripts/run leaves it for a first start: the unit header is stored, SLBV is not.
    os.makedirs(co.path("var/data"))
    status, err = tool("SENU", "12345", "SLBV", "12.0")
    expect(status == 2 and "SLBV not stored" in err and "no run of it has saved" in err, f"{status}: {err}")
    expect(co.setting("SENU") == 12345 and co.setting("SLBV") is None, "not the header key alone stored")
    # A first run ended by Ctrl-C saved nothing: the next start is a first start again.
    unit = co.start("nodisclaimer")
    unit.leave_splash()
    unit.interrupt()
    status, err = tool("SLBV", "12.0")
    expect(status == 2 and "SLBV not stored" in err, f"after Ctrl-C {status}: {err}")
    # Ended by POWER held, the run saved its settings: a setting stored now is the next start's.
    co.first_run()
    status, err = tool("SLBV", "12.0")
    expect(status == 0 and not err, f"after POWER held {status}: {err}")
    run_without_keys()
    expect(co.setting("SLBV") == twelve_volts, f"SLBV {co.setting('SLBV'):#x} after a start")
    # A pending restore of the factory defaults (a language mode change or the PC link's wipe leaves
    # one) is carried out by the next start, as the tool says.
    expect(tool("SSRD", "1")[0] == 0, "SSRD not stored")
    status, err = tool("SLBV", "11.0")
    expect(status == 2 and "restore of the factory defaults is pending" in err, f"restore pending {status}: {err}")
    run_without_keys()
    expect(co.setting("SLBV") not in (None, twelve_volts) and co.setting("SSRD") == 0,
           f"SLBV {co.setting('SLBV')}, SSRD {co.setting('SSRD')} after the restore")


def case_screenshot(co, blocks):
    (run,) = blocks
    unit = co.start("nodisclaimer", env={"TESSIX_SCREENSHOT": co.path("var/screen.png")})
    expect(run == "TESSIX_DISPLAY=none TESSIX_SCREENSHOT=$PWD/var/screen.png scripts/run", run)
    deadline = time.monotonic() + 20
    while not os.path.exists(co.path("var/screen.png")) and time.monotonic() < deadline:
        time.sleep(0.2)
    expect(png_size(co.path("var/screen.png")) == (800, 480), "not an 800 x 480 screen")
    unit.interrupt()


def case_sonar_tools(co, blocks):
    (block,) = blocks
    tx, chain = block.split("\n")
    expect(co.shell(tx).strip(), "tx_block printed nothing")
    co.shell(chain, timeout=120)
    expect(png_size(co.path("var/chain.png")) == (800, 480), "not an 800 x 480 picture")


def case_quit_seconds(co, blocks):
    unit = co.start("nodisclaimer", "quit_sec", str(int(float(open("/proc/uptime").read().split()[0])) + 60))
    unit.wait_log(r"KBDTASK")
    time.sleep(2)
    expect(unit.proc.poll() is None, "quit_sec of uptime + 60 ended the run at once")
    unit.interrupt()


def case_navigation_data(co, blocks):
    (block,) = blocks
    co.first_run()
    for line in block.split("\n"):
        # The listing reads the store the first start made; it is empty until waypoints are added.
        co.shell(line.split("  ")[0])


def case_card_items(co, blocks):
    (block,) = blocks
    # A data file of one waypoint item, as an export writes it.
    folder = co.path("var/root/mnt/mmc0/TESSIX")
    os.makedirs(folder, exist_ok=True)
    record = struct.pack(">BBHIii12s", 1, 7, 100, 1000, -123456, 7654321, b"PIKE")
    with open(os.path.join(folder, "DATA.QNV"), "wb") as f:
        f.write(struct.pack(">BBHHH", 2, 3, 36, 4, 0) + record)
    out = co.shell(block)
    expect(out.strip() == "1", f"one item converted: {out}")
    data = open(co.path("data.le"), "rb").read()
    expect(struct.unpack_from("<HH", data, 2) == (36, 4) and struct.unpack_from("<i", data, 16)[0] == -123456,
           "the item in the unit's byte order")


def case_chart_tools(co, blocks):
    (block,) = blocks
    make, header, chains, dicts, records = block.split("\n")
    co.shell(make)
    out = co.shell(header)
    expect("valid             yes" in out and "(internal base map)" in out and '"Vorlane QJ"' in out, out)
    out = co.shell(chains)
    expect("DictionaryOffset" in out and "Compressed" in out and "24 compact+uuid" in out, out)
    out = co.shell(dicts)
    expect("language  0 Unknown" in out and "hex 61 62 63 00 64 65 66" in out, out)
    out = co.shell(records)
    expect("isOrientationNorthUp()" in out and '"BCNSHP"' in out and "stake, pole, perch, post" in out, out)


def case_chart_features(co, blocks):
    (block,) = blocks
    features, categories, light = block.split("\n")
    out = co.shell("mkdir -p var/charts && " + features)
    expect('"Every kind"' in out and "Nibbles 64 = 0,1,2" in out and "depth in metres 12.5" in out, out)
    out = co.shell(features.split(" && ")[1].rsplit(" ", 1)[0])
    expect("light: Dir Fl(3)WR 10s12m15M (occas)" in out and "[white,red]" in out, out)
    out = co.shell(categories)
    expect("Wrecks" in out and "0x00000008" in out, out)
    out = co.shell(light)
    expect(out.strip() == "Dir Fl(3)WR 10s12m15M (occas)", out)


def case_chart_presentation(co, blocks):
    (block,) = blocks
    contours, settings = block.split("\n")
    out = co.shell(contours)
    expect("level 4: every contour from 10.0000 m; shallower: 0.0000 m 2.0000 m 4.0000 m 6.0000 m 8.0000 m" in out, out)
    out = co.shell(settings)
    expect("lake.ini" in out and '"DAY"' in out, out)


def case_chart_themes(co, blocks):
    (block,) = blocks
    make, dump = block.split("\n")
    co.shell(make)
    out = co.shell(dump)
    expect('theme: "Large-Icons_Large-Text_Night" type 22 night text' in out
           and "-> var/icons/icon0.png" in out and "dashes 4 2 1 4 2 1" in out, out)


def case_tide_tables(co, blocks):
    block, harmonic = blocks
    make, harbour, current, station = block.split("\n")
    co.shell(make)
    out = co.shell(harbour)
    expect("stations  2" in out and "heights every 6 minutes: 241" in out and "  high  " in out
           and "moon phases" in out and "Boston" in out, out)
    out = co.shell(current)
    expect("current (flood 65, ebb 245)" in out and "slack" in out, out)
    out = co.shell(station)
    expect("tide station 0" in out and "large gauge glyph, 48 x 78 pixels" in out, out)
    if shutil.which("pngcheck"):
        check = subprocess.run(["pngcheck", co.path("var/station.png")], capture_output=True, text=True)
        expect(check.returncode == 0, check.stdout + check.stderr)
    out = co.shell(harmonic)
    lines = out.split("\n")
    expect(sum(line.startswith("h ") for line in lines) == 241
           and sum(line.startswith("x ") for line in lines) >= 3, out)


def case_chart_views(co, blocks):
    (block,) = blocks
    view, tilemap = block.split("\n")
    out = co.shell("mkdir -p var && " + view)
    expect("west" in out.lower() and "level" in out.lower(), out)
    co.shell(tilemap)
    expect(os.path.getsize(co.path("var/map.bin")) > 0, "no coverage map written")


def case_chart_tile_index(co, blocks):
    (block,) = blocks
    make, frames, nodes, raster = block.split("\n")
    co.shell(make)
    out = co.shell(frames)
    expect("frame tiles" in out and "sub tile" in out and "ancestor" in out, out)
    out = co.shell(nodes)
    expect("getNodesToLeaf  4 nodes" in out and "(3, 3) [3]" in out, out)
    out = co.shell(raster)
    expect("PNG tile (0, 0) [0] drawn into (5, 9) [5]" in out, out)
    if shutil.which("pngcheck"):
        check = subprocess.run(["pngcheck", co.path("var/raster.png")], capture_output=True, text=True)
        expect(check.returncode == 0, check.stdout + check.stderr)


def case_chart_vector_tiles(co, blocks):
    (block,) = blocks
    make, u16, enc, render, select, geometry, depths = block.split("\n")
    co.shell(make)
    out = co.shell(u16)
    expect("encoding U16 (1)" in out and "extensions 384 640" in out and "run: z-order 7 objects 5 to 5" in out, out)
    out = co.shell(enc)
    expect("block 531 (ENC)" in out and "not decoded for this view" in out, out)
    out = co.shell(render)
    expect("drawn into (2, 0) [5], 256 x 256 pixels over the test pattern" in out, out)
    expect("render items for (2, 0) [5]: 2" in out and "depth 1.2345 m" in out and "contour labels: 0" in out, out)
    expect("labels: " in out and "items drawn over it" in out, out)
    if shutil.which("pngcheck"):
        check = subprocess.run(["pngcheck", co.path("var/vtile.png")], capture_output=True, text=True)
        expect(check.returncode == 0, check.stdout + check.stderr)
    out = co.shell(select)
    expect("1 of 6 objects at level 4, geometry type 2" in out and "feature 1 (Feature 1, type 3)" in out, out)
    out = co.shell(geometry)
    expect("object 1: geometry line (byte 2, kind 2)" in out and "extended: (-28.5987606, -327.718567)" in out, out)
    expect("label: (0.236377507, 0.576318026) angle -1.18464" in out, out)
    out = co.shell(depths)
    expect("var/depths.png: vector tile (0, 0) [0] drawn into (0, 0) [0], 256 x 256 pixels" in out, out)


def case_chart_s52(co, blocks):
    (block,) = blocks
    make, dump = block.split("\n")
    co.shell(make)
    out = co.shell(dump)
    expect("OBSTRN06, symbol DANGER01, hazard depth 5.0000 m" in out
           and "LIGHTS05, symbol sector 300-420 LITRD, sector image 198x198" in out, out)
    expect(os.path.getsize(co.path("var/s52/16.png")) > 0, "no sector image written")


def case_chart_s52_cases(co, blocks):
    (block,) = blocks
    make, dump, day, night = block.split("\n")
    out = co.shell(make)
    expect("feature 5 200 48 Rock 3 m in 20 m water" in out, out)
    out = co.shell(dump)
    expect("danger ISODGR01, hazard depth 3.0000 m, in water of 20.0000 m" in out
           and "symbol DANGER01, hazard depth 3.0000 m, in water of 0.0000 m" in out, out)
    for command, png in ((day, "var/cases/day.png"), (night, "var/cases/night.png")):
        out = co.shell(command)
        expect("complete" in out, out)
        expect(png_size(co.path(png)) == (512, 512), f"{png} is not 512 x 512")


def case_chart_enc_tiles(co, blocks):
    (block,) = blocks
    make, render, dump = block.split("\n")
    out = co.shell(make)
    expect("center 49.6391771965 -3.9990234375" in out and "feature 2 264 104 Anchorage area" in out, out)
    out = co.shell(render)
    expect("tiles 4, cached first 0, drawn 4, oversampled 0, complete" in out, out)
    expect(os.path.getsize(co.path("var/enc/enc.png")) > 0, "no frame written")
    out = co.shell(dump)
    expect("AC(LANDA): fill #c9b97a alpha 255" in out
           and "SY(NOSUCH01): refused: Invalid symbol/unable to find symbol. NOSUCH01" in out, out)


def case_chart_frames(co, blocks):
    (block,) = blocks
    make, render, world = block.split("\n")
    co.shell(make)
    out = co.shell(render)
    expect("render 1: level 4, view changed yes, tiles 11, cached first 0, drawn 3, oversampled 0, stopped" in out
           and "render 2: level 4, view changed no, tiles 11, cached first 3, drawn 3" in out, out)
    expect(os.path.getsize(co.path("var/frames/frame.png")) > 0, "no frame written")
    out = co.shell(world)
    expect("render 1: level 0, view changed yes, tiles 1, cached first 0, drawn 1, oversampled 0, complete" in out,
           out)
    expect(os.path.getsize(co.path("var/frames/world.png")) > 0, "no world written")


def case_chart_query(co, blocks):
    (block,) = blocks
    make, query = block.split("\n")
    co.shell(make)
    out = co.shell(query)
    expect("found 2" in out and "Slack:  01:00 AM 07:00 AM 01:00 PM" in out and "Low Tide: 04:50 AM 0.25m" in out
           and "tide series 241:" in out, out)


def case_chart_whole_frame(co, blocks):
    (block,) = blocks
    make, render = block.split("\n")
    co.shell(make)
    out = co.shell(render)
    expect("var/whole/frame.png: 800 x 480," in out, out)
    with open(co.path("var/whole/frame.png"), "rb") as f:
        expect(f.read(8) == b"\x89PNG\r\n\x1a\n", "no PNG written")


def case_chart_capi(co, blocks):
    (block,) = blocks
    make, render = block.split("\n")
    co.shell(make)
    out = co.shell(render)
    expect(all(line in out for line in ("render 1: fast, result 0, percentage 100",
                                        "render 2: detailed, result 0, percentage 100")), out)
    expect(os.path.getsize(co.path("var/frames/capi.png")) > 0, "no frame written")


def case_chart_sets(co, blocks):
    (block,) = blocks
    make, catalogue, chart_set = block.split("\n")
    co.shell(make)
    out = co.shell(catalogue)
    expect("2 folders, 3 charts" in out and "toolchain 2.005" in out and "deeper" not in out, out)
    out = co.shell(chart_set)
    expect("disabled layers [2]" in out and "distance map, nearest first" in out and "Depth" in out, out)


def case_chart_ftc(co, blocks):
    (block,) = blocks
    make, dump, render = block.split("\n")
    co.shell(make)
    out = co.shell(dump)
    expect("depth 32.81 ft (10.00 m), ring yes, loop no, ring length 1002.78 m" in out
           and "contour backward: 32 points" in out and "highlight right: 21 points" in out
           and "follow path: 60 points" in out, out)
    out = co.shell(render)
    expect("ftc: depth 32.8 ft, contour 32 + 32 points, highlight 21 + 21, follow path 60" in out, out)
    expect(os.path.getsize(co.path("var/contours/ftc.png")) > 0, "no frame written")


def case_terrain(co, blocks):
    (block,) = blocks
    make, gen, dump, frustum, height, mesh, counts = block.split("\n")
    co.shell(make)
    out = co.shell(gen)
    expect("6 tiles of 17 x 17, 8 levels, 3 tile files" in out, out)
    for name in ("lake.DDS", "S0000.tdm", "S0002.tdm"):
        expect(os.path.isfile(co.path("var/terrain/" + name)), f"no {name}")
    lines = co.shell(dump).strip().split("\n")
    expect(len(lines) > 100 and lines[0].startswith("0 1 8 8 "), lines[:3])
    expect(all(len(line.split()) == 8 for line in lines), "a record line without eight numbers")
    out = co.shell(frustum)
    expect(out.strip() == "6 0 1 2 3 4 5", out)
    out = co.shell(height)
    expect(out.startswith("tile 1 tree 0 height -16 water 13.875 normal ") and " face " in out, out)
    co.shell(mesh)
    obj = open(co.path("var/terrain/tile1.obj")).read().split("\n")
    expect(sum(line.startswith("f ") for line in obj) > 8 and sum(line.startswith("vn ") for line in obj) > 8,
           obj[:3])
    out = co.shell(counts)
    expect(out.startswith("# vertices ") and out.split()[4] == str(sum(line.startswith("f ") for line in obj)), out)


def case_terrain_pictures(co, blocks):
    (block,) = blocks
    make, card, scenario, pics, texture, validity, profile = block.replace("\\\n", " ").split("\n")
    co.shell(make)
    out = co.shell(card)
    expect("4 tiles of 17 x 17" in out and os.path.isfile(co.path("var/terrain/card/CARD.D2T")), out)
    out = co.shell(scenario)
    expect("dataset 4 tiles, data path var/terrain/card/3D/\n" in out and "mosaic 128 x 128, 4 tiles" in out, out)
    expect(sum(" photo 1 shading 1 hmap 1" in line for line in out.split("\n")) == 4, out)
    # Every tile's square shows its photo: the writer's colours keep each channel far above black.
    width, height, rows = png_pixels(co.path("var/terrain/mosaic.png"))
    expect((width, height) == (128, 128), (width, height))
    for ty in range(2):
        for tx in range(2):
            black = sum(rows[y][x] == (0, 0, 0) for y in range(ty * 64, ty * 64 + 64)
                        for x in range(tx * 64, tx * 64 + 64))
            expect(black == 0, f"{black} black pixels in the mosaic's tile at column {tx}, row {ty}")
    co.shell(pics)
    co.shell(texture)
    pgm = open(co.path("var/terrain/hmap.pgm"), "rb").read()
    header = b"P5\n64 64\n255\n"
    expect(pgm.startswith(header) and len(pgm) == len(header) + 64 * 64, pgm[:20])
    levels = pgm[len(header):]
    expect(min(levels) < 32 and max(levels) > 224, f"height map spans {min(levels)} to {max(levels)}")
    co.shell(validity)
    width, height, rows = png_pixels(co.path("var/terrain/valid.png"))
    # Row 0 of the map is the south edge, the picture's bottom row.
    wanted = [[(255,) if (x + y) % 3 or x == y else (0,) for x in range(16)] for y in reversed(range(16))]
    expect((width, height) == (16, 16) and rows == wanted, f"validity map {width} x {height}: {rows[:2]}")
    out = co.shell(profile).strip().split("\n")
    expect(out[0] == "x,y,height" and len(out) == 21, out)
    for i, line in enumerate(out[1:]):
        x, y, h = line.split(",")
        # Evenly along the line, heights in eighths within the generator's depths.
        expect(abs(float(x) - (1 + 59 * i / 19)) < 1e-4 and abs(float(y) - (1 + 39 * i / 19)) < 1e-4, line)
        expect(-400 < int(h) < 0, line)


def case_lake_cards(co, blocks):
    (block,) = blocks
    make, info, inverse, forward, render, names, query = block.split("\n")
    co.shell(make)
    out = co.shell(info)
    expect('name          "SAMPLE LAKE"' in out and "depth unit    quarter metres (metric marker)" in out
           and "CITYTS=   18" in out and "HDC=      255 0 0" in out
           and "symbols       -32768 to -32700 (69) from symls2.bin" in out, out)
    out = co.shell(inverse)
    expect(out.strip() == "45.237736908 -94.146662610", out)
    out = co.shell(forward)
    expect(out.strip() == "15T 410000.000 5010000.000", out)
    out = co.shell(render)
    expect("result 0 clError_Success" in out and "rotation 31\n" in out and "scale 30.0456" in out, out)
    expect(os.path.getsize(co.path("var/lake/chart.png")) > 0, "no chart written")
    out = co.shell(names)
    expect("12 2 1000 1 410000 5010000 SAMPLE LAKE\n12 2 50 2 417500 5018000 Mill Pond\n" in out, out)
    out = co.shell(query)
    expect("SAMPLE LAKE\n" in out and "feet" not in out, out)


def case_lake_ftc(co, blocks):
    (block,) = blocks
    make, pilot, track, round_track, render = block.split("\n")
    co.shell(make)
    out = co.shell(pilot)
    expect("depth 10 feet\nazimuths 137 317\ndeeper 1 -1\nuser 1 -1\n" in out, out)
    out = co.shell(track)
    lines = out.strip().split("\n")
    expect(len(lines) == 6 and all(line.endswith(" 13.5") for line in lines[:5]) and lines[5] == "continuous 0",
           out)
    out = co.shell(round_track)
    lines = out.strip().split("\n")
    expect(len(lines) == 1001 and lines[-1] == "continuous 1", out[-200:])
    out = co.shell(render)
    expect("selected 10 feet\nresult 0 clError_Success" in out, out)
    expect(os.path.getsize(co.path("var/ftc/selected.png")) > 0, "no picture written")


def case_fishspot_lakes(co, blocks):
    (block,) = blocks
    first, second, listing, load, status, preview = block.split("\n")
    co.shell(first)
    co.shell(second)
    out = co.shell(listing)
    expect(out.startswith("0\tAlder\t/mnt/mmc0/lakes/alder\t") and "\n1\tCedar -Bay-\t/mnt/mmc1/lakes/cedar\t" in out,
           out)
    out = co.shell(load)
    expect("lake: Cedar -Bay-\n" in out and "size: 64 x 48\n" in out and "zone: 16 utm\n" in out, out)
    again = co.shell(status)
    expect(again.split("loading")[0] == out.split("loading")[0] and "loading: 101 ms, 100 %" in again, again)
    out = co.shell(preview)
    expect(out.strip() == "152 x 100" and os.path.getsize(co.path("var/preview.png")) > 0, out)


def case_fishspot_search(co, blocks):
    (block,) = blocks
    make, load, search, reference = block.split("\n")
    co.shell(make)
    out = co.shell(load)
    expect("lake: Alder\n" in out, out)
    ours = co.shell(search)
    expect("species: 10 matches\nadvanced: 14 matches\noverlay: drawn" in ours, ours)
    theirs = co.shell(reference)
    expect(theirs == "species: 10 matches\nadvanced: 14 matches\n", theirs)
    with open(co.path("var/result.pbm"), "rb") as a, open(co.path("var/reference.pbm"), "rb") as b:
        expect(a.read() == b.read(), "the result differs from the evaluator's")
    expect(os.path.getsize(co.path("var/overlay.png")) > 0, "no overlay written")


def case_lure_cast_panel(co, blocks):
    (block,) = blocks
    world, chart_card, lake, run = block.split("\n")
    for line in (world, chart_card, lake):
        co.shell(line)
    expect(run == "TESSIX_DISPLAY=none TESSIX_SCREENSHOT=$PWD/var/screen.png scripts/run", run)
    screen = co.path("var/screen.png")
    unit = co.start(env={"TESSIX_SCREENSHOT": screen})
    unit.wait_log(r"KBDTASK pthread_create \(keyboard\)")
    unit.wait_log(r"buzzer: \d+ Hz")  # the power-on beep

    def press(name, retries=4):
        """A key, pressed again (up to retries times) until the unit's click says it was taken."""
        time.sleep(0.7)
        unit.press_until(name, CLICK, timeout=5, tries=retries)

    pictures, stop = [], threading.Event()

    def collect():
        """Every distinct picture the unit writes, as bytes: decoding one takes longer than a second."""
        last = None
        while not stop.is_set():
            try:
                data = open(screen, "rb").read()
            except FileNotFoundError:
                data = b""
            if data != last and data.endswith(b"IEND\xaeB`\x82"):
                last = data
                pictures.append(data)
            time.sleep(0.03)

    collector = threading.Thread(target=collect, daemon=True)
    collector.start()

    def frames(seconds, until):
        """The pictures written from now on up to the first for which until holds."""
        start, end = len(pictures), time.monotonic() + seconds
        while time.monotonic() < end:
            if len(pictures) > start and until(png_pixels(pictures[-1])[2]):
                return pictures[start:]
            time.sleep(0.1)
        raise Failure(f"{len(pictures) - start} pictures in {seconds} s, none as expected")

    def count(rows, x0, y0, x1, y1, test):
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(rows[y][x]))

    def panel(rows):
        """The preview box's green (0x0400) above the lake's preview, right of the panel's rows."""
        return count(rows, 570, 42, 718, 88, lambda p: p[0] < 10 and 120 <= p[1] <= 135 and p[2] < 10) > 3000

    def orange(p):
        return p[0] > 200 and 110 <= p[1] <= 200 and p[2] < 90

    def message(rows):
        """A message box over the rows: the sides of its orange frame, above the selected row."""
        return count(rows, 266, 190, 284, 236, orange) + count(rows, 514, 190, 532, 236, orange) > 60

    def chart(rows):
        """The lake chart's water (its depth area's palette colour) over most of the chart pane."""
        return count(rows, 330, 0, 800, 480, lambda p: p[:3] == (231, 227, 255)) > 60000

    def result(rows):
        """The result's icons (magenta, 0xF81F) on the chart pane; the panel draws none of that colour."""
        return count(rows, 330, 0, 800, 480, lambda p: p[:3] == (255, 0, 255))

    try:
        lure_cast_scenario(unit, press, frames, panel, message, chart, result)
    finally:
        stop.set()

    unit.interrupt()


def lure_cast_scenario(unit, press, frames, panel, message, chart, result):
    time.sleep(2)
    press("menu", retries=10)  # the start menu, which takes keys once it is drawn
    time.sleep(1.5)
    press("down")
    press("right")  # Simulator, for the GPS fix the chart info needs
    for _ in range(10):  # EXIT accepts the chart disclaimer
        if re.search(r"simulation mode ON", unit.log()):
            break
        unit.key("exit")
        time.sleep(2)
    unit.wait_log(r"simulation mode ON", timeout=30)
    unit.wait_log(r"register Chart/", timeout=30)
    unit.wait_log(UNIT_RUNS, timeout=30)
    press("exit")  # the quick set-up of the first start
    frames(30, lambda rows: chart(rows) and result(rows) == 0)  # the lake chart, no result yet
    press("info", retries=3)
    press("right")  # Lurecast: the lake list
    press("down")
    # Alder. The load takes a fraction of the screenshots' second: the log says that the panel's layer,
    # which shows "Loading" until the lake is in, was up while it loaded.
    up = unit.press_until("right", r"register NAV_LURE_CAST_LAYER", timeout=10, tries=3, what="RIGHT on Alder").end()
    frames(30, panel)
    unit.wait_log(r"start loading lake from internal", timeout=5, after=up)
    # Options: the last row, "Clear Criteria", then "Clear Results" two above; each says so. Each
    # key waits for its click: the unit scans its keys, and a loaded machine can miss a short press.
    for keys in (["up", "right"], ["up", "up", "right"]):
        for name in keys:
            press(name, retries=3)
        frames(10, message)
        frames(10, lambda rows: not message(rows))
    # Back to the tab row, "Species", its last row "Execute Search".
    for name in ("up", "up", "right", "up"):
        press(name, retries=3)
    mark = len(unit.log())
    press("right")
    found = unit.wait_log(r"finishSearch: found (\d+) points", timeout=30, after=mark)
    expect(int(found.group(1)) > 0, found.group(0))
    frames(20, lambda rows: not panel(rows))  # something found: the panel closes
    frames(30, lambda rows: chart(rows) and result(rows) > 200)  # and the result shows on the chart
    # The loaded lake opens at once; EXIT on the tab row closes the panel.
    press("info", retries=3)
    mark = len(unit.log())
    press("right")
    frames(20, panel)
    expect("start loading lake" not in unit.log()[mark:], "the loaded lake was loaded again")
    press("exit")
    frames(20, lambda rows: not panel(rows))


def case_vkit_tools(co, blocks):
    (block,) = blocks
    make, dump, texts = block.split("\n")
    co.shell(make)
    out = co.shell(dump)
    expect("maps 2" in out and "map 0 code 101" in out and "feature 24 DEPARE zoom 0-15" in out
           and "attribute DRVAL2 5 unit 2" in out and "vector 0x10008112 " in out, out)
    out = co.shell(texts)
    expect('text 9002 "L\\x00e\\x00u\\x00' in out and 'text 10001 "text 10001"' in out, out)


def case_vkit_ports(co, blocks):
    (block,) = blocks
    make, dump = block.split("\n")
    co.shell(make)
    out = co.shell(dump)
    expect('name "porto" 0x80000000: 2 3 1 4' in out and "nearest 0x80000000: 1 1.244 " in out
           and "secondary of 2 0x80000000: 3" in out, out)


def case_lake_card_slots(co, blocks):
    (block,) = blocks
    for line in block.split("\n"):
        co.shell(line)
    # Two lakes on the first card, three on the second, each layer with its lake-card files.
    for device, lakes in ((0, 2), (2, 3)):
        folder = co.path(f"var/root/dev/mmcblk{device}")
        found = sorted(n for n in os.listdir(folder) if n.startswith("Lake "))
        expect(len(found) == lakes, f"card {device}: {found}")
        for name in ("setup.bin", "QMminfo.txt", "QMmdata.bin", "lakelist.txt"):
            expect(os.path.isfile(os.path.join(folder, found[0], "tkmark", name)), f"card {device}: no {name}")
        # The chart the library opens: in the same folder, which the unit finds as "Tkmark/" too (a
        # card's names match in any letter case).
        for name in ("QMgrddef.bin", "QM1A.bin", "fonts.txt"):
            expect(os.path.isfile(os.path.join(folder, found[0], "tkmark", name)), f"card {device}: no chart {name}")


def case_vkit_search(co, blocks):
    (block,) = blocks
    make, find, make_photos, photos = block.split("\n")
    co.shell(make)
    out = co.shell(find)
    expect("  page 1\n    point 1 psgiio " in out and "points status 0x10008111" in out, out)
    co.shell(make_photos)
    out = co.shell(photos)
    # Ten a batch; a photo whose picture is not on the card is not listed.
    expect("batch 1 status 0x1004000D photos 10" in out and "batch 2 status 0x80000000 photos 4" in out
           and "MISSING" not in out, out)


def case_object_describe(co, blocks):
    (block,) = blocks
    make, find, describe = block.split("\n")
    co.shell(make)
    out = co.shell(find)
    expect("LIGHTS at 2733183 8345031 uniqid 2003" in out, out)
    out = co.shell(describe)
    expect('object 71 "Leuchtfeuer" layer 88' in out and 'COLOUR "Farbe" "wei\u00df", "rot"' in out
           and 'HEIGHT "H\u00f6he" 41.01 ft' in out and 'object 41 "Tiefengebiet"' in out, out)


def case_object_sentence(co, blocks):
    make, sentence = blocks
    co.shell(make.split("\n")[0])
    out = co.shell(sentence)
    expect('sentence "Un feu \u00e0 \u00e9clats blanc-rouge avec une p\u00e9riode de 6 secondes et une port\u00e9e de 15 milles."'
           in out and 'sentence "Zone de profondeur (0-5 m\u00e8tres m)."' in out, out)


def case_vkit_plot(co, blocks):
    (block,) = blocks
    make, day, night = block.split("\n")
    co.shell(make)
    co.shell(day)
    co.shell(night)
    pictures = []
    for name in ("demo.png", "night.png"):
        data = open(co.path(os.path.join("var", "vkit", name)), "rb").read()
        expect(data.startswith(b"\x89PNG") and struct.unpack(">II", data[16:24]) == (800, 480), name)
        pictures.append(data)
    expect(pictures[0] != pictures[1], "day and night pictures alike")


def case_chart_image(co, blocks):
    (block,) = blocks
    make, main, fast = block.split("\n")
    co.shell(make)
    co.shell(main)
    co.shell(fast)
    pictures = []
    for name in ("main.png", "fast.png"):
        data = open(co.path(os.path.join("var", "card", name)), "rb").read()
        expect(data.startswith(b"\x89PNG") and struct.unpack(">II", data[16:24]) == (1024, 768), name)
        pictures.append(data)
    expect(pictures[0] != pictures[1], "the rendered image and the fast map alike")


def case_livemap_tools(co, blocks):
    (block,) = blocks
    log, compare, load, delete, sim = block.split("\n")
    out = co.shell(log)
    expect(out.startswith("soundings 100 unwritten 0\nclosed ") and out.strip().endswith(".qzu"), out)
    co.shell(compare)
    out = co.shell(load)
    expect("mode requested 1 in use 1 age limit 0 files 1\nshared 0 logs 100 shoreline 0" in out, out)
    out = co.shell(delete)
    expect(out.strip() == "loaded 100 removed 9 radius 5.000", out)
    expect("count=91 " in co.shell("build/release/tools/livemap list var/livemap"), "the log keeps 91")
    out = co.shell(sim)
    expect(out.split("\n")[0] == "0 57.825268 11.623562 19.06" and out.count("\n") == 3, out)


def case_livemap_cardgen(co, blocks):
    (block,) = blocks
    cardgen, load = block.split("\n")
    out = co.shell(cardgen)
    expect("3 shared tiles in qzs10001.zip and qzs10002.zip" in out, out)
    expect(os.path.exists(co.path("var/livemap/social_key.txt")), "the tile key is in the data folder")
    out = co.shell(load)
    expect("mode requested 2 in use 2 " in out and "shared 1686 logs 0 shoreline 242" in out, out)
    names = sorted(os.listdir(co.path("var/root/mnt/mmc0/qzsocial")))
    expect(names == ["43602CC1.qzs", "43602CC2.qzs", "43612CC2.qzs"], names)
    expect(not os.path.exists(co.path("var/root/mnt/mmc0/qzs10001.zip")), "the archive left the card root")
    expect(os.path.isfile(co.path("var/root/mnt/mmc0/Tkmark/qzgrddef.bin")), "not a blank live-map card")


# Menu rows read from a screenshot: each row's label (white) and value (orange) as the column profile
# of their ink, against the same texts drawn in the unit's face (DejaVu Sans, bold for values) by Pillow
# and stretched to the row's width. Prints, per row, the best-agreeing candidate with its correlation
# and the text size in pixels the width implies, as JSON.
MENU_ROWS = r"""
import json, sys
import numpy as np
from PIL import Image, ImageDraw, ImageFont
im = np.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(float)
labels, values = json.loads(sys.argv[2]), json.loads(sys.argv[3])
grey = np.array((90.0, 89.0, 90.0))
def ink(a):
    nz = np.nonzero(a > 0.3)[0]
    return a[nz[0]:nz[-1] + 1] if len(nz) else a[:0]
def drawn(text, bold, size=64):
    face = "/usr/share/fonts/truetype/dejavu/DejaVuSans%s.ttf" % ("-Bold" if bold else "")
    font = ImageFont.truetype(face, size)
    x0, y0, x1, y1 = font.getbbox(text)
    pic = Image.new("L", (x1 - x0 + 4, y1 - y0 + 4), 0)
    ImageDraw.Draw(pic).text((2 - x0, 2 - y0), text, font=font, fill=255)
    return ink((np.asarray(pic, float) / 255).sum(axis=0)), size
def shown(l, t, r, b, fg):
    fg = np.array(fg, float)
    share = np.clip(((im[t:b, l:r] - grey) @ (fg - grey)) / ((fg - grey) @ (fg - grey)), 0, 1)
    return ink(share.sum(axis=0))
def best(profile, texts, bold):
    found = [None, -1.0, 0.0]
    for text in texts:
        ref, size = drawn(text, bold)
        if len(profile) < 8:
            break
        scaled = np.interp(np.linspace(0, len(ref) - 1, len(profile)), np.arange(len(ref)), ref)
        r = float(np.corrcoef(profile, scaled)[0, 1])
        if r > found[1]:
            found = [text, r, len(profile) / len(ref) * size]
    return found
rows = []
for k in range(7):
    top = 47 + 54 * k
    rows.append({"label": best(shown(200, top, 480, top + 21, (255, 255, 255)), labels, False),
                 "value": best(shown(420, top + 21, 600, top + 45, (255, 186, 33)), values, True)})
print(json.dumps(rows))
"""


def menu_rows(path, labels, values):
    """Each menu row of the screenshot at path: its label and value, read as MENU_ROWS reads them."""
    for python in (sys.executable, "/usr/bin/python3"):
        out = subprocess.run([python, "-c", MENU_ROWS, path, json.dumps(labels), json.dumps(values)],
                             capture_output=True, text=True)
        if out.returncode == 0:
            return json.loads(out.stdout)
        if "No module named" not in out.stderr:
            raise Failure(out.stderr)
    raise Failure("no python3 with Pillow and numpy (python3-pil, python3-numpy)")


def red_lines(path, least):
    """Columns and rows of the screenshot holding at least least pure red pixels, neighbours merged."""
    width, height, rows = png_pixels(path)
    red = (255, 0, 0)
    on = [[tuple(p[:3]) == red for p in row] for row in rows]

    def merged(found):
        out = []
        for i in found:
            if out and i - out[-1][-1] <= 1:
                out[-1].append(i)
            else:
                out.append([i])
        return [sum(g) / len(g) for g in out]
    cols = merged([x for x in range(width) if sum(on[y][x] for y in range(height)) >= least])
    return cols, merged([y for y in range(height) if sum(on[y]) >= least]), on


def case_livemap_card_unit(co, blocks):
    block, fix = blocks
    cardgen, setting, run = block.split("\n")
    co.sample_harbour()
    co.first_run()
    co.shell(cardgen)
    # The card takes the logs over from the internal storage, and the unit says so in a confirmation
    # over the chart view some seconds after it came.
    unit, feed = chart_run(co, setting, run, feed=fix, through_views=True)
    unit.wait_log(r"U_SOCIALDATAMNG_s32ScanSocialData: 3 shared tiles", timeout=30)
    unit.wait_log(r"active log path is \S*/mnt/mmc0/qzdata/actvelog\.qzu", timeout=10)
    expect(not [n for n in os.listdir(co.path("var/root/dev/mmcblk0")) if n.endswith(".zip")],
           "the archives stayed in the card root")
    names = sorted(os.listdir(co.path("var/root/dev/mmcblk0/qzsocial")))
    expect(names == ["43602CC1.qzs", "43602CC2.qzs", "43612CC2.qzs"], names)
    unit.wait_log(r"U_SOCIALDATAMNG_bLoadNextTileFile: \.\.\.read payload, [1-9]", timeout=30)

    # The boat (the lake's centre, at the pane's centre) in zoom-15 tile units; 826.3 m a tile there.
    lat, lon = math.radians(47.5), 9.5
    tx = (lon + 180) / 360 * 32768
    ty = (1 - math.log(math.tan(lat) + 1 / math.cos(lat)) / math.pi) / 2 * 32768
    expect((int(tx), int(ty)) == (0x4360, 0x2CC2), (tx, ty))
    tile_m = 40075016.686 * math.cos(lat) / 32768
    boat = (400, 240)
    seen = {}

    def framed(path):
        # The three tiles' frames: a column of tiles 4360 (rows 2CC1, 2CC2) and 4361 beside the lower
        # one, equal squares, the boat where its position falls in 4360/2CC2, no frame over 4361/2CC1.
        cols, rows, on = red_lines(path, 20)
        seen.update(cols=cols, rows=rows)
        if len(cols) != 3 or len(rows) != 3:
            return False
        side = (cols[2] - cols[0]) / 2
        edge = lambda y, x0, x1: sum(on[int(y)][x] for x in range(int(x0) + 3, int(x1) - 2))
        return (abs(cols[1] - cols[0] - side) <= 1 and abs(rows[1] - rows[0] - side) <= 1 and
                abs(rows[2] - rows[1] - side) <= 1 and side >= 20 and
                abs(cols[0] + (tx % 1) * side - boat[0]) <= 2 and abs(rows[1] + (ty % 1) * side - boat[1]) <= 2 and
                edge(rows[0], cols[0], cols[1]) > side * 0.8 and edge(rows[0], cols[1], cols[2]) == 0 and
                edge(rows[2], cols[1], cols[2]) > side * 0.8)
    expect(co.eventually(lambda: framed(fresh_shot(co, "frames.png", time.time() - 0.5)), timeout=40),
           f"the frames do not outline the tiles: {seen}")
    for _ in range(3):
        unit.press_until("zoomin", CLICK, timeout=5, tries=4)

    def lake(path):
        # The tile frames give the pixels of a metre; then the mean distance from the boat of the deep
        # colour and of the shallowest, and the share of the shallowest within 15 % of the shore.
        cols, _, _ = red_lines(path, 100)
        px_m = (cols[1] - cols[0]) / tile_m if len(cols) >= 2 else 0
        _, _, rows = png_pixels(path)
        deep, shallow = [], []
        for y in range(0, 480, 2):
            for x in range(0, 800, 2):
                p = tuple(rows[y][x][:3])
                d = math.hypot(x - boat[0], y - boat[1])
                if p == (0, 150, 255):
                    deep.append(d)
                elif p == (239, 0, 0):
                    shallow.append(d)
        shore = 300 * px_m
        mean = lambda v: sum(v) / len(v) if v else 0
        at_shore = sum(abs(d - shore) <= 0.15 * shore for d in shallow) / len(shallow) if shallow else 0
        return len(deep), len(shallow), mean(deep), mean(shallow), shore, at_shore

    def mapped():
        seen["lake"] = lake(fresh_shot(co, "lake.png", time.time() - 0.5))
        deep, shallow, near, far, shore, at_shore = seen["lake"]
        return deep > 100 and shallow > 100 and near < 0.3 * shore and at_shore > 0.9
    expect(co.eventually(mapped, timeout=40), f"no lake map falling to the shore: {seen}")

    # "Zvl Chart" > "Quarvis": "Quarvis Layer" there, on "Velmora".
    def press(name):
        time.sleep(0.7)
        unit.press_until(name, CLICK, timeout=5, tries=4)
    for name in ("menu", "menu", "left", "down", "right"):
        press(name)
    labels = ["Record", "Quarvis", "Quarvis Layer", "Quarvis Transparency", "Quarvis Options", "Show Raw Data",
              "Bottom Layer", "Velmora Data Borders"]
    values = ["Velmora", "My Data", "Both", "Off", "On", "0"]

    def layer_row():
        seen["menu"] = rows = menu_rows(fresh_shot(co, "menu.png", time.time() - 0.5), labels, values)
        return any(r["label"][0] == "Quarvis Layer" and r["label"][1] > 0.5 and 20 <= r["label"][2] <= 23 and
                   r["value"][0] == "Velmora" and r["value"][1] > 0.5 for r in rows)
    expect(co.eventually(layer_row, timeout=20), f"no \"Quarvis Layer\" on \"Velmora\": {seen['menu']}")
    unit.interrupt()
    co.stop(feed)


def case_tide_engine(co, blocks):
    (block,) = blocks
    station, heights, extremes = block.split("\n")
    co.shell(station)
    out = co.shell(heights)
    expect(out.split() == ["0", "1100", "10800", "100", "21600", "-900"], out)
    out = co.shell(extremes)
    expect(out.split() == ["21600", "LOW", "43200", "HIGH"], out)


def case_almanac(co, blocks):
    (shown,) = blocks
    # The block is the report the text's example prints, cut with "...".
    out = co.shell("build/release/tools/almanac 48.85 2.35 2026-06-21")
    lines = [" ".join(line.split()) for line in out.split("\n")]
    for line in shown.split("\n"):
        if line.strip() != "...":
            expect(" ".join(line.split()) in lines, f"{line!r} not in the report:\n{out}")


def case_livemap_render(co, blocks):
    (block,) = blocks
    out = co.shell(block, timeout=120)
    expect("soundings 6161 grid gridded sequence 12 range 387 628 427 588" in out, out)
    expect("depth map drawn labels 16" in out, out)
    expect(png_size(co.path("map.png")) == (1000, 800), "not a 1000 x 800 picture")


def case_livemap_ftc(co, blocks):
    (block,) = blocks
    out = co.shell(block, timeout=120)
    expect("contour mode 1 hit 606 509 value 11.000 loop 1 chains 565 565" in out, out[:400])
    expect("route side 1 offset 3.000 working 88" in out and "\nroute 44: " in out, out[:400])
    expect("minimum depth 12.200" in out, out[-400:])
    expect(png_size(co.path("ftc.png")) == (600, 600), "not a 600 x 600 picture")


def case_image_tiles(co, blocks):
    (block,) = blocks
    write, read, printed = block.split("\n")
    # The user's photo: a 1200 x 900 picture of smooth colours.
    width, height = 1200, 900
    rows = b"".join(b"\0" + bytes((x * 7 + y) & 255 if c == 0 else (y * 3) & 255 if c == 1 else (x ^ y) & 255
                                   for x in range(width) for c in range(3)) for y in range(height))
    chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body
                                + struct.pack(">I", zlib.crc32(kind + body)))
    with open(co.path("photo.png"), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    co.shell(write)
    out = co.shell(read)
    expect(out.strip() == printed, out)
    expect(png_size(co.path("small.png")) == (400, 300), "not a 400 x 300 picture")


def case_tide_predict(co, blocks):
    (block,) = blocks
    gen, daily, date = block.split("\n")
    co.shell(gen)
    out = co.shell(daily)
    expect("HIGH_TIDE" in out and "LOW_TIDE" in out, out)
    out = co.shell(date)
    expect(out.strip() == "951782400", out)


def case_tide_service(co, blocks):
    (block,) = blocks
    tide, stream = block.split("\n")
    co.shell("python3 tools/vkit_gen --ports ports.bin")
    out = co.shell(tide)
    expect("tide: status 0x80000000" in out and "daily tides: status 0x80000000" in out, out)
    expect(out.count("HIGH_TIDE") >= 1 and "current: status 0x10010012" in out, out)
    out = co.shell(stream)
    expect("daily currents: status 0x80000000" in out and "MAX_FLOOD" in out, out)


def case_tide_xtide(co, blocks):
    (block,) = blocks
    co.shell("python3 tools/vkit_gen --ports ports.bin")
    out = co.shell(block)
    expect("tides: status 0x80000000" in out and "daily tides: status 0x80000000" in out, out)
    expect(out.count("HIGH_TIDE") >= 1 and out.count("LOW_TIDE") >= 1, out)


def case_tide_secondary(co, blocks):
    (block,) = blocks
    station, extremes, ring = block.split("\n")
    co.shell(station)
    out = co.shell(extremes)
    expect(out.split() == ["867600", "HIGH", "1600", "883800", "LOW", "-550"], out)
    out = co.shell(ring)
    expect(out.split("\n")[:3] == ["Current 5", "Previous 4", "range -1000 1000"], out)


def case_engine_base_map(co, blocks):
    block, update = blocks
    folder, make, run = block.split("\n")
    co.shell(folder)
    co.shell(make)
    for name in ("unified-basemap-r1.jub", "unified-basemap-r1.k01", "unified-basemap-r1.k02"):
        expect(os.path.isfile(co.path("var/root/usr/tessix/Vossart/" + name)), f"chart_gen wrote no {name}")
    # The run line as a unit with the key device, which takes it past the splash screen and the
    # disclaimer to where the chart task starts.
    expect(run == "TESSIX_DISPLAY=none TESSIX_SCREENSHOT=$PWD/var/screen.png scripts/run", run)
    unit = co.start(env={"TESSIX_SCREENSHOT": co.path("var/screen.png")})
    unit.leave_splash()
    taken = r"has valid jub base map \S*/usr/tessix/Vossart/unified-basemap-r1\.jub, valid 1 part 590843"
    for _ in range(10):
        if re.search(taken, unit.log()):
            break
        unit.key("exit")
        time.sleep(2)
    unit.wait_log(taken, timeout=30)
    # A GPS fix brings the chart panes, whose passes open the map and draw it.
    expect(co.eventually(lambda: os.path.lexists(co.path("var/root/dev/ttyO5")), timeout=30), "no GPS link")
    co.shell("printf '%s\\r\\n' '$GPRMC,101500,A,4530.000,N,08412.000,W,5.2,90.0,150624,,,A*50' "
             "'$GPGGA,101500,4530.000,N,08412.000,W,1,08,0.9,176.0,M,-35.0,M,,*72' > var/fix.nmea; "
             "while sleep 1; do cat var/fix.nmea; done > var/root/dev/ttyO5", background=True)
    # EXIT leaves the quick set-up of the first start, and no further: the first view is a chart
    # view, where the passes open the map once the fix has come, and a later EXIT would step away.
    for _ in range(15):
        if re.search(r"menu: quick set-up closed by EXIT|create map file", unit.log()):
            break
        unit.key("exit")
        time.sleep(2)
    unit.wait_log(r"create map file \S*/usr/tessix/Vossart/unified-basemap-r1\.jub", timeout=60)
    unit.wait_log(r"total rendering time in ms \d+", timeout=30)
    expect(co.eventually(lambda: os.path.exists(co.path("var/screen.png")), timeout=30), "no screenshot")
    expect(png_size(co.path("var/screen.png")) == (800, 480), "not an 800 x 480 screen")
    # A card with a newer build of the map: offered, RIGHT to the question whether to abort, LEFT
    # (no) runs the map data update. Each key is pressed again only when its click did not come:
    # a second RIGHT would answer the question.
    mark = len(unit.log())
    co.shell(update)
    unit.wait_log(r"base map update offered from slot 0: 7\.1234 to 7\.2000", timeout=60, after=mark)
    time.sleep(2)
    unit.press_until("right", CLICK, timeout=10, tries=3)
    unit.press_until("left", CLICK, timeout=10, tries=3)
    unit.wait_log(r"map data update done", timeout=60, after=mark)
    unit.wait_log(r"create map file \S*/usr/tessix/Vossart/unified-basemap-r1\.jub", timeout=60, after=mark)
    names = ["unified-basemap-r1.jub", "unified-basemap-r1.k01", "unified-basemap-r1.k02"]
    expect(sorted(os.listdir(co.path("var/root/usr/tessix/Vossart"))) == names,
           "the internal folder does not hold the new map alone")
    for name in names:
        expect(open(co.path("var/root/usr/tessix/Vossart/" + name), "rb").read() ==
               open(co.path("var/root/dev/mmcblk0/" + name), "rb").read(), f"{name} is not the card's")
    unit.interrupt()


def case_live_mapping(co, blocks):
    (run,) = blocks
    co.sample_harbour()
    expect(run == "TESSIX_DISPLAY=none TESSIX_SCREENSHOT=$PWD/var/screen.png scripts/run", run)
    screen = co.path("var/screen.png")
    unit = co.start(env={"TESSIX_SCREENSHOT": screen})
    unit.wait_log(r"KBDTASK pthread_create \(keyboard\)")
    unit.wait_log(r"buzzer: \d+ Hz")  # the power-on beep

    def press(name, retries=4):
        """A key, pressed again (up to retries times) until the unit's click says it was taken; the
        menus take a key only once they have drawn the last one."""
        time.sleep(0.7)
        unit.press_until(name, CLICK, timeout=5, tries=retries)

    time.sleep(2)
    press("menu", retries=10)  # the start menu, which takes keys once it is drawn
    time.sleep(1.5)
    press("down")
    press("right")  # Simulator
    for _ in range(10):  # EXIT accepts the chart disclaimer
        if re.search(r"simulation mode ON", unit.log()):
            break
        unit.key("exit")
        time.sleep(2)
    unit.wait_log(r"simulation mode ON", timeout=30)
    unit.wait_log(r"register Chart/", timeout=30)
    unit.wait_log(UNIT_RUNS, timeout=30)
    press("exit")  # the quick set-up of the first start
    time.sleep(1)
    # Nothing recorded yet: the chart pane has no live map and no colour bar over it. (A map
    # shown too early would be there by now: the simulated track once came in unrecorded.)
    time.sleep(5)
    _, _, rows = png_pixels(screen)
    saturated = sum(1 for y in range(20, 380) for x in range(330, 790) if max(rows[y][x]) - min(rows[y][x]) > 120)
    bar = {rows[y][x] for y in range(385, 410) for x in range(600, 796)}
    expect(saturated < 600 and len(bar) < 4, f"a map before Record: {saturated} map pixels, bar {len(bar)}")
    # Zvl Chart > Quarvis > Record On.
    press("menu", retries=3)
    press("menu")
    mark = len(unit.log())
    for name in ("left", "down", "right", "right"):
        press(name)
    unit.wait_log(r"U_DATAFILEMNG_s32GetSavedDataInSec", timeout=10, after=mark)
    # Each exit until its click: one that falls while a menu draws would leave the menu open, and
    # the zoom keys would go to it.
    for _ in range(3):
        press("exit", retries=3)
    # Close enough that a sounding's square is wider than the boat's track line drawn over it.
    for _ in range(7):
        press("zoomin")

    def map_blue(pixel):
        """Whether a pixel is in the live map's colours: saturated, unlike the chart's pale water and
        land; the boat's thin track line adds few."""
        return max(pixel) - min(pixel) > 120

    def pane():
        """Pixels of the chart pane (right of the sonar pane, above the colour bar) in the live map's
        blues, and the colours of the colour bar's corner."""
        _, _, rows = png_pixels(screen)
        count = sum(1 for y in range(20, 380) for x in range(330, 790) if map_blue(rows[y][x]))
        bar = {rows[y][x] for y in range(385, 410) for x in range(600, 796)}
        return count, len(bar)

    def shows(test):
        end = time.monotonic() + 60
        while time.monotonic() < end:
            if os.path.exists(screen):
                seen = pane()
                if test(*seen):
                    return seen
            time.sleep(1)
        raise Failure(f"the chart pane shows {pane() if os.path.exists(screen) else 'nothing'}")

    shown, _ = shows(lambda mapped, bar: mapped > 2000 and bar >= 8)
    # Show Raw Data, fourth below Record; the menu opens on the tab it closed on.
    press("menu")
    press("menu")
    mark = len(unit.log())
    for name in ("down", "right", "down", "down", "down", "down", "right"):
        press(name)
    unit.wait_log(r"raw display on", timeout=10, after=mark)
    for _ in range(3):
        press("exit")
    # A loaded machine may still show the map's picture a while: the soundings' picture differs.
    shows(lambda mapped, bar: 0 < mapped != shown)

    def at_boat():
        """Pixels in the live map's blues within 40 px of the pane's centre, where the chart keeps the
        boat: its last soundings lie just behind it. Their count over the whole pane says nothing, as
        the chart moves on with the boat and older soundings leave the pane."""
        _, _, rows = png_pixels(screen)
        return sum(1 for y in range(200, 281) for x in range(520, 601)
                   if (x - 560) ** 2 + (y - 240) ** 2 <= 1600 and map_blue(rows[y][x]))

    # The boat's new soundings are painted as they come: 10 s on (25 m at the simulator's 9 km/h) the
    # boat still has soundings behind it.
    time.sleep(10)
    end = time.monotonic() + 60
    while at_boat() < 150:
        expect(time.monotonic() < end, f"no new soundings painted at the boat: {at_boat()} pixels")
        time.sleep(1)
    unit.interrupt()


# Pillow may be installed only for the system's interpreter (python3-pil) when another python3 runs the
# cases; the picture checks run in whichever has it and print their findings as JSON.
PICTURE_CHECKS = r"""
import json, sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
def count(box, colour):
    return sum(1 for p in im.crop(box).getdata() if p == colour)
def status(right):
    # The upper right strings of the pane ending at column right: [box width, rows] from the top, a
    # box reaching from the first label-coloured column to the pane's edge.
    lines = []
    for y in range(100):
        xs = [x for x in range(right - 380, right + 1) if im.getpixel((x, y)) == (57, 65, 66)]
        if not xs or xs[-1] != right:
            break
        width = right - xs[0] + 1
        if lines and lines[-1][0] == width:
            lines[-1][1] += 1
        else:
            lines.append([width, 1])
    return lines
def bluish(box):
    pixels = list(im.crop(box).getdata())
    return sum(1 for r, g, b in pixels if b > r + 40 and b > g) / len(pixels)
def same(before):
    # The left pane's chart, without the readouts column: the sonar's depth changes on its own.
    boxes = [(0, 0, 395, 190), (240, 190, 395, 320)]
    return all(list(im.crop(b).getdata()) == list(before.crop(b).getdata()) for b in boxes)
# The scale bar's label: at the pane's edge in both panes, in the left one with its bar raised above
# the outlined readouts, clear of the boat at the pane's middle.
print(json.dumps({"land": [count((0, 0, 400, 480), (255, 255, 173)), count((400, 0, 800, 480), (255, 255, 173))],
                  "bar_label": [count((0, 60, 120, 260), (57, 65, 66)), count((400, 190, 470, 290), (57, 65, 66))],
                  "left": same(Image.open(sys.argv[2]).convert("RGB")) if len(sys.argv) > 2 else None,
                  "sky_top": bluish((0, 0, 800, 60)), "sky_below": bluish((0, 140, 800, 480)),
                  "land_below": count((0, 110, 800, 480), (255, 255, 173)),
                  "status": [status(right) for right in (397, 799)]}))
"""


def pictures(path, before=None):
    """The picture checks of the screenshot at path (with before: whether the left pane stayed)."""
    for python in (sys.executable, "/usr/bin/python3"):
        args = [python, "-c", PICTURE_CHECKS, path] + ([before] if before else [])
        out = subprocess.run(args, capture_output=True, text=True)
        if out.returncode == 0:
            return json.loads(out.stdout)
        if "No module named 'PIL'" not in out.stderr:
            raise Failure(out.stderr)
    raise Failure("no python3 with Pillow (python3-pil)")


def fresh_shot(co, name, since):
    """A copy of the screenshot written after the time since."""
    shot = co.path("var/screen.png")
    expect(co.eventually(lambda: os.path.exists(shot) and os.stat(shot).st_mtime > since, timeout=20),
           "no new screenshot")
    shutil.copy(shot, co.path(name))
    return co.path(name)


def chart_run(co, setting, run, feed=None, fix=None, through_views=False):
    """The unit started as the block's run line (no simulated receiver) with the view "SVEW" chooses
    and a fix fed, by the guide's feed block or at the position given, past the quick set-up of a
    first start and in that view; through_views: EXIT pressed on through the views until the chosen
    one is back, which answers a confirmation that comes over the view meanwhile."""
    co.shell(setting)
    expect(run == "TESSIX_GPS= TESSIX_DISPLAY=none TESSIX_SCREENSHOT=$PWD/var/screen.png scripts/run", run)
    unit = co.start(env={"TESSIX_SCREENSHOT": co.path("var/screen.png")})
    unit.leave_splash()
    expect(co.eventually(lambda: os.path.lexists(co.path("var/root/dev/ttyO5")), timeout=30), "no GPS link")
    if feed is None:
        lines = []
        for body in (f"GPRMC,101500,A,{fix[0]},{fix[1]},5.2,90.0,150624,,,A",
                     f"GPGGA,101500,{fix[0]},{fix[1]},1,08,0.9,5.0,M,17.0,M,,"):
            lines.append("$%s*%02X\r\n" % (body, _checksum(body.encode())))
        with open(co.path("var/fix.nmea"), "w") as f:
            f.write("".join(lines))
        feed = "while sleep 1; do cat var/fix.nmea; done > var/root/dev/ttyO5"
    feed = co.shell(feed, background=True)
    view = setting.split()[-1]

    def views():
        return re.findall(r"(VIEWKEYTASK|VIEWTASK) \S+ update CVEW to (\d+)", unit.log())
    # The chosen view comes with the fix, under the quick set-up of a first start, which opens once
    # EXIT has accepted the chart disclaimer and before the unit runs. EXIT, pressed until the unit
    # says it closed the quick set-up, leaves that view.
    opened, closed = r"menu: quick set-up open", r"menu: quick set-up closed by EXIT"
    unit.press_until("exit", rf"{opened}|{UNIT_RUNS}", timeout=5, tries=10, what="EXIT on the chart disclaimer")
    if re.search(opened, unit.log()) and not through_views:
        if not re.search(closed, unit.log()):
            unit.press_until("exit", closed, timeout=5, tries=10, what="EXIT on the quick set-up")
        if co.eventually(lambda: views() and views()[-1][1] == view, timeout=10):
            return unit, feed
    # Without the quick set-up, after a press the view key took, or through the views: EXIT steps
    # through the views once the view key has them (its first change is the start's), so it is
    # pressed until the view key has taken one and the chosen one is back.
    for _ in range(25):
        found = views()
        if [task for task, _ in found].count("VIEWKEYTASK") > 1 and found[-1][1] == view:
            return unit, feed
        unit.key("exit")
        time.sleep(2.5)
    raise Failure(f"EXIT did not come back to the view {view}")


def chart_panes_start(co, blocks):
    """The card and settings of the guide's chart overlays after a first run: the setting, the run
    line and the fix feed. Each of the cases of those overlays starts from here, in a unit of its own."""
    block, fix = blocks
    card, card2, setting, run = block.split("\n")
    co.sample_harbour()
    co.shell(card + "\n" + card2)
    co.first_run()
    return setting, run, fix


def case_chart_panes(co, blocks):
    setting, run, fix = chart_panes_start(co, blocks)
    # Chart plus chart: land and a scale bar in both panes; ZOOM IN changes the focused (right) pane in
    # the next screenshots and leaves the other as it was.
    unit, feed = chart_run(co, setting, run, feed=fix)
    seen, shots, steady = {}, [], []

    def both_drawn():
        # Drawn, and the left pane as in the last two screenshots: the readouts beside the scale bar
        # gain a row a few seconds after the fix (the speed), and the bar moves up with them.
        shots.append(fresh_shot(co, f"before{len(shots)}.png", time.time() - 0.5))
        shot = shots[-1]
        seen.update(pictures(shot, steady[-1] if steady else None))
        steady[:] = (steady + [shot])[-3:] if seen["left"] is not False else [shot]
        if len(steady) < 3 or min(seen["land"]) <= 500 or min(seen["bar_label"]) <= 50:
            return False
        shutil.copy(shot, co.path("before.png"))
        return True
    expect(co.eventually(both_drawn, timeout=40), f"chart plus chart not drawn: {seen}")
    expect(seen["status"] == [[], []], f"strings over a chart without offset: {seen['status']}")
    mark = time.time()
    unit.press_until("zoomin", CLICK, timeout=5, tries=4)

    def zoomed():
        seen.update(pictures(fresh_shot(co, "after.png", mark), co.path("before.png")))
        return seen["land"][1] > seen["land"][0] * 2
    expect(co.eventually(zoomed, timeout=20), f"ZOOM IN did not show in the right pane: {seen}")
    expect(seen["left"], "ZOOM IN changed the left pane")
    unit.interrupt()
    co.stop(feed)


def case_chart_panes_sky(co, blocks):
    setting, run, fix = chart_panes_start(co, blocks)
    # The sky view: the sky band with the compass ribbon at the top, the land beside the course below
    # it at the first scale, the boat resting.
    unit, feed = chart_run(co, setting.replace("SVEW 47", "SVEW 45"), run, feed=fix)
    seen = {}

    def sky():
        seen.update(pictures(fresh_shot(co, "sky.png", time.time() - 0.5)))
        return seen["sky_top"] > 0.8 and seen["sky_below"] < 0.1 and seen["land_below"] > 500
    expect(co.eventually(sky, timeout=60), f"no sky view with land below the sky: {seen}")
    unit.interrupt()
    co.stop(feed)


def case_chart_panes_offset(co, blocks):
    setting, run, _ = chart_panes_start(co, blocks)
    # A chart offset stored for the next start and a fix far from the card's chart: both panes show
    # "Map Offset Active" over "No Chart" (two boxes a line high, the first the wider) over the grid.
    co.shell(setting.replace("SVEW 47", "SCON 3000 SCOT -2000"))
    unit, feed = chart_run(co, setting, run, fix=("4500.000,N", "01000.000,E"))
    seen = {}

    def strings():
        seen.update(pictures(fresh_shot(co, "status.png", time.time() - 0.5)))
        return all(len(pane) == 2 for pane in seen["status"])
    expect(co.eventually(strings, timeout=40), f"no two strings in both panes: {seen['status']}")
    for (first, rows), (second, rows2) in seen["status"]:
        expect(rows == rows2 > 10 and first > second + 40, f"not offset over no chart: {seen['status']}")
    unit.interrupt()
    co.stop(feed)


# Colours of the chart pane of a chart view (below the status strings, left of nothing): how many
# pixels have each of the colours asked for, counted in the system's interpreter when this one has no
# Pillow.
PANE_COLOURS = r"""
import json, sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB").crop((0, 40, 800, 420))
counts = {}
for p in im.getdata():
    counts[p] = counts.get(p, 0) + 1
wanted = json.loads(sys.argv[2])
out = {name: sum(n for c, n in counts.items() if all(abs(a - b) <= 8 for a, b in zip(c, rgb)))
       for name, rgb in wanted.items()}
out["bluish"] = sum(n for (r, g, b), n in counts.items() if b >= 248 and abs(r - g) < 8 and n > 400)
out["shades"] = sum(1 for (r, g, b), n in counts.items() if b >= 248 and abs(r - g) < 8 and n > 400)
print(json.dumps(out))
"""


def pane_colours(path, wanted):
    for python in (sys.executable, "/usr/bin/python3"):
        out = subprocess.run([python, "-c", PANE_COLOURS, path, json.dumps(wanted)], capture_output=True, text=True)
        if out.returncode == 0:
            return json.loads(out.stdout)
        if "No module named 'PIL'" not in out.stderr:
            raise Failure(out.stderr)
    raise Failure("no python3 with Pillow (python3-pil)")


# The land of each kind of chart in the pane, and the lake chart library's background.
ENGINE_LAND, VECTOR_LAND, LAKE_LAND, LAKE_OUTSIDE = (206, 186, 123), (255, 255, 173), (181, 166, 99), (66, 65, 66)


HARBOUR_SETTING = "TESSIX_CWD=$PWD/var/data build/release/tools/set_setting SVEW 41"
HARBOUR_RUN = "TESSIX_GPS= TESSIX_DISPLAY=none TESSIX_SCREENSHOT=$PWD/var/screen.png scripts/run"
HARBOUR_COLOURS = {"engine": ENGINE_LAND, "vector": VECTOR_LAND, "lake": LAKE_LAND, "outside": LAKE_OUTSIDE}


def pane_shows(co, seen, test):
    """A check for co.eventually: the chart pane of a fresh screenshot passes test (its colours,
    kept in seen)."""
    def check():
        seen.update(pane_colours(fresh_shot(co, "pane.png", time.time() - 0.5), HARBOUR_COLOURS))
        return test(seen)
    return check


def case_harbour_cards(co, blocks):
    vector, out, lake, _ = blocks
    # The harbour as the first scripts/run writes it; then the boat in it by a fed fix, in the chart
    # view, as the cases that feed fixes do (TESSIX_GPS=).
    co.sample_harbour()
    co.first_run()
    unit, feed = chart_run(co, HARBOUR_SETTING, HARBOUR_RUN, fix=("6006.720,N", "02448.000,E"))
    seen = {}
    expect(co.eventually(pane_shows(co, seen, lambda c: c["engine"] > 1000), timeout=60),
           f"no engine chart at the start: {seen}")
    mark = len(unit.log())
    co.shell(vector)
    unit.wait_log(r"vector chart card 0: HELSINKI", after=mark)
    expect(co.eventually(pane_shows(co, seen, lambda c: c["vector"] > 2000 and c["engine"] < 100), timeout=60),
           f"the vector chart card is not in the chart pane: {seen}")
    mark = len(unit.log())
    co.shell(out)
    unit.wait_log(r"update CSL0 -1", after=mark)
    mark = len(unit.log())
    co.shell(lake)
    unit.wait_log(r"update CSL0 4", after=mark)
    # Off the lake the library's background, never a white pane.
    expect(co.eventually(pane_shows(co, seen, lambda c: c["outside"] > 100000), timeout=60),
           f"the lake card's background is not in the chart pane: {seen}")
    unit.interrupt()
    co.stop(feed)


def case_harbour_cards_lake(co, blocks):
    _, _, lake, fed = blocks
    # The lake card in its slot, and the boat on the lake as the guide's fix puts it there.
    co.sample_harbour()
    co.first_run()
    co.shell(lake)
    printf, start, loop = fed.split(" > var/fix.nmea\n")[0], *fed.split(" > var/fix.nmea\n")[1].split("\n")
    expect(start == "TESSIX_GPS= scripts/run &" and loop == "while sleep 1; do cat var/fix.nmea; done > var/root/dev/ttyO5",
           fed)
    co.shell(printf + " > var/fix.nmea")
    with open(co.path("var/fix.nmea"), "rb") as f:
        sentences = f.read().decode("ascii").split("\r\n")
    for line in sentences[:2]:
        body, _, check = line[1:].partition("*")
        expect(int(check, 16) == _checksum(body.encode()), f"bad checksum: {line}")
    fields = sentences[0].split(",")
    unit, feed = chart_run(co, HARBOUR_SETTING, HARBOUR_RUN, fix=(",".join(fields[3:5]), ",".join(fields[5:7])))
    seen = {}
    expect(co.eventually(pane_shows(co, seen, lambda c: c["lake"] > 5000 and c["shades"] >= 3 and c["outside"] < 1000),
                         timeout=60),
           f"the lake is not in the chart pane: {seen}")
    unit.interrupt()
    co.stop(feed)


def sky_3d_start(co, blocks):
    """The card, its chart and dataset of the guide's 3D view after a first run: the setting, the run
    line and the fix feed; each case of the view starts from here in a unit of its own."""
    block, fix = blocks
    card, chart, dataset, setting, run = block.split("\n")
    co.sample_harbour()
    co.shell("\n".join((card, chart, dataset)))
    co.first_run()
    return setting, run, fix


def case_sky_3d(co, blocks):
    setting, run, fix = sky_3d_start(co, blocks)
    # Inside the dataset: under the sky band the relief, partly blue by depth, where the highway view
    # is plain white.
    unit, feed = chart_run(co, setting, run, feed=fix)
    seen = {}

    def relief():
        seen.update(pictures(fresh_shot(co, "sky3d.png", time.time() - 0.5)))
        return seen["sky_top"] > 0.8 and seen["sky_below"] > 0.15
    expect(co.eventually(relief, timeout=90), f"no 3D relief below the sky: {seen}")
    unit.interrupt()
    co.stop(feed)


def case_sky_3d_highway(co, blocks):
    setting, run, _ = sky_3d_start(co, blocks)
    # Away from the dataset: the highway view.
    unit, feed = chart_run(co, setting, run, fix=("4600.000,N", "00431.692,E"))
    seen = {}

    def highway():
        seen.update(pictures(fresh_shot(co, "highway.png", time.time() - 0.5)))
        return seen["sky_top"] > 0.8 and seen["sky_below"] < 0.1
    expect(co.eventually(highway, timeout=60), f"no highway view outside the dataset: {seen}")
    unit.interrupt()
    co.stop(feed)


def case_inline_station(co, blocks):
    (session,) = blocks
    start, wake, tests, off = session.split("\n")
    co.shell(start)
    expect(co.eventually(lambda: "nmea: no sentence on the external port: released" in co.read("var/factory.log"),
                         timeout=90), "the port was not released")
    out = co.shell(wake, timeout=90)
    expect(re.search(r"#ACK\nWaiting for Coprocessor\nCoprocessor Ready\nShutting down Tasks\n"
                     r"All Conflicting tasks shut down\nUnit Ready for Test--[0-9.]+ seconds", out), f"wake: {out!r}")
    out = co.shell(tests, timeout=90)
    expect(out.split("\n")[:4] == ["9", "", "MMC Test Fail Card not Found in Left slot", "#ACK"], f"tests: {out!r}")
    stored = open(co.path("var/factory/sonar.dat"), "rb").read()
    expect(len(stored) == 508, f"sonar.dat holds {len(stored)} bytes")
    expect(png_size(co.path("var/screen.png")) == (800, 480), "no 800 x 480 screenshot")
    out = co.shell(off, timeout=60)
    expect(out.strip() == "#ACK", f"off: {out!r}")
    expect(co.eventually(lambda: "exit from file" in co.read("var/factory.log"), timeout=30), "the unit did not end")


# Each case: the blocks it runs as (heading, first-line start), and its function.
def case_pc_link(co, blocks):
    (session,) = blocks
    version, get, put, quit_ = session.split("\n")
    unit = co.start("nodisclaimer")
    unit.leave_splash()
    unit.wait_log(r"nmea: no sentence on the external port: released", timeout=90)
    out = co.shell(version)
    expect(re.match(r"#Ver\.[^;]+;Dat\.[^;]*;Rev\.[^;]*;Spd\.", out), f"version line: {out!r}")
    co.shell(get, timeout=120)
    size = os.path.getsize(co.path("store.bin"))
    expect(size % 1024 == 0, f"store.bin holds {size} bytes")
    co.shell(put, timeout=120)
    out = co.shell(quit_)
    expect(out.strip() == "#ACK", f"quit: {out!r}")
    unit.interrupt()


CASES = {
    "first_start": ([("Starting on a PC", "scripts/run"),
                     ("Starting on a PC", "mkdir -p var/factory")], case_first_start),
    "keys": ([("Starting on a PC", "mkdir -p var/root/dev/input")], case_keys),
    "sensors": ([("Sensors and alarms on a PC", "n=0; while sleep 1"),
                 ("Sensors and alarms on a PC", "echo 0 >")], case_sensors),
    "alarm_limit": ([("Sensors and alarms on a PC", "TESSIX_CWD=$PWD/var/data")], case_alarm_limit),
    "gps": ([("Feeding a GPS into a serial port", "printf"),
             ("Feeding a GPS into a serial port", "mkdir -p var/root/dev")], case_gps),
    "serial_links": ([], case_serial_links),
    "nmea_output": ([("NMEA output", "TESSIX_CWD="), ("NMEA output", "cat "),
                     ("Feeding a GPS into a serial port", "printf")], case_nmea_output),
    "ais": ([("AIS targets", "TESSIX_CWD="), ("AIS targets", "printf")], case_ais),
    "nmea_replay": ([("Replaying a recorded NMEA log", "mkdir -p var/root/dev"),
                     ("Replaying a recorded NMEA log", "gpspipe")], case_nmea_replay),
    "remote": ([("Driving the Bluetooth remote", "mkdir -p var/root/dev")], case_remote),
    "card": ([("Inserting a card", "mkdir var/root/dev/mmcblk0")], case_card),
    "software_update": ([("Software update from a card", "mkdir -p var/root/usr/tessix/sbin")], case_software_update),
    "pc_link": ([("PC link", "tools/pclink.py")], case_pc_link),
    "inline_station": ([("Factory test station", "mkdir -p var/factory")], case_inline_station),
    "vector_cards": ([("Vector chart cards", "mkdir -p var/root/dev/mmcblk0/DEVEDIRO/CHARTS && cd")],
                     case_vector_cards),
    "chart_info": ([("Vector chart cards", "mkdir -p var/root/dev/mmcblk0/DEVEDIRO/CHARTS && touch")],
                   case_chart_info),
    "chart_panes": ([("Chart overlays", "mkdir -p var/root/dev/mmcblk0/DEVEDIRO/CHARTS"), ("Chart overlays", "printf")],
                    case_chart_panes),
    "chart_panes_sky": ([("Chart overlays", "mkdir -p var/root/dev/mmcblk0/DEVEDIRO/CHARTS"),
                         ("Chart overlays", "printf")], case_chart_panes_sky),
    "chart_panes_offset": ([("Chart overlays", "mkdir -p var/root/dev/mmcblk0/DEVEDIRO/CHARTS"),
                            ("Chart overlays", "printf")], case_chart_panes_offset),
    "pilot_book": ([("Pilot book", "mkdir -p var/root/dev/mmcblk0")], case_pilot_book),
    "harbour_cards": ([("The sample harbour's cards", "cp -r var/root/cards/helsinki"),
                       ("The sample harbour's cards", "rm -r var/root/dev/mmcblk0"),
                       ("The sample harbour's cards", "cp -r var/root/cards/lohja"),
                       ("The sample harbour's cards", "printf")], case_harbour_cards),
    "harbour_cards_lake": ([("The sample harbour's cards", "cp -r var/root/cards/helsinki"),
                            ("The sample harbour's cards", "rm -r var/root/dev/mmcblk0"),
                            ("The sample harbour's cards", "cp -r var/root/cards/lohja"),
                            ("The sample harbour's cards", "printf")], case_harbour_cards_lake),
    "card_kinds": ([("Card kinds and the map source", "mkdir -p var/root/dev/mmcblk0/DEVEDIRO/CHARTS")],
                   case_card_kinds),
    "shop_demonstration": ([("Shop demonstration and snapshots", "TESSIX_SONAR=")], case_shop_demonstration),
    "settings_tool": ([("Settings, persistence and fatal errors", "TESSIX_CWD=")], case_settings_tool),
    "settings_next_start": ([], case_settings_next_start),
    "screenshot": ([("Display on a PC", "TESSIX_DISPLAY=none")], case_screenshot),
    "sonar_tools": ([("Sonar processing", "build/release/tools/tx_block 2d")], case_sonar_tools),
    "quit_seconds": ([], case_quit_seconds),
    "navigation_data": ([("Navigation data", "python3 tests/navstore/tools/navfiles.py")], case_navigation_data),
    "card_items": ([("Navigation data", "python3 tests/navstore/tools/navitems.py")], case_card_items),
    "chart_tools": ([("Chart files", "mkdir -p var/charts")], case_chart_tools),
    "chart_views": ([("Chart tiles and views", "build/release/tools/chart_dump view")], case_chart_views),
    "chart_features": ([("Chart features", "build/release/tools/chart_gen features")], case_chart_features),
    "chart_tile_index": ([("Chart tiles and views", "mkdir -p var/charts && build/release/tools/chart_gen tiles")],
                         case_chart_tile_index),
    "chart_vector_tiles": ([("Chart tiles and views", "mkdir -p var/vtiles")], case_chart_vector_tiles),
    "chart_sets": ([("Chart sets and the chart catalogue", "mkdir -p var/sets")], case_chart_sets),
    "chart_presentation": ([("Chart presentation tables and settings", "mkdir -p var/charts")],
                           case_chart_presentation),
    "tide_tables": ([("Tide tables", "mkdir -p var/charts && build/release/tools/chart_gen tides"),
                     ("Tide tables", "/usr/bin/python3 tests/chartengine/tools/harmonic_tide.py")],
                    case_tide_tables),
    "chart_themes": ([("Chart presentation and themes", "mkdir -p var/charts")], case_chart_themes),
    "chart_s52": ([("Chart presentation and themes", "mkdir -p var/s52")], case_chart_s52),
    "chart_enc_tiles": ([("Chart presentation and themes", "mkdir -p var/enc")], case_chart_enc_tiles),
    "chart_s52_cases": ([("Chart presentation and themes", "mkdir -p var/cases")], case_chart_s52_cases),
    "chart_frames": ([("Chart frames", "mkdir -p var/frames")], case_chart_frames),
    "chart_query": ([("The chart engine's C interface", "mkdir -p var/points")], case_chart_query),
    "chart_whole_frame": ([("Chart frames", "mkdir -p var/whole")], case_chart_whole_frame),
    "chart_capi": ([("The chart engine's C interface", "mkdir -p var/frames")], case_chart_capi),
    "chart_ftc": ([("Follow-the-contour", "mkdir -p var/contours")], case_chart_ftc),
    "lake_cards": ([("Lake chart cards", "mkdir -p var/lake")], case_lake_cards),
    "lake_ftc": ([("Lake chart cards", "mkdir -p var/ftc")], case_lake_ftc),
    "fishspot_lakes": ([("Fishing-spot lakes", "mkdir -p var/data && /usr/bin/python3")], case_fishspot_lakes),
    "fishspot_search": ([("Fishing-spot search", "/usr/bin/python3 tools/fishspot_gen/fishspot_gen.py card")],
                        case_fishspot_search),
    "lure_cast_panel": ([("Fishing-spot search panel", "mkdir -p var/data/DEVEDIRO/CHARTS && tools/vkit_gen")],
                        case_lure_cast_panel),
    "terrain": ([("3D bathymetry datasets", "mkdir -p var/terrain\nbuild/release/tools/terrain_gen var/terrain/lake.DDS")],
                case_terrain),
    "terrain_pictures": ([("3D bathymetry datasets", "mkdir -p var/terrain/card")], case_terrain_pictures),
    "sky_3d": ([("The 3D chart view", "mkdir -p var/root/dev/mmcblk0/DEVEDIRO/CHARTS"), ("The 3D chart view", "printf")],
               case_sky_3d),
    "sky_3d_highway": ([("The 3D chart view", "mkdir -p var/root/dev/mmcblk0/DEVEDIRO/CHARTS"),
                        ("The 3D chart view", "printf")], case_sky_3d_highway),
    "lake_card_slots": ([("Lake chart cards", "/usr/bin/python3 tools/lakecard_gen/lakecard_gen.py slot")],
                        case_lake_card_slots),
    "vkit_tools": ([("Vector chart databases", "mkdir -p var/vkit")], case_vkit_tools),
    "vkit_ports": ([("Port databases", "mkdir -p var/vkit && tools/vkit_gen --ports")], case_vkit_ports),
    "vkit_search": ([("Port databases", "mkdir -p var/vkit && tools/vkit_gen var/vkit/DEMO.ZV1")],
                    case_vkit_search),
    "vkit_plot": ([("Drawing vector charts", "mkdir -p var/vkit")], case_vkit_plot),
    "object_describe": ([("Object descriptions", "mkdir -p var/vkit && tools/vkit_gen var/vkit/DEMO.ZV1")],
                        case_object_describe),
    "object_sentence": ([("Object descriptions", "mkdir -p var/vkit && tools/vkit_gen var/vkit/DEMO.ZV1"),
                         ("Object descriptions", "build/release/tools/object_describe var/vkit/DEMO.ZV1 --at 59.91969,24.55163 --max 0.01 --sentence")],
                        case_object_sentence),
    "chart_image": ([("Chart images of the chart task", "mkdir -p var/card")], case_chart_image),
    "livemap_tools": ([("Live-map sounding logs", "mkdir -p var/livemap")], case_livemap_tools),
    "livemap_cardgen": ([("Live-map sounding logs", "TESSIX_CWD=var/livemap build/release/tools/livemap cardgen")],
                        case_livemap_cardgen),
    "livemap_card_unit": ([("Live-map sounding logs", "TESSIX_CWD=var/data build/release/tools/livemap cardgen"),
                           ("Live-map sounding logs", "printf")], case_livemap_card_unit),
    "tide_engine": ([("Harmonic tide engine", "mkdir -p var/tide")], case_tide_engine),
    "tide_secondary": ([("Secondary, rotary and BA stations", "mkdir -p var/tide")], case_tide_secondary),
    "tide_predict": ([("Tide predictions from a card", "python3 tools/vkit_gen --ports")], case_tide_predict),
    "image_tiles": ([("Image toolkit", "build/release/tools/image_tool tpg-write")], case_image_tiles),
    "tide_service": ([("Tide predictions from a card", "build/release/tools/tide_predict ports.bin --port 16")],
                     case_tide_service),
    "tide_xtide": ([("Tide predictions from a card",
                     'build/release/tools/tide_predict ports.bin --name "Boston Harbor Tide"')], case_tide_xtide),
    "almanac": ([("Navigation data boxes and the almanac", "Sunrise Today:")], case_almanac),
    "livemap_render": ([("Live depth map", "mkdir -p var/livemap")], case_livemap_render),
    "livemap_ftc": ([("Live depth map", "build/release/tools/livemap ftc --cone")], case_livemap_ftc),
    "live_mapping": ([("Live mapping on the unit", "TESSIX_DISPLAY=none")], case_live_mapping),
    "engine_base_map": ([("The engine base map", "mkdir -p var/root/usr/tessix/Vossart"),
                         ("The engine base map", "mkdir var/newer")], case_engine_base_map),
}

# Programs a case runs besides tessix and set_setting.
EXTRA_PROGRAMS = {"sonar_tools": ["tools/tx_block", "tools/sonar_chain"],
                  "sky_3d": ["tools/terrain_gen", "tools/harbour_gen"],
                  "sky_3d_highway": ["tools/terrain_gen", "tools/harbour_gen"], "chart_panes": ["tools/harbour_gen"],
                  "chart_panes_sky": ["tools/harbour_gen"], "chart_panes_offset": ["tools/harbour_gen"],
                  "harbour_cards": ["tools/harbour_gen"], "harbour_cards_lake": ["tools/harbour_gen"],
                  "chart_tools": ["tools/chart_gen", "tools/chart_dump"],
                  "chart_views": ["tools/chart_dump"],
                  "chart_features": ["tools/chart_gen", "tools/chart_dump"],
                  "chart_tile_index": ["tools/chart_gen", "tools/chart_dump"],
                  "chart_vector_tiles": ["tools/chart_gen", "tools/chart_dump"],
                  "chart_sets": ["tools/chart_gen", "tools/chart_dump"],
                  "chart_presentation": ["tools/chart_gen", "tools/chart_dump"],
                  "tide_tables": ["tools/chart_gen", "tools/chart_dump"],
                  "chart_themes": ["tools/chart_gen", "tools/chart_dump"],
                  "chart_s52": ["tools/chart_gen", "tools/chart_dump"],
                  "chart_enc_tiles": ["tools/chart_gen", "tools/chart_render", "tools/chart_dump"],
                  "chart_s52_cases": ["tools/chart_gen", "tools/chart_render", "tools/chart_dump"],
                  "chart_frames": ["tools/chart_gen", "tools/chart_render"],
                  "chart_query": ["tools/chart_gen", "tools/chart_dump"],
                  "chart_whole_frame": ["tools/chart_gen", "tools/chart_render"],
                  "chart_capi": ["tools/chart_gen", "tools/chart_render"],
                  "chart_ftc": ["tools/chart_gen", "tools/chart_dump", "tools/chart_render"],
                  "lake_cards": ["tools/lakecard"],
                  "lake_ftc": ["tools/lakecard"],
                  "fishspot_search": ["tools/fishspot"],
                  "terrain": ["tools/terrain_gen", "tools/terrain_dump"],
                  "terrain_pictures": ["tools/terrain_gen", "tools/terrain_dump"],
                  "vkit_tools": ["tools/vkit_dump"],
                  "vkit_ports": ["tools/vkit_dump"],
                  "vkit_search": ["tools/vkit_dump"],
                  "vkit_plot": ["tools/vkit_plot"],
                  "chart_image": ["tools/chart_image"],
                  "livemap_tools": ["tools/livemap"],
                  "livemap_cardgen": ["tools/livemap"],
                  "livemap_card_unit": ["tools/livemap", "tools/harbour_gen"],
                  "tide_engine": ["tools/tide_engine"],
                  "tide_secondary": ["tools/tide_engine"],
                  "tide_predict": ["tools/tide_predict"],
                  "tide_xtide": ["tools/tide_predict"],
                  "image_tiles": ["tools/image_tool"],
                  "almanac": ["tools/almanac"],
                  "livemap_render": ["tools/livemap"],
                  "livemap_ftc": ["tools/livemap"],
                  "engine_base_map": ["tools/chart_gen"],
                  "live_mapping": ["tools/harbour_gen"]}
SKIPPED = 77

# Blocks that are not how-tos to run here, with the reason.
NOT_RUN = [
    ("Object descriptions", "python3 tests/vectorkit/xp_sentence_reference.py",
     "run by the vector kit's tests (VectorChartTools.SentencesAgreeWithTheReferenceComposer)"),
    ("The two commands", "scripts/run [switches]", "a list of the two commands, run by the other cases and by CI"),
    ("A first walk", "scripts/run", "the first walk's start; first_start runs the same command of the PC guide"),
    ("Building and testing", "ctest -R", "runs the tests themselves"),
    ("Sonar processing", "tx_block FILE", "the tools' synopsis; their example is run"),
    ("Chart files", "chart_gen small DIR", "the tools' synopsis; their example is run"),
    ("Chart sets and the chart catalogue", "chart_gen sets DIR", "the tools' synopsis; their example is run"),
    ("Chart tiles and views", "chart_dump view --center", "the tools' synopsis; their example is run"),
    ("Chart features", "chart_gen features DIR", "the tools' synopsis; their example is run"),
    ("Chart presentation tables and settings", "chart_gen presentation DIR",
     "the tools' synopsis; their example is run"),
    ("Tide tables", "chart_gen tides DIR", "the tools' synopsis; their example is run"),
    ("Chart presentation and themes", "chart_gen themes DIR", "the tools' synopsis; their example is run"),
    ("Chart presentation and themes", "chart_gen enc DIR", "the tools' synopsis; their example is run"),
    ("Chart frames", "chart_gen frames DIR", "the tools' synopsis; their example is run"),
    ("Follow-the-contour", "chart_gen contours DIR", "the tools' synopsis; their example is run"),
    ("The chart engine's C interface", "chart_gen points DIR", "the tools' synopsis; their example is run"),
    ("Lake chart cards", "lakecard_gen.py card DIR", "the tools' synopsis; their example is run"),
    ("Fishing-spot lakes", "fishspot_gen.py card SLOT", "the tools' synopsis; their example is run"),
    ("Fishing-spot search", "<fish><species", "the file's layout; the tests read such files"),
    ("Fishing-spot search", "fishspot [-v] info", "the tool's synopsis; its example is run"),
    ("Vector chart databases", "tools/vkit_gen [--small]", "the tools' synopsis; their example is run"),
    ("Port databases", "tools/vkit_gen --ports", "the tools' synopsis; their example is run"),
    ("Port databases", "vkit_dump FILE find", "the tools' synopsis; their example is run"),
    ("Drawing vector charts", "vkit_plot FILE", "the tool's synopsis; its example is run"),
    ("Object descriptions", "object_describe FILE --at", "the tool's synopsis; its example is run"),
    ("Chart images of the chart task", "chart_image CARD", "the tool's synopsis; its example is run"),
    ("Drawing vector charts", "tools/vkit_gen --areas", "the generator's synopsis; the tools' test runs it"),
    ("Live-map sounding logs", "livemap log DATA", "the tool's synopsis; its example is run"),
    ("Harmonic tide engine", "tide_engine STATION heights", "the tool's synopsis; its example is run"),
    ("Image toolkit", "image_tool copy IN OUT", "the tool's synopsis"),
    ("3D bathymetry datasets", "terrain_gen OUT.DDS", "the tools' synopsis; their example is run"),
    ("Image toolkit", "build/release/tools/image_tool rotate photo.png",
     "works on the user's own pictures; tests/terrain runs the same commands on pictures it makes"),
    ("Live depth map", "livemap [-c CARD] render DATA", "the tool's synopsis; its example is run"),
    ("Live depth map", "livemap [-c CARD] ftc (DATA", "the tool's synopsis; its example is run"),
    ("Internal-storage chart image", "FILE = charts.img",
     "the contents of a card file, not commands; tests/storage runs the copy, compare and image cases"),
    ("Tide predictions from a card", "tide_predict date --seconds T", "the tool's synopsis; its example is run"),
]


def match(blocks, heading, start):
    found = [text for h, text in blocks if h == heading and text.startswith(start)]
    if len(found) != 1:
        raise Failure(f'{len(found)} blocks under "{heading}" start with "{start}"')
    return found[0]


def coverage(located):
    blocks = [(h, t) for _, h, t in located]
    claimed = [(h, s) for wanted, _ in CASES.values() for h, s in wanted] + [(h, s) for h, s, _ in NOT_RUN]
    for h, s in claimed:
        match(blocks, h, s)
    for name, heading, text in located:
        if not any(h == heading and text.startswith(s) for h, s in claimed):
            raise Failure(f'the block under "{heading}" in {name} has no case:\n{text}')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("case", nargs="?")
    a = parser.parse_args()
    if a.list:
        print(";".join(["coverage", *CASES]))
        return 0
    located = read_all_blocks(a.source)
    blocks = [(h, t) for _, h, t in located]
    try:
        if a.case == "coverage":
            coverage(located)
            return 0
        wanted, run = CASES[a.case]
        missing = [p for p in ["tessix", "tools/set_setting", *EXTRA_PROGRAMS.get(a.case, [])]
                   if not os.access(os.path.join(a.build, p), os.X_OK)]
        if missing:
            print(f"not built in {a.build}: {' '.join(missing)}")
            return SKIPPED
        co = Checkout(os.path.realpath(a.source), os.path.realpath(a.build))
        try:
            run(co, [match(blocks, h, s) for h, s in wanted])
        except Failure:
            var = sorted(os.listdir(co.path("var"))) if os.path.isdir(co.path("var")) else []
            for name in sorted(os.listdir(co.dir)) + ["var/" + n for n in var]:
                if name.endswith(".log") and os.path.isfile(co.path(name)):
                    sys.stderr.write(f"--- {name} (last lines)\n")
                    sys.stderr.write("".join(open(co.path(name), errors="replace").readlines()[-40:]))
            raise
        finally:
            co.close()
    except Failure as e:
        print(f"FAILED: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
