#include <algorithm>
#include <cmath>

#include "ostrel_common/models/polygon/polyline2d.h"
#include "ostrel_common/models/support/double_parser.h"
#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/precision.h"
#include "ostrel_common/models/support/uuid_util.h"

namespace ostrel_common {

using json = nlohmann::ordered_json;

namespace {

json pointJson(Offset p) {
  json j;
  j["x"] = p.x;
  j["y"] = p.y;
  return j;
}

json curveJson(const std::optional<Polyline2dEdgeCurve>& curve) {
  if (!curve) return nullptr;
  json j;
  j["cp1"] = pointJson(curve->cp1);
  j["cp2"] = pointJson(curve->cp2);
  return j;
}

json uuidOrNull(const std::optional<QUuid>& uid) { return uid ? json(uuidToText(*uid)) : json(nullptr); }

}  // namespace

json Polyline2d::toJson() const {
  json j;
  if (type_ != Polyline2dType::complex) {
    const auto& line = singleLineVertices();
    if (!line) throw StateError("Vertices list must be provided for single line polylines");
    json vertices = json::array();
    for (const auto& v : *line) vertices.push_back(pointJson(v.position));
    j["vertices"] = std::move(vertices);
    j["closed"] = type_ == Polyline2dType::singleLineClosed;
    const auto curves = getEdgesCurvesIfSingleLineWithNoBranches();
    if (curves && std::any_of(curves->begin(), curves->end(), [](const auto& c) { return c.has_value(); })) {
      json list = json::array();
      for (const auto& c : *curves) list.push_back(curveJson(c));
      j["edges_curves"] = std::move(list);
    }
    return j;
  }

  json points = json::array();
  for (const auto& v : vertices_) {
    points.push_back(toPrecisionWithFactor(100, v.position.x));
    points.push_back(toPrecisionWithFactor(100, v.position.y));
  }
  const auto& sides = sidesList();
  const bool curved = std::any_of(sides.begin(), sides.end(), [](const Polyline2dEdge& s) { return s.curve.has_value(); });
  auto indexOfUid = [this](const QUuid& uid) {
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
      if (vertices_[i].uid == uid) return static_cast<long long>(i);
    }
    throw StateError("Edge references a vertex that is not in the polyline");
  };

  std::vector<long long> edges;
  struct TableEntry {
    Polyline2dEdgeClassificationBy by;
    std::vector<int> classes;
  };
  std::vector<TableEntry> table;
  std::size_t pairs = 0;
  const Polyline2dEdge* previous = nullptr;
  long long previousStart = 0, previousEnd = 0;
  for (const auto& side : sides) {
    const long long start = indexOfUid(side.from.uid);
    const long long end = indexOfUid(side.to.uid);
    const bool folds = !curved && previous && end == start + 1 && previousEnd == previousStart + 1 &&
                       previousEnd == start && side.classifications == previous->classifications;
    if (folds) {
      edges.back() = -end;
    } else {
      edges.push_back(start);
      edges.push_back(end);
      const std::size_t k = pairs++;
      for (const auto& result : side.classifications) {
        auto it = std::find_if(table.begin(), table.end(), [&](const TableEntry& e) { return e.by == result.classification; });
        if (it == table.end()) {
          table.push_back({result.classification, std::vector<int>(k, -1)});
          it = table.end() - 1;
        }
        if (it->classes.size() < k) it->classes.resize(k, -1);
        if (it->classes.size() == k) it->classes.push_back(result.labelIndex);
      }
      for (auto& e : table) e.classes.resize(pairs, -1);
    }
    previous = &side;
    previousStart = start;
    previousEnd = end;
  }

  j["type"] = "complex";
  j["objectName"] = o_.object ? json(o_.object->objectName) : json(nullptr);
  j["objectNamePlural"] = o_.object ? json(o_.object->objectNamePlural) : json(nullptr);
  j["trackingUid"] = uuidOrNull(o_.trackingUid);
  j["sequenceUid"] = uuidOrNull(o_.sequenceUid);
  j["points"] = std::move(points);
  j["edges"] = edges;
  j["closed"] = "false";
  json classifications = json::array();
  for (const auto& e : table) {
    json entry;
    entry["name"] = e.by.name;
    entry["classes"] = e.by.classes;
    entry["edges_classes"] = e.classes;
    classifications.push_back(std::move(entry));
  }
  j["edges_classifications"] = std::move(classifications);
  if (curved) {
    json list = json::array();
    for (const auto& side : sides) list.push_back(curveJson(side.curve));
    j["edges_curves"] = std::move(list);
  }
  return j;
}

// ---- Reading ----

namespace {

const json* member(const json& map, const char* key) {
  auto it = map.find(key);
  return it == map.end() || it->is_null() ? nullptr : &*it;
}

Offset readPoint(const json& value) {
  if (!value.is_object()) throw ArgumentError("A point must be a map with \"x\" and \"y\"");
  const json* x = member(value, "x");
  const json* y = member(value, "y");
  return {DoubleParser::toDoubleTypeSafe(x ? *x : json(nullptr)), DoubleParser::toDoubleTypeSafe(y ? *y : json(nullptr))};
}

std::optional<Polyline2dEdgeCurve> readCurve(const json& list, std::size_t index) {
  if (index >= list.size()) return std::nullopt;
  const json& entry = list[index];
  if (!entry.is_object()) return std::nullopt;
  const json* cp1 = member(entry, "cp1");
  const json* cp2 = member(entry, "cp2");
  if (!cp1 || !cp2 || !cp1->is_object() || !cp2->is_object()) return std::nullopt;
  return Polyline2dEdgeCurve{readPoint(*cp1), readPoint(*cp2)};
}

std::optional<QUuid> readOptionalUuid(const json& map, const char* key) {
  const json* v = member(map, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw ArgumentError(std::string("\"") + key + "\" must be a UUID text or null");
  return parseUuid(v->get_ref<const std::string&>());
}

std::int64_t readInteger(const json& v) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      throw ArgumentError("Edge index out of range");
    }
    return v.get<std::int64_t>();
  }
  throw ArgumentError("Edge indices must be integers");
}

Polyline2d::Ptr readLineForm(const json& j, std::optional<QUuid> trackingUid,
                             std::optional<Polyline2d::ClassificationPipeline> pipeline) {
  const json* verticesJson = member(j, "vertices");
  if (!verticesJson) throw ArgumentError("`vertices` is missing in JSON");
  if (!verticesJson->is_array()) throw ArgumentError("`vertices` must be a list");
  std::vector<Offset> points;
  points.reserve(verticesJson->size());
  for (const auto& v : *verticesJson) points.push_back(readPoint(v));
  bool closed = true;
  if (const json* c = member(j, "closed")) {
    if (!c->is_boolean()) throw ArgumentError("`closed` must be a boolean");
    closed = c->get<bool>();
  }
  const json* curves = member(j, "edges_curves");
  if (!curves || !curves->is_array() || curves->empty()) {
    auto p = Polyline2d::fromVerticesPositionsList(closed, points, trackingUid);
    if (!pipeline) return p;
    return p->copyWith({.classificationPipeline = Nullable<Polyline2d::ClassificationPipeline>(std::move(pipeline))});
  }
  std::vector<Polyline2dVertex> vertices;
  for (const auto& p : points) vertices.push_back(Polyline2dVertex::create(p));
  const std::size_t len = vertices.size();
  const std::size_t segments = len <= 1 ? 0 : (closed && len > 2 ? len : len - 1);
  std::vector<Polyline2dEdge> edges;
  for (std::size_t i = 0; i < segments; ++i) {
    edges.push_back({vertices[i], vertices[(i + 1) % len], {}, readCurve(*curves, i)});
  }
  Polyline2d::Options options;
  options.trackingUid = trackingUid;
  options.classificationPipeline = std::move(pipeline);
  return Polyline2d::create(edges, closed ? Polyline2dType::singleLineClosed : Polyline2dType::singleLineOpen,
                            std::move(vertices), std::move(options));
}

Polyline2d::Ptr readGraphForm(const json& j, std::optional<QUuid> objectUid,
                              std::optional<Polyline2d::ClassificationPipeline> pipeline) {
  std::int64_t axes = 2;
  if (const json* a = member(j, "axes")) {
    if (!a->is_number_integer()) throw ArgumentError("`axes` must be an integer");
    axes = a->get<std::int64_t>();
    if (axes < 2 || axes > 16) throw ArgumentError("`axes` must be 2 or 3");
  }
  Polyline2dType type = Polyline2dType::complex;
  if (const json* t = member(j, "type")) {
    const std::string name = jsonValueText(*t);
    const auto parsed = t->is_string() ? polyline2dTypeFromName(name) : std::nullopt;
    if (!parsed) throw FormatException("Unknown polyline type: " + name);
    type = *parsed;
  }

  std::vector<Polyline2dVertex> vertices;
  std::optional<std::vector<double>> zValues;
  if (axes == 3) zValues.emplace();
  if (const json* points = member(j, "points")) {
    if (!points->is_array()) throw ArgumentError("`points` must be a list");
    if (points->size() % static_cast<std::size_t>(axes) != 0) {
      throw ArgumentError("`points` must hold a whole number of points");
    }
    for (std::size_t i = 0; i < points->size(); i += static_cast<std::size_t>(axes)) {
      const double x = DoubleParser::toDoubleTypeSafe((*points)[i]);
      const double y = DoubleParser::toDoubleTypeSafe((*points)[i + 1]);
      if (axes == 3) zValues->push_back(DoubleParser::toDoubleTypeSafe((*points)[i + 2]));
      vertices.push_back(Polyline2dVertex::create({x, y}));
    }
  }

  const json* classificationTable = member(j, "edges_classifications");
  if (classificationTable && !classificationTable->is_array()) {
    throw ArgumentError("`edges_classifications` must be a list");
  }
  struct Column {
    Polyline2dEdgeClassificationBy by;
    const json* edgesClasses;
  };
  std::vector<Column> columns;
  if (classificationTable) {
    for (const auto& entry : *classificationTable) {
      if (!entry.is_object()) throw ArgumentError("An edge classification must be a map");
      Polyline2dEdgeClassificationBy by;
      if (const json* name = member(entry, "name")) by.name = jsonValueText(*name);
      if (const json* classes = member(entry, "classes"); classes && classes->is_array()) {
        for (const auto& c : *classes) by.classes.push_back(jsonValueText(c));
      }
      const json* edgesClasses = member(entry, "edges_classes");
      columns.push_back({std::move(by), edgesClasses && edgesClasses->is_array() ? edgesClasses : nullptr});
    }
  }
  auto classificationsOfPair = [&](std::size_t pair) {
    Polyline2dClassifications out;
    for (const auto& col : columns) {
      if (!col.edgesClasses || pair >= col.edgesClasses->size()) continue;
      const json& pos = (*col.edgesClasses)[pair];
      if (!pos.is_number_integer()) continue;
      const std::int64_t p = pos.get<std::int64_t>();
      if (p < 0 || static_cast<std::uint64_t>(p) >= col.by.classes.size()) continue;
      out.push_back(Polyline2dEdgeClassificationResult::create(col.by, col.by.classes[p]));
    }
    return out;
  };

  const json* curves = member(j, "edges_curves");
  if (curves && !curves->is_array()) curves = nullptr;
  std::vector<Polyline2dEdge> edges;
  if (const json* list = member(j, "edges")) {
    if (!list->is_array()) throw ArgumentError("`edges` must be a list");
    if (list->size() % 2 != 0) throw ArgumentError("`edges` must hold pairs");
    const auto count = static_cast<std::int64_t>(vertices.size());
    auto vertexAt = [&](std::int64_t i) -> const Polyline2dVertex& {
      if (i < 0 || i >= count) throw ArgumentError("Edge index out of range");
      return vertices[static_cast<std::size_t>(i)];
    };
    for (std::size_t pair = 0; pair * 2 < list->size(); ++pair) {
      const std::int64_t a = readInteger((*list)[pair * 2]);
      const std::int64_t b = readInteger((*list)[pair * 2 + 1]);
      const auto classifications = classificationsOfPair(pair);
      if (b >= 0) {
        edges.push_back({vertexAt(a), vertexAt(b), classifications, curves ? readCurve(*curves, pair) : std::nullopt});
      } else {
        if (b < -count) throw ArgumentError("Edge index out of range");  // also bounds the run
        const std::int64_t last = -b;
        vertexAt(a);
        for (std::int64_t i = a; i < last; ++i) edges.push_back({vertexAt(i), vertexAt(i + 1), classifications, std::nullopt});
      }
    }
  }

  Polyline2d::Options options;
  options.axes = static_cast<int>(axes);
  options.zValues = std::move(zValues);
  options.classificationPipeline = std::move(pipeline);
  options.trackingUid = objectUid ? objectUid : readOptionalUuid(j, "trackingUid");
  options.sequenceUid = readOptionalUuid(j, "sequenceUid");
  if (const json* name = member(j, "objectName")) {
    const std::string objectName = jsonValueText(*name);
    const json* plural = member(j, "objectNamePlural");
    options.object = AnnotationObject::fromNames(objectName, plural ? jsonValueText(*plural) : objectName);
  }
  return Polyline2d::create(edges, type, std::move(vertices), std::move(options));
}

}  // namespace

Polyline2d::Ptr polyline2dFromJson(const json& j, std::optional<QUuid> objectUid,
                                   std::optional<Polyline2d::ClassificationPipeline> classificationPipeline) {
  if (!j.is_object()) throw ArgumentError("Polyline JSON must be a map");
  if (j.contains("vertices")) return readLineForm(j, objectUid, std::move(classificationPipeline));
  return readGraphForm(j, objectUid, std::move(classificationPipeline));
}

}  // namespace ostrel_common
