#!/usr/bin/env bash
# Signing with keys that cannot leave their hardware, and with any signer
# the vendor runs: packer dist with a key made inside a SoftHSM2 token
# (non-exportable), a wrong PIN, and signing commands of the test's own
# that sign, fail, change a byte, use another certificate or hang. Every
# refusal leaves nothing to ship. Runs after the Windows build (it uses the
# native packer and the stub).
source "$(dirname "$0")/shipping_checks.sh"
packer=$repo/build/native/tools/packer/packer
stub=$repo/build/windows/src/installer/Setup.exe
source "$repo/tests/tools/token.sh"
make_token "$work/token"

# The key is the token's alone.
check "token: the key was made inside it and cannot leave it" \
  grep -q 'never extractable' <(pkcs11-tool --module "$token_module" --token-label vendor --login --pin "$token_pin" \
  --list-objects --type privkey 2>/dev/null)

dist() {  # dist OUT [packer dist options...]: the demo payload, signed as asked
  local out=$1; shift
  (cd "$work" && "$packer" dist "$repo/examples/demo" --stub "$stub" --out "$out" "$@") > "$work/dist.out" 2> "$work/dist.err"
}
refused() { dist_refused dist "$work/dist.err" "$@"; }  # refused DESCRIPTION EXPECTED-TEXT OUT [options...]
signature_verifies() {  # signature_verifies PROGRAM CERTIFICATE
  osslsigncode verify -CAfile "$2" -in "$1" > "$work/verify.out" 2>&1
}

# -- the token, through osslsigncode's PKCS#11 support ------------------------
PKCS11_PIN=$token_pin dist token-env --sign-pkcs11 "$token_module" "$token_cert" "$token_key"
check "token: signed with the PIN from PKCS11_PIN" signature_verifies "$work/token-env/Demo/Setup.exe" "$token_cert"
printf '%s\n' "$token_pin" > "$work/pin.txt"
dist token-file --one-file --sign-pkcs11 "$token_module" "$token_cert" "$token_key" --pin-file "$work/pin.txt"
check "token: signed with the PIN from a file, in one file" signature_verifies "$work/token-file/Demo/Setup.exe" "$token_cert"
# A wrong PIN: refused at once, and tried once only (pkcs11-spy counts the
# logins the module sees).
spy=$(dpkg -L opensc-pkcs11 2>/dev/null | grep 'pkcs11-spy.so$' | head -n 1)
export PKCS11SPY=$token_module PKCS11SPY_OUTPUT=$work/spy.log
PKCS11_PIN=0000 refused "token: a wrong PIN" "the token refused the PIN" wrong-pin \
  --sign-pkcs11 "$spy" "$token_cert" "$token_key"
check "token: a wrong PIN is tried once" test "$(grep -c 'C_Login' "$work/spy.log")" = 1
unset PKCS11SPY PKCS11SPY_OUTPUT
refused "token: a PIN in the key's URI" "the key's URI holds its PIN" pin-in-uri \
  --sign-pkcs11 "$token_module" "$token_cert" "$token_key;pin-value=$token_pin"

# -- key files ---------------------------------------------------------------------
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
  -subj "/CN=Setup test vendor" 2>/dev/null
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/other-key.pem" -out "$work/other-cert.pem" -days 2 \
  -subj "/CN=Someone else" 2>/dev/null
printf 'secret\n' > "$work/password.txt"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -passout "file:$work/password.txt" \
  -out "$work/vendor.p12"
dist pkcs12 --sign-pkcs12 "$work/vendor.p12" "$work/password.txt"
check "PKCS#12: signs, checked against its certificate" signature_verifies "$work/pkcs12/Demo/Setup.exe" "$work/cert.pem"
refused "PKCS#12: a wrong password" "openssl, reading the certificate" pkcs12-wrong \
  --sign-pkcs12 "$work/vendor.p12" "$work/pin.txt"

# -- signing commands ------------------------------------------------------------
fingerprint=$(openssl x509 -in "$work/cert.pem" -noout -fingerprint -sha256 | cut -d= -f2)
# A time-stamp authority of the test's own, offline.
mkdir "$work/tsa"
cat > "$work/tsa/tsa.cnf" <<'CONFIG'
[ req ]
distinguished_name = dn
[ dn ]
[ tsa_extensions ]
basicConstraints = CA:false
extendedKeyUsage = critical,timeStamping
[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
serial = ./serial
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha1, sha256
accuracy = secs:1
ess_cert_id_alg = sha256
signer_cert = ./cert.pem
signer_key = ./key.pem
certs = ./cert.pem
CONFIG
echo 01 > "$work/tsa/serial"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/tsa/key.pem" -out "$work/tsa/cert.pem" -days 2 \
  -subj "/CN=Setup test TSA" -config "$work/tsa/tsa.cnf" -extensions tsa_extensions 2>/dev/null
coproc tsa { exec timeout 600 python3 "$repo/tests/tools/tsa.py" "$work/tsa"; }
read -r tsa_port <&"${tsa[0]}"
tsa_url=http://127.0.0.1:$tsa_port
dist stamped --sign "$work/cert.pem" "$work/key.pem" --timestamp "$tsa_url"
check "key files: time-stamped when asked" sh -c "osslsigncode verify -CAfile '$work/cert.pem' \
  -TSA-CAfile '$work/tsa/cert.pem' -in '$work/stamped/Demo/Setup.exe' | grep -q 'Timestamp Server Signature verification: ok'"

# The test's signer: osslsigncode in place, after doing what $1 says.
cat > "$work/signer" <<'SIGNER'
#!/bin/sh
# signer MODE KEY CERT FILE
mode=$1 key=$2 cert=$3 file=$4
case $mode in
  fail) echo "the signing service said no" >&2; exit 3 ;;
  chatty) yes 'a line of a signer that talks without end' | head -c 10000000; echo "the last word" >&2; exit 1 ;;
  hang)
    trap 'touch "$(dirname "$0")/asked-to-end"; exit 1' TERM
    sleep 600 & echo $! > "$(dirname "$0")/hung.pid"; wait; exit 0 ;;
  pad) head -c $((8 - $(stat -c %s "$file") % 8)) /dev/zero | tr '\0' X >> "$file" ;;
  change|stale)
    at=$(($(stat -c %s "$file") - 100))
    dd if="$file" of="$file.byte" bs=1 skip="$at" count=1 2>/dev/null
    printf 'X' | dd of="$file" bs=1 seek="$at" conv=notrunc 2>/dev/null ;;
esac
osslsigncode sign -certs "$cert" -key "$key" -h sha256 ${TSA_URL:+-ts "$TSA_URL"} -in "$file" -out "$file.tmp" \
  > /dev/null && mv "$file.tmp" "$file"
case $mode in
  # A signature made for other bytes: the changed byte put back.
  stale) dd if="$file.byte" of="$file" bs=1 seek="$at" conv=notrunc 2>/dev/null ;;
  # Data after the signature, inside the table; the signature value's last
  # byte, which leaves the digests as they were.
  smuggle|break) python3 - "$file" "$mode" <<'PY' ;;
import struct, sys
d = bytearray(open(sys.argv[1], 'rb').read())
optional = struct.unpack_from('<I', d, 0x3c)[0] + 24
entry = optional + (112 if struct.unpack_from('<H', d, optional)[0] == 0x20b else 96) + 32
table, size = struct.unpack_from('<II', d, entry)
if sys.argv[2] == 'smuggle':
    d += b'SMUGGLED'
    struct.pack_into('<I', d, entry + 4, size + 8)
    struct.pack_into('<I', d, table, struct.unpack_from('<I', d, table)[0] + 8)
else:
    d[table + 8 + 4 + struct.unpack_from('>H', d, table + 10)[0] - 1] ^= 0x55  # SEQUENCE, two length octets
open(sys.argv[1], 'wb').write(d)
PY
esac
SIGNER
chmod +x "$work/signer"
command_for() {  # command_for MODE [other]: the signing command line
  local prefix=${2:+$2-}
  echo "'$work/signer' $1 '$work/${prefix}key.pem' '$work/${prefix}cert.pem' {file}"
}
dist command --sign-command "$(command_for sign)" --expect-certificate "$work/cert.pem"
check "command: signs, checked against the certificate" signature_verifies "$work/command/Demo/Setup.exe" "$work/cert.pem"
dist command-one --one-file --sign-command "$(command_for sign)" --expect-certificate "$fingerprint"
check "command: signs one file, checked against the fingerprint" \
  signature_verifies "$work/command-one/Demo/Setup.exe" "$work/cert.pem"
refused "command: exits non-zero" "the signing service said no" command-fails --sign-command "$(command_for fail)"
refused "command: says too much" "the last word" command-chatty --sign-command "$(command_for chatty)"
check "command: only the end of what it said is kept" test "$(stat -c %s "$work/dist.err")" -lt 200000
refused "command: changes a byte of the payload" "the signer changed the program at byte" command-changes \
  --one-file --sign-command "$(command_for change)"
refused "command: its own bytes where the signature is aligned" "the signer changed the program" command-pads \
  --one-file --sign-command "$(command_for pad)"
refused "command: a signature made for other bytes" "made for other bytes" command-stale \
  --one-file --sign-command "$(command_for stale)"
refused "command: a signature that does not verify" "signature does not verify" command-breaks \
  --sign-command "$(command_for break)"
refused "command: bytes after the signature" "holds more than the signature" command-smuggles \
  --sign-command "$(command_for smuggle)"
refused "command: signs with another certificate" "signed with another certificate" command-other \
  --sign-command "$(command_for sign other)" --expect-certificate "$work/cert.pem"
refused "command: another fingerprint" "not the one expected" command-other-fingerprint \
  --sign-command "$(command_for sign other)" --expect-certificate "$fingerprint"
refused "command: no time stamp where one is expected" "carries no time stamp" command-no-timestamp \
  --sign-command "$(command_for sign)" --expect-timestamp
TSA_URL=$tsa_url dist command-stamped --sign-command "$(command_for sign)" --expect-timestamp
check "command: time-stamped where one is expected" test -f "$work/command-stamped/Demo/Setup.exe"
refused "command: one that does not name the file" "as {file}" command-unnamed --sign-command "true"
start=$(date +%s)
refused "command: hangs past the limit" "did not finish in time" command-hangs \
  --sign-command "$(command_for hang)" --sign-timeout 2
check "command: ended within the limit" test $(($(date +%s) - start)) -lt 15
check "command: asked to end first" test -e "$work/asked-to-end"
# Ended: gone, or a zombie left for whoever inherited it to reap.
not_running() { ! ps -o stat= -p "$1" | grep -qv '^Z'; }
check "command: with every process it started" not_running "$(cat "$work/hung.pid")"
kill "$tsa_PID"
finish
