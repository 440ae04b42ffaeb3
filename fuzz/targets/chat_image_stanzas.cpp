// Stanzas the image-message module reads from the chat server and from peers:
// upload-token answers and image messages (also inside carbons). The input is
// stanza text after an opened stream. Checks: a token read is never empty; a
// thumbnail address is only ever one of the file service over HTTPS (or HTTP
// to loopback) at the asked size; once "local" is stripped a stanza names no
// local file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "General/Base/FilePicker/NSURL+QWDSFilePicker.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "Platform/Foundation/PlatformURLPolicy.h"
#include "Wrenlet/Extensions/MultimediaMessage/XMPPMultimediaMessage.h"
#include "Wrenlet/Storage/XMPPMessageImage.h"
#include "Wrenlet/XMPP/XMPPParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool configured = [] {
        QWDSFilePickerConfig::setDeployment({"https://files.example", "http://127.0.0.1:8204"});
        return true;
    }();
    (void)configured;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<XMPPElement::Ptr> elements;
    {
        XMPPParser::Limits limits;
        limits.maxElementSize = 64 * 1024;
        XMPPParser parser(limits);
        parser.onElement = [&](XMPPElement::Ptr element) { elements.push_back(element); };
        parser.onError = [](const std::string&, const std::string&) {};
        parser.parseData("<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'>");
        parser.parseData(text);
    }
    for (const auto& element : elements) {
        if (const auto token = XMPPMultimediaMessage::parseUploadTokenAnswer(*element)) {
            ZUN_FUZZ_CHECK(!token->token.empty());
        }
        if (const auto url = XMPPMultimediaMessage::thumbnailURL(*element, CGSize{40, 30})) {
            ZUN_FUZZ_CHECK(PlatformIsHTTPSOrLoopbackURL(url->absoluteString()));
            ZUN_FUZZ_CHECK(QWDSFilePickerUtils::netlocIsFilePicker(fp_netloc(*url)));
            ZUN_FUZZ_CHECK(url->absoluteString().find("fop=imageView/0/w/40/h/30/q/95") != std::string::npos);
        }
        (void)XMPPMessageImageSize(*element);
        XMPPMessageStripLocalImage(*element);
        ZUN_FUZZ_CHECK(!XMPPMessageLocalURL(*element));
    }
    return 0;
}
