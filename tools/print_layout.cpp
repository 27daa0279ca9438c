// Prints where each control of the window sits as a desktop shows it (the base layout
// with the desktop view over it), one line each, in the window's pixels:
//
//   NAME X Y WIDTH HEIGHT CENTRE-X CENTRE-Y
//
// The first line, named "window", is the client area; the last two are the buttons
// added in the free corner above the message line, "テスト" and "こえでよむ", which
// sit where they are in every layout. The rectangle is the designed one at the
// control's drawing scale; the window may widen a control to the right for its
// caption, never narrow or move it, so the centre is always on the control.
//
//   print_layout                     every line
//   print_layout NAME...             the named lines, in the order asked
//   print_layout --centre NAME       "CENTRE-X CENTRE-Y" alone, for a click
//
// The scripts and benchmarks that click in the real window ask here, so a control
// that moves in the layout tables moves under their clicks too.

#include "ui/drill_window/form_layout.h"
#include "ui/drill_window/quiz_button.h"
#include "ui/drill_window/voice_toggle.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace tamireso;

struct Place {
    std::string_view name;
    int x;
    int y;
    int width;
    int height;

    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

int scaled(int length, double scale)
{
    return static_cast<int>(std::lround(length * scale));
}

std::vector<Place> desktopPlaces()
{
    const FormLayout layout = layoutForDevice(kDesktopDevice);
    std::vector<Place> places{{"window", 0, 0, layout.clientWidth, layout.clientHeight}};
    for (const ControlRow& row : layout.controls)
        places.push_back({row.name, row.x, row.y, scaled(row.width, row.scaleX), scaled(row.height, row.scaleY)});
    for (const auto& [name, geometry] :
         {std::pair{"QuizButton", kQuizButtonGeometry}, std::pair{"VoiceToggle", kVoiceToggleGeometry}})
        places.push_back({name, geometry.x(), geometry.y(), geometry.width(), geometry.height()});
    return places;
}

const Place* find(const std::vector<Place>& places, std::string_view name)
{
    for (const Place& place : places) {
        if (place.name == name)
            return &place;
    }
    std::fprintf(stderr, "print_layout: the window has no control %.*s\n", static_cast<int>(name.size()), name.data());
    return nullptr;
}

void print(const Place& place)
{
    std::printf("%.*s %d %d %d %d %d %d\n", static_cast<int>(place.name.size()), place.name.data(), place.x, place.y,
                place.width, place.height, place.centreX(), place.centreY());
}

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<Place> places = desktopPlaces();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        for (const Place& place : places)
            print(place);
        return 0;
    }
    if (arguments.front() == "--centre") {
        if (arguments.size() != 2) {
            std::fprintf(stderr, "usage: print_layout [--centre NAME | NAME...]\n");
            return 2;
        }
        const Place* place = find(places, arguments[1]);
        if (place == nullptr)
            return 1;
        std::printf("%d %d\n", place->centreX(), place->centreY());
        return 0;
    }
    for (std::string_view name : arguments) {
        const Place* place = find(places, name);
        if (place == nullptr)
            return 1;
        print(*place);
    }
    return 0;
}
