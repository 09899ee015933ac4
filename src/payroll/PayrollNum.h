#pragma once
// Number conversions of the engine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

// "To pesos": the nearest whole number, a half going to the even neighbour
// (2.5 gives 2, 3.5 gives 4), as storing into a 32-bit integer field does.
// Values beyond the 32-bit range are held at its ends.
inline int32_t APesos(double x) {
  if (std::isnan(x)) return 0;
  const double r = std::nearbyint(x);  // default rounding mode: to nearest, ties to even
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// A stored number into a record field of any numeric type: whole-number
// fields take it to pesos (ties to even), booleans its being non-zero.
template <class T>
void AsignaNum(T& campo, double v) {
  if constexpr (std::is_same_v<T, bool>) {
    campo = v != 0;
  } else if constexpr (std::is_integral_v<T>) {
    const int32_t p = APesos(v);
    campo = static_cast<T>(std::clamp<int64_t>(p, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  } else {
    campo = static_cast<T>(v);
  }
}
