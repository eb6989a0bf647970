#pragma once
// Figures: the annotation objects an editor holds, with what was annotated and how it is drawn.
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "annotation_editor/src/common/models/value.h"
#include "annotation_editor/src/common/utils/uid_generator.h"

namespace annotation_editor {

// Base of all figure data; value-equal with no fields of its own.
struct FigureData {
  friend bool operator==(const FigureData&, const FigureData&) = default;
};

// Base of all drawing attributes.
struct FigureAttributes {
  // When true the figure is drawn without the dimming and hiding of figures that are not edited.
  bool ignoresNonSelectedStateCorrections = false;
  friend bool operator==(const FigureAttributes&, const FigureAttributes&) = default;
};

// Attributes of figures with nothing else to configure.
struct NoFigureAttributes : FigureAttributes {
  friend bool operator==(const NoFigureAttributes&, const NoFigureAttributes&) = default;
};

// Attributes of the pending edge of a 3D polyline being drawn.
struct Line3dFigureAttributes : FigureAttributes {
  friend bool operator==(const Line3dFigureAttributes&, const Line3dFigureAttributes&) = default;
};

using FigureType = std::type_index;

class Figure : public ValueObject {
 public:
  // Without a uid the figure gets a fresh one.
  explicit Figure(std::optional<std::string> uid)
      : uid_(uid ? std::move(*uid) : UidGenerator::getUid()) {}

  const std::string& uid() const { return uid_; }
  // Whether the figure is complete enough to stay in the editor when its tool is left.
  virtual bool isValid() const = 0;
  FigureType figureType() const { return typeid(*this); }
  // Whether the figure is drawn without the dimming and hiding of figures that are not edited.
  virtual bool ignoresNonSelectedStateCorrections() const { return false; }
  std::string describe() const override { return typeName(typeid(*this)) + "(" + uid_ + ")"; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return uid_ == sameClass<Figure>(other).uid_;
  }

 private:
  std::string uid_;
};

// A figure with typed data and attributes; concrete figures derive from it and add their own
// copy operations.
template <typename Data, typename Attributes>
class FigureOf : public Figure {
 public:
  using DataType = Data;
  using AttributesType = Attributes;

  FigureOf(std::optional<std::string> uid, Data data, Attributes attributes)
      : Figure(std::move(uid)), data_(std::move(data)), attributes_(std::move(attributes)) {}

  const Data& data() const { return data_; }
  const Attributes& attributes() const { return attributes_; }
  bool ignoresNonSelectedStateCorrections() const override {
    if constexpr (std::is_base_of_v<FigureAttributes, Attributes>) {
      return attributes_.ignoresNonSelectedStateCorrections;
    } else {
      return false;
    }
  }

 protected:
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<FigureOf>(other);
    return Figure::sameFields(other) && data_ == o.data_ && attributes_ == o.attributes_;
  }

 private:
  Data data_;
  Attributes attributes_;
};

// Figures whose annotation object carries a classification pipeline (cuboid tracks, 3D and
// point cloud polylines).
class FigureWithDownstreamClassifications {
 public:
  virtual ~FigureWithDownstreamClassifications() = default;
};

}  // namespace annotation_editor
