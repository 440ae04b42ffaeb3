#pragma once
#include <optional>
#include <string>

#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSURL.h"

// Errors of the URL loading system: domain NSURLErrorDomain, the platform's
// codes, a readable NSLocalizedDescription and the failing URL in the user
// info (NSURLErrorFailingURLErrorKey and NSURLErrorFailingURLStringErrorKey,
// both holding the URL's absolute text). NSDebugDescription, when present,
// holds the transport's own words (for logs, never for users).
inline constexpr const char* NSURLErrorDomain = "NSURLErrorDomain";
inline constexpr const char* NSURLErrorFailingURLErrorKey = "NSErrorFailingURLKey";
inline constexpr const char* NSURLErrorFailingURLStringErrorKey = "NSErrorFailingURLStringKey";
inline constexpr const char* NSDebugDescriptionErrorKey = "NSDebugDescription";

enum : long {
    NSURLErrorUnknown = -1,
    NSURLErrorCancelled = -999,
    NSURLErrorBadURL = -1000,
    NSURLErrorTimedOut = -1001,
    NSURLErrorUnsupportedURL = -1002,
    NSURLErrorCannotFindHost = -1003,
    NSURLErrorCannotConnectToHost = -1004,
    NSURLErrorNetworkConnectionLost = -1005,
    NSURLErrorDNSLookupFailed = -1006,
    NSURLErrorHTTPTooManyRedirects = -1007,
    NSURLErrorResourceUnavailable = -1008,
    NSURLErrorNotConnectedToInternet = -1009,
    NSURLErrorRedirectToNonExistentLocation = -1010,
    NSURLErrorBadServerResponse = -1011,
    NSURLErrorUserCancelledAuthentication = -1012,
    NSURLErrorUserAuthenticationRequired = -1013,
    NSURLErrorZeroByteResource = -1014,
    NSURLErrorCannotDecodeRawData = -1015,
    NSURLErrorCannotDecodeContentData = -1016,
    NSURLErrorCannotParseResponse = -1017,
    NSURLErrorRequestBodyStreamExhausted = -1021,
    NSURLErrorAppTransportSecurityRequiresSecureConnection = -1022,
    NSURLErrorFileDoesNotExist = -1100,
    NSURLErrorFileIsDirectory = -1101,
    NSURLErrorNoPermissionsToReadFile = -1102,
    NSURLErrorDataLengthExceedsMaximum = -1103,
    NSURLErrorSecureConnectionFailed = -1200,
    NSURLErrorServerCertificateHasBadDate = -1201,
    NSURLErrorServerCertificateUntrusted = -1202,
    NSURLErrorServerCertificateHasUnknownRoot = -1203,
    NSURLErrorServerCertificateNotYetValid = -1204,
    NSURLErrorClientCertificateRejected = -1205,
    NSURLErrorClientCertificateRequired = -1206,
    NSURLErrorCannotLoadFromNetwork = -2000,
    NSURLErrorCannotCreateFile = -3000,
    NSURLErrorCannotOpenFile = -3001,
    NSURLErrorCannotCloseFile = -3002,
    NSURLErrorCannotWriteToFile = -3003,
    NSURLErrorCannotRemoveFile = -3004,
    NSURLErrorCannotMoveFile = -3005,
};

// Making and reading URL-loading errors (our own helpers).
class PlatformURLErrors {
public:
    PlatformURLErrors() = delete;

    // An NSURLErrorDomain error with the code's description and, when given,
    // the failing URL and a debug text.
    static NSErrorPtr error(long code, const std::optional<NSURL>& failingURL, const std::string& debugText = {});
    // The readable description of a code ("The request timed out."). A
    // certificate error names the host it was for when one is given.
    static std::string localizedDescription(long code, const std::string& host = {});

    // The NSURLErrorDomain code for a libcurl result (CURLcode as an int).
    // tlsVerifyResult is the OpenSSL verification result of the peer's
    // certificate (CURLINFO_SSL_VERIFYRESULT), telling an expired certificate
    // from an untrusted one. Every result maps to one code; see
    // docs/platform-url-loading.md for the table.
    static long codeForCurlResult(int curlResult, long tlsVerifyResult = 0);
};
