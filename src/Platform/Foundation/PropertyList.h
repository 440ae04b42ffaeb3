#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/Foundation/PlistValue.h"

// XML property lists (the format of Info.plist, the bundle configuration and
// the user-defaults file), read with libxml2.
//
// Dates are written as "YYYY-MM-DDTHH:MM:SSZ" in UTC, with a fraction of a
// second (".25") only when the date has one, in as many digits as it takes
// to read back the same time exactly; reals in the shortest text that reads
// back the same; data as Base64. Whatever the writer writes, the reader
// reads back equal, and whatever the reader reads, the writer can write:
// dates are years 0001 to 9999 with seconds 00 to 59. Reading refuses
// anything that is not a well-formed property list (unknown elements, a key
// without a value, bad numbers, dates or Base64, entity references, nesting
// deeper than 512 levels) with an error of code
// NSPropertyListReadCorruptError; it never stops the process.
class PropertyList {
public:
    static std::optional<PlistValue> read(std::string_view xml, NSErrorPtr* error = nullptr);
    static std::optional<PlistValue> readFile(const std::string& path, NSErrorPtr* error = nullptr);
    // A dictionary document read entry by entry, for a store that must not
    // lose every entry to one bad value: an entry of the top-level dictionary
    // that cannot be read (a bad value, a key without a value, a stray
    // element) is left out and its key (or "<element>") put in skippedKeys.
    // None when the text is not well-formed XML or holds no top-level
    // dictionary.
    static std::optional<PlistValue> readDictionaryKeepingReadableEntries(std::string_view xml,
                                                                          std::vector<std::string>& skippedKeys,
                                                                          NSErrorPtr* error = nullptr);

    // None (error NSPropertyListWriteInvalidError) when the value is not
    // isValid().
    static std::optional<std::string> xmlString(const PlistValue& value, NSErrorPtr* error = nullptr);
    // Written atomically (temporary file, then rename), flushed to the disk
    // first when durability says so.
    static bool writeFile(const PlistValue& value, const std::string& path, NSErrorPtr* error = nullptr,
                          PlatformFileIO::Durability durability = PlatformFileIO::Durability::Renamed);
};
