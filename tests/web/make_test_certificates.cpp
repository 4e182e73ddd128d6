// make_test_certificates FOLDER: a throw-away certificate authority and the server certificates
// the https tests need, made anew for each run so that no key outlives it:
//   ca.pem, ca.der          the test CA, which the tests trust (and nothing else does)
//   good.pem                localhost, signed by the test CA, valid from a day ago to a day ahead
//   expired.pem             localhost, signed by the test CA, expired yesterday
//   wrong-host.pem          wrong-host.example, signed by the test CA
//   unknown-ca.pem          localhost, signed by another CA that nobody trusts
//   server.key              the private key of every server certificate
// Names, not addresses: Wine's WinINet does not match an IP address in a certificate.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr long kDay = 24 * 60 * 60;
constexpr const char* kCaName = "chengxi-grades throw-away test CA";

struct Free {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  void operator()(X509* certificate) const { X509_free(certificate); }
  void operator()(FILE* file) const { std::fclose(file); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Certificate = std::unique_ptr<X509, Free>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

Key NewKey() {
  Key key(EVP_RSA_gen(2048));
  Check(key != nullptr, "RSA key");
  return key;
}

void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  Check(extension != nullptr && X509_add_ext(certificate, extension, -1) == 1, "extension");
  X509_EXTENSION_free(extension);
}

// A certificate for name (the CA's own when issuer is null), valid from..until seconds from now.
Certificate Issue(const char* name, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, long from,
                  long until) {
  Certificate certificate(X509_new());
  X509* c = certificate.get();
  Check(X509_set_version(c, 2) == 1, "version");
  unsigned char serial[16];
  Check(RAND_bytes(serial, sizeof serial) == 1, "serial");
  serial[0] &= 0x7F;  // a positive number
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  Check(number != nullptr && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(c)) != nullptr,
        "serial");
  BN_free(number);
  X509_gmtime_adj(X509_getm_notBefore(c), from);
  X509_gmtime_adj(X509_getm_notAfter(c), until);
  X509_NAME* subject = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("chengxi-grades tests"), -1, -1,
                             0);
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
  X509* signer = issuer == nullptr ? c : issuer;
  Check(X509_set_issuer_name(c, X509_get_subject_name(signer)) == 1, "issuer");
  Check(X509_set_pubkey(c, key) == 1, "public key");
  AddExtension(c, signer, NID_subject_key_identifier, "hash");
  if (issuer == nullptr) {
    AddExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(c, signer, NID_authority_key_identifier, "keyid:always");
    AddExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(c, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AddExtension(c, signer, NID_ext_key_usage, "serverAuth");
    AddExtension(c, signer, NID_subject_alt_name, ("DNS:" + std::string(name)).c_str());
  }
  Check(X509_sign(c, issuerKey == nullptr ? key : issuerKey, EVP_sha256()) > 0, "signature");
  return certificate;
}

std::unique_ptr<FILE, Free> Open(const fs::path& file) {
  std::unique_ptr<FILE, Free> out(std::fopen(file.c_str(), "wb"));
  Check(out != nullptr, "cannot write a file");
  return out;
}

void WritePem(const fs::path& file, X509* certificate) {
  Check(PEM_write_X509(Open(file).get(), certificate) == 1, "PEM certificate");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_test_certificates FOLDER\n");
    return 2;
  }
  try {
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    const Key caKey = NewKey();
    const Key otherCaKey = NewKey();
    const Key serverKey = NewKey();
    const Certificate ca = Issue(kCaName, caKey.get(), nullptr, nullptr, -kDay, 2 * kDay);
    const Certificate otherCa =
        Issue("chengxi-grades untrusted CA", otherCaKey.get(), nullptr, nullptr, -kDay, 2 * kDay);

    WritePem(folder / "ca.pem", ca.get());
    Check(i2d_X509_fp(Open(folder / "ca.der").get(), ca.get()) == 1, "DER certificate");
    WritePem(folder / "good.pem",
             Issue("localhost", serverKey.get(), ca.get(), caKey.get(), -kDay, kDay).get());
    WritePem(folder / "expired.pem",
             Issue("localhost", serverKey.get(), ca.get(), caKey.get(), -3 * kDay, -kDay).get());
    WritePem(
        folder / "wrong-host.pem",
        Issue("wrong-host.example", serverKey.get(), ca.get(), caKey.get(), -kDay, kDay).get());
    WritePem(
        folder / "unknown-ca.pem",
        Issue("localhost", serverKey.get(), otherCa.get(), otherCaKey.get(), -kDay, kDay).get());
    Check(PEM_write_PrivateKey(Open(folder / "server.key").get(), serverKey.get(), nullptr, nullptr,
                               0, nullptr, nullptr) == 1,
          "PEM key");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_test_certificates: %s\n", error.what());
    return 1;
  }
  return 0;
}
