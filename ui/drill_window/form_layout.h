#pragma once

#include <QRgb>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tamireso {

enum class ControlKind { Label, CheckBox, RadioButton, ListBox, PushButton };

// One control of the window, in the designer's device-independent pixels.
struct ControlRow {
    std::string_view name;
    ControlKind kind;
    int x;
    int y;
    int width;
    int height;
    int fontPx;
    std::u16string_view text; // the list box's items, one per line
    bool checked = false;     // check box checked, radio button selected, list box item 0 selected
    QRgb textColour = 0;      // 0: the style's text colour
    double scaleX = 1.0;      // the control is drawn at this scale, text included
    double scaleY = 1.0;
};

struct FormLayout {
    int clientWidth;
    int clientHeight;
    std::vector<ControlRow> controls; // in tab order

    const ControlRow& control(std::string_view name) const;
};

// A view changes some properties of some controls of the base layout.
struct ControlOverride {
    std::string_view name;
    std::optional<int> x = {};
    std::optional<int> y = {};
    std::optional<int> width = {};
    std::optional<int> height = {};
    std::optional<std::u16string_view> text = {};
    std::optional<double> scale = {}; // in both directions
};

struct LayoutView {
    std::string_view name;
    std::optional<int> clientHeight = {};
    std::span<const ControlOverride> overrides;
};

const FormLayout& baseLayout();

// The view named after the window class and the device, "TForm1_Windows";
// nullptr where the device has no view of its own.
const LayoutView* findView(std::string_view viewName);

// Every desktop build runs as the device "Windows", so desktop users see its view.
inline constexpr std::string_view kDesktopDevice = "Windows";

// The base layout with the view's changes merged over it.
FormLayout withView(const FormLayout& base, const LayoutView& view);

// What the window of a device shows: the base layout, with the device's view over it
// where it has one.
FormLayout layoutForDevice(std::string_view device);

} // namespace tamireso
