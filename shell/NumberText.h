#pragma once

#include <string>

// The game's one way of turning a number into text (level numbers, counters, analytics values).
// A whole number prints without a decimal point ("7", "1170"); any other value prints in its
// shortest form that reads back to the same bits ("0.1", "1.23"). Magnitudes from 1e-5 up to
// 1e15 print in positional form, the rest as "1.5E+20" / "1E-05"; NaN and the infinities print as
// "NaN", "Infinity" and "-Infinity".
std::string NumberToText(double value);
std::string NumberToText(float value);
