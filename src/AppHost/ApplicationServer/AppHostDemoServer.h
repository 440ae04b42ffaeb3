#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AppHost/ApplicationServer/AppHostDemoSites.h"
#include "AppHost/ApplicationServer/FakeApplicationServer.h"
#include "AppHost/ChatServer/AppHostDemoChat.h"
#include "AppHost/CoinrailServer/FakeCoinrailServers.h"
#include "AppHost/FileUploadService/FakeFileUploadService.h"
#include "AppHost/HTTPServer/FakeHTTPMedia.h"
#include "AppHost/HTTPServer/FakeHTTPServer.h"
#include "AppHost/RecruitmentServer/FakeRecruitmentServer.h"
#include "AppHost/RecruitmentServer/RecruitmentDemoAccount.h"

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
// 404 {"status": "no route"} with kDemoMissingText as the message (what the app
// may show a person), and are noted (misses(), and a line on the standard
// error naming the request).
//
// A route may ask for query items ("query", names to texts): it answers only
// requests whose query carries each of them with that value. Of the routes of
// one method and path, the first (in file order) whose items all match
// answers, else the one that asks for none, else {"status": "no demo answer"}:
//
//   {"method": "GET", "path": "/activities/", "query": {"start": "10"}, "answer": {...}}
//
// A route may also fix the shape of the request's JSON body ("body"), as a
// strict server checks what it is sent: a text names the kind of value
// ("text", "number", "boolean", "array", "object"); an object is an object
// with exactly those fields, each of its shape; an array of one shape is an
// array whose every element has it. A body of another shape gets
// {"status": "invalid request"} naming the first fault (and is noted as a
// miss too):
//
//   {"method": "POST", "path": "/lineups/g10/",
//    "body": {"title": "text", "desc": "text", "lineup": [{"id": "text", "pos": "number"}]},
//    "answer": {"status": "ok"}}
//
// Extra answer headers ("headers", names to texts, such as the server's
// "Date") go with every answer of that method and path (the last route that
// names some sets them).
//
// Dates: a text "{now}", "{now+5d}" or "{now-2h}" (units s, m, h, d) anywhere
// in an answer is sent as the number of seconds since 1970 of the device's
// date when the request is answered, moved by that much.
//
// Pictures: the files of the folder "pictures" beside the fixtures are served
// by a plain picture host on 127.0.0.1 (GET "/pictures/<file name>", without
// the application server's checks, as a picture store serves them); every
// "{pictures}" in an answer's texts becomes that folder's address
// (picturesURL()), as in "{pictures}/hill.png".
//
// A static-files package update is a route with "package" in place of
// "answer":
//
//   {"method": "GET", "path": "/static-resources/",
//    "package": {"version": 2, "folder": "update.package", "download": "/static-resources/package"}}
//
// The folder (relative to the fixture file; its files are never read as
// routes, nor is anything under a folder whose name ends in ".package")
// holds the files the update adds or changes. The route answers a client
// whose "cur_version" is older with the bundle's package record plus those
// files (MD5 digests, as the bundle's record has them) and version, and
// "static resources not modified" otherwise; "download" answers the zip of
// the folder.
//
// Beside it runs the recruitment server (the same FakeRecruitmentServer the
// tests talk to, checking every request's identity headers). Its routes name
// an operation in place of "method" and "path", optionally with the form
// fields a request must carry to get this answer ("when"; the first route of
// the operation that matches answers, a route without "when" matches all):
//
//   {"recruitment": "position/list", "when": {"cityStr": "上海"}, "answer": {"error": false, ...}}
//
// The recruitment server also keeps the demo user's resumes and applications
// (RecruitmentDemoAccount: a resume created is then listed, an application
// made is then in the timeline); the positions one may apply for are those
// the fixtures' "position/list" and "position/introduction" answers hold. A
// fixture route for one of its operations replaces it.
//
// useAsConfiguredHost also names it as the bundle configuration's
// "RecruitmentHost".
//
// The login SDK's two servers run beside them too (the same strict
// FakeCoinrailSDKServer and FakeCoinrailAccountServer the tests talk to), with
// one mail account, the demo account below, and any phone number: the account
// server logs a number in with the SMS code (new numbers become accounts), and
// the SDK server learns each account it logs in as a user of its own
// (kDemoPhoneUidPrefix and the number's last seven digits, named by the
// number), as the publisher's SDK server knows the account system's users, so
// the phone login reaches the logged-in state. useAsConfiguredHost names them as
// the "ServerHost" and "PassmereBaseURL" of the configuration's
// "CorvaneCoinrail" dictionary, so the app's login screens log in there. What
// the application server answers the logged-in user (the profile at
// "/shortcut/user-info/", say) are fixture routes like any other.
//
// The file service runs beside them as well (the tests' FakeFileUploadService):
// useAsConfiguredHost names it as the configuration's file service, and it
// takes uploads with the token kDemoUploadToken, which the fixtures' token
// route hands out. A picture uploaded is then served from there.
//
// The app's fixed outside hosts (the about and legal pages' host, the
// recruitment sites, the publisher's picture store) answer from the folder
// "sites" beside the fixtures once useAsConfiguredHost ran (AppHostDemoSites),
// until the server goes.
//
// The chat server runs beside them too (AppHostDemoChat), from the fixtures'
// "chat" entries: useAsConfiguredHost starts it for the chat domain the
// bundle's configuration names ("WrenletDomainName"), with a throw-away
// certificate for that domain.
class AppHostDemoServer {
public:
    // The demo's mail account on the login SDK's server.
    static constexpr const char* kDemoMailAccount = "demo@lantingmail.com";
    static constexpr const char* kDemoMailPassword = "lanting2026";
    static constexpr const char* kDemoUid = "80012026";
    static constexpr const char* kDemoNickname = "温泉旅人";
    // The SDK user of a phone number logged in: this and the number's last
    // seven digits.
    static constexpr const char* kDemoPhoneUidPrefix = "8";
    // The upload token the file service accepts; the fixtures' token route
    // ("/filepicker/gen-token/type/image") hands it out.
    static constexpr const char* kDemoUploadToken = "demo-upload-token";
    // The message of the answer to a request no fixture answers.
    static constexpr const char* kDemoMissingText = "演示服务器暂时没有这项内容";

    // Starts the server and loads the fixtures; throws std::runtime_error
    // naming the file and the fault when a fixture cannot be read.
    explicit AppHostDemoServer(const std::filesystem::path& fixtures);
    // Stops answering the fixed outside hosts.
    ~AppHostDemoServer();
    AppHostDemoServer(const AppHostDemoServer&) = delete;
    AppHostDemoServer& operator=(const AppHostDemoServer&) = delete;

    FakeApplicationServer& server() { return server_; }
    FakeRecruitmentServer& recruitment() { return recruitment_; }
    FakeCoinrailSDKServer& coinrail() { return coinrail_; }
    FakeCoinrailAccountServer& coinrailAccount() { return coinrailAccount_; }
    FakeFileUploadService& files() { return files_; }
    std::size_t routeCount() const { return routeCount_; }
    // The requests no route answered (none, none for their query, or a body
    // of another shape), as "METHOD /path?query: why", in order. Any thread.
    std::vector<std::string> misses() const;
    // "http://127.0.0.1:<port>/pictures".
    std::string picturesURL() const;

    // Makes folder a copy of bundle that names this server as "HOST" (and
    // the servers beside it, above) and makes it the app's bundle (before
    // anything reads the bundle).
    void useAsConfiguredHost(const std::filesystem::path& folder, const std::filesystem::path& bundle);
    // The app bundle the server's copy was made from (empty before
    // useAsConfiguredHost). Any thread.
    std::filesystem::path bundle() const;
    // The chat server once useAsConfiguredHost started it; null before, and
    // when it cannot run (chatFailure() says why then).
    AppHostDemoChat* chat() const { return chat_.get(); }
    const std::string& chatFailure() const { return chatFailure_; }

private:
    void loadFixtureFile(const std::filesystem::path& file);
    void startChat(const std::string& configuration, const std::filesystem::path& folder);
    void addPackageRoute(const std::string& method, const std::string& path, const Json& package,
                         const std::filesystem::path& fixtureFolder);
    Json bundlePackageFiles() const;
    void installRecruitmentRoutes();
    void servePictures(const std::filesystem::path& folder);
    void installRoutes();

    struct Route {
        Json query;  // name -> text, or null
        Json answer;
        Json body;  // the body's shape, or null
        // Answers only once a request of this method and path has been
        // answered by its route (empty: always).
        std::pair<std::string, std::string> after;
        // Answer field -> "METHOD /path": the field as the body that request
        // last sent it (null: the answer as written).
        Json echo;
    };
    // The method and path of every request a route has answered, with the
    // body it came with. Any thread.
    bool wasServed(const std::pair<std::string, std::string>& key) const;
    void markServed(const std::pair<std::string, std::string>& key, const Json& body);
    // The answer with its echoed fields filled in.
    Json echoed(const Route& route) const;
    void noteMiss(const FakeApplicationRequest& request, const std::string& why);
    mutable std::mutex servedMutex_;
    std::vector<std::string> misses_;
    // Held from choosing a request's route until it counts as served, so two
    // requests arriving together never both take a route that waits for
    // nothing when the second should take the one waiting for the first.
    std::mutex choiceMutex_;
    std::map<std::pair<std::string, std::string>, Json> served_;
    // By method and path, in file order.
    std::map<std::pair<std::string, std::string>, std::vector<Route>> routes_;
    std::map<std::pair<std::string, std::string>, FakeApplicationServer::Headers> routeHeaders_;

    struct RecruitmentRoute {
        Json when;  // field name -> text, or null
        Json answer;
    };
    std::map<std::string, std::vector<RecruitmentRoute>> recruitmentRoutes_;

    std::vector<Json> chatEntries_;
    std::unique_ptr<AppHostDemoChat> chat_;
    std::string chatFailure_;

    // The fixed outside hosts' files ("sites"), answered once
    // useAsConfiguredHost made the app's bundle.
    std::shared_ptr<const AppHostDemoSites::Table> sites_;
    std::size_t routeCount_ = 0;
    mutable std::mutex bundleMutex_;
    std::filesystem::path bundle_;
    // Before the servers, so it outlives the requests they answer with it.
    RecruitmentDemoAccount account_{recruitment_};
    // The login SDK's servers answer from their own state; the account
    // server reads the SDK server's devices, so it goes first.
    FakeCoinrailSDKServer coinrail_;
    FakeCoinrailAccountServer coinrailAccount_{coinrail_};
    // Last, so they are destroyed first: their destructors stop the servers
    // and wait for the requests under way, whose routes use the members above.
    FakeFileUploadService files_;
    FakeRecruitmentServer recruitment_;
    FakeApplicationServer server_;
    // The videos the picture host serves in byte ranges.
    std::vector<std::shared_ptr<FakeHTTPMedia>> media_;
    FakeHTTPServer pictures_;
};
