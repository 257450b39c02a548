#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Measures the program side by side with the floor (the same toolkit controls bare) and with
xclock, each on a fresh Xvfb, and prints one table. The README shows the last one. Run by bench/run,
which installs what it needs first.
"""
import argparse
import os
import platform
import re
import statistics
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(TOP, "build-bench")


def sh(*command, **kwargs):
    return subprocess.run(command, check=True, text=True, capture_output=True, **kwargs).stdout


def build():
    subprocess.run(["cmake", "-S", TOP, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DBUILD_TESTING=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD], check=True, stdout=subprocess.DEVNULL)


class Display:
    """A fresh Xvfb at 96 dpi with openbox, for one program at a time. With a window manager the
    program's window is focused, as on a desktop, so that what a focused window costs shows."""

    def __enter__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-noreset", "-nolisten", "tcp",
                                        "-dpi", "96", "-screen", "0", "1280x1024x24"],
                                       pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            self.name = ":" + pipe.readline().strip()
        env = dict(os.environ, DISPLAY=self.name)
        self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(500):
            listed = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"], env=env,
                                    capture_output=True, text=True).stdout
            if "window id" in listed:
                break
            time.sleep(0.01)
        return self

    def __exit__(self, *args):
        for process in (self.manager, self.server):
            process.terminate()
            process.wait()


def threads_switches(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as status:
            for line in status:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    total += int(line.split()[1])
    return total


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def memory_kib(pid):
    values = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(("VmHWM", "VmRSS")):
                values[line.split(":")[0]] = int(line.split()[1])
    return values["VmHWM"], values["VmRSS"]


def measure(command, runs, idle_seconds):
    starts = []
    for _ in range(runs):
        with Display() as display:
            out = subprocess.run([os.path.join(BUILD, "bench", "bench_probe"), display.name, *command],
                                 capture_output=True, text=True)
            if out.returncode == 0:
                starts.append(float(out.stdout))
    with Display() as display:
        env = dict(os.environ, DISPLAY=display.name)
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(3)
        cpu0, switches0 = cpu_seconds(process.pid), threads_switches(process.pid)
        time.sleep(idle_seconds)
        cpu1, switches1 = cpu_seconds(process.pid), threads_switches(process.pid)
        peak, steady = memory_kib(process.pid)
        process.terminate()
        process.wait()
    return {
        "start": statistics.median(starts) if starts else float("nan"),
        "peak": peak, "steady": steady,
        "cpu": (cpu1 - cpu0) * 60 / idle_seconds,
        "wakeups": (switches1 - switches0) / idle_seconds,
    }


def callgrind(command, env=None):
    """The instructions a command runs, counted by callgrind."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", *command],
                       env=env, check=True, capture_output=True)
        return int(re.search(r"^summary: (\d+)", open(out).read(), re.M).group(1))


def instructions(mode, count):
    """Instructions of one refresh: the difference of two runs, over the refreshes."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    refresh = os.path.join(BUILD, "bench", "bench_refresh")
    return (callgrind([refresh, mode, str(count)], env) - callgrind([refresh, mode, "0"], env)) / count


def refresh_run(mode, count):
    return sh(os.path.join(BUILD, "bench", "bench_refresh"), mode, str(count),
              env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--idle-seconds", type=int, default=60)
    parser.add_argument("--runs", type=int, default=11)
    args = parser.parse_args()
    build()

    programs = {
        "Project1": [os.path.join(BUILD, "app", "Project1")],
        "floor": [os.path.join(BUILD, "bench", "bench_floor")],
        "xclock": ["xclock", "-digital", "-update", "1"],
    }
    results = {name: measure(command, args.runs, args.idle_seconds) for name, command in programs.items()}

    changing = instructions("changing", 1000)
    same = instructions("same", 1000)
    allocations_changing = re.search(r"([\d.]+)", refresh_run("changing", 1000)).group(1)
    allocations_same = re.search(r"([\d.]+)", refresh_run("same", 1000)).group(1)
    soak = re.search(r"before (\d+) after (\d+)", refresh_run("soak", 100000))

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

    cpu_model = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), "?")
    qt = sh("dpkg-query", "-W", "-f=${Version}", "libqt6core6")
    floor = results["floor"]
    lines = [
        f"Measured {time.strftime('%Y-%m-%d')} on {cpu_model}, {os.cpu_count()} cores, Linux "
        f"{platform.release()}, Qt {qt}; idle over {args.idle_seconds} s, start-up the median of {args.runs} runs.",
        "",
        "| | Project1 | floor | xclock | Project1 / floor | target |",
        "|---|---|---|---|---|---|",
    ]

    def row(label, key, unit, target, fmt="{:.1f}"):
        values = [results[n][key] for n in programs]
        ratio = results["Project1"][key] / floor[key] if floor[key] else float("nan")
        lines.append(f"| {label} | " + " | ".join(fmt.format(v) + unit for v in values)
                     + f" | {ratio:.2f} | {target} |")

    row("start-up to the first titled, painted window", "start", " ms", "<= 1.10")
    row("peak resident size", "peak", " KiB", "<= 1.10", "{:.0f}")
    row("steady resident size", "steady", " KiB", "<= 1.10", "{:.0f}")
    row("idle CPU a minute", "cpu", " s", "<= 1.00", "{:.3f}")
    row("idle wake-ups a second, all threads", "wakeups", "", "< 1.00")
    lines += [
        "",
        "| one title refresh | instructions | allocations |",
        "|---|---|---|",
        f"| title changes | {changing:.0f} | {allocations_changing} |",
        f"| title stays | {same:.0f} | {allocations_same} (target 0) |",
        "",
        f"Resident size over 100,000 refreshes: {soak.group(1)} KiB before, {soak.group(2)} KiB after.",
        "",
        f"Decoding the picture: {ours:.0f} instructions here ({ours_ms:.2f} ms), {djpeg:.0f} in djpeg "
        f"(its run less the run of a tiny picture, which includes writing the pixels out); ratio "
        f"{ours / djpeg:.2f}, target <= 1.10.",
    ]
    table = "\n".join(lines)
    print(table)
    with open(os.path.join(TOP, "bench", "last-results.md"), "w") as out:
        out.write(table + "\n")
    readme = os.path.join(TOP, "README.md")
    text = open(readme).read()
    begin, end = "<!-- bench results -->", "<!-- end of bench results -->"
    if begin in text and end in text:
        text = text[:text.index(begin) + len(begin)] + "\n" + table + "\n" + text[text.index(end):]
        open(readme, "w").write(text)


if __name__ == "__main__":
    sys.exit(main())
