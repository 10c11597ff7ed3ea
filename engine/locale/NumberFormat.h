#pragma once
// NumberFormat: the text of one composite-format hole's argument under its format picture.
//
// Number formats: pictures of '0' (digit always shown), '#' (digit shown when significant), one '.'
// and ',' between integer placeholders (thousands groups): "00", "0.0", "0.", "0.00", "#,##0"; and
// the standard letters D (integers; "D2" pads to two digits), F and N (fixed decimals, N with groups;
// two decimals by default). An empty picture gives the default text: decimal integers, the shortest
// round-trip form of a float or double ("16.6667", "1E-07"). Rounding is half away from zero on the
// value's first 15 significant digits (7 for a float), so 0.125 gives "0.13" and 2.5 gives "3"; a
// value that rounds to zero shows no minus sign. Texts and bools ignore the picture. Separators are
// always '.' and ','.

#include "engine/locale/FormatArg.h"

#include <string>
#include <string_view>

namespace engine {

class NumberFormat {
  public:
    /// Appends the formatted argument to `out`; false (and nothing appended) for a picture it does not know.
    static bool Append(const FormatArg& arg, std::string_view picture, std::string& out);
};

}  // namespace engine
