#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Json.h"

// The districts file of the region picker ("u9-res/districts.json" of the
// static-files package): {"provinces": [{"name", "cities": [entry...]}...]}.
// An entry of a level is a text (a leaf named by itself) or an object with
// "name" and optional "districts" (entries of the next level); an object
// without districts is a leaf. Nothing here trusts the file's shape.
namespace ZUNDistrictsFile {

inline constexpr const char* kRelativePath = "u9-res/districts.json";

// The "provinces" array; none when the bytes are not JSON, not an object or
// have no "provinces" array.
std::optional<Json> provincesFromData(std::string_view data);
// The file below the static-files folder, read and parsed as above.
std::optional<Json> provincesFromFile(const std::string& staticFilesFolder);

// The shown name of an entry: a text itself, an object's "name" when it is a
// text; none otherwise.
std::optional<std::string> nameOfEntry(const Json& entry);
// The entries below an entry under the key ("cities" for a province,
// "districts" deeper); an empty array when missing or not an array.
Json childrenOfEntry(const Json& entry, const char* key);
// A text, or an object whose "districts" is missing or empty.
bool isLeafEntry(const Json& entry);

// The picker's three sections from the file below the folder: the one
// current-location row, the provinces (the first named as the region's first
// name exchanged with the first one) and {"name": "海外地区"}. Only the first
// section when the file cannot be read.
std::vector<Json> pickerSections(const std::string& staticFilesFolder, const std::vector<std::string>& regionNames);

}  // namespace ZUNDistrictsFile
