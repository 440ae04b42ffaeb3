#include "General/Base/Login/NSString+PassmereMask.h"

#include <gtest/gtest.h>

namespace {

TEST(NSStringPassmereMask, MasksTheThreeCharactersBeforeTheFirstAt) {
    struct Case {
        const char* name;
        const char* masked;
    };
    const Case cases[] = {
        {"13800138000", "13800138000"},        // no "@": unchanged
        {"abcde@mail.com", "ab***@mail.com"},  // five before "@": two kept
        {"abc@mail.com", "***@mail.com"},      // exactly three
        {"ab@mail.com", "***@mail.com"},       // fewer than three: all masked, nothing read before the start
        {"a@x", "***@x"},                      //
        {"@x.cn", "***@x.cn"},                 // nothing before "@"
        {"abcdef@x@y", "abc***@x@y"},          // only the first "@" counts
        {"", ""},                              //
        {"用户名字@x.cn", "用***@x.cn"},       // code points, not bytes
    };
    for (const auto& c : cases) EXPECT_EQ(passmereMask(c.name), c.masked) << c.name;
}

}  // namespace
