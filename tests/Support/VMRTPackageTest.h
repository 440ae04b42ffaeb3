/*
 * Prepares a bundle folder and the static files manager's package folder before each test body,
 * then lets the test put JSON files into either. Both ways of adding a file go through one writer
 * and differ only in the root they start from, so the same relative path can hold different
 * content in the package and in the bundle.
 */
#pragma once
// A sandbox whose static-files package and bundle copy the tests fill, and
// small builders of skill and talent files.

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "PlatformTest.h"

class VMRTPackageTest : public PlatformTest {
protected:
    // The base SetUp runs first because sandboxRoot() is needed right after it. The bundle path is
    // set before the manager is asked for its folder.
    void SetUp() override {
        PlatformTest::SetUp();
        bundle_ = sandboxRoot() / "bundle";
        std::filesystem::create_directories(bundle_ / "static");
        // copy_file throws when the target already exists, so this relies on a new bundle folder
        // for each test.
        std::filesystem::copy_file(std::filesystem::path(ZUN_TEST_RESOURCES_DIR) / "Info.plist",
                                   bundle_ / "Info.plist");
        PlatformSandbox::setBundlePath(bundle_);
        installed_ = ZUNStaticFilesManager::manager()->path();
        std::filesystem::create_directories(installed_);
    }

    static void write(const std::filesystem::path& file, const std::string& content) {
        std::filesystem::create_directories(file.parent_path());
        // Opening truncates, so a second write to the same path replaces the first. The temporary
        // stream closes at the end of the statement, so the content has left its buffer when write
        // returns.
        std::ofstream(file, std::ios::binary) << content;
    }
    void install(const std::string& relativePath, const Json& content) {
        write(installed_ / relativePath, content.dump());
    }
    void ship(const std::string& relativePath, const Json& content) {
        write(bundle_ / "static" / relativePath, content.dump());
    }

    // One entry of a skill or talent file.
    static Json entry(const std::string& id, const std::string& name, const std::string& lv, const std::string& reqLv,
                      const std::string& prop = "1", const std::string& reqCul = "") {
        // The level goes in twice: entry("7", "a", "3", "1") has lv "3" and desc_param ["3"].
        // Numbers are held as strings here, except desc.
        return Json{{"id", id},        {"icon", "http://img.lantingmail.com/" + id + ".png"},
                    {"name", name},    {"lv", lv},
                    {"pre", ""},       {"prop", prop},
                    {"req_lv", reqLv}, {"req_cul", reqCul},
                    {"desc", 0},       {"desc_param", Json::array({lv})}};
    }

    std::filesystem::path bundle_;
    std::filesystem::path installed_;
};
