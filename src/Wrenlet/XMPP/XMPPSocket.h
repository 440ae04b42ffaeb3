#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSError.h"

// A TCP connection for the chat stream, served by one shared epoll thread
// ("the I/O thread") that owns every socket's descriptor and TLS state.
//
// - All calls may come from any thread; they are queued to the I/O thread.
// - Reports go asynchronously to the delegate queue given at creation, in the
//   order the I/O thread saw the events; each report holds a strong reference
//   to the socket only while it runs. Reports that wait for the queue run in
//   one block, and reads waiting one after the other arrive as one read.
// - Writes, TLS and disconnections are carried out in the order they were
//   asked for; writes that wait together go out together (one TLS record per
//   16 KB, one send).
// - connectToHost resolves the name (getaddrinfo, off the I/O thread) and tries
//   each address until one accepts; it has no time-out of its own (the owner
//   runs one and calls disconnect).
// - startTLS upgrades the connection in place (STARTTLS): the server's
//   certificate chain is verified against the system's trust store (plus
//   XMPPTLSSettings::extraCAFile) and its name against peerName, which is
//   also sent as SNI. A failed handshake or verification disconnects with an
//   error. Data written before the handshake ends is sent encrypted after it.
// - writeData sends bytes (encrypted once TLS is on); onWrite reports each
//   write call's tag when its bytes have left for the kernel.
// - After a disconnection (by either side, or an error) the socket is spent.
struct XMPPTLSSettings {
    std::string peerName;     // the host name the certificate must name; required
    std::string extraCAFile;  // a PEM file of further trusted roots ("" for none)
};

inline constexpr const char* XMPPSocketErrorDomain = "XMPPSocketErrorDomain";
enum : long {
    XMPPSocketConnectError = 1,  // name lookup or every address failed (refused, unreachable)
    XMPPSocketClosedError = 2,   // the peer closed the connection
    XMPPSocketIOError = 3,       // read or write failed
    XMPPSocketTLSError = 4,      // handshake or certificate verification failed
    XMPPSocketStateError = 5,    // the call does not fit the socket's state
};

class XMPPSocket : public std::enable_shared_from_this<XMPPSocket> {
public:
    struct Callbacks {
        std::function<void(const std::string& host, uint16_t port)> onConnect;
        std::function<void(std::string data)> onRead;
        std::function<void(long tag)> onWrite;
        std::function<void()> onSecure;
        // error is null for a disconnection that this side asked for.
        std::function<void(NSErrorPtr error)> onDisconnect;
    };

    static std::shared_ptr<XMPPSocket> socketWithDelegateQueue(dispatch_queue_t delegateQueue, Callbacks callbacks);
    ~XMPPSocket();

    // False (with *error) when the socket has been used already.
    bool connectToHost(const std::string& host, uint16_t port, NSErrorPtr* error = nullptr);
    void writeData(std::string data, long tag);
    void startTLS(XMPPTLSSettings settings);
    // Closes at once; the report follows with a null error unless another
    // error was reported first. Pending writes are dropped.
    void disconnect();
    // Closes after the pending writes have left.
    void disconnectAfterWriting();

    bool isConnected() const;
    // True once this connection has completed its own TLS handshake; there is
    // no other way to become secure.
    bool isSecure() const;

    // Whether the connections' I/O thread has work in hand: tasks waiting,
    // readiness being handled, or bytes received that it has not read yet.
    // When that ends it notes the activity (PlatformActivity), so a tool
    // waiting for the app to settle (the app host's wait-idle) wakes. Any
    // thread; false while no socket has been made.
    static bool ioBusy();

    struct Impl;

private:
    XMPPSocket() = default;
    std::shared_ptr<Impl> impl_;
};
