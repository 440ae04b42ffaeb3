#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

#include "AppHost/ApplicationServer/FakeApplicationServer.h"

// The app host's demo server: the application server on 127.0.0.1 (the same
// FakeApplicationServer the tests talk to, with its signature and body
// checks) answering from a folder of JSON fixtures.
//
// Every "*.json" file under the folder (in path order; later routes replace
// earlier ones) holds one route or an array of routes:
//
//   {"method": "GET", "path": "/shortcut/user-info/", "answer": {"status": "ok", ...}}
//
// "path" is the raw request path (without the query), matched exactly;
// "answer" is the envelope sent with 200. Requests without a route get
// 404 {"status": "no route"}.
class AppHostDemoServer {
public:
    // Starts the server and loads the fixtures; throws std::runtime_error
    // naming the file and the fault when a fixture cannot be read.
    explicit AppHostDemoServer(const std::filesystem::path& fixtures);

    FakeApplicationServer& server() { return server_; }
    std::size_t routeCount() const { return routeCount_; }

    // Makes folder a copy of bundle that names this server as "HOST" and
    // makes it the app's bundle (before anything reads the bundle).
    void useAsConfiguredHost(const std::filesystem::path& folder, const std::filesystem::path& bundle) const {
        server_.useAsConfiguredHost(folder, bundle);
    }

private:
    void loadFixtureFile(const std::filesystem::path& file);

    FakeApplicationServer server_;
    std::size_t routeCount_ = 0;
};
