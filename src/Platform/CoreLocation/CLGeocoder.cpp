#include "Platform/CoreLocation/CLGeocoder.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/CoreLocation/CLError.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {
std::vector<PlatformPlacemarkTable::Entry>& placemarkTable() {
    static std::vector<PlatformPlacemarkTable::Entry> table;
    return table;
}

// The names a table entry may give, with the field each fills.
struct PlacemarkField {
    const char* key;
    std::optional<std::string> CLPlacemark::*field;
};
constexpr PlacemarkField kPlacemarkFields[] = {
    {"name", &CLPlacemark::name},
    {"ISOcountryCode", &CLPlacemark::ISOcountryCode},
    {"country", &CLPlacemark::country},
    {"administrativeArea", &CLPlacemark::administrativeArea},
    {"subAdministrativeArea", &CLPlacemark::subAdministrativeArea},
    {"locality", &CLPlacemark::locality},
    {"subLocality", &CLPlacemark::subLocality},
    {"thoroughfare", &CLPlacemark::thoroughfare},
    {"postalCode", &CLPlacemark::postalCode},
};

bool placemarkRefuse(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}
}  // namespace

std::shared_ptr<CLPlacemark> CLPlacemark::copyAtLocation(const std::shared_ptr<CLLocation>& at) const {
    auto copy = std::make_shared<CLPlacemark>();
    for (const auto& field : kPlacemarkFields) (*copy).*(field.field) = this->*(field.field);
    copy->location = at;
    return copy;
}

CLGeocoder::~CLGeocoder() = default;

void CLGeocoder::reverseGeocodeLocation(const std::shared_ptr<CLLocation>& location, CompletionHandler completion) {
    ZUN_ASSERT_MAIN_THREAD();
    const unsigned long request = ++lastRequest_;
    pending_.push_back(Pending{request, location, std::move(completion)});
    std::weak_ptr<CLGeocoder> weak = self<CLGeocoder>();
    dispatch_async(dispatch_get_main_queue(), bindWeak(weak, &CLGeocoder::answer, request));
}

void CLGeocoder::answer(unsigned long request) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.request == request; });
    if (it == pending_.end()) return;  // cancelled
    Pending pending = std::move(*it);
    pending_.erase(it);
    auto keep = self<CLGeocoder>();
    if (!PlatformReachability::isReachable()) {
        if (pending.completion) pending.completion({}, NSError::errorWithDomain(kCLErrorDomain, kCLErrorNetwork));
        return;
    }
    const PlatformPlacemarkTable::Entry* entry =
        pending.location ? PlatformPlacemarkTable::entryForCoordinate(pending.location->coordinate()) : nullptr;
    if (!entry) {
        if (pending.completion)
            pending.completion({}, NSError::errorWithDomain(kCLErrorDomain, kCLErrorGeocodeFoundNoResult));
        return;
    }
    auto placemark = entry->placemark->copyAtLocation(pending.location);
    if (pending.completion) pending.completion({placemark}, nullptr);
}

void CLGeocoder::cancelGeocode() {
    ZUN_ASSERT_MAIN_THREAD();
    auto cancelled = std::move(pending_);
    pending_.clear();
    auto keep = self<CLGeocoder>();
    for (auto& pending : cancelled)
        if (pending.completion)
            pending.completion({}, NSError::errorWithDomain(kCLErrorDomain, kCLErrorGeocodeCanceled));
}

const std::vector<PlatformPlacemarkTable::Entry>& PlatformPlacemarkTable::entries() {
    return placemarkTable();
}

void PlatformPlacemarkTable::setEntries(std::vector<Entry> entries) {
    ZUN_ASSERT_MAIN_THREAD();
    placemarkTable() = std::move(entries);
}

void PlatformPlacemarkTable::addEntry(Entry entry) {
    ZUN_ASSERT_MAIN_THREAD();
    placemarkTable().push_back(std::move(entry));
}

const PlatformPlacemarkTable::Entry* PlatformPlacemarkTable::entryForCoordinate(CLLocationCoordinate2D coordinate) {
    const Entry* nearest = nullptr;
    double nearestDistance = 0;
    for (const auto& entry : placemarkTable()) {
        if (!entry.placemark) continue;
        const double distance = PlatformCoordinateDistance(entry.coordinate, coordinate);
        if (distance > entry.radius) continue;
        if (!nearest || distance < nearestDistance) {
            nearest = &entry;
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::optional<std::vector<PlatformPlacemarkTable::Entry>> PlatformPlacemarkTable::entriesFromJSON(const Json& table,
                                                                                                  std::string* error) {
    if (!table.is_array()) {
        placemarkRefuse(error, "the placemark table must be a JSON array of places");
        return std::nullopt;
    }
    std::vector<Entry> entries;
    for (size_t i = 0; i < table.size(); ++i) {
        const Json& place = table[i];
        const std::string where = "place " + std::to_string(i + 1);
        if (!place.is_object()) {
            placemarkRefuse(error, where + " is not an object");
            return std::nullopt;
        }
        auto number = [&](const char* key) -> std::optional<double> {
            auto it = place.find(key);
            if (it == place.end() || !it->is_number()) return std::nullopt;
            const double value = it->get<double>();
            return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
        };
        const auto latitude = number("latitude"), longitude = number("longitude");
        if (!latitude || !longitude || !CLLocationCoordinate2DIsValid({*latitude, *longitude})) {
            placemarkRefuse(error, where + " needs a valid \"latitude\" and \"longitude\"");
            return std::nullopt;
        }
        Entry entry;
        entry.coordinate = CLLocationCoordinate2DMake(*latitude, *longitude);
        if (place.contains("radius")) {
            const auto radius = number("radius");
            if (!radius || *radius <= 0) {
                placemarkRefuse(error, where + ": \"radius\" must be a positive number of metres");
                return std::nullopt;
            }
            entry.radius = *radius;
        }
        entry.placemark = std::make_shared<CLPlacemark>();
        for (const auto& [key, value] : place.items()) {
            if (key == "latitude" || key == "longitude" || key == "radius") continue;
            const PlacemarkField* field = nullptr;
            for (const auto& candidate : kPlacemarkFields)
                if (key == candidate.key) field = &candidate;
            if (!field) {
                placemarkRefuse(error, where + ": unknown field \"" + key + "\"");
                return std::nullopt;
            }
            if (!value.is_string()) {
                placemarkRefuse(error, where + ": \"" + key + "\" must be a text");
                return std::nullopt;
            }
            (*entry.placemark).*(field->field) = value.get<std::string>();
        }
        entry.placemark->location =
            std::make_shared<CLLocation>(entry.coordinate, 0, 0, -1, NSDate::dateWithTimeIntervalSince1970(0));
        entries.push_back(std::move(entry));
    }
    return entries;
}
