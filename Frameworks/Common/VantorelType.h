#pragma once

#include "Platform/system/Codable.h"

namespace vantorel {

/// The kind of drive that an item lies in.
enum class VantorelType { collaboDrive, shareDrive, sharedFolder, myDrive, unknown };

constexpr auto rawValues(VantorelType)
{
    using enum VantorelType;
    return std::to_array<RawValue<VantorelType>>({
        {collaboDrive, "COLLABO_DRIVE"},
        {shareDrive, "SHARE_DRIVE"},
        {sharedFolder, "SHARED_FOLDER"},
        {myDrive, "MY_DRIVE"},
        {unknown, ""},
    });
}

template <>
struct Coder<VantorelType> : OpenEnumCoder<VantorelType::unknown> {};

} // namespace vantorel
