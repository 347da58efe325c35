#pragma once

namespace pf {

/// How carefully vector art is turned into pixels. Lower qualities draw shapes with hard edges and pictures with
/// their pixels kept square; Best smooths edges and scales pictures with the finest filter.
enum class DrawQuality { Low, Medium, High, Best };

} // namespace pf
