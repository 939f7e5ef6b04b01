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
#   tools/sign-update.sh sign KEY.pem VantaMark9_ver.zip
#                                                    writes VantaMark9_ver.zip.sig beside it
#
# Packages are vouched for by the SHA256 key of their section in the signed
# version file (sha256sum of the archive); its [SUMMARY_CHECK] names PRODUCT,
# CHANNEL, the release version PG_VER and the signing time SIGNED (ISO 8601).
# Keep the private key off the server.
set -euo pipefail

usage() {
  sed -n '9,12p' "$0" >&2
  exit 2
}

public_key() {
  # The DER form of an Ed25519 public key ends in the 32 key bytes.
  openssl pkey -in "$1" -pubout -outform DER | tail -c 32 | base64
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
    [ $# -eq 3 ] || usage
    openssl pkeyutl -sign -inkey "$2" -rawin -in "$3" -out "$3.sig"
    ;;
  *)
    usage
    ;;
esac
