#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreLocation/CLLocation.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"

// A place: its names, from the country down to the street. Absent names are
// none.
class CLPlacemark : public NSObject {
public:
    std::shared_ptr<CLLocation> location;
    std::optional<std::string> name;
    std::optional<std::string> ISOcountryCode;
    std::optional<std::string> country;
    std::optional<std::string> administrativeArea;
    std::optional<std::string> subAdministrativeArea;
    std::optional<std::string> locality;
    std::optional<std::string> subLocality;
    std::optional<std::string> thoroughfare;
    std::optional<std::string> postalCode;
    // (Each name is listed in the table of names in CLGeocoder.cpp, which
    // copies and reads them.)

    // A copy whose location is the one given.
    std::shared_ptr<CLPlacemark> copyAtLocation(const std::shared_ptr<CLLocation>& at) const;
};

// Turns locations into placemarks. There is no network geocoder: the answers
// come from PlatformPlacemarkTable, which tests and the app host fill.
//
// reverseGeocodeLocation answers on a later turn of the main loop: the
// placemark of the table's entry nearest the location among those whose
// radius reaches it, located at the location asked about; none with
// (kCLErrorDomain, kCLErrorGeocodeFoundNoResult) when no entry reaches it;
// none with kCLErrorNetwork while the network is unreachable
// (PlatformReachability). cancelGeocode answers the requests under way with
// kCLErrorGeocodeCanceled at once. Main thread only.
class CLGeocoder : public NSObject {
public:
    using CompletionHandler =
        std::function<void(const std::vector<std::shared_ptr<CLPlacemark>>& placemarks, const NSErrorPtr& error)>;

    ~CLGeocoder() override;

    void reverseGeocodeLocation(const std::shared_ptr<CLLocation>& location, CompletionHandler completion);
    void cancelGeocode();
    bool isGeocoding() const { return !pending_.empty(); }

private:
    void answer(unsigned long request);

    struct Pending {
        unsigned long request;
        std::shared_ptr<CLLocation> location;
        CompletionHandler completion;
    };
    std::vector<Pending> pending_;
    unsigned long lastRequest_ = 0;
};

// The places reverse geocoding knows: each entry a placemark, the point it
// stands at and how far around it reaches. Main thread only.
class PlatformPlacemarkTable {
public:
    struct Entry {
        CLLocationCoordinate2D coordinate;
        CLLocationDistance radius = kDefaultRadius;
        std::shared_ptr<CLPlacemark> placemark;
    };
    static constexpr CLLocationDistance kDefaultRadius = 1000;

    static const std::vector<Entry>& entries();
    static void setEntries(std::vector<Entry> entries);
    static void addEntry(Entry entry);
    // The entry nearest the coordinate among those that reach it; null when
    // none does.
    static const Entry* entryForCoordinate(CLLocationCoordinate2D coordinate);

    // A table written as JSON: an array of objects with "latitude" and
    // "longitude" (numbers, valid coordinates), "radius" (metres, positive;
    // default kDefaultRadius) and the placemark's names as texts under their
    // field names ("name", "ISOcountryCode", "country", "administrativeArea",
    // "subAdministrativeArea", "locality", "subLocality", "thoroughfare",
    // "postalCode"). Anything else is refused: none, with the reason in
    // *error.
    static std::optional<std::vector<Entry>> entriesFromJSON(const Json& table, std::string* error = nullptr);
};
