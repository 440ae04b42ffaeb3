#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One name-value pair of a URL query ("name=value"); a pair without "=" has
// no value.
struct NSURLQueryItem {
    std::string name;
    std::optional<std::string> value;

    friend bool operator==(const NSURLQueryItem&, const NSURLQueryItem&) = default;
};

// A URL reference (RFC 3986), kept as a value. The parts are kept exactly as
// written (percent escapes and all) and offered decoded where the platform
// decodes them. Text that is not a URL gives no URL: see URLWithString.
//
// A URL made relative to a base is resolved when it is made (RFC 3986
// section 5.2); it keeps no link to its base.
class NSURL {
public:
    // None for text that is not a URL reference:
    // - a character outside the URL characters of RFC 3986 (spaces, control
    //   characters, non-ASCII, and any of "<>\^`{|}) unescaped;
    // - "%" not followed by two hex digits;
    // - a second "#", or "[" / "]" anywhere but around an IP-literal host;
    // - an authority with more than one "@", or a port that is not a decimal
    //   number up to 65535;
    // - the empty text without a base.
    // Text before the first ":" that is not a valid scheme makes the whole text
    // a relative path. With a base, the text is resolved against it (RFC 3986
    // section 5.2, strict: a reference with a scheme is taken as it is).
    static std::optional<NSURL> URLWithString(std::string_view text,
                                              const std::optional<NSURL>& baseURL = std::nullopt);

    // A "file" URL of a file-system path, escaped with the path characters
    // (URLPathAllowedCharacterSet). A relative path is taken from the current
    // directory. The URL ends in "/" when the path ends in "/" or names an
    // existing directory (first form) or when isDirectory is set (second form).
    static NSURL fileURLWithPath(std::string_view path);
    static NSURL fileURLWithPath(std::string_view path, bool isDirectory);

    // The whole URL text; for a URL made without a base, exactly the text it
    // was made of. It always reads back as the same URL: where a resolved or
    // appended path would change its meaning in the text (a path starting
    // with "//" without an authority, a first segment that would read as a
    // scheme without a scheme), the path is kept with "/." or "./" in front, as RFC 3986
    // section 5.3 writes it.
    const std::string& absoluteString() const { return absoluteString_; }

    const std::optional<std::string>& scheme() const { return scheme_; }
    // Percent-decoded, without the brackets of an IP literal; none when the
    // URL has no authority or its host is empty.
    std::optional<std::string> host() const;
    std::optional<int> port() const { return port_; }
    // The user and password of the authority ("user:password@"), percent-decoded.
    std::optional<std::string> user() const;
    std::optional<std::string> password() const;

    // The path percent-decoded as UTF-8, without a trailing "/" (unless the
    // path is "/" alone). When the escapes do not decode to UTF-8 the path is
    // answered as written.
    std::string path() const;
    // The path exactly as written, escapes kept ("" when there is none).
    const std::string& percentEncodedPath() const { return path_; }
    // The query exactly as written, without "?"; none without "?". An empty
    // query ("?" alone) is the empty text.
    const std::optional<std::string>& query() const { return query_; }
    // The fragment exactly as written, without "#".
    const std::optional<std::string>& fragment() const { return fragment_; }

    // The last segment of path(): "/" for the root, "" for an empty path.
    std::string lastPathComponent() const;
    // What follows the last "." of lastPathComponent (a leading "." starts no
    // extension); "" when there is none.
    std::string pathExtension() const;
    // The path with one more segment: the component is escaped with the path
    // characters ("/" inside it is kept) and joined with one "/". Query and
    // fragment are kept.
    NSURL URLByAppendingPathComponent(std::string_view component) const;

    // The URL with the dot segments of its path removed (RFC 3986 section
    // 5.2.4), as a server resolves the path it is asked for: "/a/./b/../c"
    // is "/a/c", and "/a/.." is "/". A segment counts as "." or ".." whether
    // its dots are written plainly or percent-encoded ("%2e", "%2E", ".%2e",
    // …), as web engines and servers read them; nothing else is decoded.
    // Only a path that starts with "/" is changed; scheme, authority, query
    // and fragment are kept.
    NSURL standardizedURL() const;

    bool isFileURL() const;

    // The query split at "&" and each piece at its first "=", names and values
    // percent-decoded ("+" stays "+"; a piece that does not decode is kept as
    // written); none without a query.
    std::optional<std::vector<NSURLQueryItem>> queryItems() const;

    friend bool operator==(const NSURL& a, const NSURL& b) { return a.absoluteString_ == b.absoluteString_; }

    struct Parts;

private:
    NSURL() = default;
    static std::optional<NSURL> fromParts(Parts parts);

    std::optional<std::string> scheme_;
    std::optional<std::string> authority_;
    std::optional<std::string> userInfo_;
    std::string host_;  // as written, brackets included
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
    std::string absoluteString_;
};
