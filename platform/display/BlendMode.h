#pragma once

namespace pf {

/// How an object's pixels are combined with what lies under them. Auto takes the parent's mode; the stage draws
/// Normal. Colours are premultiplied, so None copies the pixels as they are, alpha included.
enum class BlendMode { Auto, Normal, Add, Screen, None };

} // namespace pf
