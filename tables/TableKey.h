#pragma once

#include <string>

namespace tables {

// A key as a message shows it: "509", "1.5", "nan", "inf".
std::string KeyText(double key);

}  // namespace tables
