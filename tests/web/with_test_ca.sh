#!/usr/bin/env bash
# Runs a command that trusts the throw-away test CA as if the machine did: in a private mount
# namespace, the certificate bundle given (the machine's own bundle with the test CA added) stands
# over the system's bundle, where libcurl looks. The machine's trust stores are never touched, and
# the namespace ends with the command.
#   with_test_ca.sh BUNDLE COMMAND [ARGS...]
set -euo pipefail
bundle=$1
shift
as=()
[ "$(id -u)" -eq 0 ] || as=(--map-root-user)  # a mount needs root, in a user namespace of its own
exec unshare --mount --propagation private "${as[@]}" -- \
  /bin/sh -c 'mount --bind "$0" /etc/ssl/certs/ca-certificates.crt && exec "$@"' "$bundle" "$@"
