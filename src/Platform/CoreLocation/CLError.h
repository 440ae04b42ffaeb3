#pragma once

// The domain and codes of location errors.
inline constexpr const char* kCLErrorDomain = "kCLErrorDomain";

enum CLError : long {
    // No location could be found (for now).
    kCLErrorLocationUnknown = 0,
    // The user (or the device's settings) denied location services.
    kCLErrorDenied = 1,
    // The network is unavailable (geocoding).
    kCLErrorNetwork = 2,
    kCLErrorGeocodeFoundNoResult = 8,
    kCLErrorGeocodeFoundPartialResult = 9,
    kCLErrorGeocodeCanceled = 10,
};
