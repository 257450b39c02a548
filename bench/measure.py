#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Measures the program side by side with the fair floor (the same toolkit controls doing the same
work the toolkit's own way: the picture through its JPEG plugin, the icons, the navy palette, a
fixed size, the program's event loop), the stock floor (the controls bare), the limit (the same job
in bare xcb) and xclock, each on a fresh Xvfb with openbox, and prints one table, which it also
writes to bench/last-results.md. Run by bench/run, which installs what it needs first.
"""
import argparse
import os
import platform
import random
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(TOP, "build-bench")
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
# The wall clock stands still just after a whole second, where the program's ticks fall: every tick
# finds the second it found before.
# Files keep their real times (NO_FAKE_STAT): with faked ones every font folder looks changed, and
# fontconfig, run as root, would write the system's font caches anew, stale for every other program.
FROZEN = {"LD_PRELOAD": FAKETIME, "FAKETIME": "2026-06-01 12:00:00.003", "FAKETIME_DONT_FAKE_MONOTONIC": "1",
          "NO_FAKE_STAT": "1"}
# A day in a minute: the wall clock and the timers run 1440 times as fast.
DAY_IN_A_MINUTE = {"LD_PRELOAD": FAKETIME, "FAKETIME": "@2026-06-01 00:00:00 x1440", "NO_FAKE_STAT": "1"}
TICKS_A_SECOND = 2  # the 500 ms timer of the program, the floor and the limit
# The toolkit's own event loop instead of glib's, as the program chooses it for itself.
OWN_EVENT_LOOP = {"QT_NO_GLIB": "1"}
BOOTSTRAP_RESAMPLES = 4000


def sh(*command, **kwargs):
    return subprocess.run(command, check=True, text=True, capture_output=True, **kwargs).stdout


def build():
    # The bench preset: build-bench, optimised as released, without the tests.
    subprocess.run(["cmake", "--preset", "bench"], cwd=TOP, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "bench"], cwd=TOP, check=True,
                   stdout=subprocess.DEVNULL)


def base_environment():
    """The same plain desktop environment for every program: C locale, the system's time zone."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("LC_", "QT_", "FAKETIME", "LD_PRELOAD")) and k not in ("TZ", "LANG")}
    env["LANG"] = "C.UTF-8"
    env.setdefault("XDG_RUNTIME_DIR", tempfile.mkdtemp(prefix="bench-runtime-"))
    os.chmod(env["XDG_RUNTIME_DIR"], 0o700)
    return env


ENV = base_environment()


class Display:
    """A fresh Xvfb at 96 dpi with openbox and a session bus, for one program at a time. With a
    window manager the program's window is focused, as on a desktop, so that what a focused window
    costs shows; with a session bus of its own, as a desktop session has one, no program launches
    one for itself (which took half of a bare start-up's wall time)."""

    def __enter__(self):
        # The tests' own launcher: it names the display once openbox manages new windows.
        self.session = subprocess.Popen([os.path.join(BUILD, "xsession", "xsession")],
                                        stdout=subprocess.PIPE, text=True, env=ENV)
        self.name = self.session.stdout.readline().strip()
        if not self.name:
            self.session.wait()
            raise RuntimeError("the private display did not start")
        self.number = int(self.name.lstrip(":"))
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                    env=ENV)
        address = self.bus.stdout.readline().strip()
        if not address:
            self.__exit__()
            raise RuntimeError("the session bus did not start")
        self.env = dict(ENV, DISPLAY=self.name, DBUS_SESSION_BUS_ADDRESS=address)
        return self

    def __exit__(self, *args):
        for process in (getattr(self, "bus", None), self.session):
            if process:
                process.terminate()
                process.wait()
                process.stdout.close()


def tasks(pid):
    try:
        return os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return []


def cpu_ns(pid):
    """CPU time of all threads, from the scheduler's account (nanoseconds)."""
    total = 0
    for task in tasks(pid):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def context_switches(pid):
    total = 0
    for task in tasks(pid):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def memory_kib(pid):
    values = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(("VmHWM", "VmRSS", "Threads")):
                values[line.split(":")[0]] = int(line.split()[1])
    return values


def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class NoWindow(RuntimeError):
    """The window manager never listed the program's window."""


def on_a_fresh_display(measure, *args, attempts=3):
    """The measurement again on a new display where the window manager never took the window: now
    and then openbox on a display just started leaves a bare xcb window unmanaged (seen with the
    limit under a frozen clock, about once in six)."""
    for attempt in range(attempts):
        try:
            return measure(*args)
        except NoWindow:
            if attempt == attempts - 1:
                raise


def window_of(display, pid, timeout=60):
    """The client window of the process, once the window manager lists it."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        if not os.path.exists(f"/proc/{pid}") or open(f"/proc/{pid}/stat").read().split()[2] == "Z":
            raise RuntimeError(f"process {pid} ended before it had a window")
        listed = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"], env=display.env,
                                capture_output=True, text=True).stdout
        for window in re.findall(r"0x[0-9a-f]+", listed):
            owner = subprocess.run(["xprop", "-id", window, "_NET_WM_PID"], env=display.env,
                                   capture_output=True, text=True).stdout
            if owner.strip().endswith(f"= {pid}"):
                return window
        time.sleep(0.1)
    raise NoWindow(f"no window of process {pid}")


TITLED = re.compile(r'= " {15}\S')


def titled_window_of(display, pid, timeout=120):
    """The client window of the process, once its title holds fifteen spaces and a time."""
    window = window_of(display, pid, timeout)
    deadline = time.time() + timeout
    while time.time() < deadline:
        title = subprocess.run(["xprop", "-id", window, "_NET_WM_NAME"], env=display.env,
                               capture_output=True, text=True).stdout
        if TITLED.search(title):
            return window
        time.sleep(0.05)
    raise NoWindow(f"no titled window of process {pid}")


def quartiles(values):
    if len(values) < 2:
        return (values[0], values[0], values[0]) if values else (float("nan"),) * 3
    q = statistics.quantiles(values, n=4)
    return q[0], statistics.median(values), q[2]


def ratio_of_medians(pairs):
    """The ratio of the medians of paired runs, and its paired-bootstrap 95% interval: the rounds
    drawn again with replacement, each round's pair kept together."""
    if not pairs:
        return float("nan"), float("nan"), float("nan")
    a, b = zip(*pairs)
    point = statistics.median(a) / statistics.median(b)
    draw = random.Random(1)
    ratios = []
    for _ in range(BOOTSTRAP_RESAMPLES):
        sample = [pairs[draw.randrange(len(pairs))] for _ in pairs]
        ratios.append(statistics.median(x for x, _ in sample) / statistics.median(y for _, y in sample))
    ratios.sort()
    return point, ratios[int(0.025 * len(ratios))], ratios[int(0.975 * len(ratios)) - 1]


def formatted_ratio(interval):
    point, low, high = interval
    return f"{point:.3f} [{low:.3f}–{high:.3f}]"


# Start-up -----------------------------------------------------------------------------------------

def start_once(name, program, cpu=None):
    command, extra_env = program
    with Display() as display:
        probe = [os.path.join(BUILD, "bench", "bench_probe")]
        if name == "xclock":
            probe.append("--any-title")  # its title is its name, not the time
        if cpu is not None:
            probe += ["--cpu", str(cpu)]
        out = subprocess.run([*probe, display.name, *command], capture_output=True, text=True,
                             env=dict(display.env, **extra_env))
        if out.returncode != 0:
            return None
        elapsed, cpu_all, cpu_live = out.stdout.split()
        return {"wall": float(elapsed), "cpu": int(cpu_all) / 1e6, "live": int(cpu_live) / 1e6}


def start_up(programs, rounds, cpu=None):
    """Rounds in which every program starts once, on a fresh display each, in an order that turns
    with each round, so that the programs are measured side by side under the same load. Returns
    each round's results by program (None where a start did not reach the titled window)."""
    names = list(programs)
    results = []
    for round_ in range(rounds):
        order = names[round_ % len(names):] + names[:round_ % len(names)]
        results.append({name: start_once(name, programs[name], cpu) for name in order})
    return results


def paired(results, a, b, key):
    return [(r[a][key], r[b][key]) for r in results if r.get(a) and r.get(b)]


def values(results, name, key):
    return [r[name][key] for r in results if r.get(name)]


# Idle ---------------------------------------------------------------------------------------------

def idle(program, seconds):
    command, extra_env = program
    with Display() as display:
        process = subprocess.Popen(command, env=dict(display.env, **extra_env),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window_of(display, process.pid)
        time.sleep(3)
        # The threads still running: all there are once start-up is over.
        cpu0, switches0 = cpu_ns(process.pid), context_switches(process.pid)
        time.sleep(seconds)
        cpu1, switches1 = cpu_ns(process.pid), context_switches(process.pid)
        memory = memory_kib(process.pid)
        stop(process)
    return {
        "cpu": (cpu1 - cpu0) / 1e6 * 60 / seconds,  # ms a minute
        "switches": (switches1 - switches0) / seconds,
        "rss": memory["VmRSS"], "hwm": memory["VmHWM"], "threads": memory["Threads"],
    }


# One tick, in the running program ------------------------------------------------------------------

def tick_instructions(command, extra_env, seconds):
    """Instructions a second, counted by callgrind in the running program, after it has settled."""
    with Display() as display, tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        process = subprocess.Popen(["valgrind", "--tool=callgrind", "--instr-atstart=no",
                                    f"--callgrind-out-file={out}", *command],
                                   env=dict(display.env, **extra_env),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window_of(display, process.pid, timeout=120)
        time.sleep(5)
        sh("callgrind_control", "--instr=on", str(process.pid))
        time.sleep(seconds)
        sh("callgrind_control", "--dump", str(process.pid))
        stop(process)
        total = 0
        # The dump asked for; the one at the program's end holds only its last moments.
        for name in os.listdir(folder):
            text = open(os.path.join(folder, name)).read()
            match = re.search(r"^totals: (\d+)", text, re.M)
            if match and "Program termination" not in text:
                total += int(match.group(1))
        return total / seconds


def tick_allocations(command, extra_env, seconds):
    """Allocations a second of the whole running process, by the allocation counter preloaded."""
    with Display() as display, tempfile.TemporaryFile("w+") as err:
        preload = os.path.join(BUILD, "bench", "libbench_allocations.so")
        env = dict(display.env, **extra_env)
        env["LD_PRELOAD"] = ":".join(p for p in (env.get("LD_PRELOAD"), preload) if p)
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=err)
        window_of(display, process.pid)
        time.sleep(3)
        process.send_signal(signal.SIGUSR1)
        time.sleep(seconds)
        process.send_signal(signal.SIGUSR1)
        time.sleep(0.2)
        stop(process)
        err.seek(0)
        counts = [int(n) for n in re.findall(r"^allocations (\d+)$", err.read(), re.M)]
        return (counts[1] - counts[0]) / seconds


def tick_system_calls(command, extra_env, seconds):
    """System calls a second of all threads, by strace, by name."""
    with Display() as display, tempfile.TemporaryDirectory() as folder:
        process = subprocess.Popen(command, env=dict(display.env, **extra_env),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window_of(display, process.pid)
        time.sleep(3)
        log = os.path.join(folder, "strace")
        tracer = subprocess.Popen(["strace", "-f", "-qq", "-o", log, "-p", str(process.pid)],
                                  stderr=subprocess.DEVNULL)
        time.sleep(seconds)
        tracer.send_signal(signal.SIGINT)
        tracer.wait()
        stop(process)
        calls = {}
        for line in open(log):
            match = re.match(r"^\d+\s+(?:<\.\.\. )?(\w+)", line)
            if not match or "resumed>" in line or line.split(None, 1)[1].startswith(("+++", "---")):
                continue
            name = match.group(1)
            # A stat of the time-zone file is what following a time-zone change costs.
            if "/etc/localtime" in line:
                name += "(/etc/localtime)"
            calls[name] = calls.get(name, 0) + 1
        return {name: count / seconds for name, count in calls.items()}


def tick_x_traffic(command, extra_env, seconds):
    """X requests the program sends and events it is sent, a second, through xtrace."""
    with Display() as display, tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "xtrace")
        fake = f":{display.number + 1000}"
        tracer = subprocess.Popen(["xtrace", "-n", "-k", "-d", display.name, "-D", fake, "-o", log],
                                  env=display.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(1000):
            if subprocess.run(["xprop", "-display", fake, "-root", "_NET_SUPPORTED"],
                              capture_output=True).returncode == 0:
                break
            time.sleep(0.01)
        try:
            errors = open(os.path.join(folder, "errors"), "w+")
            # xtrace cannot pass on the descriptor of a shared-memory segment, which the toolkit
            # then fails to map, and now and then the client's connection broke after that. No
            # tick draws, so without shared memory the traffic of a tick is the same.
            process = subprocess.Popen(command, env=dict(display.env, DISPLAY=fake,
                                                         QT_XCB_NO_MITSHM="1", **extra_env),
                                       stdout=subprocess.DEVNULL, stderr=errors)
            try:
                window_of(display, process.pid)
            except RuntimeError:
                stop(process)
                errors.seek(0)
                raise RuntimeError(f"{command} through xtrace on {fake}: " + errors.read()[-2000:])
            time.sleep(3)

            def counts():
                lines = open(log, errors="replace").read().splitlines()
                requests = sum(1 for l in lines if re.match(r"^\d+:<:.*Request\(", l))
                events = sum(1 for l in lines if re.match(r"^\d+:>:.*Event ", l))
                return requests, events

            requests0, events0 = counts()
            time.sleep(seconds)
            requests1, events1 = counts()
            stop(process)
        finally:
            stop(tracer)
        return (requests1 - requests0) / seconds, (events1 - events0) / seconds


def per_tick(program, seconds):
    """Costs of a tick that leaves the title alone (wall clock frozen) and of one that changes it
    (wall clock running: a second holds two ticks and one change, so a change costs a second's
    cost less a tick that leaves the title alone)."""
    command, own = program
    jobs = {}
    with ThreadPoolExecutor(max_workers=8) as pool:
        for mode, env in (("stays", dict(own, **FROZEN)), ("running", own)):
            jobs[mode, "instructions"] = pool.submit(on_a_fresh_display, tick_instructions, command, env, seconds)
            jobs[mode, "allocations"] = pool.submit(on_a_fresh_display, tick_allocations, command, env, seconds)
            jobs[mode, "calls"] = pool.submit(on_a_fresh_display, tick_system_calls, command, env, min(seconds, 20))
            jobs[mode, "x"] = pool.submit(on_a_fresh_display, tick_x_traffic, command, env, min(seconds, 20))
        r = {key: job.result() for key, job in jobs.items()}
    result = {}
    for key in ("instructions", "allocations"):
        stays = r["stays", key] / TICKS_A_SECOND
        result["stays", key] = stays
        result["changes", key] = r["running", key] - stays
    calls_stay = {n: c / TICKS_A_SECOND for n, c in r["stays", "calls"].items()}
    calls_change = {n: c - calls_stay.get(n, 0) for n, c in r["running", "calls"].items()}
    result["stays", "calls"] = calls_stay
    result["changes", "calls"] = calls_change
    for i, key in enumerate(("requests", "events")):
        stays = r["stays", "x"][i] / TICKS_A_SECOND
        result["stays", key] = stays
        result["changes", key] = r["running", "x"][i] - stays
    return result


# Memory over time ---------------------------------------------------------------------------------

def memory_over_a_day(program):
    """Resident size after start-up and after a day of ticks, the clock sped up 1440 times."""
    command, own = program
    with Display() as display:
        process = subprocess.Popen(command, env=dict(display.env, **own, **DAY_IN_A_MINUTE),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = window_of(display, process.pid)
        time.sleep(2)
        title0 = sh("xprop", "-id", window, "_NET_WM_NAME", env=display.env)
        before = memory_kib(process.pid)["VmRSS"]
        time.sleep(60)
        title1 = sh("xprop", "-id", window, "_NET_WM_NAME", env=display.env)
        after = memory_kib(process.pid)["VmRSS"]
        stop(process)
        return before, after, title0 != title1


def memory_over_calendar_openings(program, count):
    """Resident size after the first opening of the calendar and after the last of many, each
    opened by a click on the field's arrow and closed with Escape."""
    command, own = program
    with Display() as display:
        process = subprocess.Popen(command, env=dict(display.env, **own), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        window = window_of(display, process.pid)
        time.sleep(1)

        def open_and_close():
            # The arrow at the right end of the date field, 198 px wide at (3, 6).
            sh("xdotool", "mousemove", "--window", str(int(window, 16)), "193", "16", "click", "1",
               "sleep", "0.08", "key", "Escape", "sleep", "0.03", env=display.env)

        open_and_close()
        time.sleep(0.5)
        before = memory_kib(process.pid)["VmRSS"]
        for _ in range(count - 1):
            open_and_close()
        time.sleep(0.5)
        after = memory_kib(process.pid)["VmRSS"]
        stop(process)
        return before, after


# Known costs --------------------------------------------------------------------------------------

# What every program of the toolkit pays at start-up the same way, by the function that pays it.
FIXED_COSTS = {
    "fontconfig's parse of the system's configuration": "FcInitLoadConfigAndFonts",
    "dynamic linking": "_dl_start",
    "the platform plugin and its X connection": "QGuiApplicationPrivate::createPlatformIntegration()",
    "the toolkit's font database fill (fontconfig's parse left out)":
        "QFontconfigDatabase::populateFontDatabase()",
}


def callgrind_dumps(folder):
    """The totals of the dumps asked for, in the order they were made."""
    dumps = []
    for name in os.listdir(folder):
        text = open(os.path.join(folder, name)).read()
        match = re.search(r"^totals: (\d+)", text, re.M)
        part = re.search(r"\.(\d+)$", name)
        if match and part and "Program termination" not in text:
            dumps.append((int(part.group(1)), int(match.group(1)), os.path.join(folder, name)))
    return [(total, path) for _, total, path in sorted(dumps)]


def start_up_costs(program, keep=None):
    """Instructions from the start to the titled window once it has settled (a second and a
    half after the title, which adds three ticks), in all and for each fixed cost, counted by
    callgrind (inclusive of what each function calls). With keep, the profile is copied there."""
    command, own = program
    with Display() as display, tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        process = subprocess.Popen(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                                    *command], env=dict(display.env, **own),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        titled_window_of(display, process.pid)
        time.sleep(1.5)
        sh("callgrind_control", "--dump", str(process.pid))
        stop(process)
        total, path = callgrind_dumps(folder)[0]
        if keep:
            subprocess.run(["cp", path, keep], check=True)
        annotated = sh("callgrind_annotate", "--inclusive=yes", "--threshold=100", path)
        costs = {}
        for label, function in FIXED_COSTS.items():
            found = [int(m.group(1).replace(",", "")) for m in
                     re.finditer(r"^\s*([\d,]+)\s.*:" + re.escape(function) + r"\s", annotated, re.M)]
            costs[label] = max(found, default=0)
        # Where the toolkit's fill is what first asks fontconfig for its configuration, the parse is
        # inside it; the fill alone is far smaller than the parse, so a fill larger holds it.
        fill, parse = (next(label for label in FIXED_COSTS if FIXED_COSTS[label] == function)
                       for function in ("QFontconfigDatabase::populateFontDatabase()",
                                        "FcInitLoadConfigAndFonts"))
        if costs[fill] > costs[parse]:
            costs[fill] -= costs[parse]
        return total, costs


def first_keystroke(program):
    """Instructions of the first key press into the focused window and of the second, each with
    the second and a half after it."""
    command, own = program
    with Display() as display, tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        process = subprocess.Popen(["valgrind", "--tool=callgrind", "--instr-atstart=no",
                                    f"--callgrind-out-file={out}", *command], env=dict(display.env, **own),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window_of(display, process.pid, timeout=120)
        time.sleep(5)
        sh("callgrind_control", "--instr=on", str(process.pid))
        for _ in range(2):
            # Right moves to the field's next part and changes no value.
            sh("xdotool", "key", "Right", env=display.env)
            time.sleep(1.5)
            sh("callgrind_control", "--dump", str(process.pid))
        stop(process)
        dumps = callgrind_dumps(folder)
        return dumps[0][0], dumps[1][0]


# Decoding -----------------------------------------------------------------------------------------

def callgrind(command, env=None):
    """The instructions a command runs, counted by callgrind."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", *command],
                       env=env, check=True, capture_output=True)
        return int(re.search(r"^summary: (\d+)", open(out).read(), re.M).group(1))


def decoding():
    picture = os.path.join(TOP, "assets", "picture.jpg")
    decode = os.path.join(BUILD, "bench", "bench_decode")
    ours_ms = float(sh(decode, picture, "300")) / 1000
    ours = (callgrind([decode, picture, "11"]) - callgrind([decode, picture, "1"])) / 10
    with tempfile.TemporaryDirectory() as folder:
        tiny = os.path.join(folder, "tiny.jpg")
        subprocess.run(["bash", "-c", f"djpeg -scale 1/8 {picture} | cjpeg > {tiny}"], check=True)
        # djpeg's run less the run of a tiny picture: what decoding this one adds.
        djpeg = (callgrind(["djpeg", "-outfile", "/dev/null", picture])
                 - callgrind(["djpeg", "-outfile", "/dev/null", tiny]))
    return ours, ours_ms, djpeg


# A regional change -------------------------------------------------------------------------------

TWELVE_HOUR = re.compile(r"^ {15}(1[0-2]|[1-9]):[0-5]\d:[0-5]\d [AP]M$")
FINNISH = re.compile(r"^ {15}(1\d|2[0-3]|\d)\.[0-5]\d\.[0-5]\d$")


def regional_change(program, changes):
    """Milliseconds from writing the user's locale file to the new format in the title as X tells
    of it (xprop -spy), each change written just after a tick has changed the title, so that the
    next tick is as far off as it can be; the format turns between American and Finnish."""
    with Display() as display, tempfile.TemporaryDirectory() as config:
        conf = os.path.join(config, "locale.conf")

        def write(text):
            with open(conf, "w") as out:
                out.write(text)

        write("LC_TIME=en_US.UTF-8\n")
        command, own = program
        env = dict(display.env, **own, XDG_CONFIG_HOME=config, LANG="en_US.UTF-8")
        program = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        spy = None
        try:
            window = window_of(display, program.pid)
            spy = subprocess.Popen(["xprop", "-id", window, "-spy", "_NET_WM_NAME"],
                                   stdout=subprocess.PIPE, text=True, env=display.env)

            def next_title(pattern):
                # The moment xprop printed the next title that matches.
                for line in spy.stdout:
                    told = time.monotonic()
                    title = line[line.find('"') + 1:].rstrip().removesuffix('"')
                    if pattern.match(title):
                        return told
                raise RuntimeError("xprop ended")

            next_title(TWELVE_HOUR)
            delays = []
            for i in range(changes):
                finnish = i % 2 == 0
                next_title(re.compile(r"^ {15}\S"))
                written = time.monotonic()
                write("LC_TIME=fi_FI.UTF-8\n" if finnish else "LC_TIME=en_US.UTF-8\n")
                delays.append(1000 * (next_title(FINNISH if finnish else TWELVE_HOUR) - written))
            return delays
        finally:
            if spy:
                stop(spy)
            stop(program)


# The title's new second --------------------------------------------------------------------------

def title_phase(program, samples):
    """Milliseconds from the wall clock's new second to the title holding it, as X tells of it
    (xprop -spy), for each of the title's changes."""
    command, own = program
    with Display() as display:
        process = subprocess.Popen(command, env=dict(display.env, **own),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        spy = None
        try:
            window = titled_window_of(display, process.pid)
            spy = subprocess.Popen(["xprop", "-id", window, "-spy", "_NET_WM_NAME"],
                                   stdout=subprocess.PIPE, text=True, env=display.env)
            spy.stdout.readline()  # the title as it stood
            delays = []
            for line in spy.stdout:
                now = time.time()
                numbers = re.findall(r"\d+", line[line.find('"') + 1:])
                if len(numbers) < 3:
                    continue
                # The seconds of the title and of the wall clock are the same in every time zone
                # of whole minutes.
                late = (int(now) - int(numbers[2])) % 60
                delays.append(1000 * (late + now % 1))
                if len(delays) == samples:
                    return delays
            raise RuntimeError("xprop ended")
        finally:
            if spy:
                stop(spy)
            stop(process)


# The table ----------------------------------------------------------------------------------------

def main():
    sections = ["start", "pinned", "count", "idle", "tick", "memory", "regional", "phase", "decode",
                "known"]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--idle-seconds", type=int, default=60)
    parser.add_argument("--tick-seconds", type=int, default=60)
    parser.add_argument("--rounds", "--pairs", type=int, default=40, dest="rounds")
    parser.add_argument("--openings", type=int, default=200)
    parser.add_argument("--changes", type=int, default=30)
    parser.add_argument("--seconds", type=int, default=20, help="new seconds of the title to time")
    parser.add_argument("--only", choices=sections, action="append")
    args = parser.parse_args()
    if args.rounds < 1:
        parser.error("--rounds must be at least 1")
    only = set(args.only or sections)
    build()

    # Each program with what its environment adds to the plain one.
    floor = os.path.join(BUILD, "bench", "bench_floor")
    programs = {
        "Project1": ([os.path.join(BUILD, "app", "Project1")], {}),
        "fair floor": ([floor, "--fair"], OWN_EVENT_LOOP),
        "floor": ([floor], {}),
        "limit": ([os.path.join(BUILD, "bench", "bench_limit")], {}),
        "xclock": (["xclock", "-digital", "-update", "1"], {}),
    }
    # For the idle figures the stock floor runs the program's event loop too.
    idling = dict(programs, floor=([floor], OWN_EVENT_LOOP))
    ticking = ["Project1", "fair floor", "limit"]
    load = open("/proc/loadavg").read().split()[:3]
    fonts = len(sh("fc-list").splitlines())

    cpu_model = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), "?")
    qt = sh("dpkg-query", "-W", "-f=${Version}", "libqt6core6")
    lines = [
        f"Measured {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())} on {cpu_model}, {os.cpu_count()} "
        f"cores (load {' '.join(load)} at the start, /proc/loadavg), Linux {platform.release()}, Qt {qt}, "
        f"{fonts} fonts installed (fc-list); each program on a fresh Xvfb with openbox and a session "
        "bus, C.UTF-8 locale, the system's time zone. The fair floor does the program's work the "
        "toolkit's way (the same built-in picture through the toolkit's JPEG plugin, the icons, the "
        "navy palette, a fixed size, the title set before it shows, the toolkit's own event loop "
        "as the program chooses it, QT_NO_GLIB); the stock floor is the controls bare. A ratio is "
        "the program's median over the fair floor's, with its paired-bootstrap 95% interval in "
        "square brackets where runs repeat in rounds; other figures are medians with the "
        "interquartile range in brackets.",
        "",
    ]

    def ratio(a, b):
        return a / b if b else float("nan")

    def timing_table(results, names, rows):
        lines.extend([
            "| | " + " | ".join(names) + " | Project1 / fair floor | target |",
            "|---|" + "---|" * len(names) + "---|---|",
        ])
        for label, key, target in rows:
            cells = []
            for name in names:
                q1, med, q3 = quartiles(values(results, name, key))
                cells.append(f"{med:.1f} ms ({q1:.1f}–{q3:.1f})")
            interval = ratio_of_medians(paired(results, "Project1", "fair floor", key))
            lines.append(f"| {label} | " + " | ".join(cells) + f" | {formatted_ratio(interval)} | {target} |")
        counted = ", ".join(f"{name} {len(values(results, name, 'wall'))}" for name in names)
        lines.extend(["", f"Runs that reached the titled window: {counted}.", ""])

    if "start" in only:
        results = start_up(programs, args.rounds)
        lines += [
            f"Start-up, {args.rounds} rounds, each program once a round on a fresh display, the order "
            "turning: until a window titled with fifteen spaces and a time (xclock: any title) is "
            "mapped with its centre painted. CPU time is the whole process's, threads that had "
            "ended included (wait4's account as the probe kills it at that moment); the threads "
            "still running then, the only ones /proc lists, are shown for comparison.",
            "",
        ]
        timing_table(results, list(programs), [
            ("wall time to the titled, painted window", "wall", "upper end <= 1.00"),
            ("CPU time until then, all threads", "cpu", "<= 1.05"),
            ("CPU time of the threads still running", "live", ""),
        ])
        for label, other in (("stock floor", "floor"),):
            wall = ratio_of_medians(paired(results, "Project1", other, "wall"))
            cpu = ratio_of_medians(paired(results, "Project1", other, "cpu"))
            lines += [f"Against the {label}: wall time {formatted_ratio(wall)}, CPU time "
                      f"{formatted_ratio(cpu)}.", ""]

    if "pinned" in only:
        cpu = max(os.sched_getaffinity(0))
        pinned = {name: programs[name] for name in ("Project1", "fair floor")}
        results = start_up(pinned, args.rounds, cpu)
        lines += [
            f"Start-up pinned to one processor (CPU {cpu}, as sched_setaffinity sets it for the "
            f"program alone, like taskset), {args.rounds} rounds of the program and the fair floor.",
            "",
        ]
        timing_table(results, list(pinned), [
            ("wall time to the titled, painted window", "wall", "<= 1.00"),
            ("CPU time until then, all threads", "cpu", ""),
        ])

    known = {}
    if "count" in only or "known" in only:
        counted = ("Project1", "fair floor", "floor")
        with ThreadPoolExecutor(max_workers=9) as pool:
            jobs = {(name, i): pool.submit(start_up_costs, programs[name],
                                           os.path.join(BUILD, f"callgrind.{name.replace(' ', '-')}.{i}"))
                    for name in counted for i in range(3)}
            runs = {key: job.result() for key, job in jobs.items()}
        for name in counted:
            ordered = sorted((runs[name, i] for i in range(3)), key=lambda run: run[0])
            known[name] = ordered[1]
        lines += [
            "Instructions to the titled window, counted by callgrind, the median of three starts "
            "of each: from the start until a second and a half after the title held the time (the "
            "window settled, three ticks included).",
            "",
            "| | Project1 | fair floor | floor | Project1 / fair floor | target |",
            "|---|---|---|---|---|---|",
            f"| instructions | {known['Project1'][0]:,} | {known['fair floor'][0]:,} | "
            f"{known['floor'][0]:,} | {ratio(known['Project1'][0], known['fair floor'][0]):.3f} | <= 1.05 |",
            "",
        ]

    if "idle" in only:
        with ThreadPoolExecutor(max_workers=3 * len(idling)) as pool:
            jobs = {(name, i): pool.submit(on_a_fresh_display, idle, program, args.idle_seconds)
                    for name, program in idling.items() for i in range(3)}
            runs = {key: job.result() for key, job in jobs.items()}
        results = {name: {key: statistics.median(runs[name, i][key] for i in range(3))
                          for key in runs[name, 0]} for name in idling}
        lines += [
            f"Idle over {args.idle_seconds} s after start-up, three runs of each, all side by side "
            "on displays of their own, the median of the three; both floors with the program's "
            "event loop (QT_NO_GLIB). A context switch is a wake-up.",
            "",
            "| | Project1 | fair floor | floor | limit | xclock | Project1 / fair floor | target |",
            "|---|---|---|---|---|---|---|---|",
        ]

        def idle_row(label, key, fmt, target):
            cells = [fmt.format(results[n][key]) for n in idling]
            r = ratio(results["Project1"][key], results["fair floor"][key])
            lines.append(f"| {label} | " + " | ".join(cells) + f" | {r:.3f} | {target} |")

        idle_row("CPU a minute, all threads", "cpu", "{:.1f} ms", "<= 1.00")
        idle_row("context switches a second, all threads", "switches", "{:.2f}", "<= 1.00")
        idle_row("resident size", "rss", "{:.0f} KiB", "<= 1.00")
        idle_row("peak resident size", "hwm", "{:.0f} KiB", "")
        idle_row("threads", "threads", "{:.0f}", "")
        lines += ["", "Resident size of each run (KiB): " + "; ".join(
            f"{name} " + ", ".join(str(runs[name, i]["rss"]) for i in range(3)) for name in idling) + ".", ""]

    if "tick" in only:
        ticks = {name: per_tick(programs[name], args.tick_seconds) for name in ticking}
        lines += [
            "One tick of the 500 ms timer in the running program. A tick that leaves the title alone "
            f"is measured with the wall clock frozen (libfaketime), instructions by callgrind over "
            f"{args.tick_seconds} s, allocations by the allocation counter preloaded "
            "(tests/support/AllocationCounter), system calls by strace and X traffic by xtrace over "
            f"{min(args.tick_seconds, 20)} s, all threads. A tick that changes it: a second with the "
            "clock running (two ticks, one change) less a tick that leaves the title alone. Two ticks a "
            "second are assumed.",
            "",
            "| a tick that | | " + " | ".join(ticking) + " | target |",
            "|---|---|" + "---|" * len(ticking) + "---|",
        ]
        targets = {("stays", "allocations"): "0",
                   ("stays", "calls"): "the timer's own"}
        for mode, label in (("stays", "leaves the title"), ("changes", "changes the title")):
            for key, unit, fmt in (("instructions", "instructions", "{:.0f}"),
                                   ("allocations", "allocations", "{:.1f}"),
                                   ("requests", "X requests", "{:.1f}"),
                                   ("events", "X events received", "{:.1f}")):
                cells = [fmt.format(ticks[n][mode, key]) for n in ticking]
                lines.append(f"| {label} | {unit} | " + " | ".join(cells)
                             + f" | {targets.get((mode, key), '')} |")

            def calls(name):
                named = {n: c for n, c in ticks[name][mode, "calls"].items() if round(c, 1) > 0}
                total = sum(named.values())
                parts = ", ".join(f"{n} {c:.1f}" for n, c in sorted(named.items(), key=lambda i: -i[1]))
                return f"{total:.1f}: {parts}" if parts else "0"

            lines.append(f"| {label} | system calls | " + " | ".join(calls(n) for n in ticking)
                         + f" | {targets.get((mode, 'calls'), '')} |")
        lines.append("")

    if "memory" in only:
        kept = ("Project1", "fair floor")
        day = {name: memory_over_a_day(programs[name]) for name in kept}
        calendar = {name: memory_over_calendar_openings(programs[name], args.openings) for name in kept}
        lines += [
            "Resident size over time (target: flat).",
            "",
            "| | Project1 | fair floor |",
            "|---|---|---|",
            "| a day of ticks (clock 1440 times as fast, one minute) | "
            + " | ".join(f"{day[n][0]} → {day[n][1]} KiB" + ("" if day[n][2] else " (title stood still!)")
                         for n in kept) + " |",
            f"| {args.openings} openings of the calendar, from the first to the last | "
            + " | ".join(f"{calendar[n][0]} → {calendar[n][1]} KiB" for n in kept) + " |",
            "",
        ]

    if "regional" in only:
        delays = regional_change(programs["Project1"], args.changes)
        late = sum(1 for d in delays if d > 500)
        q1, med, q3 = quartiles(delays)
        lines += [
            f"A regional change, {args.changes} times: from writing the user's locale file, just after "
            f"a tick, to the new format in the title as X tells of it: median {med:.0f} ms "
            f"({q1:.0f}–{q3:.0f}), worst {max(delays):.0f} ms, {late} later than 500 ms; target: "
            "median <= 10 ms, worst <= 50 ms.",
            "",
        ]

    if "phase" in only:
        shown = ("Project1", "fair floor")
        with ThreadPoolExecutor(max_workers=len(shown)) as pool:
            jobs = {name: pool.submit(on_a_fresh_display, title_phase, programs[name], args.seconds)
                    for name in shown}
            phases = {name: job.result() for name, job in jobs.items()}
        cells = []
        for name in shown:
            q1, med, q3 = quartiles(phases[name])
            cells.append(f"{name}: median {med:.1f} ms ({q1:.1f}–{q3:.1f}), worst {max(phases[name]):.1f} ms")
        lines += [
            f"The title's new second, {args.seconds} of them: from the wall clock's new second to "
            "the title holding it, as X tells of it (xprop -spy). " + "; ".join(cells)
            + ". Target: median <= 20 ms, worst <= 40 ms.",
            "",
        ]

    if "decode" in only:
        ours, ours_ms, djpeg = decoding()
        lines += [
            f"Decoding the picture: {ours:.0f} instructions here ({ours_ms:.2f} ms), {djpeg:.0f} in djpeg "
            f"(its run less the run of a tiny picture, which includes writing the pixels out); ratio "
            f"{ratio(ours, djpeg):.2f}, target <= 1.10.",
            "",
        ]

    if "known" in only:
        keys = {name: first_keystroke(programs[name]) for name in ("Project1", "fair floor")}
        floor_total = known["fair floor"][0]
        lines += [
            "Known costs, not targets: in the median start of each program above, each cost with "
            "all it calls; and the key presses into the focused window (Right, which changes no "
            "value), each with the second and a half after it.",
            "",
            "| | Project1 | fair floor | share of the fair floor's start-up |",
            "|---|---|---|---|",
            f"| start-up to the titled window | {known['Project1'][0]:,} | {floor_total:,} | |",
        ]
        for label in FIXED_COSTS:
            lines.append(f"| {label} | {known['Project1'][1][label]:,} | {known['fair floor'][1][label]:,} "
                         f"| {100 * ratio(known['fair floor'][1][label], floor_total):.0f}% |")
        fixed = {name: sum(known[name][1].values()) for name in ("Project1", "fair floor")}
        lines += [
            f"| the fixed costs together | {fixed['Project1']:,} | {fixed['fair floor']:,} "
            f"| {100 * ratio(fixed['fair floor'], floor_total):.0f}% |",
            f"| the first key press | {keys['Project1'][0]:,} | {keys['fair floor'][0]:,} | |",
            f"| the second key press | {keys['Project1'][1]:,} | {keys['fair floor'][1]:,} | |",
            "",
            f"The fixed costs are {100 * ratio(fixed['fair floor'], floor_total):.0f}% of the fair "
            "floor's start-up, paid the same way by the program. The first key press costs "
            f"{(keys['Project1'][0] - keys['Project1'][1]) / 1e6:.1f} M instructions more than the "
            f"second here and {(keys['fair floor'][0] - keys['fair floor'][1]) / 1e6:.1f} M in the "
            "fair floor: the toolkit reads the compose table then, once.",
            "",
        ]

    # Other work on the machine widens every spread of wall time; the reader should know.
    end_load = open("/proc/loadavg").read().split()[:3]
    lines.append(f"Load at the end: {' '.join(end_load)} (/proc/loadavg).")
    if max(float(load[0]), float(end_load[0])) > os.cpu_count() / 4:
        lines.append("Other work shared the machine during this run: these figures were taken under "
                     "load, so the wall times spread more than on an idle machine; the ratios compare "
                     "programs measured side by side in the same rounds.")
    table = "\n".join(lines).rstrip() + "\n"
    print(table, end="")
    if only == set(sections):
        with open(os.path.join(TOP, "bench", "last-results.md"), "w") as out:
            out.write("# Last benchmark results\n\nWritten by `bench/run`.\n\n" + table)


if __name__ == "__main__":
    sys.exit(main())
