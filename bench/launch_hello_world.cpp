// The launch benchmark's floor: a process that does nothing but is linked
// with the libraries any build of the app needs (libcurl, OpenSSL, ICU,
// SQLite), one call or address of each kept so that the linker keeps them.
#include <curl/curl.h>
#include <openssl/crypto.h>
#include <openssl/ssl.h>
#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/utypes.h>

#include <cstdio>

int main() {
    std::printf("hello %s %s %s %s %p %p\n", curl_version(), OpenSSL_version(OPENSSL_VERSION), sqlite3_libversion(),
                u_errorName(U_ZERO_ERROR), static_cast<const void*>(TLS_method()), reinterpret_cast<void*>(&ucol_open));
    return 0;
}
