#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/CFNetwork/NSURLProtocol.h"
#include "Platform/Foundation/NSData.h"

// The app's own fixed outside hosts, served from the demo's fixtures: the
// about and legal pages, the recruitment sites, the publisher's picture store
// name addresses the app has built in (no configuration names them), so the
// demo cannot point them elsewhere as it points "HOST" at its server. The
// folder "sites" beside the fixtures holds one folder per host name
// ("sites/www.lanting.com/apprule/client/about.html"); while a demo server
// runs, a URL protocol answers every http or https request for one of those
// hosts from its folder: 200 with the file (the type by its extension), 404
// for a path the folder does not hold ("/" and a folder's path are its
// "index.html"). Requests for other hosts go to the network as before.
class AppHostDemoSites {
public:
    struct File {
        NSData bytes;
        std::string type;
    };
    // host -> path ("/apprule/client/about.html") -> file.
    using Table = std::map<std::string, std::map<std::string, File>>;

    // The files of every host folder under folder (none when it is missing).
    static Table load(const std::filesystem::path& folder);

    // Answers the hosts of the table from now on (replacing an earlier
    // table); registers the URL protocol the first time. Any thread.
    static void serve(std::shared_ptr<const Table> table);
    // Stops answering them (the table is dropped). Any thread.
    static void stop();
    // The file a request for the host and path gets; none when the host is
    // served but holds no such file, or when the host is not served (see
    // serves()).
    static std::optional<File> file(const std::string& host, const std::string& path);
    static bool serves(const std::string& host);
};

// The URL protocol above.
class AppHostDemoSitesProtocol : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    static bool canInitWithRequest(const NSURLRequest& request);
    void startLoading() override;
    void stopLoading() override {}
};
