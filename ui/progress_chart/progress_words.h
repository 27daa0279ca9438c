#pragma once

// The chart's and the table's words, in the program's own: hiragana, and full-width
// digits as in every other figure a child or a parent reads in Tamireso ("２．３びょう").

#include <QString>

#include <chrono>
#include <cstdint>

namespace tamireso {

// "１２がつ１７にち"; with the year in front ("２０２６ねん１２がつ１７にち") where asked,
// for a history that runs over a new year.
QString dayWords(std::chrono::sys_days day, bool withYear = false);
// The axis's short form, "１２／１７", or "２０２７／１／５" where asked.
QString shortDayWords(std::chrono::sys_days day, bool withYear = false);
// "８５％", rounded to the nearest whole percent; "－" for no answers.
QString percentWords(int right, int answers);
// "２．３びょう", to a tenth of a second.
QString secondsWords(std::int64_t milliseconds);
QString numberWords(std::int64_t value);

} // namespace tamireso
