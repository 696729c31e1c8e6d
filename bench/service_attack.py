#!/usr/bin/env python3
"""The content service under greedy clients: how long a normal client waits for a page, and the
service's memory at the peak and once the attack is over.

Usage: bench/service_attack.py [--service PATH] [--cap N] [--seconds S]

Three attacks, one after the other, each against a fresh service with a small connection cap:
  pipeline    N clients send requests back to back and never read an answer (reconnecting when
              let go), from 127.0.0.1, the normal client's own address;
  other-addr  the same from 127.0.0.2;
  slow        clients that pipeline and read a few bytes now and then, reconnecting when dropped.
Meanwhile a normal client fetches a dictionary page every 200 ms. Printed per attack: the normal
client's pages (ok / failed), median and slowest time, and the service's resident memory before,
at its peak, and 3 s after the attack stopped.
"""
import argparse
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAGE = b"GET /Y20120128/html3/230.html HTTP/1.1\r\nHost: x\r\n\r\n"


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return -1


def attacker(port, source, slow, stop):
    burst = PAGE * 200
    while not stop.is_set():
        try:
            s = socket.socket()
            s.bind((source, 0))
            s.settimeout(3)
            s.connect(("127.0.0.1", port))
            s.settimeout(0.1)
        except OSError:
            time.sleep(0.005)
            continue
        try:
            while not stop.is_set():
                try:
                    s.send(burst)
                except socket.timeout:
                    pass
                if slow:
                    try:
                        if s.recv(16) == b"":
                            break
                    except socket.timeout:
                        pass
                time.sleep(0.05)
        except OSError:
            pass
        finally:
            s.close()


def fetch(port):
    start = time.monotonic()
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=30)
        s.sendall(PAGE.replace(b"\r\n\r\n", b"\r\nConnection: close\r\n\r\n"))
        reply = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            reply += chunk
        s.close()
        ok = reply.startswith(b"HTTP/1.1 200")
    except OSError:
        ok = False
    return ok, (time.monotonic() - start) * 1000


def run(service, cap, seconds, name, source, slow, clients):
    home = tempfile.mkdtemp()
    env = dict(os.environ, NORVEX_HOME=home)
    # The default cap needs no option (so that older builds can be measured too).
    cap_option = [] if cap == 64 else ["--max-connections", str(cap)]
    proc = subprocess.Popen([service, "--port", "0"] + cap_option, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, env=env)
    port = int(proc.stdout.readline())
    for _ in range(20):  # warm up: the dictionary loads on first use
        fetch(port)
    before = rss_kb(proc.pid)
    stop = threading.Event()
    threads = [threading.Thread(target=attacker, args=(port, source, slow, stop), daemon=True)
               for _ in range(clients)]
    for t in threads:
        t.start()
    peak = before
    times, failed = [], 0
    end = time.monotonic() + seconds
    time.sleep(1)
    while time.monotonic() < end:
        ok, ms = fetch(port)
        times.append(ms)
        failed += 0 if ok else 1
        peak = max(peak, rss_kb(proc.pid))
        time.sleep(0.2)
    stop.set()
    for t in threads:
        t.join()
    for _ in range(6):
        peak = max(peak, rss_kb(proc.pid))
        time.sleep(0.5)
    settled = rss_kb(proc.pid)
    proc.terminate()
    proc.wait()
    times.sort()
    print(f"{name:11s} clients {clients:3d}  pages ok {len(times) - failed:3d} failed {failed:3d}  "
          f"median {times[len(times) // 2]:7.1f} ms  slowest {times[-1]:7.1f} ms  "
          f"memory before {before // 1024} MB, peak {peak // 1024} MB, settled {settled // 1024} MB")
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--service", default=os.path.join(ROOT, "build/src/service/jiaming-service"))
    parser.add_argument("--cap", type=int, default=16)
    parser.add_argument("--seconds", type=float, default=10)
    args = parser.parse_args()
    for clients in (4, 20, 50):
        run(args.service, args.cap, args.seconds, "pipeline", "127.0.0.1", False, clients)
    run(args.service, args.cap, args.seconds, "other-addr", "127.0.0.2", False, 20)
    run(args.service, args.cap, args.seconds, "slow", "127.0.0.1", True, 54)


if __name__ == "__main__":
    main()
