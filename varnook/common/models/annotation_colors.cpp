#include "varnook/common/models/annotation_colors.h"

#include <algorithm>
#include <exception>

#include "ostrel_common/models/support/uuid_util.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_colors_for_objects.h"

namespace varnook::common {

namespace {

using ostrel_ui_kit::UIKitColorsForObjects;

QString q(const std::string& text) { return QString::fromStdString(text); }

std::optional<QRgb> classificationValueColor(const std::string& value, const AnnotationColors::Options& options) {
  if (options.serverColorLookup) {
    if (auto c = options.serverColorLookup(value)) return c;
  }
  if (options.isQuorvelDataset) return UIKitColorsForObjects::colorForQuorvelLabel(q(value));
  return std::nullopt;
}

const Classification* firstAcceptedClassification(const Annotation& annotation) {
  for (const auto& child : annotation.children()) {
    const auto* c = dynamic_cast<const Classification*>(child.get());
    if (c && c->status() == AnnotationStatus::accepted) return c;
  }
  return nullptr;
}

// The narrow box record the box metadata readers work on.
ostrel_common::Box metadataBox(const Box& box) {
  ostrel_common::Box out;
  const BoxData& d = box.boxData();
  out.data = {d.top(), d.left(), d.width(), d.height()};
  out.metadata = box.metadata();
  for (const auto& child : box.children()) {
    ostrel_common::AttachedAnnotation attached;
    attached.status = child->status();
    if (const auto* c = dynamic_cast<const Classification*>(child.get())) {
      attached.classification =
          ostrel_common::ClassificationData{c->classificationData().value(), c->classificationData().object().value_or("")};
    }
    out.annotations.push_back(std::move(attached));
  }
  return out;
}

struct ValueColor {
  const char* value;
  QRgb color;
};
constexpr ValueColor kOcclusionColors[] = {{"unclassified", 0xFF41454D},
                                           {"<20% (mostly visible)", 0xFF227016},
                                           {"20-60%", 0xFFCB950D},
                                           {">60% (mostly hidden)", 0xFF40A2C7},
                                           {"100%", 0xFFBC2929}};
constexpr ValueColor kTruncationColors[] = {{"unclassified", 0xFF41454D},
                                            {"<20% cut off", 0xFF227016},
                                            {"20-60%", 0xFFCB950D},
                                            {">60% (mostly cut off)", 0xFFB24E2D}};

template <std::size_t N>
QRgb tableColor(const ValueColor (&table)[N], const std::optional<ostrel_common::ClassificationData>& c) {
  if (c) {
    for (const auto& entry : table) {
      if (c->value == entry.value) return entry.color;
    }
  }
  return table[0].color;
}

std::string firstCodeUnits(const std::string& text, int count) {
  return QString::fromStdString(text).left(count).toStdString();
}

}  // namespace

QRgb AnnotationColors::objectColor(const Annotation& annotation, const ServerColorLookup& lookup) {
  const std::string name = annotation.strObject();
  if (lookup) {
    if (auto c = lookup(name)) return *c;
  }
  return UIKitColorsForObjects::fromName(q(name));
}

QRgb AnnotationColors::getColor(const Annotation& annotation, const Options& options) {
  try {
    switch (options.colorMode) {
      case AnnotationColorMode::label: {
        if (!dynamic_cast<const Box*>(&annotation) && !dynamic_cast<const Polygon*>(&annotation)) break;
        const auto* c = firstAcceptedClassification(annotation);
        if (!c) break;
        const std::string& v = c->classificationData().value();
        if (auto color = classificationValueColor(v, options)) return *color;
        return UIKitColorsForObjects::fromName(q(v));
      }
      case AnnotationColorMode::trackingUid:
        if (auto uid = annotation.objectTrackingUid()) {
          return UIKitColorsForObjects::getRandomColorUsingHash(q(ostrel_common::uuidToText(*uid)));
        }
        break;
      case AnnotationColorMode::source: {
        const auto source = AnnotationSource::of(annotation);
        return source.isKnown ? UIKitColorsForObjects::getRandomColorUsingHash(q(source.id)) : kNeutralAnnotationColor;
      }
      case AnnotationColorMode::occlusion:
        if (const auto* box = dynamic_cast<const Box*>(&annotation)) {
          return tableColor(kOcclusionColors, ostrel_common::BoxMetadataExtensions::occlusionClassification(metadataBox(*box)));
        }
        break;
      case AnnotationColorMode::truncation:
        if (const auto* box = dynamic_cast<const Box*>(&annotation)) {
          return tableColor(kTruncationColors,
                            ostrel_common::BoxMetadataExtensions::truncationClassification(metadataBox(*box)));
        }
        break;
      case AnnotationColorMode::trafficLightState:
        return kNeutralAnnotationColor;
      case AnnotationColorMode::byClassification: {
        if (!options.classificationName) break;
        const QString wanted = q(*options.classificationName);
        const Classification* found = nullptr;
        for (const auto& child : annotation.children()) {
          const auto* c = dynamic_cast<const Classification*>(child.get());
          if (!c || c->status() != AnnotationStatus::accepted) continue;
          const auto& object = c->classificationData().object();
          if (object && q(*object).compare(wanted, Qt::CaseInsensitive) == 0) {
            found = c;
            break;
          }
        }
        if (!found || found->classificationData().value().empty()) return kUnclassifiedAnnotationColor;
        const std::string& value = found->classificationData().value();
        if (auto color = classificationValueColor(value, options)) return *color;
        return UIKitColorsForObjects::colorForClassificationValue(wanted, q(value));
      }
      default:
        break;
    }
  } catch (const std::exception&) {
    // Falls through to the object colour.
  }
  return objectColor(annotation, options.serverColorLookup);
}

std::string AnnotationColors::getText(const Annotation& annotation, AnnotationCanvasLabelTextMode mode) {
  switch (mode) {
    case AnnotationCanvasLabelTextMode::label: {
      const auto labels = annotation.classificationsGrouped(true);
      if (labels.empty()) return annotation.strObject();
      return q(labels.front().text).toUpper().toStdString();
    }
    case AnnotationCanvasLabelTextMode::trackingUid: {
      const auto uid = annotation.objectTrackingUid();
      if (!uid) return annotation.strObject();
      return ostrel_common::uuidToText(*uid).substr(0, 8);
    }
    case AnnotationCanvasLabelTextMode::taskResultUid: {
      const auto& uid = annotation.uid();
      if (!uid || uid->empty()) return "";
      return firstCodeUnits(*uid, 8);
    }
    case AnnotationCanvasLabelTextMode::object:
      break;
  }
  return annotation.strObject();
}

std::vector<TagLine> AnnotationColors::tagLines(const Annotation& annotation,
                                                const std::vector<AnnotationCanvasLabelTextMode>& modes) {
  std::vector<TagLine> out;
  for (const auto mode : modes) {
    switch (mode) {
      case AnnotationCanvasLabelTextMode::object: {
        auto text = annotation.strObject();
        if (!text.empty()) out.push_back({mode, std::move(text)});
        break;
      }
      case AnnotationCanvasLabelTextMode::label: {
        std::vector<std::string> seen;
        for (const auto& label : annotation.classificationsGrouped(true)) {
          if (std::find(seen.begin(), seen.end(), label.text) != seen.end()) continue;
          seen.push_back(label.text);
        }
        if (seen.empty()) {
          out.push_back({mode, annotation.strObject()});
          break;
        }
        for (const auto& text : seen) {
          const QString t = q(text);
          out.push_back({mode, t.size() > 40 ? t.left(40).toStdString() + "..." : text});
        }
        break;
      }
      case AnnotationCanvasLabelTextMode::trackingUid: {
        auto text = getText(annotation, mode);
        if (!text.empty()) out.push_back({mode, "Tracking: " + text});
        break;
      }
      case AnnotationCanvasLabelTextMode::taskResultUid: {
        auto text = getText(annotation, mode);
        if (!text.empty()) out.push_back({mode, "Task Result: " + text});
        break;
      }
    }
  }
  return out;
}

}  // namespace varnook::common
