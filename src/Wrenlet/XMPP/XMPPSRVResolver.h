#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// DNS SRV look-ups (RFC 2782) for the chat stream, through the system
// resolver library.
struct XMPPSRVRecord {
    uint16_t priority = 0;
    uint16_t weight = 0;
    uint16_t port = 0;
    std::string target;

    friend bool operator==(const XMPPSRVRecord&, const XMPPSRVRecord&) = default;
};

class XMPPSRVResolver {
public:
    struct Result {
        // The records in the order to try them.
        std::vector<XMPPSRVRecord> records;
        // The name exists with a single "." target: the service is decidedly
        // not offered there (no fall-back either).
        bool serviceRefused = false;
        // The look-up itself failed (no answer, time-out, bad reply); the
        // caller falls back to the domain.
        std::string error;
    };

    // "_xmpp-client._tcp.<domain>".
    static std::string srvNameForDomain(const std::string& domain);

    // Blocks (at most about timeoutSeconds): call it off the main thread and
    // the I/O thread.
    static Result lookup(const std::string& name, double timeoutSeconds);

    // Reads the records out of a DNS answer message (the parser of outside
    // input); nullopt when the message is malformed.
    static std::optional<Result> parseAnswer(const unsigned char* message, std::size_t length);

    // RFC 2782 order: ascending priority; within one priority, a weighted
    // random pick repeated until none is left (records of weight 0 first, as
    // the RFC asks, so they have a small chance). random(n) answers a number
    // in [0, n].
    static std::vector<XMPPSRVRecord> sortRecords(std::vector<XMPPSRVRecord> records,
                                                  const std::function<uint32_t(uint32_t)>& random);

    // The DNS server to ask ("address:port" or "address"; "" for the system's
    // configuration). A class-wide setting, used by tests against a local server.
    static void setNameserver(const std::string& nameserver);
    static std::string nameserver();
};
