#!/usr/bin/env bash
# Set up, build and start the game (with the local game server beside it).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh default
server_pid=""
if [ -x build/devserver/nova_devserver ]; then
  # Local play only: the dev server and the game share these development values.
  export NOVA_CLIENT_ID="${NOVA_CLIENT_ID:-nova-dev}"
  export NOVA_CHECKSUM_KEY="${NOVA_CHECKSUM_KEY:-nova-dev-key}"
  port_file="$(mktemp)"
  build/devserver/nova_devserver --port 0 --port-file "$port_file" >build/devserver.log 2>&1 &
  server_pid=$!
  for _ in $(seq 50); do [ -s "$port_file" ] && break; sleep 0.1; done
  if [ -s "$port_file" ]; then
    export NOVA_API_BASE="http://127.0.0.1:$(cat "$port_file")/"
  fi
  rm -f "$port_file"
fi
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true' EXIT
build/nova --assets build/assets "$@"
