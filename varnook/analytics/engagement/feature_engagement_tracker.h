#pragma once
// Provided next to the interaction and machine telemetry for the features that read it; it
// records nothing yet.
namespace varnook::analytics {

class FeatureEngagementTracker {};

}  // namespace varnook::analytics
