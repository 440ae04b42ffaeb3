#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "Wrenlet/XMPP/XMPPElement.h"

// The incremental reader of one XML stream (RFC 6120 section 11): the stream
// header is reported as the root element (attributes only), each complete
// first-level element (stanza, features, stream error, ...) as one element,
// the closing of the stream as the end.
//
// It reads only what XMPP allows: UTF-8, no document type declaration (so no
// entity declarations and no entities but the five predefined ones), no
// processing instructions and no comments. An element that grows beyond
// maxElementSize bytes of input, or nests deeper than maxDepth, stops the
// stream. Each first-level element carries the namespace declarations it
// needs, so it can be written and read on its own.
//
// A malformed stream is reported as soon as the bytes that make it so arrive,
// however small the pieces (XMPPStreamScanner checks them beside libxml2,
// which holds unfinished tags, references and short runs of text back).
//
// libxml2 keeps every element, attribute and prefix name and every namespace
// it reads in its parser's dictionary for the parser's life, so a peer that
// sends ever new names would grow it without end. Once the dictionary holds
// more than maxNames names, the reader starts libxml2 afresh at the next end
// of a first-level element (the new parser first reads the stream's header
// again, unreported): a long stream's memory stays bounded, and what is
// reported is the same.
//
// After the first failure or the end nothing more is reported (bytes behind
// the end are not read); a new stream (after TLS or authentication) needs a
// new parser. Not thread-safe: feed it from one queue;
// the callbacks run synchronously inside parseData.
class XMPPParser {
public:
    struct Limits {
        std::size_t maxElementSize = 1024 * 1024;
        int maxDepth = 32;
        std::size_t maxNames = 4096;
    };

    XMPPParser();
    explicit XMPPParser(Limits limits);
    ~XMPPParser();
    XMPPParser(const XMPPParser&) = delete;
    XMPPParser& operator=(const XMPPParser&) = delete;

    std::function<void(XMPPElement::Ptr root)> onRoot;
    std::function<void(XMPPElement::Ptr element)> onElement;
    std::function<void()> onEnd;
    // condition is the stream error condition to answer with:
    // "not-well-formed", "restricted-xml", "policy-violation" or "unsupported-encoding".
    std::function<void(const std::string& condition, const std::string& message)> onError;

    void parseData(const char* data, std::size_t length);
    void parseData(const std::string& data) { parseData(data.data(), data.size()); }

    // Stops reading without a report: nothing more is delivered. Safe from
    // inside a callback (the parser must outlive that parseData call).
    void stop();

    bool failed() const;
    bool ended() const;
    // How many times libxml2 was started afresh (see above).
    std::size_t restarts() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
