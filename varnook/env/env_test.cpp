#include "varnook/env/env.h"

#include <gtest/gtest.h>

#include "varnook/env/obfuscated.h"

namespace varnook {
namespace {

TEST(Env, ApiUrlDropsOneTrailingSlash) {
  EXPECT_EQ(apiUrlFrom("https://api.example.com/"), "https://api.example.com");
  EXPECT_EQ(apiUrlFrom("https://api.example.com//"), "https://api.example.com/");
  EXPECT_EQ(apiUrlFrom("https://api.example.com"), "https://api.example.com");
  EXPECT_EQ(apiUrlFrom(""), "");
}

TEST(Env, ConnectionsFallBackToAllowedOnlyWhenEmpty) {
  EXPECT_EQ(auth0ConnectionsFrom("", "a,b"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(auth0ConnectionsFrom("x, y", "a,b"), (std::vector<std::string>{"x", " y"}));
  EXPECT_EQ(auth0ConnectionsFrom("", ""), (std::vector<std::string>{""}));
}

TEST(Env, EnvironmentNamesAreCaseSensitive) {
  EXPECT_EQ(environmentFromName("production"), Environment::production);
  EXPECT_EQ(environmentFromName("local"), Environment::local);
  EXPECT_EQ(environmentFromName("Production"), Environment::unknown);
  EXPECT_EQ(environmentFromName(""), Environment::unknown);
  EXPECT_EQ(environmentName(Environment::development), "development");
  EXPECT_FALSE(isNotProductionLike(Environment::production));
  EXPECT_TRUE(isNotProductionLike(Environment::unknown));
}

TEST(Env, FlagTexts) {
  const struct {
    const char* text;
    bool expected;
  } cases[] = {{"true", true}, {" TRUE ", true}, {"\tTrue\n", true}, {"1", false},
               {"yes", false}, {"", false},      {"truex", false},    {"t rue", false}};
  for (const auto& c : cases) EXPECT_EQ(isEnvFlagTrue(c.text), c.expected) << '"' << c.text << '"';
  EXPECT_TRUE(localWebAuthFallbackFrom("", "TRUE"));
  EXPECT_TRUE(localWebAuthFallbackFrom("true", "no"));
  EXPECT_FALSE(localWebAuthFallbackFrom("", ""));
}

TEST(Env, AudienceFromBuild) {
  EXPECT_EQ(auth0ApiAudienceFromBuild("", "https://default"), "https://default");
  EXPECT_EQ(auth0ApiAudienceFromBuild("aHR0cHM6Ly9hcGkuZXhhbXBsZQ==", "d"), "https://api.example");
  EXPECT_EQ(auth0ApiAudienceFromBuild("***", "d"), "d");
}

TEST(Env, ObfuscatedValuesRevealTheSameTextAndHideIt) {
  static constexpr auto hidden = obfuscate("https://api.example.com/ünï", 42);
  EXPECT_EQ(hidden.reveal(), "https://api.example.com/ünï");
  bool anyPlain = false;
  const std::string plain = "https://api.example.com/ünï";
  for (std::size_t i = 0; i < plain.size(); ++i) {
    anyPlain |= hidden.a[i] == static_cast<unsigned char>(plain[i]);
  }
  EXPECT_FALSE(anyPlain);
  EXPECT_EQ(obfuscate("", 1).reveal(), "");
}

TEST(Env, SettingsAreDerivedFromTheBuildValues) {
  EXPECT_EQ(Settings::api().url, apiUrlFrom(Env::serverApiUrl()));
  EXPECT_EQ(Settings::api().cookieKeys.idToken, "idtoken");
  EXPECT_EQ(Settings::varnookMacosSchemeUrl(), Env::varnookBundleId() + "://");
  EXPECT_EQ(Settings::graphRendering().curveFactor, 0.4);
  EXPECT_EQ(Settings::environment(), environmentFromName(Env::environment()));
  EXPECT_TRUE(Settings::desktopUpdate().feedBaseUrl.ends_with("/varnook"));
}

}  // namespace
}  // namespace varnook
