#pragma once
#include <functional>
#include <string>

#include "Wrenlet/XMPP/XMPPElement.h"

// Logging of the chat layer. Traffic lines are written with secrets taken
// out: SASL payloads, resumption tokens and message bodies never reach a log.
enum XMPPLogFlag : int {
    XMPPLogFlagError = 1,
    XMPPLogFlagWarning = 2,
    XMPPLogFlagInfo = 4,
    XMPPLogFlagVerbose = 16,
    XMPPLogFlagSend = 32,
    XMPPLogFlagRecvPre = 64,
    XMPPLogFlagRecvPost = 128,
};

// Which flags are written (default: errors and warnings). Class-wide.
void XMPPSetLogLevel(int flags);
int XMPPLogLevel();
bool XMPPLogEnabled(int flag);

// Where lines go (default: the standard output). nullptr restores it. Returns
// once no call of the previous sink is running, so what that sink captured
// may be released right after.
void XMPPSetLogSink(std::function<void(int flag, const std::string& line)> sink);

void XMPPLog(int flag, const std::string& line);

// The element as a log line: SASL element text (auth, challenge, response
// and success payloads; not the names of the offered mechanisms),
// "resume_token" values, password-like fields and message bodies replaced by
// a length note.
std::string XMPPRedactedString(const XMPPElement& element);
// A raw header or text written by hand (the stream header): token values redacted.
std::string XMPPRedactedHeader(const std::string& header);
