/*
 * Converts angles between degrees and radians; 180 degrees are pi radians.
 */
#include "utils/TweenHelper.h"

#include <numbers>

namespace hd {

double TweenHelper::deg2rad(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

double TweenHelper::rad2deg(double radians)
{
    return radians * 180 / std::numbers::pi;
}

} // namespace hd
