#!/usr/bin/env bash
# Measures the score server with wrk: fetches (the three time ranges in turn)
# and adds on an SQLite file of 1 million scores, at 1, 8 and 64 concurrent
# connections, with latency percentiles. Usage: tools/server-bench.sh BUILD_FOLDER [SCORES]
set -euo pipefail

build=${1:?usage: server-bench.sh BUILD_FOLDER [SCORES]}
scores=${2:-1000000}
duration=${DURATION:-10s}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$build/tolvik_server_fill" "$work/scores.sqlite" "$scores" "$work"
printf 'connections_per_address = 1000\nrate_limit = 1000000000\n' > "$work/server.conf"
"$build/tolvik-server" --listen 127.0.0.1:0 --database "$work/scores.sqlite" --config "$work/server.conf" \
  > "$work/server.out" &
server_pid=$!
for _ in $(seq 50); do grep -q listening "$work/server.out" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's|.*http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$work/server.out")
[ -n "$port" ] || { echo "the server did not start" >&2; exit 1; }

for kind in fetch add; do
  for connections in 1 8 64; do
    threads=$(( connections < 2 ? 1 : 2 ))
    echo "== $kind, $connections connections"
    wrk -t "$threads" -c "$connections" -d "$duration" --latency -s "$here/server-bench.lua" \
      "http://127.0.0.1:$port/" -- "$work/$kind.targets" \
      | grep -E 'Requests/sec|Latency|50%|90%|99%|Non-2xx|Socket errors'
  done
done
