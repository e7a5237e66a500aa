#!/usr/bin/env bash
# Measures the score server with wrk beside a static file served by nginx in
# the same run, both over kept-alive connections: fetches and board pages (the
# three time ranges in turn, all cache hits), the same with thousands of
# distinct windows (cache misses), and durable adds, on an SQLite file of
# 1 million scores, at 1, 8 and 64 concurrent connections; prints requests per
# second, latency percentiles, each case's ratio to a run of the static file
# just before it and the machine's load average (1 minute) as the case began:
# on a shared machine the ratios of one run mean little beside a high load.
# Usage: tools/server-bench.sh BUILD_FOLDER [SCORES]
set -euo pipefail

build=${1:?usage: server-bench.sh BUILD_FOLDER [SCORES]}
scores=${2:-1000000}
duration=${DURATION:-10s}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server_pid=
static_pid=
stop() {
  if [ -n "$1" ]; then kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; fi
}
cleanup() {
  stop "$server_pid"
  stop "$static_pid"
  rm -rf "$work"
}
trap cleanup EXIT

# A port of 127.0.0.1 that nothing listens on.
free_port() {
  local port
  for port in $(seq 18400 18999); do
    if ! (: < "/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return; fi
  done
  return 1
}

"$build/tolvik_server_fill" "$work/scores.sqlite" "$scores" "$work"
printf 'connections_per_address = 1000\nconnections_per_network = 1000\nrate_limit = 1000000000\n' > "$work/server.conf"
"$build/tolvik-server" --listen 127.0.0.1:0 --database "$work/scores.sqlite" --config "$work/server.conf" \
  > "$work/server.out" &
server_pid=$!
for _ in $(seq 50); do grep -q listening "$work/server.out" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's|.*http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$work/server.out")
[ -n "$port" ] || { echo "the server did not start" >&2; exit 1; }

# The static file: 55 bytes, about the size of a short reply, served by nginx
# (one worker per core, keep-alive as the score server keeps it).
mkdir "$work/static" "$work/nginx"
# As root nginx serves as the user nobody, who must reach the file.
chmod 755 "$work" "$work/static"
printf '<?xml version="1.0" encoding="UTF-8"?><scores></scores>' > "$work/static/file.xml"
static_port=$(free_port)
cat > "$work/nginx.conf" <<EOF
worker_processes auto;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  keepalive_requests 1000000;
  keepalive_timeout 60s;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server { listen 127.0.0.1:$static_port; root $work/static; }
}
EOF
/usr/sbin/nginx -p "$work/nginx" -c "$work/nginx.conf" &
static_pid=$!
sleep 0.5
echo /file.xml > "$work/static.targets"

# One wrk run; prints "requests/s p50 p99 errors" (latencies in ms).
measure() {
  local targets=$1 connections=$2 port=$3
  local threads=$(( connections < 2 ? 1 : 2 ))
  wrk -t "$threads" -c "$connections" -d "$duration" --latency -s "$here/server-bench.lua" \
    "http://127.0.0.1:$port/" -- "$targets" "$threads" | awk '
      function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; if (v ~ /s$/) return v * 1000; return v }
      /Requests\/sec/ { rps = $2 }
      /^ +50%/ { p50 = ms($2) }
      /^ +99%/ { p99 = ms($2) }
      /Non-2xx|Socket errors/ { errors = errors " " $0 }
      END { printf "%.0f %.2f %.2f%s\n", rps, p50, p99, errors }'
}

load() { cut -d' ' -f1 /proc/loadavg; }

# Each case runs right after a run of the static file, and its ratio is to
# that run: on a shared machine the load moves between cases. The static
# file's row shows the first of its runs at that connection count.
printf '| case | connections | requests/s | p50 ms | p99 ms | × static file | static file requests/s | load |\n'
printf '|---|---|---|---|---|---|---|---|\n'
for connections in 1 8 64; do
  for kind in fetch fetch-miss page page-miss add; do
    targets="$work/$kind.targets"
    [ "$kind" = add ] && targets="$work/add-$connections.targets"
    static_load=$(load)
    read -r static_rps static_p50 static_p99 static_errors < <(measure "$work/static.targets" "$connections" "$static_port")
    if [ "$kind" = fetch ]; then
      printf '| static file (nginx) | %s | %s | %s | %s | 1.00 | %s | %s |%s\n' "$connections" "$static_rps" \
        "$static_p50" "$static_p99" "$static_rps" "$static_load" "${static_errors:+ $static_errors}"
    fi
    case_load=$(load)
    read -r rps p50 p99 errors < <(measure "$targets" "$connections" "$port")
    ratio=$(awk -v a="$rps" -v b="$static_rps" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    printf '| %s | %s | %s | %s | %s | %s | %s | %s |%s\n' "$kind" "$connections" "$rps" "$p50" "$p99" "$ratio" \
      "$static_rps" "$case_load" "${errors:+ $errors}"
  done
done
# The peak counts the pages of the database file the server maps; the heap is its own memory.
awk '/^VmHWM/ { peak = $2 } /^RssAnon/ { heap = $2 }
  END { printf "server memory: peak resident %.0f MB, heap now %.0f MB\n", peak / 1024, heap / 1024 }' \
  "/proc/$server_pid/status"
