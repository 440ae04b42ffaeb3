#pragma once
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// What a test needs of the machine besides the build: a program scripts/setup
// installs (prosody, dnsmasq, ejabberd, the openssl tool), a tmpfs it may
// mount, an EGL driver. Where it is missing, the test is skipped with the
// reason; in CI (the environment variable CI is "true") it fails instead:
// CI's machine is set up by scripts/setup, so a missing piece there is a
// broken set-up, and skips would hide the coverage it lost.
//
// Call them from a test body or a fixture's SetUp and return when they answer
// nothing or false: the skip (or, in CI, the fatal failure) is recorded on the
// running test, so a test whose SetUp returned that way does not run its body.
// A derived fixture's SetUp checks what the base left (a null server, say).
//
//   const auto prosody = requireTool("prosody");
//   if (!prosody) return;
//   if (!requireCapability(disk.mounted(), "a small tmpfs (mounting is not permitted here)")) return;

// CI=true: missing requirements fail the test.
bool testRequirementsAreMandatory();

// The program's path: the first executable file of that name in a folder of
// PATH, then in /usr/local/sbin, /usr/sbin and /sbin (where Debian installs
// daemons such as dnsmasq, and which a user's PATH leaves out). None when no
// folder has it: a program taken off PATH counts as missing.
std::optional<std::filesystem::path> findTool(std::string_view name);
// For a command line: findTool's path, or the bare name when it finds none
// (starting it then fails, which the caller reports).
std::string toolCommand(std::string_view name);

// findTool, recording a skip or failure ("<name> is not installed ...") when
// the program is missing.
[[nodiscard]] std::optional<std::filesystem::path> requireTool(std::string_view name);
// Every one of the programs (each missing one named).
[[nodiscard]] bool requireTools(std::initializer_list<std::string_view> names);
// Anything else the machine may lack: records a skip or failure with `missing`
// (what is not there, and why when known) unless present.
[[nodiscard]] bool requireCapability(bool present, std::string_view missing);
