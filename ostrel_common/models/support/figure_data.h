#pragma once

namespace ostrel_common {

// The base of the geometric data of an editor figure.
class FigureData {
 public:
  virtual ~FigureData() = default;
};

}  // namespace ostrel_common
