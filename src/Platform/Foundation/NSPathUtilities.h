#pragma once
#include <string>
#include <vector>

// The app's places on disk, all inside the sandbox's app container
// (PlatformSandbox::containerPath()):
//
//   NSHomeDirectory()            <container>
//   NSDocumentDirectory          <container>/Documents
//   NSLibraryDirectory           <container>/Library
//   NSDocumentationDirectory     <container>/Library/Documentation
//   NSApplicationSupportDirectory <container>/Library/Application Support
//   NSCachesDirectory            <container>/Library/Caches
//   NSTemporaryDirectory()       <container>/tmp/  (with the trailing slash)
enum NSSearchPathDirectory : unsigned long {
    NSLibraryDirectory = 5,
    NSDocumentationDirectory = 8,
    NSDocumentDirectory = 9,
    NSCachesDirectory = 13,
    NSApplicationSupportDirectory = 14,
};

enum NSSearchPathDomainMask : unsigned long {
    NSUserDomainMask = 1,
};

std::string NSHomeDirectory();
std::string NSTemporaryDirectory();
// One path for the user domain (none for other domains); with expandTilde
// false the path starts with "~" standing for the home directory.
std::vector<std::string> NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
                                                             NSSearchPathDomainMask domainMask, bool expandTilde);
