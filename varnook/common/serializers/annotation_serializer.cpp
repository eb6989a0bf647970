#include "varnook/common/serializers/annotation_serializer.h"

#include <limits>

#include "ostrel_api/generated/models_03.h"
#include "ostrel_common/models/support/double_parser.h"
#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/uuid_util.h"
#include "ostrel_telemetry/telemetry.h"

namespace varnook::common {

namespace {

using json = nlohmann::ordered_json;
using ostrel_common::FormatException;

// Entries nest through their own "items"; deeper nesting than this is refused rather than
// followed down the call stack.
constexpr int kMaxNesting = 200;

// The value under `key`, or none when it is absent or null.
const json* field(const json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return nullptr;
  return &*it;
}

std::optional<std::string> optText(const json& map, const char* key) {
  const json* v = field(map, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw FormatException(std::string("\"") + key + "\" must be text");
  return v->get<std::string>();
}

std::string reqText(const json& map, const char* key) {
  auto v = optText(map, key);
  if (!v) throw FormatException(std::string("\"") + key + "\" is missing");
  return *v;
}

const json& requireMap(const json& value, const char* what) {
  if (!value.is_object()) throw FormatException(std::string(what) + " must be a map");
  return value;
}

std::int64_t integerOf(const json& v, const char* what) {
  if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    throw FormatException(std::string(what) + " is out of range");
  }
  if (!v.is_number_integer()) throw FormatException(std::string(what) + " must be an integer");
  return v.get<std::int64_t>();
}

int dimensionOf(const json& map, const char* key) {
  const json* v = field(map, key);
  if (!v) throw FormatException(std::string("\"") + key + "\" is missing");
  const std::int64_t n = integerOf(*v, key);
  if (n < 0 || n > std::numeric_limits<int>::max()) throw FormatException(std::string("\"") + key + "\" is out of range");
  return static_cast<int>(n);
}

std::vector<std::int64_t> runsOf(const json& map) {
  const json* rle = field(map, "rle");
  if (!rle) throw FormatException("\"rle\" is missing");
  if (!rle->is_array()) throw FormatException("\"rle\" must be a list");
  std::vector<std::int64_t> runs;
  runs.reserve(rle->size());
  for (const auto& v : *rle) runs.push_back(integerOf(v, "a run length"));
  return runs;
}

std::optional<QUuid> optUuid(const json& map, const char* key) {
  auto text = optText(map, key);
  if (!text) return std::nullopt;
  auto uuid = ostrel_common::tryParseUuid(*text);
  if (!uuid) throw FormatException("Invalid UUID in \"" + std::string(key) + "\": " + *text);
  return uuid;
}

std::pair<double, double> pairOf(const json& value, const char* what) {
  if (!value.is_array() || value.size() < 2) throw FormatException(std::string(what) + " must be a list of two numbers");
  return {ostrel_common::DoubleParser::toDoubleTypeSafe(value[0]), ostrel_common::DoubleParser::toDoubleTypeSafe(value[1])};
}

std::optional<QUrl> urlOf(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  QUrl url(QString::fromStdString(*text), QUrl::StrictMode);
  if (!url.isValid()) throw FormatException("Invalid data URL");
  return url;
}

std::shared_ptr<const ostrel_common::ImageSegmentationAnnotationData> segmentationOf(const json& data,
                                                                                    std::optional<std::string> imageName) {
  requireMap(data, "Image segmentation data");
  const int width = dimensionOf(data, "image_width");
  const int height = dimensionOf(data, "image_height");
  auto number = [&](const char* key) {
    const json* v = field(data, key);
    if (!v) throw FormatException(std::string("\"") + key + "\" is missing");
    return ostrel_common::DoubleParser::toDoubleTypeSafe(*v);
  };
  const Rect rect = Rect::fromLTWH(number("left"), number("top"), number("width"), number("height"));
  auto runs = std::make_shared<const std::vector<std::int64_t>>(runsOf(data));
  return std::make_shared<const ostrel_common::ImageSegmentationAnnotationData>(
      ostrel_common::SegmentationMaskRle(width, height, rect, std::move(runs)), std::move(imageName));
}

struct Person {
  std::optional<std::string> name, uid, username, picture;
};

Person personOf(const json& entry, const char* key) {
  const json* v = field(entry, key);
  if (!v) return {};
  requireMap(*v, key);
  return {optText(*v, "name"), optText(*v, "user_uid"), optText(*v, "user_name"), optText(*v, "picture")};
}

Person personOf(const ostrel_api::Ref<ostrel_api::AnnotationUser>& user) {
  if (!user) return {};
  return {user->full_name, user->uid, user->username, user->picture};
}

void setPeople(AnnotationFields& fields, const Person& annotator, const Person& reviewer) {
  fields.annotatorName = annotator.name;
  fields.annotatorUid = annotator.uid;
  fields.annotatorUsername = annotator.username;
  fields.annotatorPicture = annotator.picture;
  fields.reviewerName = reviewer.name;
  fields.reviewerUid = reviewer.uid;
  fields.reviewerUsername = reviewer.username;
  fields.reviewerPicture = reviewer.picture;
}

void logDroppedEntry(const std::exception& error) {
  ostrel_telemetry::debugPrintException(error);
  ostrel_telemetry::debugPrintAndCaptureException(std::runtime_error(std::string("Unable to parse annotation: ") + error.what()));
}

// The task code of a "type" text: the part after the first full stop, when there is one.
std::string taskCodeOf(const std::string& type) {
  const auto dot = type.find('.');
  if (dot == std::string::npos) return type;
  const auto next = type.find('.', dot + 1);
  return type.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
}

struct SnippetReader {
  const json& projects;
  const std::optional<std::string>& imageUrl;
  bool includeSkipped;

  std::vector<AnnotationPtr> parseItems(const json& items, int depth) const {
    if (!items.is_array()) throw FormatException("\"items\" must be a list");
    std::vector<AnnotationPtr> out;
    for (const auto& entry : items) {
      try {
        if (auto annotation = parseEntry(entry, depth)) out.push_back(std::move(annotation));
      } catch (const std::exception& error) {
        logDroppedEntry(error);
      }
    }
    return out;
  }

  AnnotationPtr parseEntry(const json& entry, int depth) const {
    requireMap(entry, "An annotation entry");
    if (depth > kMaxNesting) throw FormatException("Annotations are nested too deeply");
    const std::string code = taskCodeOf(reqText(entry, "type"));
    const json* data = field(entry, "data");
    // Object masks without data are dropped below, with their own message.
    if (!data && !(includeSkipped && code == "classification") && code != "object mask") return nullptr;

    AnnotationFields fields;
    if (const json* items = field(entry, "items")) fields.children = parseItems(*items, depth + 1);
    if (const json* index = field(entry, "project_index")) {
      const std::int64_t i = integerOf(*index, "\"project_index\"");
      if (i < 0 || static_cast<std::size_t>(i) >= projects.size()) {
        throw ostrel_common::IndexError("Project index out of range: " + std::to_string(i) + " of " +
                                        std::to_string(projects.size()) + " projects");
      }
      const json& project = requireMap(projects[static_cast<std::size_t>(i)], "A project");
      fields.project = ostrel_api::AnnotationProject{optText(project, "uid"), reqText(project, "name")};
    }
    fields.status = Annotation::statusFromString(optText(entry, "status"));
    setPeople(fields, personOf(entry, "_annotator"), personOf(entry, "_reviewer"));
    fields.uid = optText(entry, "uid");
    auto object = optText(entry, "object");
    const auto objectUuid = optUuid(entry, "object_uuid");
    if (const json* metadata = field(entry, "metadata")) fields.metadata = requireMap(*metadata, "\"metadata\"");
    std::optional<bool> wasEdited;
    if (const json* edited = field(entry, "was_edited")) {
      if (!edited->is_boolean()) throw FormatException("\"was_edited\" must be a boolean");
      wasEdited = edited->get<bool>();
    }

    if (code == "box") {
      fields.wasEdited = wasEdited;
      return std::make_shared<const Box>(BoxDataSerializer::fromJson(*data), std::move(fields), std::move(object), objectUuid);
    }
    if (code == "cuboid") {
      requireMap(*data, "Cuboid data");
      if (!field(*data, "near")) return InvalidAnnotation::constant();
      return std::make_shared<const Cuboid>(CuboidDataSerializer::fromJson(*data), std::move(fields), std::move(object));
    }
    if (code == "classification") {
      const json* value = data ? data : field(entry, "skip_reason");
      std::string text = "No Data";
      if (value) {
        if (!value->is_string()) throw FormatException("A classification value must be text");
        text = value->get<std::string>();
      }
      if (!object) throw FormatException("\"object\" of a classification is missing");
      return std::make_shared<const Classification>(std::make_shared<const ClassificationData>(std::move(text), object),
                                                    std::move(fields));
    }
    if (code == "polygon") {
      requireMap(*data, "Polygon data");
      return std::make_shared<const Polygon>(ostrel_common::polyline2dFromJson(*data, objectUuid, std::nullopt),
                                             std::move(fields), std::move(object));
    }
    if (code == "image segmentation") {
      return std::make_shared<const ImageSegmentationAnnotation>(segmentationOf(*data, optText(entry, "image_name")),
                                                                 std::move(fields), std::move(object));
    }
    if (code == "object mask") {
      if (data) requireMap(*data, "Object mask data");
      const auto dataUrl = data ? optText(*data, "data_url") : std::nullopt;
      if (!data && !dataUrl) {
        ostrel_telemetry::debugPrintAndCaptureMessage(
            "[AnnotationSerializer._parseExportSnippetResultItems] ObjectMask missing both data and data_url (uid=" +
            fields.uid.value_or("null") + ", object=" + object.value_or("null") + "). Dropping annotation.");
        return nullptr;
      }
      fields.wasEdited = wasEdited;
      if (dataUrl) {
        return std::make_shared<const ObjectMask>(ObjectMaskSerializer::placeholderData(), std::move(fields),
                                                  std::move(object), urlOf(dataUrl), MaskLoadStatus::loading, objectUuid);
      }
      return std::make_shared<const ObjectMask>(ObjectMaskSerializer::dataFromJson(*data), std::move(fields),
                                                std::move(object), std::nullopt, MaskLoadStatus::loaded, objectUuid);
    }
    if (code == "crop") return InvalidAnnotation::constant();
    throw FormatException("Invalid annotation task name: " + code);
  }
};

AnnotationPtr nodeToAnnotation(const ostrel_api::DatasetItemAnnotationNode& node, int depth) {
  AnnotationFields fields;
  for (const auto& child : node.children) {
    if (!child || depth >= kMaxNesting) {
      fields.children.push_back(InvalidAnnotation::constant());
      continue;
    }
    fields.children.push_back(nodeToAnnotation(*child, depth + 1));
  }
  try {
    if (!node.annotation_info) throw FormatException("The annotation info is missing");
    const auto& info = *node.annotation_info;
    const json& data = requireMap(*info.data, "Annotation data");
    fields.status = Annotation::statusFromString(node.status);
    fields.uid = node.uid;
    setPeople(fields, personOf(node.annotator), personOf(node.reviewer));
    const std::string& code = info.task_name;
    std::optional<std::string> object = info.task_object;
    auto objectUuid = [&]() -> std::optional<QUuid> {
      if (!info.object_uuid) return std::nullopt;
      auto uuid = ostrel_common::tryParseUuid(*info.object_uuid);
      if (!uuid) throw FormatException("Invalid UUID in \"object_uuid\": " + *info.object_uuid);
      return uuid;
    };

    if (code == "box") {
      return std::make_shared<const Box>(BoxDataSerializer::fromJson(data), std::move(fields), std::move(object), objectUuid());
    }
    if (code == "cuboid") {
      return std::make_shared<const Cuboid>(CuboidDataSerializer::fromJson(data), std::move(fields), std::move(object));
    }
    if (code == "classification") {
      const json* value = field(data, "classified_as");
      if (!value) throw FormatException("Unable to create a classfication annotation with `null` value");
      if (!value->is_string()) throw FormatException("\"classified_as\" must be text");
      return std::make_shared<const Classification>(
          std::make_shared<const ClassificationData>(value->get<std::string>(), std::move(object)), std::move(fields));
    }
    if (code == "polygon") {
      return std::make_shared<const Polygon>(ostrel_common::polyline2dFromJson(data, std::nullopt, std::nullopt),
                                             std::move(fields), std::move(object));
    }
    if (code == "image segmentation") {
      return std::make_shared<const ImageSegmentationAnnotation>(segmentationOf(data, std::nullopt), std::move(fields),
                                                                 std::move(object));
    }
    if (code == "object mask") {
      const auto dataUrl = optText(data, "data_url");
      if (!dataUrl && !data.contains("rle")) {
        ostrel_telemetry::debugPrintAndCaptureMessage(
            "[AnnotationSerializer.fromAnnotationNode] ObjectMask missing both data_url and inline rle (uid=" + node.uid +
            ", object=" + info.task_object + "). Dropping annotation.");
        return InvalidAnnotation::constant();
      }
      const auto uuid = objectUuid();
      if (dataUrl) {
        return std::make_shared<const ObjectMask>(ObjectMaskSerializer::placeholderData(), std::move(fields),
                                                  std::move(object), urlOf(dataUrl), MaskLoadStatus::loading, uuid);
      }
      return std::make_shared<const ObjectMask>(ObjectMaskSerializer::dataFromJson(data), std::move(fields),
                                                std::move(object), std::nullopt, MaskLoadStatus::loaded, uuid);
    }
    if (code == "crop") return InvalidAnnotation::constant();
    throw FormatException("Invalid annotation task name: " + code);
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrintException(error);
    return InvalidAnnotation::constant();
  }
}

}  // namespace

std::vector<AnnotationPtr> AnnotationSerializer::fromExportSnippet(const json& snippet,
                                                                   const std::optional<std::string>& imageUrl,
                                                                   bool includeSkipped) {
  if (snippet.is_null()) return {};
  if (!snippet.is_object()) {
    ostrel_telemetry::debugPrintException(FormatException("The export snippet is not a map"));
    return {};
  }
  const json* projects = field(snippet, "projects");
  const json* results = field(snippet, "results");
  if (!projects || !results) return {};
  if (!results->is_array()) throw FormatException("\"results\" must be a list");
  if (!projects->is_array()) throw FormatException("\"projects\" must be a list");
  const SnippetReader reader{*projects, imageUrl, includeSkipped};
  std::vector<AnnotationPtr> out;
  for (const auto& group : *results) {
    requireMap(group, "A result group");
    const json* items = field(group, "items");
    if (!items) continue;
    for (auto& a : reader.parseItems(*items, 0)) out.push_back(std::move(a));
  }
  return out;
}

AnnotationPtr AnnotationSerializer::fromAnnotationNode(const ostrel_api::DatasetItemAnnotationNode& node) {
  return nodeToAnnotation(node, 0);
}

Edge EdgeSerializer::fromJson(const json& map) {
  const json* x = map.is_object() ? field(map, "x") : nullptr;
  const json* yy = map.is_object() ? field(map, "yy") : nullptr;
  if (!x || !yy) throw FormatException("Unable to parse to Edge. Invalid JSON");
  Edge edge;
  edge.x = ostrel_common::DoubleParser::toDoubleTypeSafe(*x);
  edge.yy = pairOf(*yy, "\"yy\"");
  if (const json* xz = field(map, "xz")) edge.xz = pairOf(*xz, "\"xz\"");
  return edge;
}

std::shared_ptr<const CuboidData> CuboidDataSerializer::fromJson(const json& map) {
  const char* keys[] = {"near", "end", "side", "far"};
  for (const char* key : keys) {
    if (!map.is_object() || !field(map, key)) throw FormatException("Unable to parse to CuboidData. Invalid JSON");
  }
  return std::make_shared<const CuboidData>(EdgeSerializer::fromJson(map["near"]), EdgeSerializer::fromJson(map["end"]),
                                            EdgeSerializer::fromJson(map["side"]), EdgeSerializer::fromJson(map["far"]));
}

std::shared_ptr<const BoxData> BoxDataSerializer::fromJson(const json& map) {
  const char* keys[] = {"left", "top", "width", "height"};
  double values[4];
  for (int i = 0; i < 4; ++i) {
    const json* v = map.is_object() ? field(map, keys[i]) : nullptr;
    if (!v) throw FormatException("Unable to parse to BoxData. Invalid JSON " + map.dump());
    values[i] = ostrel_common::DoubleParser::toDoubleTypeSafe(*v);
  }
  return std::make_shared<const BoxData>(values[0], values[1], values[2], values[3]);
}

std::shared_ptr<const ostrel_common::ObjectMaskAnnotationData> ObjectMaskSerializer::dataFromJson(const json& map) {
  requireMap(map, "An object mask payload");
  auto runs = runsOf(map);
  const int width = dimensionOf(map, "image_width");
  const int height = dimensionOf(map, "image_height");
  const auto trackingUid = optUuid(map, "tracking_uid");
  ostrel_common::ObjectMaskAnnotationData::Classifications classifications;
  if (const json* c = field(map, "classifications"); c && c->is_object()) {
    for (const auto& [k, v] : c->items()) classifications[k] = ostrel_common::jsonValueText(v);
  }
  json attributes = json::object();
  if (const json* a = field(map, "attributes"); a && a->is_object()) attributes = *a;
  std::optional<bool> uncertainty;
  if (const json* u = field(map, "uncertainty")) {
    if (!u->is_boolean()) throw FormatException("\"uncertainty\" must be a boolean");
    uncertainty = u->get<bool>();
  }
  auto mask = std::make_shared<ostrel_common::SegmentationMask2D>(
      ostrel_common::SegmentationMask2D::fromRle(width, height, std::move(runs)));
  return std::make_shared<const ostrel_common::ObjectMaskAnnotationData>(
      std::move(mask), trackingUid, std::move(classifications), std::move(attributes), uncertainty);
}

json ObjectMaskSerializer::dataToJson(const ostrel_common::ObjectMaskAnnotationData& data) { return data.toJson(); }

std::shared_ptr<const ostrel_common::ObjectMaskAnnotationData> ObjectMaskSerializer::placeholderData() {
  auto mask = std::make_shared<ostrel_common::SegmentationMask2D>(ostrel_common::SegmentationMask2D::fromRle(1, 1, {1}));
  return std::make_shared<const ostrel_common::ObjectMaskAnnotationData>(std::move(mask));
}

}  // namespace varnook::common
