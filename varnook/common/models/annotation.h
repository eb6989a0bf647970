#pragma once
// The 2D annotations of a dataset item as the item views hold them after reading the server's
// JSON: a typed annotation with its data, review status, annotator and reviewer, project, nested
// classifications and free metadata. Annotations are immutable values shared through
// std::shared_ptr<const Annotation>; `equals` is their value equality.
#include <QRgb>
#include <QUrl>
#include <QUuid>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ostrel_api/generated/models_03.h"
#include "ostrel_common/models/annotation_data.h"
#include "ostrel_common/models/box2d_metadata/box_metadata.h"
#include "ostrel_common/models/mask/mask_annotation_data.h"
#include "ostrel_common/models/polygon/polyline2d.h"

namespace varnook::common {

using ostrel_common::AnnotationData;
using ostrel_common::AnnotationStatus;
using ostrel_common::Rect;

enum class MaskLoadStatus { loaded, loading, failed };

// A 2D box in image pixels.
class BoxData : public ostrel_common::AnnotationDataWithRect {
 public:
  BoxData(double left, double top, double width, double height) : left_(left), top_(top), width_(width), height_(height) {}
  double left() const { return left_; }
  double top() const { return top_; }
  double width() const { return width_; }
  double height() const { return height_; }
  Rect rect() const override { return Rect::fromLTWH(left_, top_, width_, height_); }
  bool equals(const AnnotationData& other) const override;

 private:
  double left_, top_, width_, height_;
};

// One vertical edge of a projected cuboid.
struct Edge {
  double x = 0;
  std::pair<double, double> yy;
  std::optional<std::pair<double, double>> xz;
  bool operator==(const Edge&) const = default;
};

// A 3D box projected into an image as four vertical edges.
class CuboidData : public ostrel_common::AnnotationDataWithRect {
 public:
  CuboidData(Edge near, Edge end, Edge side, Edge far) : near_(near), end_(end), side_(side), far_(far) {}
  const Edge& near() const { return near_; }
  const Edge& end() const { return end_; }
  const Edge& side() const { return side_; }
  const Edge& far() const { return far_; }
  // The rectangle spanned by the `end` and `side` edges.
  Rect rect() const override;
  bool equals(const AnnotationData& other) const override;

 private:
  Edge near_, end_, side_, far_;
};

// The chosen value of a classification and the classification's name.
class ClassificationData : public AnnotationData {
 public:
  ClassificationData(std::string value, std::optional<std::string> object) : value_(std::move(value)), object_(std::move(object)) {}
  const std::string& value() const { return value_; }
  const std::optional<std::string>& object() const { return object_; }
  bool equals(const AnnotationData& other) const override;

 private:
  std::string value_;
  std::optional<std::string> object_;
};

class InvalidAnnotationData : public AnnotationData {
 public:
  bool equals(const AnnotationData& other) const override;
};

class Annotation;
using AnnotationPtr = std::shared_ptr<const Annotation>;

// What is drawn for one class label of an annotation.
struct LabelRenderingInfo {
  std::string text;
  QRgb color = 0;
  // The classification the label stands for.
  AnnotationPtr classification;
};

// The fields every kind carries besides its data.
struct AnnotationFields {
  std::optional<nlohmann::ordered_json> metadata;
  std::optional<std::string> uid;
  std::vector<AnnotationPtr> children;
  std::optional<ostrel_api::AnnotationProject> project;
  std::optional<AnnotationStatus> status;
  std::optional<std::string> reviewerName, reviewerUid, reviewerUsername, reviewerPicture;
  std::optional<std::string> annotatorName, annotatorUid, annotatorUsername, annotatorPicture;
  std::optional<bool> wasEdited;
};

class Annotation : public std::enable_shared_from_this<Annotation> {
 public:
  virtual ~Annotation() = default;

  const std::shared_ptr<const AnnotationData>& data() const { return data_; }
  const AnnotationFields& fields() const { return fields_; }
  const std::optional<nlohmann::ordered_json>& metadata() const { return fields_.metadata; }
  const std::optional<std::string>& uid() const { return fields_.uid; }
  const std::vector<AnnotationPtr>& children() const { return fields_.children; }
  const std::optional<ostrel_api::AnnotationProject>& project() const { return fields_.project; }
  const std::optional<AnnotationStatus>& status() const { return fields_.status; }
  const std::optional<bool>& wasEdited() const { return fields_.wasEdited; }

  // The display name of the annotated object.
  virtual std::string strObject() const = 0;
  // Polygons and object masks name the object instance they belong to.
  virtual bool hasTrackingUid() const { return false; }
  virtual std::optional<QUuid> objectTrackingUid() const { return std::nullopt; }
  // Short text form for messages: the kind and the uid.
  virtual std::string typeName() const = 0;

  // Exact kind, data and the shared fields (plus the kind's own fields where they count).
  virtual bool equals(const Annotation& other) const;

  // Bounding rectangle in image pixels; absent for classifications and unknown data.
  std::optional<Rect> enclosingRect() const;
  std::vector<LabelRenderingInfo> classificationsGrouped(bool acceptedOnly = false) const;

  // "accepted", "pending", "rejected", "overlooked"; anything else is logged and absent.
  static std::optional<AnnotationStatus> statusFromString(const std::optional<std::string>& text);

 protected:
  Annotation(std::shared_ptr<const AnnotationData> data, AnnotationFields fields)
      : data_(std::move(data)), fields_(std::move(fields)) {}
  bool sameBase(const Annotation& other) const;

  std::shared_ptr<const AnnotationData> data_;
  AnnotationFields fields_;
};

bool annotationListsEqual(const std::vector<AnnotationPtr>& a, const std::vector<AnnotationPtr>& b);

class Box : public Annotation {
 public:
  Box(std::shared_ptr<const BoxData> data, AnnotationFields fields, std::optional<std::string> object = {},
      std::optional<QUuid> objectUuid = {})
      : Annotation(std::move(data), std::move(fields)), object_(std::move(object)), objectUuid_(objectUuid) {}
  const BoxData& boxData() const { return static_cast<const BoxData&>(*data_); }
  const std::optional<std::string>& object() const { return object_; }
  const std::optional<QUuid>& objectUuid() const { return objectUuid_; }
  std::string strObject() const override { return object_.value_or(""); }
  std::string typeName() const override { return "Box"; }

 private:
  std::optional<std::string> object_;
  std::optional<QUuid> objectUuid_;
};

class Cuboid : public Annotation {
 public:
  Cuboid(std::shared_ptr<const CuboidData> data, AnnotationFields fields, std::optional<std::string> object = {})
      : Annotation(std::move(data), std::move(fields)), object_(std::move(object)) {}
  const CuboidData& cuboidData() const { return static_cast<const CuboidData&>(*data_); }
  const std::optional<std::string>& object() const { return object_; }
  std::string strObject() const override { return object_.value_or(""); }
  std::string typeName() const override { return "Cuboid"; }

 private:
  std::optional<std::string> object_;
};

class Classification : public Annotation {
 public:
  Classification(std::shared_ptr<const ClassificationData> data, AnnotationFields fields)
      : Annotation(std::move(data), std::move(fields)) {}
  const ClassificationData& classificationData() const { return static_cast<const ClassificationData&>(*data_); }
  std::string strObject() const override { return classificationData().object().value_or(""); }
  std::string typeName() const override { return "Classification"; }
};

class Polygon : public Annotation {
 public:
  Polygon(ostrel_common::Polyline2d::Ptr data, AnnotationFields fields, std::optional<std::string> object = {})
      : Annotation(std::move(data), std::move(fields)), object_(std::move(object)) {}
  const ostrel_common::Polyline2d& polyline() const { return static_cast<const ostrel_common::Polyline2d&>(*data_); }
  const std::optional<std::string>& object() const { return object_; }
  std::string strObject() const override { return object_.value_or(""); }
  bool hasTrackingUid() const override { return true; }
  std::optional<QUuid> objectTrackingUid() const override { return polyline().trackingUid(); }
  std::string typeName() const override { return "Polygon"; }

 private:
  std::optional<std::string> object_;
};

class ImageSegmentationAnnotation : public Annotation {
 public:
  ImageSegmentationAnnotation(std::shared_ptr<const ostrel_common::ImageSegmentationAnnotationData> data,
                              AnnotationFields fields, std::optional<std::string> object = {})
      : Annotation(std::move(data), std::move(fields)), object_(std::move(object)) {}
  const ostrel_common::ImageSegmentationAnnotationData& segmentationData() const {
    return static_cast<const ostrel_common::ImageSegmentationAnnotationData&>(*data_);
  }
  const std::optional<std::string>& object() const { return object_; }
  std::string strObject() const override { return object_.value_or("Unknown Object"); }
  std::string typeName() const override { return "ImageSegmentationAnnotation"; }
  bool equals(const Annotation& other) const override;

 private:
  std::optional<std::string> object_;
};

class ObjectMask : public Annotation {
 public:
  ObjectMask(std::shared_ptr<const ostrel_common::ObjectMaskAnnotationData> data, AnnotationFields fields,
             std::optional<std::string> object = {}, std::optional<QUrl> dataUrl = {},
             MaskLoadStatus loadStatus = MaskLoadStatus::loaded, std::optional<QUuid> objectUuid = {})
      : Annotation(std::move(data), std::move(fields)), object_(std::move(object)), dataUrl_(std::move(dataUrl)),
        loadStatus_(loadStatus), objectUuid_(objectUuid) {}
  const ostrel_common::ObjectMaskAnnotationData& maskData() const {
    return static_cast<const ostrel_common::ObjectMaskAnnotationData&>(*data_);
  }
  std::shared_ptr<const ostrel_common::ObjectMaskAnnotationData> maskDataPtr() const {
    return std::static_pointer_cast<const ostrel_common::ObjectMaskAnnotationData>(data_);
  }
  const std::optional<std::string>& object() const { return object_; }
  const std::optional<QUrl>& dataUrl() const { return dataUrl_; }
  MaskLoadStatus loadStatus() const { return loadStatus_; }
  const std::optional<QUuid>& objectUuid() const { return objectUuid_; }
  std::string strObject() const override { return object_.value_or(""); }
  bool hasTrackingUid() const override { return true; }
  std::optional<QUuid> objectTrackingUid() const override {
    return maskData().trackingUid() ? maskData().trackingUid() : objectUuid_;
  }
  std::string typeName() const override { return "ObjectMask"; }
  bool equals(const Annotation& other) const override;

  std::shared_ptr<const ObjectMask> copyWith(std::shared_ptr<const ostrel_common::ObjectMaskAnnotationData> data,
                                             std::optional<MaskLoadStatus> loadStatus = std::nullopt) const;

 private:
  std::optional<std::string> object_;
  std::optional<QUrl> dataUrl_;
  MaskLoadStatus loadStatus_;
  std::optional<QUuid> objectUuid_;
};

class InvalidAnnotation : public Annotation {
 public:
  InvalidAnnotation(std::shared_ptr<const InvalidAnnotationData> data, AnnotationFields fields)
      : Annotation(std::move(data), std::move(fields)) {}
  std::string strObject() const override { return ""; }
  std::string typeName() const override { return "InvalidAnnotation"; }
  // The shared constant: empty data, no children, nothing else.
  static const std::shared_ptr<const InvalidAnnotation>& constant();
};

// Where an annotation came from, for colouring by source.
struct AnnotationSource {
  std::string id;
  std::string label;
  bool isKnown = false;
  bool operator==(const AnnotationSource&) const = default;

  static AnnotationSource unspecified() { return {"unspecified", "Unspecified", false}; }
  static AnnotationSource manual() { return {"manual_draw", "Manual", true}; }
  static AnnotationSource converted3d() { return {"converted_3d", "From 3D", true}; }
  static AnnotationSource imported() { return {"imported", "Imported", true}; }
  static AnnotationSource of(const Annotation& annotation);
};

// Anchors of annotation labels: a zero-width strip 20 pixels high below/at the anchor point.
struct AnnotationLabelRects {
  static Rect objectMask(const ostrel_common::ObjectMaskAnnotationData& data);
  static Rect segmentationMaskRle(const ostrel_common::SegmentationMaskRle& mask);
  static Rect cuboid(const CuboidData& data);
};

// Text put between a parent classification value and a child label.
inline constexpr const char* kClassificationLabelSeparator = "\u203A";

}  // namespace varnook::common
