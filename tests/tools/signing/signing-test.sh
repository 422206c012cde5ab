#!/usr/bin/env bash
# The optional signing step on the real NorvaneSetup.exe, configured through
# its cache variables in the small build beside this script. A certificate
# authority and a code-signing certificate are made here with openssl. A
# signed installer must verify against that authority (and not against
# another one), differ from the unsigned one only in the header's checksum
# and certificate-table entry plus the appended signature (so every section,
# the embedded archive and the resources are unchanged), and still install
# under Wine (unattended, /S); the package manifest the build writes beside
# it must describe the signed file (its SHA-256). Certificates or keys that
# cannot be read stop the build with a message naming the cache variable, and
# leave no signed file.
#
#   signing-test.sh SOURCE_ROOT NORVANE_SETUP_EXE PRODUCT_ARCHIVE WINE_EXEC WINE_PREFIX WORKDIR
#                   EXIT_CODE_PRINTER
#
# Prints one line per case and "N passed, N failed"; exit 0 when all pass.
set -uo pipefail
root=$1 setup=$2 archive=$3 wineExec=$4 winePrefix=$5 work=$6 printer=$7

rm -rf "$work"
mkdir -p "$work/keys"
keys=$work/keys
passed=0 failed=0

pass() {
  echo "PASS $1"
  passed=$((passed + 1))
}
failcase() {
  echo "FAIL $1: $2"
  failed=$((failed + 1))
}

# The authority, a second one the signature must not verify against, and the
# signer's certificate with the code-signing purpose.
make_keys() {
  local ca
  for ca in ca other-ca; do
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$keys/$ca.key" -out "$keys/$ca.pem" -days 30 \
      -subj "/CN=Norvane Test $ca" -addext basicConstraints=critical,CA:TRUE \
      -addext keyUsage=critical,keyCertSign,cRLSign || return 1
  done
  openssl req -newkey rsa:2048 -nodes -keyout "$keys/signer.key" -out "$keys/signer.csr" \
    -subj "/CN=Norvane Test Signer" || return 1
  printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' \
    >"$keys/signer.ext"
  openssl x509 -req -in "$keys/signer.csr" -CA "$keys/ca.pem" -CAkey "$keys/ca.key" \
    -CAcreateserial -out "$keys/signer.pem" -days 30 -extfile "$keys/signer.ext" || return 1
  # A password with spaces and a trailing newline, as an editor saves it.
  printf 'Norvane test password 1\n' >"$keys/password"
  printf 'not the password\n' >"$keys/wrong-password"
  openssl pkcs12 -export -in "$keys/signer.pem" -inkey "$keys/signer.key" -name signer \
    -out "$keys/signer.p12" -passout "file:$keys/password" || return 1
  openssl pkey -in "$keys/signer.key" -aes256 -passout "file:$keys/password" \
    -out "$keys/signer-encrypted.key" || return 1
  echo "this is no certificate" >"$keys/garbage.pem"
}
if ! make_keys >"$work/keys.log" 2>&1; then
  cat "$work/keys.log"
  echo "0 passed, 1 failed"
  exit 1
fi

# configure_and_build NAME [-Dvariable=value ...]: status 10 when the
# configure fails, 20 when the build fails, 0 when both succeed.
configure_and_build() {
  local name=$1
  shift
  local dir=$work/$name
  cmake -S "$root/tests/tools/signing" -B "$dir" -G Ninja -DNORVANE_SOURCE_ROOT="$root" \
    -DNORVANE_UNSIGNED="$setup" -DNORVANE_EXIT_CODE_PRINTER="$printer" "$@" >"$dir.log" 2>&1 ||
    return 10
  cmake --build "$dir" >>"$dir.log" 2>&1 || return 20
}

# Offsets (from 0) of the PE header's checksum and of its certificate-table
# directory entry: the two places signing may change.
peHeader=$(od -An -tu4 -j 60 -N 4 "$setup" | tr -d ' ')
checksumAt=$((peHeader + 24 + 64))
certificateEntryAt=$((peHeader + 24 + 128))
setupSize=$(stat -c %s "$setup")
archiveSize=$(stat -c %s "$archive")

# Where the archive lies in the unsigned installer: behind the count word 1
# and its length, as ArchiveBytes holds it.
archiveAt=$(perl -e 'local $/; open(my $f, "<:raw", $ARGV[0]) or die; my $image = <$f>;
  open(my $a, "<:raw", $ARGV[1]) or die; my $zip = <$a>;
  my $at = index($image, pack("VV", 1, length $zip) . $zip); print $at < 0 ? "" : $at + 8;' \
  "$setup" "$archive")
if [ -z "$archiveAt" ]; then
  failcase "the archive is found in the unsigned installer" "not found"
fi

# check_signed NAME: the signed file of case NAME against the unsigned one.
check_signed() {
  local name=$1
  local signed=$work/$name/signed/NorvaneSetup.exe
  if [ ! -f "$signed" ]; then
    failcase "$name" "no signed file"
    return
  fi
  if ! osslsigncode verify -CAfile "$keys/ca.pem" -in "$signed" >"$work/$name.verify" 2>&1; then
    failcase "$name" "does not verify against its authority: $(tail -n 3 "$work/$name.verify" | tr '\n' ' ')"
    return
  fi
  if osslsigncode verify -CAfile "$keys/other-ca.pem" -in "$signed" >/dev/null 2>&1; then
    failcase "$name" "verifies against an authority that did not issue the certificate"
    return
  fi
  local offset bad=""
  for offset in $(cmp -l "$setup" "$signed" 2>/dev/null | awk '{print $1 - 1}'); do
    if ! { [ "$offset" -ge "$checksumAt" ] && [ "$offset" -lt $((checksumAt + 4)) ]; } &&
      ! { [ "$offset" -ge "$certificateEntryAt" ] && [ "$offset" -lt $((certificateEntryAt + 8)) ]; }; then
      bad="$bad $offset"
    fi
  done
  if [ -n "$bad" ]; then
    failcase "$name" "bytes outside the checksum and certificate entry changed at offsets$bad"
    return
  fi
  local tableAt
  tableAt=$(od -An -tu4 -j "$certificateEntryAt" -N 4 "$signed" | tr -d ' ')
  if [ "$(stat -c %s "$signed")" -le "$setupSize" ] || [ "$tableAt" -lt "$setupSize" ]; then
    failcase "$name" "the signature is not appended behind the unsigned image (table at $tableAt)"
    return
  fi
  if [ -n "$archiveAt" ] && ! cmp -s -i "$archiveAt:0" -n "$archiveSize" "$signed" "$archive"; then
    failcase "$name" "the embedded archive changed"
    return
  fi
  for section in .rsrc .rdata .text; do
    if ! cmp -s <(i686-w64-mingw32-objcopy -O binary --only-section=$section "$setup" /dev/stdout) \
      <(i686-w64-mingw32-objcopy -O binary --only-section=$section "$signed" /dev/stdout); then
      failcase "$name" "section $section changed"
      return
    fi
  done
  if ! python3 "$root/tests/tools/manifest/check-package-manifest.py" "$work/$name/deploy" \
    "$signed" "$printer" "$root/installation/AppsEntry.h" "$root" >"$work/$name.manifest" 2>&1; then
    failcase "$name" "the package manifest does not describe the signed file: $(head -n 3 "$work/$name.manifest" | tr '\n' ' ')"
    return
  fi
  if grep -rqF "Norvane test password" "$work/$name/build.ninja" "$work/$name/CMakeCache.txt"; then
    failcase "$name" "the password appears in the build's commands or cache"
    return
  fi
  pass "$name: signed, verifies against its authority only, image and archive unchanged, in the manifest"
}

# expect_failure NAME STAGE PATTERN [-D...]: the configure (STAGE 10) or the
# build (STAGE 20) fails with a message matching PATTERN, and no signed file
# or partial file is left.
expect_failure() {
  local name=$1 stage=$2 pattern=$3
  shift 3
  configure_and_build "$name" "$@"
  local status=$?
  if [ "$status" -ne "$stage" ]; then
    failcase "$name" "expected status $stage, got $status; log: $work/$name.log"
  elif ! grep -qE "$pattern" "$work/$name.log"; then
    failcase "$name" "no message matching '$pattern' in: $(grep -iE 'error|fail' "$work/$name.log" | head -n 3 | tr '\n' ' ')"
  elif ls "$work/$name/signed/"* >/dev/null 2>&1; then
    failcase "$name" "a signed or partial file was left: $(ls "$work/$name/signed")"
  else
    pass "$name: $(grep -m1 -oE "$pattern.*" "$work/$name.log" | cut -c1-90)"
  fi
}

# Unset: nothing is signed and nothing else happens.
if configure_and_build unset && [ ! -e "$work/unset/signed" ] &&
  ! grep -q osslsigncode "$work/unset/build.ninja"; then
  pass "unset: no signing step"
else
  failcase unset "signing ran or the build failed; log: $work/unset.log"
fi

configure_and_build pkcs12-with-password-file \
  -DNORVANE_SIGN_PKCS12="$keys/signer.p12" -DNORVANE_SIGN_PASSWORD_FILE="$keys/password" &&
  check_signed pkcs12-with-password-file || failcase pkcs12-with-password-file "build failed"
configure_and_build pem-with-encrypted-key \
  -DNORVANE_SIGN_CERT="$keys/signer.pem" -DNORVANE_SIGN_KEY="$keys/signer-encrypted.key" \
  -DNORVANE_SIGN_PASSWORD_FILE="$keys/password" &&
  check_signed pem-with-encrypted-key || failcase pem-with-encrypted-key "build failed"
configure_and_build pem-with-plain-key \
  -DNORVANE_SIGN_CERT="$keys/signer.pem" -DNORVANE_SIGN_KEY="$keys/signer.key" &&
  check_signed pem-with-plain-key || failcase pem-with-plain-key "build failed"

expect_failure pkcs12-wrong-password 20 "PKCS#12 file .* cannot be read" \
  -DNORVANE_SIGN_PKCS12="$keys/signer.p12" -DNORVANE_SIGN_PASSWORD_FILE="$keys/wrong-password"
expect_failure certificate-not-a-certificate 20 "certificate .*NORVANE_SIGN_CERT.* cannot be read" \
  -DNORVANE_SIGN_CERT="$keys/garbage.pem" -DNORVANE_SIGN_KEY="$keys/signer.key"
expect_failure key-of-another-certificate 20 "does not belong to the certificate" \
  -DNORVANE_SIGN_CERT="$keys/signer.pem" -DNORVANE_SIGN_KEY="$keys/ca.key"
expect_failure encrypted-key-without-password 20 "key .*NORVANE_SIGN_KEY.* cannot be read" \
  -DNORVANE_SIGN_CERT="$keys/signer.pem" -DNORVANE_SIGN_KEY="$keys/signer-encrypted.key"
expect_failure missing-certificate-file 10 "NORVANE_SIGN_PKCS12 names no readable file" \
  -DNORVANE_SIGN_PKCS12="$keys/no-such-file.p12"
expect_failure certificate-without-key 10 "NORVANE_SIGN_CERT and NORVANE_SIGN_KEY go together" \
  -DNORVANE_SIGN_CERT="$keys/signer.pem"

# A certificate that becomes unreadable after the configure still stops the
# build: the check runs at every signing.
cp "$keys/signer.p12" "$keys/replaced.p12"
configure_and_build replaced-after-configure \
  -DNORVANE_SIGN_PKCS12="$keys/replaced.p12" -DNORVANE_SIGN_PASSWORD_FILE="$keys/password"
first=$?
cp "$keys/garbage.pem" "$keys/replaced.p12"
cmake --build "$work/replaced-after-configure" >"$work/replaced-after-configure.log" 2>&1
second=$?
if [ "$first" -eq 0 ] && [ "$second" -ne 0 ] &&
  grep -q "PKCS#12 file .* cannot be read" "$work/replaced-after-configure.log" &&
  [ ! -e "$work/replaced-after-configure/signed/NorvaneSetup.exe" ]; then
  pass "replaced-after-configure: the next build fails and removes the stale signed file"
else
  failcase replaced-after-configure "statuses $first/$second; log: $work/replaced-after-configure.log"
fi

# The signed installer installs under Wine, unattended, shortcut included.
# The shortcut goes to the prefix's desktop, which must be a folder of the
# prefix and not a link into the Unix home.
signed=$work/pkcs12-with-password-file/signed/NorvaneSetup.exe
desktops=()
for folder in "$winePrefix"/drive_c/users/*/Desktop; do
  case "$folder" in */users/Public/Desktop) ;; *) desktops+=("$folder") ;; esac
done
if [ ! -f "$signed" ]; then
  failcase "the signed installer installs under Wine" "no signed installer"
elif [ "${#desktops[@]}" -ne 1 ] || [ -L "${desktops[0]}" ] || [ ! -d "${desktops[0]}" ]; then
  failcase "the signed installer installs under Wine" "the prefix's Desktop is not a folder of its own: ${desktops[*]}"
else
  shortcut=${desktops[0]}/Norvane.lnk
  rm -f "$shortcut"
  destination=$work/installed
  "$wineExec" "$signed" /S "/D=Z:$(echo "$destination" | tr '/' '\\')" </dev/null >"$work/install.log" 2>&1
  status=$?
  if [ "$status" -eq 0 ] && [ -f "$destination/Norvane/Norvane.exe" ] && [ -f "$shortcut" ]; then
    pass "the signed installer installs under Wine"
  else
    failcase "the signed installer installs under Wine" \
      "exit $status; $(ls "$destination/Norvane" "$shortcut" 2>&1 | head -c 300)"
  fi
  rm -f "$shortcut"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
