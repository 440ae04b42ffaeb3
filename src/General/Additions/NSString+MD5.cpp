#include "General/Additions/NSString+MD5.h"

#include "Platform/CommonCrypto/CommonDigest.h"
#include "Platform/Foundation/NSData+Hex.h"

std::string MD5Digest(std::string_view text) {
    return hexEncodedString(CC_MD5(NSData(text.begin(), text.end())));
}
