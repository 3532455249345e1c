#!/usr/bin/env bash
# Rebuilds ../CheckPassword80.js: the checking script of password-protected links with the
# pure-script PBKDF2 and AES-GCM of @noble/hashes and @noble/ciphers bundled in, for pages
# served where the browser gives no WebCrypto. The result is committed, so neither the build
# nor the tests need npm; run this only to change the script or the pinned versions.
#   page_features/data/password/build.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../CheckPassword80.js"
HASHES=2.0.1
CIPHERS=2.0.1
ESBUILD=0.25.10
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$here/noble-entry.js" "$work/entry.js"
(cd "$work" && npm init -y >/dev/null &&
  npm install --no-audit --no-fund --ignore-scripts --save-exact \
    "@noble/hashes@$HASHES" "@noble/ciphers@$CIPHERS" "esbuild@$ESBUILD" >/dev/null)
"$work/node_modules/.bin/esbuild" "$work/entry.js" --bundle --format=iife --global-name=ZynPwdNoble \
  --target=es2018 --charset=ascii --legal-comments=none --minify --outfile="$work/noble.js" --log-level=warning
{
  echo "/* CheckPassword80.js: the checking script of password-protected links."
  echo "   Made by page_features/data/password/build.sh from check-password.src.js and"
  echo "   @noble/hashes $HASHES and @noble/ciphers $CIPHERS (bundled below, minified). */"
  # The licence notes of both packages, with their typographic quotes made plain so that
  # the file stays ASCII whatever charset the page names for it.
  for package in hashes ciphers; do
    echo "/* @noble/$package:"
    sed -e 's/^/   /' -e 's/\xe2\x80\x9c/"/g' -e 's/\xe2\x80\x9d/"/g' "$work/node_modules/@noble/$package/LICENSE"
    echo "*/"
  done
  cat "$work/noble.js"
  cat "$here/check-password.src.js"
} >"$out.tmp"
mv "$out.tmp" "$out"
echo "wrote $out"
