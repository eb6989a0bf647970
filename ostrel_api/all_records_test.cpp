// Walks every API record through its reader and writer, with sample maps built from the
// records' own field descriptions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "ostrel_api/generated/registry.h"

namespace ostrel_api {
namespace {

const RecordDescriptor& descriptor(std::string_view name) {
  for (const auto& d : recordDescriptors()) {
    if (name == d.name) return d;
  }
  throw std::runtime_error("no record " + std::string(name));
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

Json fullMap(const RecordDescriptor& d, int depth);
Json minimalMap(const RecordDescriptor& d);

// A value of the given schema type that reads back and writes out unchanged.
Json sampleValue(std::string_view type, int depth, bool minimal) {
  if (type == "text") return "sample text";
  if (type == "integer") return Json(std::int64_t{9007199254740993});  // 2^53 + 1: must stay exact
  if (type == "real") return 2.5;
  if (type == "boolean") return true;
  if (type == "datetime") return "2024-05-01T08:30:00.000250Z";
  if (type == "date") return "2024-05-01";
  if (type == "object") return Json::object({{"z", 1}, {"a", Json::array({true, nullptr})}});
  if (type == "any") return Json::array({1, "x", Json::object({{"k", nullptr}})});
  if (startsWith(type, "record:")) {
    const auto& nested = descriptor(type.substr(7));
    return minimal ? minimalMap(nested) : fullMap(nested, depth + 1);
  }
  if (startsWith(type, "enum:")) {
    const EnumInfo* info = findEnumInfo(type.substr(5));
    if (info == nullptr) throw std::runtime_error("no enum " + std::string(type));
    return info->wires[1];
  }
  if (startsWith(type, "list:")) {
    return Json::array({sampleValue(type.substr(5), depth, minimal)});
  }
  throw std::runtime_error("unknown type " + std::string(type));
}

Json fullMap(const RecordDescriptor& d, int depth) {
  Json out = Json::object();
  for (int i = 0; i < d.fieldCount; ++i) {
    const FieldDescriptor& f = d.fields[i];
    std::string_view type = f.type;
    // Records nest themselves (task definition trees, help categories): stop after a few levels
    // with values that write back as they are.
    if (depth > 2 && !f.required && startsWith(type, "list:record:")) {
      out[f.key] = Json::array();
    } else if (depth > 2 && !f.required && startsWith(type, "record:") && !f.omitNull) {
      out[f.key] = nullptr;
    } else {
      out[f.key] = sampleValue(type, depth, false);
    }
  }
  return out;
}

Json minimalMap(const RecordDescriptor& d) {
  Json out = Json::object();
  for (int i = 0; i < d.fieldCount; ++i) {
    if (d.fields[i].required) out[d.fields[i].key] = sampleValue(d.fields[i].type, 0, true);
  }
  return out;
}

// What the writer gives for a record read from its minimal map.
Json expectedMinimalWrite(const RecordDescriptor& d) {
  Json out = Json::object();
  for (int i = 0; i < d.fieldCount; ++i) {
    const FieldDescriptor& f = d.fields[i];
    std::string_view type = f.type;
    if (f.required) {
      out[f.key] = startsWith(type, "record:") ? expectedMinimalWrite(descriptor(type.substr(7)))
                                               : sampleValue(type, 0, true);
    } else if (f.defaultValue != nullptr && std::string_view(f.defaultValue) == "empty") {
      out[f.key] = Json::array();
    } else if (f.defaultValue != nullptr && std::string_view(f.defaultValue) == "true") {
      out[f.key] = true;
    } else if (f.defaultValue != nullptr && std::string_view(f.defaultValue) == "false") {
      out[f.key] = false;
    } else if (!f.omitNull) {
      out[f.key] = nullptr;  // null, and the catch-all member, are written as null
    }
  }
  return out;
}

// A value of another JSON type than the field's; null when every value is accepted.
Json wrongValue(std::string_view type) {
  if (type == "text") return 5;
  if (type == "integer" || type == "real") return "5";
  if (type == "boolean") return "true";
  if (type == "datetime" || type == "date") return 20240501;
  if (type == "object") return Json::array({1});
  if (startsWith(type, "record:")) return "not an object";
  if (startsWith(type, "list:")) return Json::object({{"not", "a list"}});
  return nullptr;  // any, enum: never a type error
}

// A list whose one element has the wrong type; null when elements are never checked.
Json wrongElement(std::string_view type) {
  if (!startsWith(type, "list:")) return nullptr;
  std::string_view inner = type.substr(5);
  if (startsWith(inner, "enum:")) return nullptr;
  if (inner == "any") return Json::array({nullptr});
  if (inner == "list:real") return Json::array({Json::array({"x"})});
  Json wrong = wrongValue(inner);
  return wrong.is_null() ? Json() : Json::array({wrong});
}

class AllRecords : public ::testing::TestWithParam<RecordDescriptor> {};
class WrittenRecords : public ::testing::TestWithParam<RecordDescriptor> {};

TEST_P(AllRecords, MinimalMapGivesDefaults) {
  const RecordDescriptor& d = GetParam();
  const Json written = d.readWrite(minimalMap(d));
  EXPECT_EQ(written.dump(), expectedMinimalWrite(d).dump());
  EXPECT_TRUE(d.stableRoundTrip(minimalMap(d)));
}

TEST_P(AllRecords, FullMapRoundTripsUnchangedInFieldOrder) {
  const RecordDescriptor& d = GetParam();
  const Json full = fullMap(d, 0);
  EXPECT_EQ(d.readWrite(full).dump(), full.dump());
  EXPECT_TRUE(d.stableRoundTrip(full));

  Json extra = full;
  extra["an_unknown_key"] = Json::array({1, 2});
  EXPECT_EQ(d.readWrite(extra).dump(), full.dump());
}

TEST_P(AllRecords, MissingOrNullRequiredKeyFails) {
  const RecordDescriptor& d = GetParam();
  for (int i = 0; i < d.fieldCount; ++i) {
    if (!d.fields[i].required) continue;
    Json missing = minimalMap(d);
    missing.erase(d.fields[i].key);
    EXPECT_THROW(d.readWrite(missing), ApiTypeError) << d.fields[i].key;
    Json null = minimalMap(d);
    null[d.fields[i].key] = nullptr;
    EXPECT_THROW(d.readWrite(null), ApiTypeError) << d.fields[i].key;
  }
}

TEST_P(AllRecords, WrongTypeFails) {
  const RecordDescriptor& d = GetParam();
  const Json full = fullMap(d, 0);
  for (int i = 0; i < d.fieldCount; ++i) {
    const FieldDescriptor& f = d.fields[i];
    const Json wrong = wrongValue(f.type);
    if (!wrong.is_null()) {
      Json bad = full;
      bad[f.key] = wrong;
      EXPECT_THROW(d.readWrite(bad), ApiTypeError) << f.key;
    }
    const Json wrongList = wrongElement(f.type);
    if (!wrongList.is_null()) {
      Json bad = full;
      bad[f.key] = wrongList;
      EXPECT_THROW(d.readWrite(bad), ApiTypeError) << f.key;
    }
  }
  EXPECT_THROW(d.readWrite(Json::array()), ApiTypeError);
}

TEST_P(WrittenRecords, WriterEmitsEveryKeyInFieldOrder) {
  const RecordDescriptor& d = GetParam();
  const Json written = d.writeDefault();
  std::vector<std::string> expected;
  for (int i = 0; i < d.fieldCount; ++i) {
    if (!d.fields[i].omitNull) expected.emplace_back(d.fields[i].key);
  }
  std::vector<std::string> actual;
  for (const auto& [key, value] : written.items()) actual.push_back(key);
  EXPECT_EQ(actual, expected);
}

std::string paramName(const ::testing::TestParamInfo<RecordDescriptor>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (c == '$') c = '_';
  }
  return name;
}

std::vector<RecordDescriptor> readableRecords() {
  std::vector<RecordDescriptor> out;
  for (const auto& d : recordDescriptors()) {
    if (d.readWrite != nullptr) out.push_back(d);
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Records, AllRecords, ::testing::ValuesIn(readableRecords()), paramName);
INSTANTIATE_TEST_SUITE_P(Records, WrittenRecords, ::testing::ValuesIn(recordDescriptors()), paramName);

TEST(AllRecordsTable, CoversEveryRecordOnce) {
  std::set<std::string> names;
  int envelopes = 0;
  for (const auto& d : recordDescriptors()) {
    EXPECT_TRUE(names.insert(d.name).second) << d.name;
    envelopes += d.envelope ? 1 : 0;
  }
  EXPECT_EQ(names.size(), 275u);
  EXPECT_EQ(envelopes, 38);
  EXPECT_EQ(descriptor("PublicSignup").readWrite, nullptr);
}

}  // namespace
}  // namespace ostrel_api
