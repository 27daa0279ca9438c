#include "ui/drill_window/form_layout.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace tamireso {

namespace {

using enum ControlKind;

constexpr QRgb kBrown = 0xFFA52A2A;
constexpr QRgb kBlueViolet = 0xFF8A2BE2;

// The base layout, in tab order.
// clang-format off
const FormLayout kBaseLayout{
    468, 677,
    {
        // name          kind         x    y    w    h   font  design text / items                              checked colour       scale x
        {"Label1",       Label,       24,   8, 120,  57, 42, u"被乗数"},
        {"Label2",       Label,      152,  16,  49,  33, 42, u"＝"},
        {"Label3",       Label,      209,   8, 120,  57, 42, u"乗数"},
        {"Label4",       Label,       24,  73, 436,  40, 42, u"メッセージ"},
        {"CheckBox1",    CheckBox,    24, 144, 120,  25, 24, u"１のだん"},
        {"CheckBox2",    CheckBox,   217, 144, 120,  25, 24, u"２のだん"},
        {"CheckBox3",    CheckBox,    24, 189, 120,  28, 24, u"３のだん"},
        {"CheckBox4",    CheckBox,   217, 189, 120,  26, 24, u"４のだん"},
        {"CheckBox5",    CheckBox,    24, 240, 120,  25, 24, u"５のだん"},
        {"CheckBox6",    CheckBox,   217, 240, 120,  25, 24, u"６のだん"},
        {"CheckBox7",    CheckBox,    24, 288, 120,  25, 24, u"７のだん"},
        {"CheckBox8",    CheckBox,   217, 288, 120,  25, 24, u"８のだん"},
        {"CheckBox9",    CheckBox,    24, 336, 120,  28, 24, u"９のだん"},
        {"CheckBox10",   CheckBox,    24, 388, 241,  28, 24, u"ぜんぶのだんで０×あり"},
        {"CheckBox11",   CheckBox,   152, 440, 176,  32, 24, u"となえかたをだす",                                false, kBrown},
        {"CheckBox12",   CheckBox,    24, 440, 120,  32, 24, u"×０もあり",                                      false, kBlueViolet},
        {"CheckBox13",   CheckBox,   217, 336, 145,  28, 24, u"ぜんぶのだん",                                    true},
        {"ListBox1",     ListBox,    161, 488, 112, 169, 12, u"１びょうおき\n２びょうおき\n３びょうおき\n４びょうおき", true},
        {"Button1",      PushButton, 304, 488, 112,  76, 20, u"←はじめる"},
        {"Button2",      PushButton, 320, 388,  96,  44, 20, u"おわる"},
        {"RadioButton1", RadioButton,  8, 488, 145,  33, 28, u"のぼり九九",                                      true,  0,           0.8},
        {"RadioButton2", RadioButton,  8, 541, 145,  30, 28, u"くだり九九",                                      false, 0,           0.8},
        {"RadioButton3", RadioButton,  8, 597, 145,  25, 28, u"バラ九九",                                        false, 0,           0.8},
        {"Button3",      PushButton, 320, 584,  96,  73, 20, u"ひとつずつ"},
    },
};

// The desktop view moves some controls and renames the timed-drill button.
constexpr std::array kWindowsOverrides{
    ControlOverride{.name = "CheckBox11", .x = 161},
    ControlOverride{.name = "ListBox1", .y = 498, .width = 80, .height = 81, .scale = 2.0},
    ControlOverride{.name = "Button1", .x = 336, .y = 495, .width = 96, .text = u"タイマーで"},
    ControlOverride{.name = "Button2", .x = 336},
    ControlOverride{.name = "Button3", .x = 336, .y = 597},
};

constexpr std::array kViews{
    LayoutView{.name = "TForm1_Windows", .clientHeight = 690, .overrides = kWindowsOverrides},
};
// clang-format on

ControlRow withOverride(ControlRow row, const ControlOverride& change)
{
    row.x = change.x.value_or(row.x);
    row.y = change.y.value_or(row.y);
    row.width = change.width.value_or(row.width);
    row.height = change.height.value_or(row.height);
    row.text = change.text.value_or(row.text);
    if (change.scale) {
        row.scaleX = *change.scale;
        row.scaleY = *change.scale;
    }
    return row;
}

} // namespace

const ControlRow& FormLayout::control(std::string_view name) const
{
    const auto row = std::ranges::find(controls, name, &ControlRow::name);
    if (row == controls.end())
        throw std::out_of_range("the layout has no control " + std::string(name));
    return *row;
}

const FormLayout& baseLayout()
{
    return kBaseLayout;
}

const LayoutView* findView(std::string_view viewName)
{
    const auto view = std::ranges::find(kViews, viewName, &LayoutView::name);
    return view == kViews.end() ? nullptr : &*view;
}

FormLayout withView(const FormLayout& base, const LayoutView& view)
{
    FormLayout result = base;
    result.clientHeight = view.clientHeight.value_or(base.clientHeight);
    for (const ControlOverride& change : view.overrides) {
        auto row = std::ranges::find(result.controls, change.name, &ControlRow::name);
        if (row == result.controls.end())
            throw std::out_of_range("the view changes an unknown control " + std::string(change.name));
        *row = withOverride(*row, change);
    }
    return result;
}

FormLayout layoutForDevice(std::string_view device)
{
    const LayoutView* view = findView("TForm1_" + std::string(device));
    return view ? withView(baseLayout(), *view) : baseLayout();
}

} // namespace tamireso
