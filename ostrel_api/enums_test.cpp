// The enumeration readers: nullable, non-null and list readers with their defaults.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ostrel_api/generated/enums.h"

namespace ostrel_api {
namespace {

TEST(EnumReaders, NullableReaderMatchesWireTextsExactly) {
  EXPECT_EQ(organizationDetailIndustryNullableFromJson("ai_ml"), OrganizationDetailIndustry::aiMl);
  for (const Json& v : {Json("AI_ML"), Json("aiMl"), Json(3), Json(), Json::array({"ai_ml"})}) {
    EXPECT_EQ(organizationDetailIndustryNullableFromJson(v), std::nullopt) << v.dump();
  }
  EXPECT_EQ(organizationDetailOrganizationTypeNullableFromJson(""), OrganizationDetailOrganizationType::null_);
  EXPECT_EQ(organizationDetailOrganizationTypeNullableFromJson(Json()), std::nullopt);
}

TEST(EnumReaders, NamedNullableDefaults) {
  EXPECT_EQ(sessionPlusStatusNullableFromJson("finished"), SessionPlusStatus::finished);
  EXPECT_EQ(sessionPlusStatusNullableFromJson("paused"), SessionPlusStatus::pending);
  EXPECT_EQ(sessionPlusStatusNullableFromJson(Json()), std::nullopt);
  EXPECT_EQ(sessionGeneralInfoStatusNullableFromJson("paused"), SessionGeneralInfoStatus::pending);
  EXPECT_EQ(userSessionStatusNullableFromJson("paused"), std::nullopt);
  EXPECT_EQ(annotationIssueToolListDatasetTypeNullableFromJson("mcap"), AnnotationIssueToolListDatasetType::mcap);
  EXPECT_EQ(annotationIssueToolListDatasetTypeNullableFromJson("pcd"), AnnotationIssueToolListDatasetType::lidar);
  EXPECT_EQ(annotationIssueToolListDatasetTypeNullableFromJson(Json()), std::nullopt);
}

TEST(EnumReaders, NonNullReaderFallsBackToCatchAll) {
  EXPECT_EQ(profileResolveResponseTypeFromJson("not_found"), ProfileResolveResponseType::notFound);
  EXPECT_EQ(profileResolveResponseTypeFromJson("gone"), ProfileResolveResponseType::swaggerGeneratedUnknown);
  EXPECT_EQ(profileResolveResponseTypeFromJson(Json()), ProfileResolveResponseType::swaggerGeneratedUnknown);
  EXPECT_EQ(claimSessionRequestPlatformFromJson("macos"), ClaimSessionRequestPlatform::macos);
}

TEST(EnumReaders, ListReaderKeepsLengthAndOrder) {
  const Json in = Json::array({"datasets.read", "nothing.here", 7});
  EXPECT_EQ(apiKeyScopesListFromJson(in),
            (std::vector<ApiKeyScopes>{ApiKeyScopes::datasetsRead, ApiKeyScopes::swaggerGeneratedUnknown,
                                       ApiKeyScopes::swaggerGeneratedUnknown}));
  EXPECT_TRUE(apiKeyScopesListFromJson(Json::array()).empty());
  EXPECT_TRUE(apiKeyScopesListFromJson(Json()).empty());
  EXPECT_EQ(apiKeyScopesListToJson({ApiKeyScopes::datasetsRead, ApiKeyScopes::swaggerGeneratedUnknown}),
            Json::parse(R"(["datasets.read", null])"));
}

TEST(EnumMembers, TextFormValuesAndWireTexts) {
  EXPECT_EQ(toString(OrganizationDetailIndustry::aiMl), "OrganizationDetailIndustry.aiMl");
  EXPECT_EQ(toString(OrganizationDetailOrganizationType::null_), "OrganizationDetailOrganizationType.$null");
  EXPECT_STREQ(wireText(DatasetVisibility::public_), "public");
  EXPECT_EQ(wireText(DatasetVisibility::swaggerGeneratedUnknown), nullptr);
  const auto values = enumValues<DatasetDataType>();
  ASSERT_EQ(values.size(), 7u);
  EXPECT_EQ(values.front(), DatasetDataType::swaggerGeneratedUnknown);
}

TEST(EnumMembers, CurrencyAndCountryCodes) {
  EXPECT_EQ(coworkerPayoutHourlyRateCurrencyNullableFromJson("USD"), CoworkerPayoutHourlyRateCurrency::usd);
  EXPECT_EQ(coworkerPayoutHourlyRateCurrencyNullableFromJson("TRY"), CoworkerPayoutHourlyRateCurrency::try_);
  EXPECT_EQ(coworkerPayoutHourlyRateCurrencyNullableFromJson("usd"), std::nullopt);
  EXPECT_EQ(coworkerProfileHourlyRateCurrencyNullableFromJson("USD"), CoworkerProfileHourlyRateCurrency::usd);
  EXPECT_EQ(coworkerProfileHourlyRateCurrencyNullableFromJson("EUR"), std::nullopt);
  EXPECT_EQ(coworkerProfileCountryNullableFromJson("in"), CoworkerProfileCountry::in_);
  EXPECT_EQ(coworkerProfileCountryNullableFromJson("gb"), CoworkerProfileCountry::gb);
  EXPECT_EQ(coworkerProfileCountryNullableFromJson("other"), CoworkerProfileCountry::other);
  EXPECT_EQ(coworkerProfileCountryNullableFromJson("GB"), std::nullopt);
  EXPECT_EQ(coworkerProfileCountryNullableFromJson("uk"), std::nullopt);
  EXPECT_EQ(taskPricingPricePerAnnotationCurrencyNullableFromJson("XTS"), TaskPricingPricePerAnnotationCurrency::xts);
  EXPECT_EQ(enumValues<TaskPricingPricePerAnnotationCurrency>().size(), 308u);
  EXPECT_EQ(enumValues<TaskPricingPricePerAnnotationCurrency>()[1], TaskPricingPricePerAnnotationCurrency::xua);
  EXPECT_EQ(enumValues<CoworkerProfileCountry>().size(), 251u);
}

}  // namespace
}  // namespace ostrel_api
