// Prints settings by member name, so a failed comparison names the field.
#pragma once

#include <ostream>

#include "engine/ConversionSettings.h"

inline void PrintTo(const ConversionSettings& settings, std::ostream* out)
{
    *out << "{";
    for (const SettingField& setting : SettingFields)
        *out << " " << setting.member << "=" << settings.*setting.field;
    *out << " }";
}
