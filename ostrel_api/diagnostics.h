#pragma once
// Diagnostic texts of records and lists of records, credentials masked, for logs and error
// reports.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ostrel_api/record_support.h"

namespace ostrel_api {

template <ApiRecord T>
std::string redactedApiDiagnostic(const T& record) {
  return record.toString();
}

template <ApiRecord T>
std::string redactedApiDiagnostic(const std::vector<T>& records) {
  Json list = Json::array();
  for (const T& record : records) {
    Json json = record.toJson();
    T::redactSecrets(json);
    list.push_back(std::move(json));
  }
  return detail::diagnosticText(std::move(list));
}

}  // namespace ostrel_api
