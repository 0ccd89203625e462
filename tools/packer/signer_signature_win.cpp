// The signer's signature checked by the system's crypt32.
#include <windows.h>

#include <wincrypt.h>

#include "platform/failure.h"
#include "signature_check.h"

void VerifySignerSignature(std::string_view pkcs7, std::string_view, std::string_view signer) {
  constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
  // The message digest of the content the caller has checked; crypt32
  // checks the signature over the signed attributes that hold it.
  HCRYPTMSG message = CryptMsgOpenToDecode(kEncoding, 0, 0, 0, nullptr, nullptr);
  PCCERT_CONTEXT certificate = CertCreateCertificateContext(
      X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(signer.data()), static_cast<DWORD>(signer.size()));
  const bool verified =
      message && certificate &&
      CryptMsgUpdate(message, reinterpret_cast<const BYTE*>(pkcs7.data()), static_cast<DWORD>(pkcs7.size()), TRUE) &&
      CryptMsgControl(message, 0, CMSG_CTRL_VERIFY_SIGNATURE, certificate->pCertInfo);
  const DWORD error = GetLastError();
  if (certificate) CertFreeCertificateContext(certificate);
  if (message) CryptMsgClose(message);
  if (!verified) throw Failure("the signer's signature does not verify (error " + std::to_string(error) + ")");
}
