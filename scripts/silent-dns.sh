#!/bin/sh
# Runs a command where the name server never answers: in a new network namespace that has
# loopback only, with /etc/resolv.conf (for that command alone) naming a UDP listener on
# 127.0.0.1:53 that takes every query and never replies. Nothing leaves the machine. Needs root
# (unshare). The command is stopped after 120 s.
#   scripts/silent-dns.sh build/app/pipe-puzzle --headless --seconds 2
set -eu
[ "$#" -gt 0 ] || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }
exec unshare --net --mount sh -eu -c '
  ip link set lo up
  conf=$(mktemp)
  trap "rm -f \"$conf\"" EXIT
  printf "nameserver 127.0.0.1\n" > "$conf"
  mount --bind "$conf" /etc/resolv.conf
  /usr/bin/python3 -c "
import socket, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind((\"127.0.0.1\", 53))
time.sleep(130)
" &
  listener=$!
  while ! ss -Hlun "sport = :53" | grep -q .; do sleep 0.05; done
  rc=0
  timeout 120 "$@" || rc=$?
  kill "$listener" 2>/dev/null || true
  exit "$rc"
' silent-dns "$@"
