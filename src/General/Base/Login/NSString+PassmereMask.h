#pragma once

#include <string>
#include <string_view>

// An account name masked for display: the three characters before the first
// "@" become "***" ("someone@mail.com" → "some***@mail.com"); with fewer than
// three there, everything before "@" is masked ("ab@x.cn" → "***@x.cn"). A
// name without "@" (a phone number) comes back unchanged. Characters are
// Unicode code points of the UTF-8 text, so a masked name stays valid UTF-8.
// Pure; any thread.
std::string passmereMask(std::string_view accountName);
