# A SoftHSM2 token made by a test, sourced by the tests that sign with it:
#   make_token FOLDER
# makes a token "vendor" in FOLDER whose RSA key is generated inside it,
# marked sensitive and not extractable, and a self-signed certificate for
# that key (made through the token), and sets token_module, token_pin,
# token_key (the key's PKCS#11 URI, without its PIN) and token_cert.
make_token() {
  local folder=$1
  mkdir -p "$folder/tokens"
  printf 'directories.tokendir = %s\nobjectstore.backend = file\nlog.level = ERROR\n' "$folder/tokens" \
    > "$folder/softhsm2.conf"
  export SOFTHSM2_CONF=$folder/softhsm2.conf
  token_module=$(dpkg -L libsofthsm2 | grep '/libsofthsm2.so$' | head -n 1)
  token_pin=4711
  softhsm2-util --init-token --free --label vendor --pin "$token_pin" --so-pin 271828 > /dev/null
  pkcs11-tool --module "$token_module" --token-label vendor --login --pin "$token_pin" --keypairgen \
    --key-type rsa:2048 --id 01 --label signing --usage-sign --sensitive > /dev/null 2>&1
  token_key="pkcs11:token=vendor;object=signing;type=private"
  token_cert=$folder/token-cert.pem
  openssl req -new -x509 -days 2 -subj "/CN=Setup token vendor" -engine pkcs11 -keyform engine \
    -key "$token_key;pin-value=$token_pin" -out "$token_cert" 2>/dev/null
}
