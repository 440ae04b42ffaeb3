#include <curl/curl.h>

#include "Platform/CFNetwork/NSURLError.h"

namespace {
std::string certificateText(const char* what, const std::string& host) {
    return std::string("The certificate for this server ") + what +
           " You might be connecting to a server that is pretending to be \xE2\x80\x9C" +
           (host.empty() ? std::string("this server") : host) +
           "\xE2\x80\x9D which could put your confidential information at risk.";
}
}  // namespace

std::string PlatformURLErrors::localizedDescription(long code, const std::string& host) {
    const std::string server = host.empty() ? std::string("the server") : "\xE2\x80\x9C" + host + "\xE2\x80\x9D";
    switch (code) {
        case NSURLErrorCancelled:
            return "cancelled";
        case NSURLErrorBadURL:
            return "bad URL";
        case NSURLErrorTimedOut:
            return "The request timed out.";
        case NSURLErrorUnsupportedURL:
            return "unsupported URL";
        case NSURLErrorCannotFindHost:
            return "A server with the specified hostname could not be found.";
        case NSURLErrorCannotConnectToHost:
            return "Could not connect to the server.";
        case NSURLErrorNetworkConnectionLost:
            return "The network connection was lost.";
        case NSURLErrorDNSLookupFailed:
            return "The DNS lookup failed.";
        case NSURLErrorHTTPTooManyRedirects:
            return "too many HTTP redirects";
        case NSURLErrorResourceUnavailable:
            return "resource unavailable";
        case NSURLErrorNotConnectedToInternet:
            return "The Internet connection appears to be offline.";
        case NSURLErrorRedirectToNonExistentLocation:
            return "redirected to nowhere";
        case NSURLErrorBadServerResponse:
            return "bad server response";
        case NSURLErrorUserCancelledAuthentication:
            return "cancelled";
        case NSURLErrorUserAuthenticationRequired:
            return "user authentication required";
        case NSURLErrorZeroByteResource:
            return "zero byte resource";
        case NSURLErrorCannotDecodeRawData:
            return "cannot decode raw data";
        case NSURLErrorCannotDecodeContentData:
            return "cannot decode content data";
        case NSURLErrorCannotParseResponse:
            return "cannot parse response";
        case NSURLErrorRequestBodyStreamExhausted:
            return "request body stream exhausted";
        case NSURLErrorAppTransportSecurityRequiresSecureConnection:
            return "The resource could not be loaded because the App Transport Security policy requires the use of a "
                   "secure connection.";
        case NSURLErrorFileDoesNotExist:
            return "The requested URL was not found on this server.";
        case NSURLErrorFileIsDirectory:
            return "file is directory";
        case NSURLErrorNoPermissionsToReadFile:
            return "You do not have permission to access the requested resource.";
        case NSURLErrorDataLengthExceedsMaximum:
            return "resource exceeds maximum size";
        case NSURLErrorSecureConnectionFailed:
            return "An SSL error has occurred and a secure connection to the server cannot be made.";
        case NSURLErrorServerCertificateHasBadDate:
            return certificateText("has expired.", host);
        case NSURLErrorServerCertificateUntrusted:
            return certificateText("is invalid.", host);
        case NSURLErrorServerCertificateHasUnknownRoot:
            return certificateText("was signed by an unknown certifying authority.", host);
        case NSURLErrorServerCertificateNotYetValid:
            return certificateText("is not yet valid.", host);
        case NSURLErrorClientCertificateRejected:
            return "The server " + server + " did not accept the certificate.";
        case NSURLErrorClientCertificateRequired:
            return "The server " + server + " requires a client certificate.";
        case NSURLErrorCannotLoadFromNetwork:
            return "can\xE2\x80\x99t load from network";
        case NSURLErrorCannotCreateFile:
            return "cannot create file";
        case NSURLErrorCannotOpenFile:
            return "cannot open file";
        case NSURLErrorCannotCloseFile:
            return "failure occurred while closing file";
        case NSURLErrorCannotWriteToFile:
            return "cannot write file";
        case NSURLErrorCannotRemoveFile:
            return "cannot remove file";
        case NSURLErrorCannotMoveFile:
            return "cannot move file";
        default:
            return "An unknown error occurred.";
    }
}

NSErrorPtr PlatformURLErrors::error(long code, const std::optional<NSURL>& failingURL, const std::string& debugText) {
    Json userInfo = Json::object();
    std::string host;
    if (failingURL) {
        userInfo[NSURLErrorFailingURLErrorKey] = failingURL->absoluteString();
        userInfo[NSURLErrorFailingURLStringErrorKey] = failingURL->absoluteString();
        host = failingURL->host().value_or("");
    }
    userInfo[NSLocalizedDescriptionKey] = localizedDescription(code, host);
    if (!debugText.empty()) userInfo[NSDebugDescriptionErrorKey] = debugText;
    return NSError::errorWithDomain(NSURLErrorDomain, code, userInfo);
}

long PlatformURLErrors::codeForCurlResult(int curlResult, long tlsVerifyResult) {
    switch (static_cast<CURLcode>(curlResult)) {
        case CURLE_OK:
            return 0;

        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_NOT_BUILT_IN:
            return NSURLErrorUnsupportedURL;
        case CURLE_URL_MALFORMAT:
            return NSURLErrorBadURL;

        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
            return NSURLErrorCannotFindHost;

        case CURLE_COULDNT_CONNECT:
        case CURLE_INTERFACE_FAILED:
        case CURLE_NO_CONNECTION_AVAILABLE:
        case CURLE_QUIC_CONNECT_ERROR:
        case CURLE_PROXY:
            return NSURLErrorCannotConnectToHost;

        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3:
        case CURLE_PARTIAL_FILE:
        case CURLE_UPLOAD_FAILED:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_AGAIN:
            return NSURLErrorNetworkConnectionLost;

        case CURLE_OPERATION_TIMEDOUT:
            return NSURLErrorTimedOut;
        case CURLE_ABORTED_BY_CALLBACK:
            return NSURLErrorCancelled;
        case CURLE_TOO_MANY_REDIRECTS:
            return NSURLErrorHTTPTooManyRedirects;

        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_WEIRD_PASS_REPLY:
        case CURLE_FTP_ACCEPT_TIMEOUT:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_FTP_COULDNT_SET_TYPE:
        case CURLE_FTP_COULDNT_RETR_FILE:
        case CURLE_QUOTE_ERROR:
        case CURLE_HTTP_RETURNED_ERROR:
        case CURLE_FTP_PORT_FAILED:
        case CURLE_FTP_COULDNT_USE_REST:
        case CURLE_RANGE_ERROR:
        case CURLE_BAD_DOWNLOAD_RESUME:
        case CURLE_LDAP_CANNOT_BIND:
        case CURLE_LDAP_SEARCH_FAILED:
        case CURLE_TFTP_NOTFOUND:
        case CURLE_TFTP_PERM:
        case CURLE_REMOTE_DISK_FULL:
        case CURLE_TFTP_ILLEGAL:
        case CURLE_TFTP_UNKNOWNID:
        case CURLE_REMOTE_FILE_EXISTS:
        case CURLE_TFTP_NOSUCHUSER:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_SSH:
        case CURLE_FTP_PRET_FAILED:
        case CURLE_RTSP_CSEQ_ERROR:
        case CURLE_RTSP_SESSION_ERROR:
        case CURLE_FTP_BAD_FILE_LIST:
        case CURLE_CHUNK_FAILED:
            return NSURLErrorBadServerResponse;

        case CURLE_BAD_CONTENT_ENCODING:
            return NSURLErrorCannotDecodeContentData;
        case CURLE_FILESIZE_EXCEEDED:
            return NSURLErrorDataLengthExceedsMaximum;
        case CURLE_WRITE_ERROR:
            return NSURLErrorCannotWriteToFile;
        case CURLE_FILE_COULDNT_READ_FILE:
            return NSURLErrorFileDoesNotExist;

        case CURLE_READ_ERROR:
        case CURLE_HTTP_POST_ERROR:
        case CURLE_SEND_FAIL_REWIND:
            return NSURLErrorRequestBodyStreamExhausted;

        case CURLE_LOGIN_DENIED:
        case CURLE_AUTH_ERROR:
            return NSURLErrorUserAuthenticationRequired;

        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_CIPHER:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CRL_BADFILE:
            return NSURLErrorSecureConnectionFailed;

        case CURLE_PEER_FAILED_VERIFICATION:
            // OpenSSL's X509_V_ERR_CERT_NOT_YET_VALID (9) and X509_V_ERR_CERT_HAS_EXPIRED (10).
            if (tlsVerifyResult == 9) return NSURLErrorServerCertificateNotYetValid;
            if (tlsVerifyResult == 10) return NSURLErrorServerCertificateHasBadDate;
            return NSURLErrorServerCertificateUntrusted;
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return NSURLErrorServerCertificateUntrusted;

        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CLIENTCERT:
            return NSURLErrorClientCertificateRequired;

        default:
            // Faults of the transfer machinery itself (out of memory, bad
            // option, failed poll, …) and codes unknown to this table.
            return NSURLErrorUnknown;
    }
}
