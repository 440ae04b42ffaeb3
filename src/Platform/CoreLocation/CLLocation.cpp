#include "Platform/CoreLocation/CLLocation.h"

#include <cmath>
#include <numbers>

bool CLLocationCoordinate2DIsValid(CLLocationCoordinate2D coordinate) {
    return std::isfinite(coordinate.latitude) && std::isfinite(coordinate.longitude) &&
           std::abs(coordinate.latitude) <= 90 && std::abs(coordinate.longitude) <= 180;
}

CLLocationDistance PlatformCoordinateDistance(CLLocationCoordinate2D a, CLLocationCoordinate2D b) {
    constexpr double kEarthRadius = 6371008.8;
    constexpr double kRadians = std::numbers::pi / 180;
    const double lat1 = a.latitude * kRadians, lat2 = b.latitude * kRadians;
    const double dLat = lat2 - lat1, dLon = (b.longitude - a.longitude) * kRadians;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthRadius * std::asin(std::sqrt(std::min(1.0, h)));
}

CLLocation::CLLocation(CLLocationDegrees latitude, CLLocationDegrees longitude)
    : coordinate_{latitude, longitude}, timestamp_(NSDate::date()) {}

CLLocation::CLLocation(CLLocationCoordinate2D coordinate, CLLocationDistance altitude,
                       CLLocationAccuracy horizontalAccuracy, CLLocationAccuracy verticalAccuracy, NSDate timestamp)
    : coordinate_(coordinate),
      altitude_(altitude),
      horizontalAccuracy_(horizontalAccuracy),
      verticalAccuracy_(verticalAccuracy),
      timestamp_(timestamp) {}

CLLocationDistance CLLocation::distanceFromLocation(const CLLocation& other) const {
    return PlatformCoordinateDistance(coordinate_, other.coordinate_);
}
