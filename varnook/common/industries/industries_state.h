#pragma once
// The application-wide list of industries as its state holder loads it.
#include <vector>

#include "ostrel_api/generated/models_08.h"
#include "ostrel_common/models/sequence_status/sequence_meta.h"

namespace varnook {

using IndustriesResource = ostrel_common::AsyncResource<std::vector<ostrel_api::ProjectConfigIndustry>>;

struct IndustriesState {
  IndustriesResource industries;  // idle at first: no value, not loading, no error

  // The record holds nothing else, so a copy is the given resource.
  IndustriesState copyWith(IndustriesResource resource) const { return IndustriesState{std::move(resource)}; }

  bool isLoading() const { return industries.inProgress; }

  bool operator==(const IndustriesState& other) const {
    return industries.value == other.industries.value && industries.inProgress == other.industries.inProgress &&
           industries.error == other.industries.error;
  }
};

}  // namespace varnook
