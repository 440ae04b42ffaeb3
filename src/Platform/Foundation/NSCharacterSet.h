#pragma once
#include <memory>
#include <string_view>

// An immutable set of Unicode code points (a cheap value: copies share one
// frozen set). The sets the app trims and escapes with are provided below;
// custom sets are made from the characters of a text.
class NSCharacterSet {
public:
    // U+0009 and the space separators (general category Zs).
    static NSCharacterSet whitespaceCharacterSet();
    // White space and line ends: all separators (Z*), U+0009-U+000D and U+0085.
    static NSCharacterSet whitespaceAndNewlineCharacterSet();
    // U+000A-U+000D, U+0085, U+2028 and U+2029.
    static NSCharacterSet newlineCharacterSet();
    // The control and format characters (general categories Cc and Cf): C0 and
    // C1 controls, soft hyphen, zero-width joiners, bidirectional marks, the
    // byte-order mark.
    static NSCharacterSet controlCharacterSet();

    // The characters that may stand unescaped in each part of a URL (ASCII only):
    static NSCharacterSet URLUserAllowedCharacterSet();      // !$&'()*+,-.;=  letters digits _~
    static NSCharacterSet URLPasswordAllowedCharacterSet();  // the same as the user set
    static NSCharacterSet URLHostAllowedCharacterSet();      // !$&'()*+,-.:;=[]  letters digits _~
    static NSCharacterSet URLPathAllowedCharacterSet();      // !$&'()*+,-./:=@  letters digits _~
    static NSCharacterSet URLQueryAllowedCharacterSet();     // !$&'()*+,-./:;=?@  letters digits _~
    static NSCharacterSet URLFragmentAllowedCharacterSet();  // the same as the query set
    // One path segment: the path set without "/", so a value put into a path
    // cannot add segments.
    static NSCharacterSet URLPathSegmentAllowedCharacterSet();

    // The code points of a UTF-8 text (ill-formed bytes add U+FFFD).
    static NSCharacterSet characterSetWithCharactersInString(std::string_view characters);

    NSCharacterSet invertedSet() const;
    NSCharacterSet setByAddingCharactersInString(std::string_view characters) const;
    NSCharacterSet setByRemovingCharactersInString(std::string_view characters) const;

    bool characterIsMember(char32_t character) const;

    struct Impl;

private:
    explicit NSCharacterSet(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
};
