#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/Foundation/PlistValue.h"

// XML property lists (the format of Info.plist, the bundle configuration and
// the user-defaults file), read with libxml2.
//
// Dates are written as "YYYY-MM-DDTHH:MM:SSZ" in UTC, with a fraction of a
// second (".25") only when the date has one; data as Base64. Reading refuses
// anything that is not a well-formed property list (unknown elements, a key
// without a value, bad numbers, dates or Base64, entity references, nesting
// deeper than 512 levels) with an error of code
// NSPropertyListReadCorruptError; it never stops the process.
class PropertyList {
public:
    static std::optional<PlistValue> read(std::string_view xml, NSErrorPtr* error = nullptr);
    static std::optional<PlistValue> readFile(const std::string& path, NSErrorPtr* error = nullptr);

    // None (error NSPropertyListWriteInvalidError) when the value is not
    // isValid().
    static std::optional<std::string> xmlString(const PlistValue& value, NSErrorPtr* error = nullptr);
    // Written atomically (temporary file, then rename), flushed to the disk
    // first when durability says so.
    static bool writeFile(const PlistValue& value, const std::string& path, NSErrorPtr* error = nullptr,
                          PlatformFileIO::Durability durability = PlatformFileIO::Durability::Renamed);
};
