#pragma once
#include <optional>
#include <string>
#include <string_view>

class NSCharacterSet;

// Percent coding of texts for URLs.

// `stringByAddingPercentEncodingWithAllowedCharacters:`: every character
// outside the set is written as "%" and two upper-case hex digits per UTF-8
// byte. Ill-formed bytes are escaped one by one, so nothing is lost.
std::string stringByAddingPercentEncodingWithAllowedCharacters(std::string_view text, const NSCharacterSet& allowed);

// `stringByRemovingPercentEncoding`: each "%" and two hex digits becomes that
// byte; "+" stays "+". None when a "%" is not followed by two hex digits or the
// decoded bytes are not well-formed UTF-8.
std::optional<std::string> stringByRemovingPercentEncoding(std::string_view text);

// The legacy escaping (`stringByAddingPercentEscapesUsingEncoding:` with
// UTF-8): bytes that are not legal URL characters are escaped. Kept as they
// are: ASCII letters and digits and !#$&'()*+,-./:;=?@_~ ; everything else,
// "%" included, is escaped.
std::string stringByAddingPercentEscapes(std::string_view text);

// The general legacy form over bytes already in the target encoding: as
// stringByAddingPercentEscapes, but the ASCII characters of
// legalURLCharactersToBeEscaped are escaped too and those of
// charactersToLeaveUnescaped are kept. Bytes of 0x80 and above are always escaped.
std::string CFURLCreateStringByAddingPercentEscapes(std::string_view bytes, std::string_view charactersToLeaveUnescaped,
                                                    std::string_view legalURLCharactersToBeEscaped);
