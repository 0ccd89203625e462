// The signer's signature checked by libcrypto.
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <memory>

#include "platform/failure.h"
#include "signature_check.h"

namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* object) const { Free(object); }
};
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Deleter<T, Free>>;

void FreeBio(BIO* bio) { BIO_free(bio); }

std::string OpenSslError() {
  const unsigned long code = ERR_get_error();
  char text[256] = "";
  if (code != 0) ERR_error_string_n(code, text, sizeof text);
  ERR_clear_error();
  return text;
}

}  // namespace

void VerifySignerSignature(std::string_view pkcs7, std::string_view content, std::string_view signer) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(pkcs7.data());
  Owned<PKCS7, PKCS7_free> message(d2i_PKCS7(nullptr, &bytes, static_cast<long>(pkcs7.size())));
  const auto* certificateBytes = reinterpret_cast<const unsigned char*>(signer.data());
  Owned<X509, X509_free> certificate(d2i_X509(nullptr, &certificateBytes, static_cast<long>(signer.size())));
  Owned<BIO, FreeBio> data(BIO_new_mem_buf(content.data(), static_cast<int>(content.size())));
  Owned<X509_STORE, X509_STORE_free> store(X509_STORE_new());
  STACK_OF(X509)* signers = sk_X509_new_null();
  if (!message || !certificate || !data || !store || !signers || !sk_X509_push(signers, certificate.get())) {
    sk_X509_free(signers);
    throw Failure("the signature cannot be read: " + OpenSslError());
  }
  // Whose certificate it is, and whether Windows will trust it, are not
  // the question here: only whether this key signed these bytes.
  const int verified = PKCS7_verify(message.get(), signers, store.get(), data.get(), nullptr,
                                    PKCS7_NOVERIFY | PKCS7_NOINTERN | PKCS7_BINARY);
  sk_X509_free(signers);
  if (verified != 1) throw Failure("the signer's signature does not verify: " + OpenSslError());
}
