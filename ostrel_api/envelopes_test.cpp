// The paged list envelopes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <type_traits>

#include "ostrel_api/generated/models.h"

namespace ostrel_api {
namespace {

Json parse(const char* text) { return Json::parse(text); }

TEST(Envelopes, EmptyPageReadsAndWritesThreeKeys) {
  const auto page = DatasetsGet_Response::fromJson(parse(R"({"next": null, "previous": null, "results": []})"));
  EXPECT_EQ(page.toJson().dump(), R"({"next":null,"previous":null,"results":[]})");
  EXPECT_TRUE(DatasetsGet_Response::fromJson(Json::object()).results.empty());
  EXPECT_TRUE(DatasetsGet_Response::fromJson(parse(R"({"results": null})")).results.empty());
}

TEST(Envelopes, CountIsRequiredWhereTheEnvelopeHasIt) {
  EXPECT_THROW(OrganizationsGet_Response::fromJson(parse(R"({"results": []})")), ApiTypeError);
  EXPECT_THROW(OrganizationsGet_Response::fromJson(parse(R"({"count": null})")), ApiTypeError);
  EXPECT_THROW(OrganizationsGet_Response::fromJson(parse(R"({"count": "3"})")), ApiTypeError);
  const auto page = OrganizationsGet_Response::fromJson(parse(R"({"next": "n", "count": 12.0})"));
  EXPECT_EQ(page.count, 12);
  EXPECT_EQ(page.toJson().dump(), R"({"count":12,"next":"n","previous":null,"results":[]})");
  // An envelope without a count ignores one and does not write it.
  EXPECT_EQ(ModelsGet_Response::fromJson(parse(R"({"count": 3})")).toJson().dump(),
            R"({"next":null,"previous":null,"results":[]})");
}

TEST(Envelopes, BadResultsFailTheWholePage) {
  EXPECT_THROW(DatasetsGet_Response::fromJson(parse(R"({"results": ["x"]})")), ApiTypeError);
  EXPECT_THROW(DatasetsGet_Response::fromJson(parse(R"({"results": [3]})")), ApiTypeError);
  EXPECT_THROW(DatasetsGet_Response::fromJson(parse(R"({"results": {"name": "a"}})")), ApiTypeError);
  EXPECT_THROW(DatasetsGet_Response::fromJson(parse(R"({"results": [{"name": "a", "slug": "b"}, {"name": "c"}]})")),
               ApiTypeError);
  EXPECT_THROW(DatasetsGet_Response::fromJson(parse(R"({"next": 5})")), ApiTypeError);
}

TEST(Envelopes, EqualityFollowsResultOrder) {
  const Json a = parse(R"({"next": "n", "results": [{"name": "a", "slug": "a"}, {"name": "b", "slug": "b"}]})");
  const Json b = parse(R"({"next": "n", "results": [{"slug": "a", "name": "a"}, {"slug": "b", "name": "b"}]})");
  const Json swapped = parse(R"({"next": "n", "results": [{"name": "b", "slug": "b"}, {"name": "a", "slug": "a"}]})");
  EXPECT_EQ(DatasetsGet_Response::fromJson(a), DatasetsGet_Response::fromJson(b));
  EXPECT_EQ(DatasetsGet_Response::fromJson(a).hashCode(), DatasetsGet_Response::fromJson(b).hashCode());
  EXPECT_NE(DatasetsGet_Response::fromJson(a), DatasetsGet_Response::fromJson(swapped));
  // Envelopes of two classes are distinct types, and hash apart even with the same content.
  static_assert(!std::is_same_v<DatasetsGet_Response, DatasetsDatasetUidRelatedDatasetsGet_Response>);
  EXPECT_NE(DatasetsGet_Response::fromJson(a).hashCode(),
            DatasetsDatasetUidRelatedDatasetsGet_Response::fromJson(a).hashCode());
}

TEST(Envelopes, SequencePatchAnswer) {
  EXPECT_THROW(DatasetsOwnerNameDatasetSlugSequencesUidPatch_Response::fromJson(Json::object()), ApiTypeError);
  EXPECT_EQ(DatasetsOwnerNameDatasetSlugSequencesUidPatch_Response::fromJson(parse(R"({"status": "done"})")).toJson().dump(),
            R"({"status":"done","expected_status":null,"line_override_reason":null})");
}

}  // namespace
}  // namespace ostrel_api
