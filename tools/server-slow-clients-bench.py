#!/usr/bin/env python3
"""Measures what slow clients leave a normal client of the score server.

Starts tolvik-server (max_connections = 1000, every other limit at its
default) on an empty SQLite file and has a normal client on 127.0.0.1 fetch a
board page at each tenth of a second (one request at a time, each on a new
connection; a slow reply costs the tenths it took), first alone and then
while 1,200 slow connections from 300 loopback addresses (4 each, under the
address limit) send their requests a byte a second and reconnect whenever the
server closes them. The 300 addresses lie in 300 networks, or in 2 networks
(--networks 2). Prints the normal client's answers and latencies in both runs.

Usage: tools/server-slow-clients-bench.py BUILD_FOLDER [--server PROGRAM]
           [--seconds 20] [--networks 300]
"""
import argparse
import asyncio
import math
import multiprocessing
import os
import re
import resource
import socket
import subprocess
import tempfile
import time

ADDRESSES = 300
PER_ADDRESS = 4
REQUESTS_PER_SECOND = 10
REPLY_TIMEOUT = 5.0
PAGE = "/ostrelscores.php?cmd=show&leaderboard=DORUREVARAR"
# What a slow client sends, a byte a second: a request whose headers never end.
SLOW_BYTES = ("GET " + PAGE + " HTTP/1.1\r\nHost: x\r\n" + "X-Slow: y\r\n" * 1000).encode()


def raise_file_limit():
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))


def attacker_addresses(networks):
    """300 loopback addresses spread over the given number of /24 networks."""
    addresses = []
    for i in range(ADDRESSES):
        network = i % networks
        host = i // networks + 1
        addresses.append(f"127.{1 + network // 256}.{network % 256}.{host}")
    return addresses


async def slow_connection(port, address, opened):
    while True:
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", port, local_addr=(address, 0))
        except OSError:
            await asyncio.sleep(0.1)
            continue
        opened.value += 1
        try:
            for i in range(len(SLOW_BYTES)):
                writer.write(SLOW_BYTES[i:i + 1])
                await writer.drain()
                try:
                    if await asyncio.wait_for(reader.read(4096), timeout=1.0) == b"":
                        break
                except asyncio.TimeoutError:
                    pass
        except OSError:
            pass
        writer.close()


def attack(port, networks, opened):
    raise_file_limit()

    async def run():
        tasks = [asyncio.create_task(slow_connection(port, address, opened))
                 for address in attacker_addresses(networks) for _ in range(PER_ADDRESS)]
        await asyncio.gather(*tasks)

    asyncio.run(run())


def fetch(port):
    """One request on a new connection; its latency in seconds, or None without a 200."""
    start = time.monotonic()
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=REPLY_TIMEOUT) as connection:
            connection.sendall(f"GET {PAGE} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode())
            reply = b""
            while True:
                chunk = connection.recv(65536)
                if not chunk:
                    break
                reply += chunk
    except OSError:
        return None
    return time.monotonic() - start if reply.startswith(b"HTTP/1.1 200") else None


def normal_client(port, seconds):
    """Requests and the latencies of their answers, one request at each tenth of
    a second for seconds; a slow reply costs the tenths it took."""
    tick = 1.0 / REQUESTS_PER_SECOND
    latencies = []
    asked = 0
    begin = time.monotonic()
    due = begin
    while due < begin + seconds:
        time.sleep(max(0.0, due - time.monotonic()))
        asked += 1
        latency = fetch(port)
        if latency is not None:
            latencies.append(latency)
        due = begin + (math.floor((time.monotonic() - begin) / tick) + 1) * tick
    return asked, sorted(latencies)


def percentile(values, share):
    return values[min(len(values) - 1, int(len(values) * share))] * 1000 if values else float("nan")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--server")
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--networks", type=int, default=ADDRESSES)
    options = parser.parse_args()
    program = options.server or os.path.join(options.build, "tolvik-server")
    raise_file_limit()
    with tempfile.TemporaryDirectory() as work:
        config = os.path.join(work, "server.conf")
        with open(config, "w") as out:
            out.write("max_connections = 1000\n")
        server = subprocess.Popen([program, "--listen", "127.0.0.1:0", "--config", config,
                                   "--database", os.path.join(work, "scores.sqlite")],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            port = int(re.search(r"127\.0\.0\.1:(\d+)/", server.stdout.readline()).group(1))
            rows = [("alone",) + normal_client(port, options.seconds)]
            opened = multiprocessing.Value("l", 0, lock=False)
            attacker = multiprocessing.Process(target=attack, args=(port, options.networks, opened))
            attacker.start()
            for _ in range(600):
                if opened.value >= ADDRESSES * PER_ADDRESS:
                    break
                time.sleep(0.1)
            before = opened.value
            rows.append(("under attack",) + normal_client(port, options.seconds))
            churn = (opened.value - before) / options.seconds
            attacker.kill()
            attacker.join()
        finally:
            server.terminate()
            server.wait()
    alone = len(rows[0][2])
    print(f"{ADDRESSES * PER_ADDRESS} slow connections from {ADDRESSES} addresses in {options.networks} networks, "
          f"{options.seconds:g} s per run, {REQUESTS_PER_SECOND} requests a second")
    print("| run | asked | answered | of alone | p50 ms | p99 ms |\n|---|---|---|---|---|---|")
    for name, asked, latencies in rows:
        print(f"| {name} | {asked} | {len(latencies)} | {100.0 * len(latencies) / max(alone, 1):.1f} % "
              f"| {percentile(latencies, 0.5):.1f} | {percentile(latencies, 0.99):.1f} |")
    print(f"slow connections opened during the attack: {churn:.0f} a second")


if __name__ == "__main__":
    main()
