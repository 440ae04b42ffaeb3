/*
 * Finds a domain's XMPP servers through DNS SRV records. A look-up asks either the system's name
 * servers or the one set for the whole process, hands the raw answer to parseAnswer and puts the
 * records into the order in which to try them. The query is synchronous and blocks the calling
 * thread. Parsing and sorting use no network or shared state, and the sort takes its random source
 * as an argument, so both can be run on fixed input.
 */
#include "Wrenlet/XMPP/XMPPSRVResolver.h"

#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <netdb.h>
#include <netinet/in.h>
#include <resolv.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <random>

namespace {

std::mutex& xmppSRVNameserverMutex() {
    static std::mutex mutex;
    return mutex;
}

// Shared by all threads: touch it only with xmppSRVNameserverMutex held, and hand out copies as
// nameserver() does.
std::string& xmppSRVNameserverValue() {
    static std::string value;
    return value;
}

}  // namespace

std::string XMPPSRVResolver::srvNameForDomain(const std::string& domain) {
    return "_xmpp-client._tcp." + domain;
}

void XMPPSRVResolver::setNameserver(const std::string& nameserver) {
    std::lock_guard<std::mutex> lock(xmppSRVNameserverMutex());
    xmppSRVNameserverValue() = nameserver;
}

std::string XMPPSRVResolver::nameserver() {
    std::lock_guard<std::mutex> lock(xmppSRVNameserverMutex());
    return xmppSRVNameserverValue();
}

std::optional<XMPPSRVResolver::Result> XMPPSRVResolver::parseAnswer(const unsigned char* message, std::size_t length) {
    ns_msg handle;
    // The length is bounded before the cast to int; 65535 is the largest size a DNS message can
    // have.
    if (length > 65535 || ns_initparse(message, static_cast<int>(length), &handle) < 0) return std::nullopt;
    Result result;
    const int count = ns_msg_count(handle, ns_s_an);
    for (int i = 0; i < count; ++i) {
        ns_rr rr;
        if (ns_parserr(&handle, ns_s_an, i, &rr) < 0) return std::nullopt;
        if (ns_rr_type(rr) != ns_t_srv || ns_rr_class(rr) != ns_c_in) continue;  // CNAMEs on the way
        const unsigned char* data = ns_rr_rdata(rr);
        // Six bytes of numbers plus at least one byte of name. The numbers are big-endian: port
        // bytes 0x14 0x66 give 5222.
        if (ns_rr_rdlen(rr) < 7) return std::nullopt;
        XMPPSRVRecord record;
        record.priority = static_cast<uint16_t>(data[0] << 8 | data[1]);
        record.weight = static_cast<uint16_t>(data[2] << 8 | data[3]);
        record.port = static_cast<uint16_t>(data[4] << 8 | data[5]);
        char name[NS_MAXDNAME];
        // The name may be compressed with pointers to elsewhere in the message, so dn_expand needs
        // its bounds. It returns the bytes used at this place, which must fill the rest of the
        // record exactly.
        const int used = dn_expand(ns_msg_base(handle), ns_msg_end(handle), data + 6, name, sizeof name);
        if (used < 0 || used != ns_rr_rdlen(rr) - 6) return std::nullopt;
        record.target = name;
        result.records.push_back(std::move(record));
    }
    // A lone "." target: the service is not offered at this domain.
    if (result.records.size() == 1 && (result.records[0].target.empty() || result.records[0].target == ".")) {
        result.records.clear();
        result.serviceRefused = true;
    }
    // Among several records a root target names no host to connect to, so it is dropped without
    // marking the service as refused.
    std::erase_if(result.records, [](const XMPPSRVRecord& r) { return r.target.empty() || r.target == "."; });
    return result;
}

std::vector<XMPPSRVRecord> XMPPSRVResolver::sortRecords(std::vector<XMPPSRVRecord> records,
                                                        const std::function<uint32_t(uint32_t)>& random) {
    // The map iterates in ascending order, so lower priority values come out first, as SRV
    // demands.
    std::map<uint16_t, std::vector<XMPPSRVRecord>> byPriority;
    for (auto& record : records) byPriority[record.priority].push_back(std::move(record));
    std::vector<XMPPSRVRecord> out;
    for (auto& [priority, group] : byPriority) {
        // Zero weights go first because the loop below takes the first running sum that reaches
        // the pick; behind a positive weight they could not be chosen before it.
        std::stable_partition(group.begin(), group.end(), [](const XMPPSRVRecord& r) { return r.weight == 0; });
        while (!group.empty()) {
            uint32_t total = 0;
            for (const auto& r : group) total += r.weight;
            // random(n) is expected to return 0 to n, both included. With weights 0, 10 and 30 the
            // total is 40: pick 0 takes the first, 10 the second and 11 the third. The chosen
            // record leaves the group and the next total is computed anew.
            const uint32_t pick = random(total);
            uint32_t running = 0;
            std::size_t chosen = group.size() - 1;
            for (std::size_t i = 0; i < group.size(); ++i) {
                running += group[i].weight;
                if (running >= pick) {
                    chosen = i;
                    break;
                }
            }
            out.push_back(std::move(group[chosen]));
            group.erase(group.begin() + static_cast<std::ptrdiff_t>(chosen));
        }
    }
    return out;
}

XMPPSRVResolver::Result XMPPSRVResolver::lookup(const std::string& name, double timeoutSeconds) {
    Result result;
    struct __res_state state;
    std::memset(&state, 0, sizeof state);
    if (res_ninit(&state) != 0) {
        result.error = "the resolver cannot start";
        return result;
    }
    const std::string server = nameserver();
    if (!server.empty()) {
        std::string address = server;
        int port = 53;
        if (const auto colon = server.rfind(':'); colon != std::string::npos) {
            address = server.substr(0, colon);
            port = std::atoi(server.c_str() + colon + 1);
        }
        sockaddr_in socketAddress{};
        socketAddress.sin_family = AF_INET;
        socketAddress.sin_port = htons(static_cast<uint16_t>(port));
        if (inet_pton(AF_INET, address.c_str(), &socketAddress.sin_addr) == 1) {
            state.nsaddr_list[0] = socketAddress;
            state.nscount = 1;
        }
    }
    const int tries = 2;
    state.retry = tries;
    // The resolver takes whole seconds per try, so the timeout is divided over tries and servers:
    // 12 seconds with two servers give 12 / (2 * 2) = 3. A result that rounds to 0 is raised to 1.
    state.retrans = std::max(1, static_cast<int>(std::lround(timeoutSeconds / (tries * std::max(1, state.nscount)))));
    unsigned char answer[NS_MAXMSG];
    const int length = res_nquery(&state, name.c_str(), ns_c_in, ns_t_srv, answer, sizeof answer);
    const int herror = state.res_h_errno;
    res_nclose(&state);
    if (length < 0) {
        // These two codes mean that DNS answered and has no such records; other codes mean that
        // the query itself failed.
        result.error = herror == HOST_NOT_FOUND || herror == NO_DATA ? "no SRV records" : "the SRV look-up failed";
        return result;
    }
    auto parsed = parseAnswer(answer, static_cast<std::size_t>(length));
    if (!parsed) {
        result.error = "a malformed DNS answer";
        return result;
    }
    // A generator changes with each draw, so each thread has its own and needs no lock.
    static thread_local std::mt19937 generator{std::random_device{}()};
    parsed->records = sortRecords(std::move(parsed->records),
                                  [](uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n)(generator); });
    return *parsed;
}
