#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"

// Stand-in for the maker's messenger app installed on the same device. Apps
// hand it messages the way the messenger's share SDK does: a keyed archive of
// one root dictionary in the general pasteboard's item of type
// "pasteBoardDataType" (the message under "dictInfoData", the senders'
// registration infos under "dictInfoApp"), then a URL with one of its schemes
// ("lumo", "lumoopenapi", "lumooauth", "lumofav"). It records every URL it
// was opened with and the root dictionary it found, takes the message off the
// pasteboard as the messenger does, and can answer back: it writes its answer
// into the pasteboard's root dictionary and opens the app's URL
// ("<app id>://product=lumo") through the application's open-URL path, as the
// system does when another app opens this one.
//
// It knows the exchange only from the pasteboard and the URLs, never from the
// SDK's classes, so tests use it as an independent check of what the app
// writes. Main thread only.
class PlatformLumoMessengerApp {
public:
    // The messenger's own id on the exchange (its answers come "from" it) and
    // its bundle identifier (the source application of the URLs it opens).
    static constexpr const char* messengerAppID = "lumoopenapi";
    static constexpr const char* bundleIdentifier = "com.lumo.messenger";

    struct Delivery {
        std::string url;  // as opened
        Json root;        // the pasteboard's root dictionary at that moment (JSON binaries for data); null when none
        // The message ("dictInfoData"), or null.
        const Json& message() const;
    };

    // Installs the messenger: the shared application can open its schemes
    // from now on. Installing again replaces the earlier stand-in.
    static std::shared_ptr<PlatformLumoMessengerApp> install();
    // Removes its schemes: canOpenURL and openURL answer false again.
    void uninstall();

    const std::vector<Delivery>& deliveries() const { return deliveries_; }

    // Answers the last message it received (a send request, type 1, or an
    // authorisation request, type 5) with the matching response (type 3 or 6),
    // `code` (0 sent, -2 cancelled by the user, any other a failure) and an
    // optional description, addressed to the request's sender. Answers what
    // the app's open-URL handling answered; false when there is nothing to
    // answer or the answer cannot be written.
    bool answerLastRequest(std::int64_t code, const std::optional<std::string>& errDescription = std::nullopt);
    // Writes any message dictionary into the pasteboard's root dictionary and
    // opens the URL with that scheme (the receiving app's id).
    bool sendToApp(const std::string& appScheme, const Json& message);

private:
    bool receive(const std::string& url);

    std::vector<Delivery> deliveries_;
    Json lastRequest_;
    bool installed_ = false;
};
