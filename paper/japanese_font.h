#pragma once

#include <QString>

#include <optional>

namespace tamireso {

// A font family that writes Japanese: the first of the well-known ones installed, so
// that every machine with Noto's CJK fonts draws the same shapes, else any family
// that writes Japanese; none where no such font is installed. Needs the application
// object (QGuiApplication).
std::optional<QString> japaneseFontFamily();

} // namespace tamireso
