#include "varnook/routing/routes/profile_routes.h"

namespace varnook::routing {

ProjectsAddPath ProjectsAddPath::parseQuery(ProfilePath profilePath, const QueryParameters& query) {
  std::optional<nlohmann::ordered_json> productionLine;
  if (const std::string* text = query.get("pl")) {
    auto json = nlohmann::ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (json.is_object()) productionLine = std::move(json);
  }
  const std::string* owner = query.get("owner");
  return ProjectsAddPath(std::move(profilePath), std::move(productionLine),
                         owner != nullptr && *owner == "organization");
}

std::string ProjectsAddPath::fullUrl() const {
  QueryParameters query;
  if (productionLine_) {
    query.set("pl", productionLine_->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  }
  if (isOrganizationScoped_) query.set("owner", "organization");
  return profileAddress().literal("/projects/add").query(query).build();
}

std::string SliceItemDetailsPath::fullUrl() const {
  QueryParameters query;
  if (query_.projectId) query.set("projectId", *query_.projectId);
  if (query_.annotationUids) query.set("annotationUids", common::joinWithCommas(*query_.annotationUids));
  if (query_.viewport) {
    query.set("viewport", common::RectQueryParamSerializer::toQueryParamValueString(*query_.viewport));
  }
  if (query_.colorMode) query.set("colorMode", *query_.colorMode);
  if (query_.videoTimestamp) query.set("t", *query_.videoTimestamp);
  if (query_.page) query.set("page", std::to_string(*query_.page));
  return sliceContentPath()
      .literal("/items/")
      .literal(sliceItemUid_.toString())
      .query(query)
      .build();
}

}  // namespace varnook::routing
