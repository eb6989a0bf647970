#pragma once
// A page's wanted frame: what the single page frame draws around the page while it is bound.
#include "platform/state/bloc.h"
#include "varnook/common/page/toolbar_config.h"

namespace varnook {

struct RoutePageFrameConfig {
  ToolbarConfig toolbarConfig;
  bool showAddNewButton = true;
  bool hideStandardChrome = false;
  // Only the configuration a new frame state holder starts with.
  bool isPlaceholder = false;
  bool operator==(const RoutePageFrameConfig&) const = default;

  static RoutePageFrameConfig placeholder() {
    RoutePageFrameConfig config;
    config.isPlaceholder = true;
    return config;
  }
  // The left navigation may be shown.
  bool navigationAvailable() const { return !isPlaceholder && !hideStandardChrome; }
};

struct RoutePageFrameState {
  RoutePageFrameConfig config;
  bool operator==(const RoutePageFrameState&) const = default;
};

struct RoutePageFrameUpdateConfig {
  RoutePageFrameConfig config;
};

class RoutePageFrameBloc : public platform::Bloc<RoutePageFrameUpdateConfig, RoutePageFrameState> {
 public:
  RoutePageFrameBloc() : Bloc(RoutePageFrameState{RoutePageFrameConfig::placeholder()}) {
    on<RoutePageFrameUpdateConfig>([](const RoutePageFrameUpdateConfig& event, auto& emit) {
      emit(RoutePageFrameState{event.config});
    });
  }
};

}  // namespace varnook
