#!/usr/bin/env bash
# Runs a test command against the sample server over https, with certificates made for this run:
#   tls_test_servers.sh MAKE_CERTIFICATES SAMPLE_SERVER [--wine TRUST_HELPER] -- COMMAND [ARGS...]
# It makes a throw-away CA and server certificates (make_test_certificates), starts the sample
# server over https with each, and runs the command with their addresses in the environment:
#   CX_TLS_GOOD        a good certificate for localhost
#   CX_TLS_EXPIRED     expired
#   CX_TLS_WRONG_HOST  for another host name
#   CX_TLS_UNKNOWN_CA  from a CA nobody trusts
#   CX_TLS_TO_HTTP     good, but its grade page redirects back to plain http
#   CX_TLS_ACCOUNT     a sample account, "number password"
# Only the command trusts the CA: on Linux it runs in a mount namespace of its own
# (with_test_ca.sh); with --wine, the helper puts the CA into the Wine prefix's own root store
# for the run and takes it out again (wininet_trust_test_ca.exe). Listing the tests (--gtest_list_tests) needs none of it.
set -euo pipefail
here=$(dirname "$0")
make_certificates=$1
sample_server=$2
shift 2
trust=""
if [ "$1" = --wine ]; then
  trust=$2
  shift 2
fi
[ "$1" = -- ] && shift
for a in "$@"; do
  [ "$a" = --gtest_list_tests ] && exec "$@"
done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -z "$trust" ] || wine "$trust" forget "$(winepath -w "$work/ca.der")" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM  # the servers and the trusted CA go on every way out

"$make_certificates" "$work"
# Starts the sample server over https with a certificate (and more options) and puts its
# address into the environment variable named first.
serve() {
  local name=$1 certificate=$2
  shift 2
  local log="$work/$name.log"
  "$sample_server" --port 0 --tls "$work/$certificate.pem" "$work/server.key" "$@" >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do
    grep -q "serving " "$log" && break
    sleep 0.05
  done
  printf -v "$name" '%s' "$(sed -n 's/^chengxi-sample-server: serving //p' "$log")"
  if [ -z "${!name}" ]; then
    echo "tls_test_servers: the sample server did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  export "${name?}"
}
serve CX_TLS_GOOD good
serve CX_TLS_EXPIRED expired
serve CX_TLS_WRONG_HOST wrong-host
serve CX_TLS_UNKNOWN_CA unknown-ca
serve CX_TLS_TO_HTTP good --fault redirect-other-port
CX_TLS_ACCOUNT=$(sed -n 's/^  account \([0-9]*\)  password "\([^"]*\)".*/\1 \2/p' "$work/CX_TLS_GOOD.log" |
  head -1)
export CX_TLS_ACCOUNT

if [ -n "$trust" ]; then
  # Its output through a file: Wine's services, which the first Wine program may start, would
  # hold the caller's pipe open.
  wine "$trust" trust "$(winepath -w "$work/ca.der" 2>/dev/null)" >"$work/trust.log" 2>&1 ||
    { cat "$work/trust.log" >&2; exit 1; }
  "$@"
  exit
fi
cat /etc/ssl/certs/ca-certificates.crt "$work/ca.pem" >"$work/bundle.pem"
# libcurl writes the TLS session keys to the file SSLKEYLOGFILE names: the client must not let
# it (the program reads no environment, and must not leak its keys through one). Windows' own
# TLS reads no such variable; Wine's, which the Unix side of the process has, does.
keys="$work/tls-session-keys.log"
SSLKEYLOGFILE=$keys bash "$here/with_test_ca.sh" "$work/bundle.pem" "$@"
if [ -e "$keys" ]; then
  echo "tls_test_servers: the client wrote its TLS session keys to SSLKEYLOGFILE" >&2
  exit 1
fi
