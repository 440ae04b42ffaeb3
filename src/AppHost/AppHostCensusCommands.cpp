// The app host's census of every tap ("census") and its screen lint ("lint").
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>

#include "AppHost/AppHost.h"
#include "AppHost/AppHostCensus.h"
#include "AppHost/AppHostLint.h"
#include "AppHost/ApplicationServer/AppHostDemoServer.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"

namespace {
// The counts of the findings per kind, every kind named.
std::string censusLintCounts(const std::vector<AppHostLintFinding>& findings) {
    std::map<std::string, std::size_t> counts;
    for (const auto& finding : findings) ++counts[finding.kind];
    std::string text;
    for (const auto& kind : AppHostLint::kinds())
        text += (text.empty() ? "" : ", ") + kind + " " + std::to_string(counts[kind]);
    return std::to_string(findings.size()) + " findings: " + text;
}
}  // namespace

void AppHost::addCensusCommands() {
    commands_.add("lint", "lint", [](const std::vector<std::string>& args) {
        if (!args.empty()) throw std::invalid_argument("expected nothing after lint");
        auto window = UIWindow::keyWindow();
        if (!window) throw std::runtime_error("no key window");
        NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
        const auto screen = PlatformVisibleViewController(window);
        const UIViewController* shown = screen.get();
        std::string text = "screen: " + (shown ? PlatformClassName(typeid(*shown)) : std::string("none"));
        const auto findings = AppHostLint::lint(window);
        for (const auto& finding : findings) text += "\n" + AppHostLint::line(finding);
        return AppHostCommands::Result{true, false, text + "\nlint: " + censusLintCounts(findings)};
    });

    commands_.add("census", "census [DEPTH] [pictures FOLDER]", [this](const std::vector<std::string>& args) {
        if (!launched_) throw std::runtime_error("the app is not launched (use \"launch\" first)");
        int depth = 4;
        std::optional<std::filesystem::path> folder;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "pictures" && i + 1 < args.size()) {
                folder = args[++i];
                if (folder->is_relative()) folder = PlatformSandbox::root() / *folder;
                continue;
            }
            std::size_t used = 0;
            try {
                depth = std::stoi(args[i], &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != args[i].size() || depth < 0 || depth > 20)
                throw std::invalid_argument("not a depth from 0 to 20: " + args[i]);
        }
        AppHostCensus::Services services;
        services.advance = [this](double seconds) { advance(seconds); };
        services.waitIdle = [this] { waitIdle(kWaitIdleTimeout); };
        if (demoServer_) {
            auto* server = &demoServer_->server();
            services.requestCount = [server] { return server->requestCount(); };
            services.requestsFrom = [server](std::size_t from) {
                std::vector<std::string> asked;
                const auto requests = server->requests();
                for (std::size_t i = from; i < requests.size(); ++i)
                    asked.push_back(requests[i].method + " " + requests[i].path);
                return asked;
            };
        }
        services.loggedIn = application_.loggedIn;
        if (folder) {
            services.picture = [this, folder](const std::string& screen) {
                auto window = UIWindow::keyWindow();
                auto picture = window ? PlatformScreenPictureOfWindow(window) : nullptr;
                if (picture) pictures_.write(picture, *folder / (screen + ".png"), screen, std::nullopt);
            };
        }
        std::string text;
        if (application_.loggedIn) text = application_.loggedIn() ? "census: logged in" : "census: logged out";
        const auto print = [&text](const std::string& line) { text += (text.empty() ? "" : "\n") + line; };
        const std::size_t missed = demoServer_ ? demoServer_->misses().size() : 0;
        AppHostCensus census(std::move(services), depth);
        const auto figures = census.run(print);
        print(AppHostCensus::summary(figures));
        // What the demo's fixtures lack for the screens reached.
        if (demoServer_) {
            const auto misses = demoServer_->misses();
            print("census: the demo server had no answer for " + std::to_string(misses.size() - missed) + " requests");
            for (std::size_t i = missed; i < misses.size(); ++i) print("  no answer: " + misses[i]);
        }
        return AppHostCommands::Result{true, false, text};
    });
}
