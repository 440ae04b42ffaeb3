/*
 * Looks programs up in the folders of PATH plus three system folders, and turns a failed lookup or
 * a false flag into a skip or a fatal failure of the running test. The require functions share one
 * reporter, which reads the CI variable at the moment it reports. Reporting does not unwind the
 * caller, so they also answer empty or false for the test to act on.
 */
#include "TestRequirements.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace {

// Records the outcome of a missing requirement on the running test. The
// assertion macros return from the function they are written in, so each
// stands in a lambda of its own.
void testRequirementMissing(const std::string& what) {
    if (testRequirementsAreMandatory()) {
        [&] { FAIL() << what << " (CI=true: a missing requirement fails the test)"; }();
    } else {
        [&] { GTEST_SKIP() << what; }();
    }
}

}  // namespace

bool testRequirementsAreMandatory() {
    const char* ci = std::getenv("CI");
    // Exact match: "1" or "TRUE" still leads to skips.
    return ci && std::string_view(ci) == "true";
}

std::optional<fs::path> findTool(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    std::string folders = std::getenv("PATH") ? std::getenv("PATH") : "";
    folders += ":/usr/local/sbin:/usr/sbin:/sbin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        // The last entry has no colon after it, so find gives npos and min cuts that to the size.
        // For "/a:/b" the starts are 0, 3 and 6, and 6 is past the size of 5, which ends the loop.
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty()) continue;  // an empty entry (the working folder) is not searched
        const fs::path candidate = fs::path(folder) / std::string(name);
        std::error_code error;
        // With the error_code overload a folder that does not exist is simply no match instead of
        // an exception. The regular-file check keeps out directories, which can pass X_OK too.
        if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

std::string toolCommand(std::string_view name) {
    const auto path = findTool(name);
    return path ? path->string() : std::string(name);
}

std::optional<fs::path> requireTool(std::string_view name) {
    auto path = findTool(name);
    if (!path)
        testRequirementMissing(std::string(name) + " is not installed (not found on PATH); scripts/setup installs it");
    return path;
}

bool requireTools(std::initializer_list<std::string_view> names) {
    std::string missing;
    for (const auto name : names) {
        // Gathers the names first so that one report covers them: "a", then "a, b".
        if (!findTool(name)) missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    if (missing.empty()) return true;
    testRequirementMissing(missing + " not installed (not found on PATH); scripts/setup installs them");
    return false;
}

bool requireCapability(bool present, std::string_view missing) {
    if (!present) testRequirementMissing(std::string(missing));
    return present;
}
