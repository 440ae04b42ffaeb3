#pragma once
// A remote web host served in-process, "http://page.example.com/<path>": the
// body given for the path with status 200, an empty 404 for any other path;
// every address asked for is recorded. Register InProcessWebHost::Protocol
// (NSURLProtocol::registerClass) while a test or benchmark uses it. Header
// only, for the tests and the benchmarks.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/CFNetwork/NSURLProtocol.h"

class InProcessWebHost {
public:
    static constexpr const char* kHost = "page.example.com";

    static void serve(const std::string& path, std::string body) {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().pages[path] = std::move(body);
    }
    // The addresses asked for so far, in order.
    static std::vector<std::string> asked() {
        std::lock_guard<std::mutex> lock(state().mutex);
        return state().asked;
    }
    static void forgetAsked() {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().asked.clear();
    }
    // The pages and what was asked.
    static void clear() {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().pages.clear();
        state().asked.clear();
    }

    class Protocol : public NSURLProtocol {
    public:
        using NSURLProtocol::NSURLProtocol;
        static bool canInitWithRequest(const NSURLRequest& request) {
            return request.URL() && request.URL()->scheme() == "http" && request.URL()->host() == kHost;
        }
        void startLoading() override {
            auto self = this->self<NSURLProtocol>();
            const NSURL url = *request().URL();
            std::string body;
            bool found = false;
            {
                std::lock_guard<std::mutex> lock(state().mutex);
                state().asked.push_back(url.absoluteString());
                auto it = state().pages.find(url.path());
                if (it != state().pages.end()) body = it->second, found = true;
            }
            client()->didReceiveResponse(
                self, std::make_shared<NSHTTPURLResponse>(url, found ? 200 : 404, "HTTP/1.1", NSHTTPHeaderFields{}),
                NSURLCacheStorageNotAllowed);
            client()->didLoadData(self, NSData(body.begin(), body.end()));
            client()->didFinishLoading(self);
        }
        void stopLoading() override {}
    };

private:
    struct State {
        std::mutex mutex;
        std::map<std::string, std::string> pages;
        std::vector<std::string> asked;
    };
    static State& state() {
        static State instance;
        return instance;
    }
};
