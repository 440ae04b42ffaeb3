#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "General/Application/AppDelegate.h"
#include "General/Router/ZUNAppEventLog.h"
#include "PlatformTest.h"

class UIViewController;

// A device with its own copy of the app bundle (so each test decides the
// bundle's version, static package and configuration files), the
// static-files server answering "not modified", and a launch through the
// platform's application.
class ShellTest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path bundle() const { return bundle_; }
    // Writes a file into the bundle (relative path).
    void ship(const std::string& relativePath, const std::string& content);
    // Sets the bundle's "CFBundleShortVersionString".
    void setBundleVersion(const std::string& version);
    // The bundle's static package record at that version.
    void setBundleStaticFilesVersion(int version);

    // Launches the app with a new AppDelegate and runs the main loop until
    // it is idle.
    std::shared_ptr<AppDelegate> launch(const Json& options = nullptr);
    // The application's delegate, set up for a launch the test drives itself;
    // the tear-down then waits for that launch's background work too.
    std::shared_ptr<AppDelegate> installDelegate();

    // The steps of one phase, in order.
    static std::vector<std::string> steps(const std::string& phase);
    // "step: status" lines of a phase.
    static std::vector<std::string> stepTable(const std::string& phase);

    // A screen class for the registry: a plain controller that remembers
    // the arguments it was made with.
    static void registerTestScreen(const std::string& className);
    static Json argumentsOf(const std::shared_ptr<UIViewController>& screen);

    std::shared_ptr<AppDelegate> delegate_;

private:
    static void answerStaticFilesNotModified();
    bool launched_ = false;
    std::filesystem::path bundle_;
};
