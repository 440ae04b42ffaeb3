// The login SDK's readers of server answers: JSON bodies and their field
// readers, the account server's deciphered reply messages, query texts of
// URLs handed back by web pages, and the error parser's lookups. Property:
// a reply message gives pairs only when all of it is UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailMobileErrorParser.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailTracer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Json body = CorvaneCoinrail_JSONObjectWithData(NSData(data, data + size));
    for (const char* key : {"user", "result", "code", "reason", "verify_status", "device", "ticket"}) {
        (void)CorvaneCoinrail_text(body, key);
        (void)CorvaneCoinrail_integer(body, key);
        (void)CorvaneCoinrail_bool(body, key);
        const Json member = CorvaneCoinrail_member(body, key);
        (void)CorvaneCoinrail_text(member, "id");
        (void)CorvaneCoinrail_integer(member, "next_verify");
    }
    // Pairs come only from a message that is UTF-8 throughout.
    if (const auto pairs = CorvaneCoinrailLoginModel::pairsFromReplyMessage(text)) {
        ZUN_FUZZ_CHECK(isValidUTF8(text));
        ZUN_FUZZ_CHECK(pairs->is_object());
    }
    (void)CorvaneCoinrailUtils::parseQueryURLString(text);
    (void)CorvaneCoinrailTracer::parseQueryURLString(text);
    (void)CorvaneCoinrailUtils::unhexlify(text);
    (void)CorvaneCoinrailMobileErrorParser::errorMessageForCode(text, static_cast<int>(size % 11));
    return 0;
}
