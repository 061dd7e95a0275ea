#!/usr/bin/env python3
"""Times vandrelis-client from its last output to its exit, against a demo server started here.

usage (from the repository root, after building vandrelis-client and vandrelis-test-server):
  bench/platform_frame/measure_exit.py ROUNDS CLIENT [CLIENT ...]

Each client first runs once on a fresh app-data folder (download and tutorials), then every round runs
each client in turn on the main road (--fast --input tools/main-road.json). The client writes its output
through a pipe, so it arrives when the client flushes before its engine stops; the time from the last
bytes read to the exit is the stop and the process's end.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def start_server(work):
    port_file = os.path.join(work, "server.port")
    url_file = os.path.join(work, "content.url")
    server = subprocess.Popen(
        ["build/default/tools/test-server/vandrelis-test-server", "--port-file", port_file, "--state",
         os.path.join(work, "server"), "--master", "assets/master", "--content", "assets",
         "--content-url-file", url_file, "--tutorials"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(400):
        if all(os.path.exists(f) and os.path.getsize(f) > 0 for f in (port_file, url_file)):
            break
        time.sleep(0.05)
    with open(port_file) as p, open(url_file) as u:
        return server, p.read().strip(), u.read().strip()


def run_client(client, app_data, port, url):
    args = [client, "--app-data", app_data, "--server", "127.0.0.1:" + port, "--content", url, "--pages", url,
            "--news", url, "--fast", "--input", "tools/main-road.json"]
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, bufsize=0)
    last = None
    while True:
        chunk = proc.stdout.read(65536)
        if not chunk:
            break
        last = time.monotonic()
    proc.wait()
    end = time.monotonic()
    if proc.returncode != 0:
        print(f"{client}: exit code {proc.returncode}", file=sys.stderr)
    return (end - last) * 1000 if last else float("nan")


def main():
    rounds, clients = int(sys.argv[1]), sys.argv[2:]
    work = tempfile.mkdtemp(prefix="measure-exit-")
    server, port, url = start_server(work)
    try:
        folders = {c: os.path.join(work, f"client{i}") for i, c in enumerate(clients)}
        for c in clients:
            run_client(c, folders[c], port, url)
        times = {c: [] for c in clients}
        for _ in range(rounds):
            for c in clients:
                times[c].append(run_client(c, folders[c], port, url))
        for c in clients:
            v = sorted(times[c])
            print(f"{c}: median {statistics.median(v):.2f} ms, {v[0]:.2f} to {v[-1]:.2f} ms "
                  f"({' '.join(f'{x:.1f}' for x in times[c])})")
        with open("/proc/loadavg") as f:
            print("load average", f.read().split()[0])
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
