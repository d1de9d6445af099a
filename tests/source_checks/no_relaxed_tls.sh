#!/usr/bin/env bash
# Fails when the program's own code (app, host, service) has a way to accept a peer whose
# certificate failed verification: ignored TLS errors, a peer that is not verified, or an HTTP client
# with verification turned off. Tests may build such things; the program never does.
# Usage: no_relaxed_tls.sh SOURCE_ROOT
set -euo pipefail
root="$1"
patterns=(
  -e 'ignoreSslErrors'
  -e 'VerifyNone'
  -e 'QueryPeer'
  -e 'setPeerVerifyMode'
  -e 'SSL_VERIFY_NONE'
  -e 'enable_server_certificate_verification *( *false'
  -e 'set_ca_cert_store *( *nullptr'
)
files=(--include='*.cpp' --include='*.h' --include='*.hpp' --include='*.qml' --include='*.js' --include='*.py')

# The patterns must find what they are meant to find, or a clean result proves nothing.
sample="$(mktemp)"
trap 'rm -f "$sample"' EXIT
printf '%s\n' 'reply->ignoreSslErrors();' 'config.setPeerVerifyMode(QSslSocket::VerifyNone);' \
  'client.enable_server_certificate_verification(false);' >"$sample"
if [ "$(grep -c "${patterns[@]}" "$sample")" -ne 3 ]; then
  echo "the patterns no longer find the sample lines" >&2
  exit 1
fi

scanned=$(find "$root/app" "$root/host" "$root/service" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.qml' \) | wc -l)
if [ "$scanned" -lt 20 ]; then
  echo "only $scanned source files under $root: wrong folder?" >&2
  exit 1
fi
if grep -rn "${files[@]}" "${patterns[@]}" "$root/app" "$root/host" "$root/service"; then
  echo "TLS verification is relaxed in the lines above: peers must always be verified" >&2
  exit 1
fi
echo "no relaxed TLS verification in $scanned source files"
