#!/usr/bin/env bash
# Signs a Windows program with Authenticode (SHA-256) through osslsigncode,
# for the build's optional signing step (cmake/Signing.cmake).
#
#   sign-file.sh (--pkcs12 FILE | --cert FILE --key FILE) [--password-file FILE]
#                [--timestamp-url URL] [--osslsigncode PROGRAM] [--openssl PROGRAM]
#                --in UNSIGNED --out SIGNED
#
# Before signing it checks with openssl that the certificate and the key can
# be read (with the password, when a password file is given) and that the key
# belongs to the certificate; when not, it names the file and the cache
# variable and exits 1. The password is read from its file by openssl and
# osslsigncode themselves and never appears on a command line. SIGNED is
# removed first and written through a temporary file, so a failed signing
# leaves no signed file behind, not even one from an earlier build.
set -euo pipefail

pkcs12="" cert="" key="" passwordFile="" timestampUrl="" in="" out=""
osslsigncode=osslsigncode openssl=openssl
while [ $# -gt 0 ]; do
  case "$1" in
    --pkcs12) pkcs12=$2 ;;
    --cert) cert=$2 ;;
    --key) key=$2 ;;
    --password-file) passwordFile=$2 ;;
    --timestamp-url) timestampUrl=$2 ;;
    --osslsigncode) osslsigncode=$2 ;;
    --openssl) openssl=$2 ;;
    --in) in=$2 ;;
    --out) out=$2 ;;
    *)
      echo "sign-file: unknown argument $1" >&2
      exit 2
      ;;
  esac
  shift 2
done

fail() {
  echo "Signing failed: $*" >&2
  exit 1
}

[ -n "$in" ] && [ -n "$out" ] || fail "--in and --out are required"
[ -n "$pkcs12" ] || { [ -n "$cert" ] && [ -n "$key" ]; } || fail "give --pkcs12, or --cert with --key"
rm -f "$out" "$out.partial"

# openssl's pass phrase source: the password file, or an empty password.
passin=(-passin pass:)
if [ -n "$passwordFile" ]; then
  [ -r "$passwordFile" ] && [ -f "$passwordFile" ] ||
    fail "the password file $passwordFile (NORVANE_SIGN_PASSWORD_FILE) cannot be read"
  passin=(-passin "file:$passwordFile")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

readable() {
  [ -f "$1" ] && [ -r "$1" ]
}

if [ -n "$pkcs12" ]; then
  readable "$pkcs12" || fail "the PKCS#12 file $pkcs12 (NORVANE_SIGN_PKCS12) cannot be read"
  # Files made with older tools use algorithms that OpenSSL 3 keeps in its
  # legacy provider.
  if ! "$openssl" pkcs12 -in "$pkcs12" "${passin[@]}" -nokeys -clcerts -out "$work/cert.pem" 2>"$work/err" &&
    ! "$openssl" pkcs12 -legacy -in "$pkcs12" "${passin[@]}" -nokeys -clcerts -out "$work/cert.pem" 2>>"$work/err"; then
    fail "the PKCS#12 file $pkcs12 (NORVANE_SIGN_PKCS12) cannot be read: not PKCS#12, or the password" \
      "(NORVANE_SIGN_PASSWORD_FILE) is wrong; openssl says: $(head -n 1 "$work/err")"
  fi
  grep -q 'BEGIN CERTIFICATE' "$work/cert.pem" ||
    fail "the PKCS#12 file $pkcs12 (NORVANE_SIGN_PKCS12) holds no certificate"
  if ! "$openssl" pkcs12 -in "$pkcs12" "${passin[@]}" -nocerts -nodes -out "$work/key.pem" 2>/dev/null &&
    ! "$openssl" pkcs12 -legacy -in "$pkcs12" "${passin[@]}" -nocerts -nodes -out "$work/key.pem" 2>/dev/null; then
    fail "the PKCS#12 file $pkcs12 (NORVANE_SIGN_PKCS12): its key cannot be read"
  fi
  grep -q 'PRIVATE KEY' "$work/key.pem" || fail "the PKCS#12 file $pkcs12 (NORVANE_SIGN_PKCS12) holds no private key"
  keyPublic=$("$openssl" pkey -in "$work/key.pem" -pubout 2>/dev/null) ||
    fail "the PKCS#12 file $pkcs12 (NORVANE_SIGN_PKCS12): its key cannot be read"
  certPublic=$("$openssl" x509 -in "$work/cert.pem" -noout -pubkey 2>/dev/null) ||
    fail "the PKCS#12 file $pkcs12 (NORVANE_SIGN_PKCS12): its certificate cannot be read"
  rm -f "$work/key.pem"
  [ "$keyPublic" = "$certPublic" ] ||
    fail "the PKCS#12 file $pkcs12 (NORVANE_SIGN_PKCS12): its key does not belong to its certificate"
  credentials=(-pkcs12 "$pkcs12")
else
  readable "$cert" || fail "the certificate $cert (NORVANE_SIGN_CERT) cannot be read"
  readable "$key" || fail "the key $key (NORVANE_SIGN_KEY) cannot be read"
  if ! certPublic=$("$openssl" x509 -in "$cert" -noout -pubkey 2>"$work/err") &&
    ! certPublic=$("$openssl" x509 -inform DER -in "$cert" -noout -pubkey 2>>"$work/err"); then
    fail "the certificate $cert (NORVANE_SIGN_CERT) cannot be read: not a PEM or DER X.509" \
      "certificate; openssl says: $(head -n 1 "$work/err")"
  fi
  keyPublic=$("$openssl" pkey -in "$key" "${passin[@]}" -pubout 2>"$work/err") ||
    fail "the key $key (NORVANE_SIGN_KEY) cannot be read: not a private key, or encrypted and the" \
      "password (NORVANE_SIGN_PASSWORD_FILE) is missing or wrong; openssl says: $(head -n 1 "$work/err")"
  [ "$keyPublic" = "$certPublic" ] ||
    fail "the key $key (NORVANE_SIGN_KEY) does not belong to the certificate $cert (NORVANE_SIGN_CERT)"
  credentials=(-certs "$cert" -key "$key")
fi

# osslsigncode reads the password from the file itself (-readpass); without a
# file it gets the empty password.
if [ -n "$passwordFile" ]; then
  credentials+=(-readpass "$passwordFile")
else
  credentials+=(-pass "")
fi
timestamp=()
if [ -n "$timestampUrl" ]; then
  timestamp=(-ts "$timestampUrl")
fi

mkdir -p "$(dirname "$out")"
partial="$out.partial"
if ! "$osslsigncode" sign "${credentials[@]}" -h sha256 -n "Norvane Setup" "${timestamp[@]}" \
  -in "$in" -out "$partial" >"$work/log" 2>&1; then
  rm -f "$partial"
  fail "osslsigncode could not sign $in: $(tr '\n' ' ' <"$work/log")"
fi
chmod --reference="$in" "$partial"
mv -f "$partial" "$out"
