#include "os/env_var.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "testing/test_util.h"

namespace {

using tesselui::env_utf8;
using tesselui::env_utf8_nonempty;
using tesselui::set_env_utf8;

// Unset, empty and set are three different answers, the same on every
// platform; "non-empty" callers see the empty text as unset.
TEST(EnvUtf8, UnsetEmptyAndSetReadBackAsWritten) {
  const char* const kName = "THV_ENV_VAR_TEST";
  struct Case {
    const char* what;
    std::optional<std::string> value;  // nothing: unset
    std::optional<std::string> nonempty;
  };
  const Case cases[] = {
      {"unset", std::nullopt, std::nullopt},
      {"empty", "", std::nullopt},
      {"plain", "value with = and ;", "value with = and ;"},
      {"non-ASCII", "Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5\xe6\x9c\xac", "Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5\xe6\x9c\xac"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    thv::testing::ScopedEnv restore(kName, std::nullopt);
    if (c.value) set_env_utf8(kName, *c.value);
    EXPECT_EQ(env_utf8(kName), c.value);
    EXPECT_EQ(env_utf8_nonempty(kName), c.nonempty);
  }
  EXPECT_EQ(env_utf8(kName), std::nullopt);
}

}  // namespace
