#pragma once
#include <cstdint>
#include <string>

#include "Platform/Foundation/NSError.h"

// The checks a downloaded package passes before anything of it is unpacked,
// so that an install or a repair either unpacks every file or none:
// - every check the unpacker makes on the names before it reads an entry's
//   bytes (ZipArchive::checkFileAtPath): names that leave the folder, names
//   too long or too deep for the file system, two entries that clash (a file
//   "a" and a file or folder "a/b"), an entry that clashes with what already
//   stands in the folder (a file where the entry needs a folder, a folder
//   where it needs a file);
// - the entries' declared sizes add up to no more than a bounded multiple of
//   the archive's size (kMaxExpansion, plus kExpansionAllowance) and to no more
//   than the free space of the folder's file system. The unpacker never
//   inflates an entry beyond its declared size (a longer stream fails its
//   checksum), so the declared sizes bound what is written.
namespace ZUNStaticFilesPackageCheck {

inline constexpr std::uint64_t kMaxExpansion = 200;
inline constexpr std::uint64_t kExpansionAllowance = 1u << 20;

// True when the archive at packagePath may be unpacked into folder; false
// with *error naming the problem: the zip helper's error (ZipArchiveErrorDomain)
// for a name, otherwise domain "ZUNStaticFilesPackageErrorDomain".
bool mayUnpack(const std::string& packagePath, const std::string& folder, NSErrorPtr* error = nullptr);

}  // namespace ZUNStaticFilesPackageCheck
