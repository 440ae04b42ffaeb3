#include "Platform/Foundation/NSCharacterSet.h"

#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <bitset>
#include <stdexcept>
#include <string>

#include "Platform/Foundation/PlatformUTF8.h"

struct NSCharacterSet::Impl {
    icu::UnicodeSet set;
    std::bitset<128> ascii;  // membership of U+0000-U+007F, the hot path of escaping

    explicit Impl(icu::UnicodeSet s) : set(std::move(s)) {
        set.freeze();  // frozen sets are safe to read from any thread
        for (UChar32 c = 0; c < 128; ++c) ascii[static_cast<std::size_t>(c)] = set.contains(c);
    }
    bool contains(char32_t c) const { return c < 128 ? ascii[c] : set.contains(static_cast<UChar32>(c)); }
};

namespace {

icu::UnicodeSet fromPattern(const char* pattern) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeSet set(icu::UnicodeString(pattern, -1, US_INV), status);
    if (U_FAILURE(status)) throw std::logic_error(std::string("bad character-set pattern ") + pattern);
    return set;
}

icu::UnicodeSet fromCharacters(std::string_view characters) {
    icu::UnicodeSet set;
    std::size_t i = 0;
    while (i < characters.size()) set.add(static_cast<UChar32>(PlatformUTF8::decodeNext(characters, i)));
    return set;
}

icu::UnicodeSet alphanumericASCIIPlus(const char* punctuation) {
    icu::UnicodeSet set(0x30, 0x39);
    set.add(0x41, 0x5A).add(0x61, 0x7A);
    for (const char* p = punctuation; *p; ++p) set.add(static_cast<UChar32>(*p));
    return set;
}

// Copies of a frozen set are frozen too; changes need a thawed one.
icu::UnicodeSet thawedCopy(const icu::UnicodeSet& frozen) {
    icu::UnicodeSet set;
    set.addAll(frozen);
    return set;
}

}  // namespace

// Each shared set is built once, on first use (thread-safe static initialisation).
#define ZUN_SHARED_SET(name, expression)                                     \
    NSCharacterSet NSCharacterSet::name() {                                  \
        static const auto shared = std::make_shared<const Impl>(expression); \
        return NSCharacterSet(shared);                                       \
    }

ZUN_SHARED_SET(whitespaceCharacterSet, fromPattern("[\\p{Zs}\\u0009]"))
ZUN_SHARED_SET(whitespaceAndNewlineCharacterSet, fromPattern("[\\p{Z}\\u0009-\\u000D\\u0085]"))
ZUN_SHARED_SET(newlineCharacterSet, fromPattern("[\\u000A-\\u000D\\u0085\\u2028\\u2029]"))
ZUN_SHARED_SET(controlCharacterSet, fromPattern("[[:Cc:][:Cf:]]"))
ZUN_SHARED_SET(URLUserAllowedCharacterSet, alphanumericASCIIPlus("!$&'()*+,-.;=_~"))
ZUN_SHARED_SET(URLPasswordAllowedCharacterSet, alphanumericASCIIPlus("!$&'()*+,-.;=_~"))
ZUN_SHARED_SET(URLHostAllowedCharacterSet, alphanumericASCIIPlus("!$&'()*+,-.:;=[]_~"))
ZUN_SHARED_SET(URLPathAllowedCharacterSet, alphanumericASCIIPlus("!$&'()*+,-./:=@_~"))
ZUN_SHARED_SET(URLQueryAllowedCharacterSet, alphanumericASCIIPlus("!$&'()*+,-./:;=?@_~"))
ZUN_SHARED_SET(URLFragmentAllowedCharacterSet, alphanumericASCIIPlus("!$&'()*+,-./:;=?@_~"))
ZUN_SHARED_SET(URLPathSegmentAllowedCharacterSet, alphanumericASCIIPlus("!$&'()*+,-.:=@_~"))

#undef ZUN_SHARED_SET

NSCharacterSet NSCharacterSet::characterSetWithCharactersInString(std::string_view characters) {
    return NSCharacterSet(std::make_shared<const Impl>(fromCharacters(characters)));
}

NSCharacterSet NSCharacterSet::invertedSet() const {
    icu::UnicodeSet set = thawedCopy(impl_->set);
    set.complement();
    return NSCharacterSet(std::make_shared<const Impl>(std::move(set)));
}

NSCharacterSet NSCharacterSet::setByAddingCharactersInString(std::string_view characters) const {
    icu::UnicodeSet set = thawedCopy(impl_->set);
    set.addAll(fromCharacters(characters));
    return NSCharacterSet(std::make_shared<const Impl>(std::move(set)));
}

NSCharacterSet NSCharacterSet::setByRemovingCharactersInString(std::string_view characters) const {
    icu::UnicodeSet set = thawedCopy(impl_->set);
    set.removeAll(fromCharacters(characters));
    return NSCharacterSet(std::make_shared<const Impl>(std::move(set)));
}

bool NSCharacterSet::characterIsMember(char32_t character) const {
    return impl_->contains(character);
}
