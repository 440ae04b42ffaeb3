/*
 * Serialises test records to JSON text and writes them where the installed package is read from,
 * with three wrappers that nest an array under its file's key. The lowest-level writer takes raw
 * text, so a test can also store malformed content.
 */
#pragma once
// Writes the PRXE game-data files into the installed static-files package of
// the test's sandbox.

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/Json.h"

namespace PRXEGameDataFiles {

inline void install(const std::string& relativePath, const std::string& content) {
    const std::filesystem::path file = std::filesystem::path(ZUNStaticFilesManager::manager()->path()) / relativePath;
    std::filesystem::create_directories(file.parent_path());
    // Opening truncates an earlier file, and the temporary stream closes when the statement ends,
    // so a later read sees the whole text.
    std::ofstream(file, std::ios::binary) << content;
}

inline void installHeroes(const Json& heroes) {
    install("u9-res/game/prxe/heroes.json", Json{{"heroes", heroes}}.dump());
}
inline void installSkills(const Json& skills) {
    install("u9-res/game/prxe/skills.json", Json{{"skills", skills}}.dump());
}
inline void installGroups(const Json& groups) {
    install("u9-res/game/prxe/groups.json", Json{{"groups", groups}}.dump());
}

}  // namespace PRXEGameDataFiles
