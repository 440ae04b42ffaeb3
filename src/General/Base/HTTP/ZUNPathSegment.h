#pragma once

#include <string>

// An id or code made safe to stand as one segment of a request path.
//
// Everything outside RFC 3986's unreserved characters (letters, digits, "-",
// ".", "_", "~") and its sub-delimiters ("!$&'()*+,;=") is percent-escaped as
// UTF-8 bytes with upper-case hex digits, as are ":" and "@" (so a text
// cannot look like a scheme or user info). In particular "/", "?", "#" and
// "%" itself are always escaped, so an id can never add a segment, start a
// query, cut the path short or carry an escape of its own. A text that is
// exactly "." or ".." is escaped as a whole ("%2E", "%2E%2E"): resolving the
// path would otherwise remove it or climb one segment.
//
//   ZUNPathSegment("12")      == "12"
//   ZUNPathSegment("a/b?c#d") == "a%2Fb%3Fc%23d"
//   ZUNPathSegment("50%")     == "50%25"
//   ZUNPathSegment("中")      == "%E4%B8%AD"
std::string ZUNPathSegment(const std::string& text);
