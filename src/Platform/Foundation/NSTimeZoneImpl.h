#pragma once
// Internal to the Foundation sources that hand time zones to ICU.
#include <unicode/timezone.h>

#include <memory>
#include <string>

#include "Platform/Foundation/NSTimeZone.h"

struct NSTimeZone::Impl {
    std::string name;
    std::unique_ptr<const icu::TimeZone> zone;  // immutable: ICU objects are cloned before use

    Impl(std::string n, std::unique_ptr<icu::TimeZone> z) : name(std::move(n)), zone(std::move(z)) {}
};
