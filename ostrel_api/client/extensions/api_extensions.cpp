#include "ostrel_api/client/extensions/api_extensions.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "ostrel_api/record_support_json.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/number_text.h"

namespace ostrel_api {

namespace {

bool sameNumber(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0 || a == b;
}

const Json& extraObject(const TaskDefinition& definition) {
  const Json& extra = definition.extra.get();
  if (!extra.is_object()) throw ApiTypeError("TaskDefinition.extra is not a JSON object");
  return extra;
}

bool isInteger(const Json& value) { return value.is_number_integer(); }

// Maps an enumeration member to the member of the same name in another enumeration.
template <class To, class From>
std::optional<To> sameMember(const std::optional<From>& value) {
  if (!value) return std::nullopt;
  const EnumInfo& from = enumInfo(From{});
  const EnumInfo& to = enumInfo(To{});
  const int index = static_cast<int>(*value);
  for (int i = 0; i < to.count; ++i) {
    if (std::strcmp(to.names[i], from.names[index]) == 0) return static_cast<To>(i);
  }
  return To{};  // the catch-all
}

std::string elementText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_float()) return platform::doubleToText(value.get<double>());
  return value.dump();
}

}  // namespace

CameraCalibrationData identityCameraCalibration() {
  CameraCalibrationData out;
  out.qw = 1.0;
  return out;
}

bool cameraCalibrationEquals(const CameraCalibrationData& a, const CameraCalibrationData& b) {
  return sameNumber(a.dx, b.dx) && sameNumber(a.dy, b.dy) && sameNumber(a.dz, b.dz) &&
         sameNumber(a.qx, b.qx) && sameNumber(a.qy, b.qy) && sameNumber(a.qz, b.qz) &&
         sameNumber(a.qw, b.qw) && a.sensor_id == b.sensor_id;
}

std::size_t cameraCalibrationHash(const CameraCalibrationData& value) {
  // -0.0 equals 0.0, so both hash alike.
  const auto h = [](double v) { return std::hash<double>()(v == 0.0 ? 0.0 : v); };
  return h(value.dx) ^ h(value.dy) ^ h(value.dz) ^ h(value.qx) ^ h(value.qy) ^ h(value.qz) ^
         h(value.qw) ^ std::hash<std::string>()(value.sensor_id.value_or("")) ^
         std::hash<std::string_view>()(CameraCalibrationData::kClassName);
}

std::vector<std::string> classificationLabels(const TaskDefinition& definition) {
  const Json& extra = extraObject(definition);
  const auto it = extra.find("categories");
  if (it == extra.end() || !it->is_array()) {
    throw ApiTypeError("TaskDefinition.extra.categories is not a list");
  }
  std::vector<std::string> labels;
  for (const Json& category : *it) {
    if (!category.is_object()) throw ApiTypeError("A category is not a JSON object");
    const auto label = category.find("label");
    if (label == category.end() || !label->is_string()) {
      throw ApiTypeError("A category label is not a text");
    }
    labels.push_back(label->get<std::string>());
  }
  return labels;
}

std::optional<std::int64_t> parentCategoryIndex(const TaskDefinition& definition) {
  const Json& extra = extraObject(definition);
  const auto it = extra.find("parent_category_index");
  if (it == extra.end() || !isInteger(*it)) return std::nullopt;
  return it->get<std::int64_t>();
}

CaptureOffer CaptureOffer::fromRow(const Json& row) {
  CaptureOffer offer;
  if (!row.is_object()) return offer;
  const auto member = [&](const char* key) -> const Json* {
    const auto it = row.find(key);
    return it == row.end() ? nullptr : &*it;
  };
  const auto isTrue = [](const Json* v) { return v && v->is_boolean() && v->get<bool>(); };
  offer.recordingPriceRequired = isTrue(member("capture_recording_price_required"));
  if (const Json* pay = member("expected_pay"); !offer.recordingPriceRequired && pay && pay->is_object()) {
    const auto units = pay->find("minor_units");
    const auto currency = pay->find("currency");
    if (units != pay->end() && isInteger(*units) && currency != pay->end() && currency->is_string() &&
        !currency->get_ref<const std::string&>().empty()) {
      offer.minorUnits = units->get<std::int64_t>();
      offer.currency = currency->get<std::string>();
    }
  }
  if (const Json* clips = member("remaining_clips"); clips && isInteger(*clips)) {
    const auto value = clips->get<std::int64_t>();
    if (value >= 0) offer.remainingClips = value;
  }
  if (const Json* uid = member("project_uid"); uid && uid->is_string() && !uid->get_ref<const std::string&>().empty()) {
    offer.projectUid = uid->get<std::string>();
  }
  offer.learningModulesUnavailable = isTrue(member("learning_modules_unavailable"));
  if (const Json* capture = member("capture_offer"); capture && capture->is_object()) {
    const auto one = [&](const char* key) {
      const auto it = capture->find(key);
      return it != capture->end() && isInteger(*it) && it->get<std::int64_t>() == 1;
    };
    offer.claimReplayV1 = one("claim_replay_version");
    offer.hasPriceQuoteV1 = one("price_quote_version");
  }
  return offer;
}

CaptureOffer CaptureOffer::withRemainingClips(std::optional<std::int64_t> count) const {
  CaptureOffer copy = *this;
  copy.remainingClips = count;
  return copy;
}

Project toProject(const ProjectCreate& created) {
  Project project;
  project.uid = created.uid;
  project.name = created.name;
  project.task_type = sameMember<ProjectTaskType>(created.task_type);
  project.status = sameMember<ProjectStatus>(created.status);
  project.is_active = created.is_active;
  project.visibility = sameMember<ProjectVisibility>(created.visibility);
  project.owner_name = created.owner_name;
  project.description = created.description;
  project.task_definitions = JsonValue(detail::toJsonValue(created.task_definitions));
  project.industry = created.industry;
  project.industry_uid = created.industry_uid;
  project.datasets = created.datasets;
  project.dataset_uids = created.dataset_uids;
  project.created_at = created.created_at;
  project.updated_at = created.updated_at;
  return project;
}

std::optional<ImageSize> imageSize(const DatasetItem& item) {
  if (item.metadata.isNull()) return std::nullopt;
  const Json& metadata = item.metadata.get();
  try {
    if (!metadata.is_object()) throw ApiTypeError("DatasetItem.metadata is not a JSON object");
    const auto it = metadata.find("resolution");
    if (it == metadata.end() || it->is_null()) return std::nullopt;
    if (!it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
      throw ApiTypeError("DatasetItem.metadata.resolution is not a list of two numbers");
    }
    return ImageSize{(*it)[0].get<double>(), (*it)[1].get<double>()};
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrintException(error, ostrel_telemetry::currentStackTrace());
    return std::nullopt;
  }
}

std::string filename(const DatasetItem& item) {
  const auto slash = item.key.rfind('/');
  return slash == std::string::npos ? item.key : item.key.substr(slash + 1);
}

std::optional<std::int64_t> metadataSizeBytes(const DatasetItem& item) {
  if (item.metadata.isNull()) return std::nullopt;
  const Json& metadata = item.metadata.get();
  if (!metadata.is_object()) throw ApiTypeError("DatasetItem.metadata is not a JSON object");
  const auto it = metadata.find("size");
  if (it == metadata.end() || it->is_null()) return std::nullopt;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  if (it->is_number_float()) {
    const double value = it->get<double>();
    // Out of the integer range (or not finite) there is no integer part to give.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) {
      throw ApiFormatError("DatasetItem.metadata.size is out of range");
    }
    return static_cast<std::int64_t>(std::trunc(value));
  }
  if (it->is_string()) {
    const std::string& text = it->get_ref<const std::string&>();
    std::int64_t value = 0;
    const char* begin = text.data();
    if (!text.empty() && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || begin == text.data() + text.size()) {
      throw ApiFormatError("DatasetItem.metadata.size is not a decimal integer");
    }
    return value;
  }
  return std::nullopt;
}

std::optional<std::string> resolution(const DatasetItem& item) {
  if (item.metadata.isNull()) return std::nullopt;
  const Json& metadata = item.metadata.get();
  try {
    if (!metadata.is_object()) throw ApiTypeError("DatasetItem.metadata is not a JSON object");
    const auto it = metadata.find("resolution");
    if (it == metadata.end() || it->is_null()) return std::nullopt;
    if (!it->is_array() || it->size() < 2) {
      throw ApiTypeError("DatasetItem.metadata.resolution is not a list of two values");
    }
    return elementText((*it)[0]) + " x " + elementText((*it)[1]);
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrintException(error);
    return std::nullopt;
  }
}

std::optional<std::string> fullName(const User& user) {
  std::string text = user.first_name.value_or("") + " " + user.last_name.value_or("");
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace ostrel_api
