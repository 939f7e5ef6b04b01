#!/usr/bin/env bash
# Signs what a release or a deployment publishes on its download server. The
# designer and the launcher use the server's version archive only when the
# detached Ed25519 signature beside it verifies with the key they trust: the
# setting "UpdatePublicKey" (Base64 of the 32-byte public key) of the
# machine-wide settings, else of the user's, else the key the program was
# built with (cmake -DVM_UPDATE_PUBLIC_KEY=<the public key>).
#
#   tools/sign-update.sh new-key KEY.pem             make a private key; prints its public key
#   tools/sign-update.sh public-key KEY.pem          prints the public key for the setting
#   tools/sign-update.sh sign KEY.pem VantaMark9_ver.zip PG-FOLDER
#                                                    checks the version file against the package
#                                                    archives in PG-FOLDER, then writes
#                                                    VantaMark9_ver.zip.sig beside it
#
# The version file's [SUMMARY_CHECK] names PRODUCT=VantaMark9, the CHANNEL, the
# release version PG_VER (dotted numbers) and the signing time SIGNED (ISO 8601,
# such as 2026-02-01T09:30:00Z). Each package, and the launcher's entry when it
# names a program, is vouched for by its SHA256 (sha256sum of its archive). A
# file is signed only when all of that holds: a signature cannot be taken back,
# and a wrong signing time or hash would stop or mislead every installation.
# Keep the private key off the server.
set -euo pipefail

usage() {
  sed -n '9,14p' "$0" >&2
  exit 2
}

fail() {
  echo "Not signed: $*" >&2
  exit 1
}

public_key() {
  # The DER form of an Ed25519 public key ends in the 32 key bytes.
  openssl pkey -in "$1" -pubout -outform DER | tail -c 32 | base64
}

# The trimmed value of KEY in [SECTION] of the version file; names of sections
# and keys are compared without regard to case, as the programs read them.
ini_value() {
  awk -v section="$1" -v key="$2" '
    { sub(/\r$/, "") }
    /^[ \t]*\[/ { current = $0; gsub(/^[ \t]*\[|\][ \t]*$/, "", current); next }
    tolower(current) == tolower(section) && index($0, "=") > 0 {
      name = substr($0, 1, index($0, "=") - 1); gsub(/^[ \t]+|[ \t]+$/, "", name)
      if (tolower(name) == tolower(key)) {
        value = substr($0, index($0, "=") + 1); gsub(/^[ \t]+|[ \t]+$/, "", value)
        print value; exit
      }
    }' "$version_file"
}

# An archive the version file vouches for must be in the packages folder with
# the SHA256 and size the file gives it; new bytes under an old hash would be
# refused by every installation, or never fetched.
check_archive() {
  local what=$1 section=$2 archive=$3
  local hash size file
  hash=$(ini_value "$section" SHA256 | tr 'A-F' 'a-f')
  [[ $hash =~ ^[0-9a-f]{64}$ ]] || fail "$what has no SHA256 of its archive."
  [[ -n $archive && $archive != */* && $archive != *\\* ]] || fail "$what names no archive file ('$archive')."
  file="$packages/$archive"
  [ -f "$file" ] || fail "$what: its archive $file does not exist."
  [ "$(sha256sum "$file" | cut -d' ' -f1)" = "$hash" ] ||
    fail "$what: the bytes of $file changed, but its SHA256 in the version file did not; write its new SHA256."
  size=$(ini_value "$section" 7)
  [ -z "$size" ] || [ "$size" = "$(stat -c %s "$file")" ] ||
    fail "$what: key 7 gives $size bytes, but $file holds $(stat -c %s "$file")."
}

check_version_file() {
  local product channel version signed signed_at latest count section n
  product=$(ini_value SUMMARY_CHECK PRODUCT)
  channel=$(ini_value SUMMARY_CHECK CHANNEL)
  version=$(ini_value SUMMARY_CHECK PG_VER)
  signed=$(ini_value SUMMARY_CHECK SIGNED)
  [ "$product" = VantaMark9 ] || fail "PRODUCT in [SUMMARY_CHECK] is '$product', not VantaMark9."
  [[ $channel =~ ^[A-Za-z0-9._-]+$ ]] || fail "CHANNEL in [SUMMARY_CHECK] is '$channel', not a channel name."
  [[ $version =~ ^[0-9]+(\.[0-9]+)*$ ]] || fail "PG_VER in [SUMMARY_CHECK] is '$version', not a release version."
  [[ $signed =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(Z|[+-][0-9]{2}:[0-9]{2})$ ]] &&
    signed_at=$(date -d "$signed" +%s 2>/dev/null) ||
    fail "SIGNED in [SUMMARY_CHECK] is '$signed', not a signing time such as $(date -u +%Y-%m-%dT%H:%M:%SZ)."
  latest=$(($(date +%s) + 24 * 60 * 60))
  [ "$signed_at" -le "$latest" ] ||
    fail "SIGNED in [SUMMARY_CHECK] is $signed, more than a day after this computer's clock ($(date -u +%Y-%m-%dT%H:%M:%SZ)); the programs would refuse it."

  if [ -n "$(ini_value VANTAMARK9_LAN 1)" ]; then
    check_archive "The launcher's entry [VANTAMARK9_LAN]" VANTAMARK9_LAN VantaMark9_Launcher.zip
  fi
  count=$(ini_value DETAILE_CHECK PG_CNT)
  [[ ${count:-0} =~ ^[0-9]+$ ]] || fail "PG_CNT in [DETAILE_CHECK] is '$count', not a number."
  for ((n = 1; n <= ${count:-0}; n++)); do
    section=$(ini_value DETAILE_CHECK "PG_$n")
    [ -n "$section" ] || fail "PG_$n in [DETAILE_CHECK] names no package section."
    check_archive "Package [$section]" "$section" "$(ini_value "$section" 5)"
  done
}

[ $# -ge 2 ] || usage
case "$1" in
  new-key)
    [ ! -e "$2" ] || { echo "$2 exists already; it is not overwritten." >&2; exit 1; }
    (umask 077 && openssl genpkey -algorithm ed25519 -out "$2")
    public_key "$2"
    ;;
  public-key)
    public_key "$2"
    ;;
  sign)
    [ $# -eq 4 ] || usage
    [ -d "$4" ] || fail "the packages folder $4 does not exist."
    packages=$4
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    version_file="$work/VantaMark9_ver.ini"
    unzip -p "$3" VantaMark9_ver.ini >"$version_file" 2>/dev/null || fail "$3 holds no VantaMark9_ver.ini."
    check_version_file
    openssl pkeyutl -sign -inkey "$2" -rawin -in "$3" -out "$3.sig"
    ;;
  *)
    usage
    ;;
esac
