#pragma once
// The base of every annotation's data. Annotation data are immutable values shared through
// std::shared_ptr<const T>; `equals` is their value equality across the family.
#include <memory>

#include "ostrel_common/models/support/geometry_2d.h"

namespace ostrel_common {

class AnnotationData {
 public:
  virtual ~AnnotationData() = default;
  virtual bool equals(const AnnotationData& other) const = 0;
};

// Annotation data with a bounding rectangle in image pixels.
class AnnotationDataWithRect : public AnnotationData {
 public:
  virtual Rect rect() const = 0;
};

}  // namespace ostrel_common
