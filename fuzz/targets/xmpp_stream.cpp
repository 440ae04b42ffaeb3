// The chat stream reader. The input is a stream as a server would send it,
// fed in pieces whose sizes the first byte picks. Every first-level element
// read is written by the element writer and read again on its own: it must
// read back as one equal element, without error. Fed whole, the same stream
// gives the same elements and fails exactly when it failed in pieces: the
// size of the pieces never decides whether (or how late) a malformed stream
// is seen. A reader that starts libxml2 afresh after every few names (a name
// limit of 4), fed in the same pieces, gives the same elements and fails
// exactly when the others fail.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "Wrenlet/XMPP/XMPPElement.h"
#include "Wrenlet/XMPP/XMPPParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    XMPPParser::Limits limits;
    limits.maxElementSize = 64 * 1024;
    std::vector<XMPPElement::Ptr> elements;
    {
        XMPPParser parser(limits);
        parser.onElement = [&](XMPPElement::Ptr element) { elements.push_back(element); };
        bool failedOnce = false;
        parser.onError = [&](const std::string&, const std::string&) {
            ZUN_FUZZ_CHECK(!failedOnce);
            failedOnce = true;
        };
        for (std::size_t at = 0; at < text.size(); at += piece) parser.parseData(text.substr(at, piece));
        XMPPParser whole(limits);
        std::vector<XMPPElement::Ptr> wholeElements;
        whole.onElement = [&](XMPPElement::Ptr element) { wholeElements.push_back(element); };
        whole.parseData(text);
        ZUN_FUZZ_CHECK(whole.failed() == parser.failed());
        ZUN_FUZZ_CHECK(wholeElements.size() == elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            ZUN_FUZZ_CHECK(wholeElements[i]->isEqualToElement(*elements[i]));
        }
        XMPPParser::Limits renewing = limits;
        renewing.maxNames = 4;
        XMPPParser fresh(renewing);
        std::vector<XMPPElement::Ptr> freshElements;
        fresh.onElement = [&](XMPPElement::Ptr element) { freshElements.push_back(element); };
        for (std::size_t at = 0; at < text.size(); at += piece) fresh.parseData(text.substr(at, piece));
        ZUN_FUZZ_CHECK(fresh.failed() == parser.failed());
        ZUN_FUZZ_CHECK(freshElements.size() == elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            ZUN_FUZZ_CHECK(freshElements[i]->isEqualToElement(*elements[i]));
        }
    }
    for (const auto& element : elements) {
        const std::string xml = element->XMLString();
        std::vector<XMPPElement::Ptr> again;
        bool failed = false;
        XMPPParser reader;
        reader.onElement = [&](XMPPElement::Ptr e) { again.push_back(e); };
        reader.onError = [&](const std::string& condition, const std::string& message) {
            std::fprintf(stderr, "%s: %s\n%s\n", condition.c_str(), message.c_str(), xml.c_str());
            failed = true;
        };
        reader.parseData("<root>" + xml);
        ZUN_FUZZ_CHECK(!failed);
        ZUN_FUZZ_CHECK(again.size() == 1);
        if (!again[0]->isEqualToElement(*element))
            std::fprintf(stderr, "%s\n%s\n", xml.c_str(), again[0]->XMLString().c_str());
        ZUN_FUZZ_CHECK(again[0]->isEqualToElement(*element));
    }
    return 0;
}
