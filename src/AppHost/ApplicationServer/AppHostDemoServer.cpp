#include "AppHost/ApplicationServer/AppHostDemoServer.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

AppHostDemoServer::AppHostDemoServer(const fs::path& fixtures) {
    std::error_code error;
    if (!fs::is_directory(fixtures, error))
        throw std::runtime_error("demo fixtures: " + fixtures.string() + " is not a folder");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(fixtures)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) loadFixtureFile(file);
}

void AppHostDemoServer::loadFixtureFile(const fs::path& file) {
    std::ifstream in(file);
    const Json content = Json::parse(in, nullptr, false);
    auto fail = [&](const std::string& why) { throw std::runtime_error("demo fixture " + file.string() + ": " + why); };
    if (!in || content.is_discarded()) fail("not JSON");
    const Json routes = content.is_array() ? content : Json::array({content});
    for (const auto& route : routes) {
        if (!route.is_object()) fail("a route is not an object");
        const auto method = route.find("method");
        const auto path = route.find("path");
        const auto answer = route.find("answer");
        if (method == route.end() || !method->is_string() || method->get<std::string>().empty())
            fail("a route has no \"method\" text");
        if (path == route.end() || !path->is_string() || path->get<std::string>().rfind('/', 0) != 0)
            fail("a route has no \"path\" starting with \"/\"");
        if (answer == route.end() || !answer->is_object()) fail("a route has no \"answer\" object");
        server_.answer(method->get<std::string>(), path->get<std::string>(), *answer);
        ++routeCount_;
    }
}
