// wininet_trust_test_ca trust|forget CA.der
// Puts the throw-away CA of an https test run into the root store of the Wine prefix the run uses,
// or takes it out again when the run ends; runs side by side each trust and forget their own.
// The machine's own trust stores are Linux's and are never touched.
#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::string command = argc == 3 ? argv[1] : "";
  if (command != "trust" && command != "forget") {
    std::fprintf(stderr, "usage: wininet_trust_test_ca trust|forget CA.der\n");
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  const std::vector<BYTE> der{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  PCCERT_CONTEXT ca = der.empty() ? nullptr
                                  : CertCreateCertificateContext(X509_ASN_ENCODING, der.data(),
                                                                 static_cast<DWORD>(der.size()));
  // The current user's root store in the registry, which every chain is built against (Wine
  // makes the local machine's root store of the host's certificate bundle and keeps nothing
  // added to it).
  HCERTSTORE root = CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_W, 0, 0,
                                  CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
  bool ok = ca != nullptr && root != nullptr;
  if (ok && command == "trust") {
    ok = CertAddCertificateContextToStore(root, ca, CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
  } else if (ok) {
    PCCERT_CONTEXT held =
        CertFindCertificateInStore(root, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, ca, nullptr);
    if (held != nullptr) ok = CertDeleteCertificateFromStore(held);
  }
  if (!ok) std::fprintf(stderr, "wininet_trust_test_ca: cannot %s %s\n", argv[1], argv[2]);
  if (root != nullptr) CertCloseStore(root, 0);
  if (ca != nullptr) CertFreeCertificateContext(ca);
  return ok ? 0 : 1;
}
