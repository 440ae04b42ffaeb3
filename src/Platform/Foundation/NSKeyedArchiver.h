#pragma once
#include <optional>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/PlistValue.h"

// Keyed archives of property-list values: the object graph the platform's
// keyed archiver writes ("$archiver" "NSKeyedArchiver", "$version" 100000,
// "$top" with the root's reference, "$objects" starting with "$null"), stored
// as an XML property list. Dictionaries become NSDictionary objects
// ("NS.keys" / "NS.objects"), arrays NSArray objects ("NS.objects"); texts,
// numbers, booleans and data are stored as themselves, each distinct value
// once. Dates are not archived (nothing here needs them): a value holding one
// cannot be archived.
//
// Reading is for data from anywhere (another app's pasteboard item): it
// accepts exactly that graph with the classes NSDictionary, NSArray, NSString
// and NSData (and their mutable kinds) and refuses anything else (other
// classes, a reference out of range or to "$null" inside a collection, a
// dictionary key that is not a text, a cycle, nesting deeper than 128 levels, more than
// 200000 values once shared references are expanded)
// with none; it never stops the process.
class NSKeyedArchiver {
public:
    // `archivedDataWithRootObject:`. None when the value holds a date or is
    // not PlistValue::isValid().
    static std::optional<NSData> archivedDataWithRootObject(const PlistValue& root);
};

class NSKeyedUnarchiver {
public:
    // `unarchiveObjectWithData:`: the root object, or none.
    static std::optional<PlistValue> unarchiveObjectWithData(const NSData& data);
};
